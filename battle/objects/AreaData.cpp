/*
 * Fills area records and resets them for reuse through the battle's pools. Init and Param each
 * write a separate group of fields, and each derived kind clears its own fields before the shared
 * ones.
 */
#include "battle/objects/AreaData.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;

void AreaData::Init(Actor* caster_, Fixed radius_, Fixed duration_, Fixed interval_, Fixed propertyValue_,
                    PropertyType propertyType_, std::int32_t calculationType_)
{
    caster = caster_;
    radius = radius_;
    duration = duration_;
    interval = interval_;
    propertyValue = propertyValue_;
    propertyType = propertyType_;
    // Stored as Fixed, so a type of 1 equals Fixed::One() where the area tests it.
    calculationType = Fixed::FromInt(calculationType_);
}

void AreaData::Param(Fixed placeDuration_, Fixed attackCount_, Fixed attackDelay_, Fixed targetCount_,
                     bool afterPlaceExecute_, std::int32_t teamType_)
{
    placeDuration = placeDuration_;
    attackCount = attackCount_;
    attackDelay = attackDelay_;
    targetCount = targetCount_;
    afterPlaceExecute = afterPlaceExecute_;
    teamType = teamType_;
}

void AreaData::Cleanup()
{
    caster = nullptr;
    character.clear();
    radius = Fixed::Zero();
    duration = Fixed::Zero();
    interval = Fixed::Zero();
    attackCount = Fixed::Zero();
    placeDuration = Fixed::Zero();
    propertyValue = Fixed::Zero();
    targetCount = Fixed::Zero();
    calculationType = Fixed::Zero();
    attackDelay = Fixed::Zero();
    propertyType = PropertyType::hp;
    afterPlaceExecute = false;
    // The default is ENEMY, not zero: a mask of zero would match no actor.
    teamType = AreaTeam::ENEMY;
    buffs.clear();
    IPoolObject::Cleanup();
}

void AreaData::Recycle(std::shared_ptr<AreaData> self)
{
    // Serves plain records; AreaDataOf overrides it to use the pool of its own kind.
    BattleContext::Current().Pool<AreaData>().Recycle(std::move(self));
}

void TotemData::Cleanup()
{
    hp = Fixed::Zero();
    atk = Fixed::Zero();
    AreaData::Cleanup();
}

void TrapData::Cleanup()
{
    discoverRadius = Fixed::Zero();
    triggerRadius = Fixed::Zero();
    AreaData::Cleanup();
}

void SnowstormData::Cleanup()
{
    standingTimer = Fixed::Zero();
    // Emptied, so the next user of the record does not inherit a buff.
    standingBuff.reset();
    AreaData::Cleanup();
}

void SpikeData::Cleanup()
{
    length = Fixed::Zero();
    speed = Fixed::Zero();
    direction = {};
    AreaData::Cleanup();
}

}  // namespace GamePlay
