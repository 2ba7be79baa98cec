/*
 * Listens for hits and stacks a DamageDeepen buff on the actor hit, using the duration, ratio and
 * limit that RecordProperty took from the row, then writes the resulting damage ratio onto that
 * actor.
 */
#include "battle/combat/powerups/DamageDeepen.h"

#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/entity/BattleExtension.h"

namespace GamePlay::Powerup
{

void DamageDeepen::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&DamageDeepen::Trigger>("AbilityTriggerType.OnHit");
}

void DamageDeepen::RecordProperty()
{
    Powerup::RecordProperty();
    duration = Field(0);
    ratio = Field(1);
    tierLimit = Field(2);
}

void DamageDeepen::Trigger(EEventData* data)
{
    const HitRecord hit = SerializableHit(data);
    if (hit.actor == nullptr)
    {
        return;
    }
    const IBuff* held = BattleExtension::GetBuff(*hit.actor, BuffType::DamageDeepen);
    // The overlay is read before the add, so with tierLimit 3 a target at 2 still gets another
    // AddBuff and a target at 3 does not.
    if (held == nullptr || Fixed::FromInt(held->currentOverlay()) < tierLimit)
    {
        if (const IBuff* added = BattleExtension::AddBuff(*hit.actor, BuffType::DamageDeepen, duration,
                                                          m_player, 1, BuffParam{}))
        {
            // The ratio is worked out afresh from the overlay after the add, not summed up: ratio
            // 0.1 at overlay 3 writes 0.3.
            hit.actor->skill_damageDeepenRatio = Fixed::FromInt(added->currentOverlay()) * ratio;
        }
    }
    SendTriggerEvent();
}

}  // namespace GamePlay::Powerup

namespace GamePlay
{

void AddDamageDeepen(std::vector<PowerupClass>& into)
{
    into.push_back(MakeClass<Powerup::DamageDeepen>("DamageDeepen", {3, {0, 1, 2}}));
}

}  // namespace GamePlay
