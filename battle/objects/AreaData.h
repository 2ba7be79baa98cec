#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "core/pools/IPoolObject.h"

#include "battle/entity/ActorRef.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BuffParam.h"
#include "battle/entity/BuffType.h"
#include "battle/entity/PropertyType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GamePlay
{

class Actor;

/// One buff an area gives each target: its type, duration and numbers. A value: each target's buff
/// gets its own copy, so nothing is shared or leaked between targets.
struct AreaBuffParam
{
    BuffType type = BuffType::None;
    dm::engine::fixmath::Fixed duration;
    BuffParam param;
};

/// Which actors an area takes, relative to its caster (the flags of the ability system's team type).
namespace AreaTeam
{
inline constexpr std::int32_t NONE = 0;
inline constexpr std::int32_t ENEMY = 1;
inline constexpr std::int32_t FRIEND = 2;
inline constexpr std::int32_t NEUTRAL = 8;
inline constexpr std::int32_t ALL = -1;
}  // namespace AreaTeam

/// What an area does, filled by its creator: who placed it, its circle, timing, the statistic an attack
/// changes and the buffs it gives. Pooled per battle (Pool()); the area owns the record while it is
/// installed and gives it back when it goes.
class AreaData : public Quillmere::Resource::IPoolObject
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    /// Who placed it; an area may outlast its caster (a monster goes with its round).
    ActorRef caster;
    std::string character;
    Fixed radius;
    Fixed duration;
    Fixed interval;
    PropertyType propertyType = PropertyType::hp;
    Fixed propertyValue;
    Fixed calculationType;
    std::int32_t teamType = AreaTeam::ENEMY;
    Fixed placeDuration;
    bool afterPlaceExecute = false;
    Fixed attackCount;
    Fixed attackDelay;
    Fixed targetCount;
    std::vector<AreaBuffParam> buffs;

    virtual void Init(Actor* caster_, Fixed radius_, Fixed duration_, Fixed interval_, Fixed propertyValue_,
                      PropertyType propertyType_, std::int32_t calculationType_);
    virtual void ModelPath(std::string path) { character = std::move(path); }
    virtual void Param(Fixed placeDuration_, Fixed attackCount_, Fixed attackDelay_, Fixed targetCount_,
                       bool afterPlaceExecute_, std::int32_t teamType_);
    /// Every field back to its cleaned value; the buff list keeps its storage.
    void Cleanup() override;
    /// Gives the record back to the battle's pool of its own kind.
    virtual void Recycle(std::shared_ptr<AreaData> self);

    /// A cleaned record of the kind from the calling thread's battle's pool.
    template <class T = AreaData>
    static std::shared_ptr<T> Get()
    {
        return BattleContext::Current().Pool<T>().GetObj();
    }
};

/// Records of the kinds; each kind's own fields are cleaned with the base ones.
template <class Self>
class AreaDataOf : public AreaData
{
public:
    void Recycle(std::shared_ptr<AreaData> self) override
    {
        BattleContext::Current().Pool<Self>().Recycle(std::static_pointer_cast<Self>(std::move(self)));
    }
};

class TotemData : public AreaDataOf<TotemData>
{
public:
    /// Starting hit points and the damage-bonus factor of the actors standing inside.
    Fixed hp;
    Fixed atk;
    void Cleanup() override;
};

class TrapData : public AreaDataOf<TrapData>
{
public:
    Fixed discoverRadius;
    Fixed triggerRadius;
    void Cleanup() override;
};

class SnowstormData : public AreaDataOf<SnowstormData>
{
public:
    Fixed standingTimer;
    std::optional<AreaBuffParam> standingBuff;
    void Cleanup() override;
};

class SpikeData : public AreaDataOf<SpikeData>
{
public:
    Fixed length;
    Fixed speed;
    dm::engine::fixmath::FloatVector3 direction;
    void Cleanup() override;
};

}  // namespace GamePlay
