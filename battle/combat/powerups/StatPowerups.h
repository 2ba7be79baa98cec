#pragma once

#include "battle/combat/powerups/DiscPowerups.h"
#include "battle/combat/powerups/Powerup.h"

#include <cstdint>

namespace GamePlay::Powerup
{

// The statistic powerups: ability-layer shares, the hero's skill_ fields, one-time restores.

/// The statistics of the row's attribute list as ability-layer shares. With upgradeType Replace a new
/// level first takes back the previous one's; otherwise the levels add up. Starting skills add none.
class Attribute : public Powerup
{
public:
    void OnGain() override;
    void RecordProperty() override;
};

/// HP, energy and ultimate energy restored by the attribute list, again on every choice.
class Recover : public Powerup
{
public:
    void RecordProperty() override;
};

/// Melee and throw damage raised by walk speed ÷ move_rate × damge_rate, fixed at the gain.
class MoveSpeedDamage : public Powerup
{
public:
    Fixed move_rate;
    Fixed damge_rate;
    Fixed melee_value;
    Fixed throw_value;
    void OnGain() override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void RevemoPropertys() override;
};

/// Melee and throw damage raised by ratio while at full health.
class FullHPAddDamage : public Powerup
{
public:
    Fixed ratio;
    Fixed lastHpRatio;
    void Initialize(Actor& player, Skill& owner) override;
    void OnGain() override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// A shorter throw cooldown at low health.
class LossHpExchangeAttackSpeed : public Powerup
{
public:
    Fixed lossHpRatio;
    Fixed speedRatio;
    Fixed speedInterceptFactor;
    Fixed value;
    void Initialize(Actor& player, Skill& owner) override;
    void OnGain() override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void Dispose() override;
};

/// Melee and throw damage growing by rate with every further skill the hero chooses.
class AddSkillAttackDamage : public Powerup
{
public:
    Fixed rate;
    std::int32_t tier = 0;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void Dispose() override;

private:
    void Apply();
};

class FreezDamageUp : public OneFieldPowerup<&Actor::skill_freezeDamageUpRatio>
{
};
class DropHighestProbability : public OneFieldPowerup<&Actor::skill_dropHighestProbability>
{
};

/// A disc hit on a little monster may take all its HP: the row's number × 100 percent.
class Seckill : public Powerup
{
public:
    Fixed ratio;
    void RecordProperty() override;
    void RevemoPropertys() override;
};

/// The hero's fire damage per tick cut by ratio (each level replaces the one before).
class SubtractFireDamage : public OneFieldPowerup<&Actor::skill_subtract_FireDamageRatio>
{
};
class SubtractFreezeTime : public OneFieldPowerup<&Actor::skill_subtract_FreezeTimeRatio>
{
};

/// A damage multiplier (and a weapon glow) while energy is full.
class SpMaxPowerup : public Powerup
{
public:
    Fixed maxSPDamageUpRatio;
    std::int32_t pfx1 = 0;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void AddEffect();
    void RemoveEffect();
    void Dispose() override;
};

/// The extra level of choosable series of one colour (the skill manager reads the counter).
template <dm::engine::fixmath::Fixed Actor::*Counter>
class SkillUpgrade : public Powerup
{
public:
    void RecordProperty() override
    {
        Powerup::RecordProperty();
        SetField(Counter, Fixed::One());
    }
    void RevemoPropertys() override
    {
        ClearField(Counter);
        Powerup::RevemoPropertys();
    }
};
class AttackSkillUpgrade : public SkillUpgrade<&Actor::skill_AttackSkillUpgradeCount>
{
};
class SurvivalSkillUpgrade : public SkillUpgrade<&Actor::skill_SurvivalSkillUpgradeCount>
{
};
class TechniqueSkillUpgrade : public SkillUpgrade<&Actor::skill_TechniqueSkillUpgradeCount>
{
};

// Numbers parsed and never read, or nothing beyond the base.
class Critical : public Powerup
{
public:
    Fixed probability;
    Fixed criticalRatio;
    void RecordProperty() override;
};
class BackDamageUp : public Powerup
{
public:
    Fixed backDamageUp;
    void OnGain() override;
};
class Leech : public Powerup
{
};
class ShrinkingBounds : public Powerup
{
};
class SubtractMeleeDamage : public Powerup
{
};
class SubtractThrowDamage : public Powerup
{
};

}  // namespace GamePlay::Powerup
