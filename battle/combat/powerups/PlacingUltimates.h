#pragma once

#include "battle/combat/powerups/SkillWorld.h"
#include "battle/combat/powerups/Ultimate.h"

#include <cstdint>
#include <optional>
#include <string>

namespace GamePlay::Powerup
{

/// The ultimates that place an area at the target point: the hero turns to it and charges, and at
/// the cast start it is free again and the area is placed.
class PlacingUltimate : public Ultimate
{
public:
    dm::engine::fixmath::FixedVector2 targetpoint;

    void Initialize(Actor& player, Skill& owner) override;
    void Trigger(EEventData* data) override;
    void OnPreparationStart() override;
    void OnCastStart() override;

protected:
    virtual PFXType ChargeEffect() const = 0;
    /// The second charge effect, if any.
    virtual std::optional<PFXType> SecondChargeEffect() const { return std::nullopt; }
    virtual PFXType ReleaseEffect() const = 0;
    /// Creates and installs the area(s).
    virtual void PlaceTrap() = 0;
    /// A record of the kind at the cast's point, caster the hero.
    AreaPlacement Placement(std::string kind, Fixed radius, Fixed duration, Fixed interval, Fixed value,
                            std::int32_t calculationType) const;
};

/// Damage, a pull to the centre and a stun every suction interval.
class Ultimate_BlackHole : public PlacingUltimate
{
public:
    Fixed hole_duration;
    Fixed hole_suction_interval;
    Fixed hole_attack_radius;
    Fixed hole_suction;
    Fixed damage_rate;
    void RecordProperty() override;
    float GetRadius() const override { return hole_attack_radius.ToFloat(); }
    void TrapBuff(AreaPlacement& record) const;

protected:
    PFXType ChargeEffect() const override { return PFXType::Effect_Lead_BanShen_Skill_Xuli; }
    PFXType ReleaseEffect() const override { return PFXType::Effect_Lead_BanShen_Skill_Xuli_Boom; }
    void PlaceTrap() override;
};

/// Damage every interval; with slime, slime buffs and a freeze for standing inside.
class Ultimate_Snowstorm : public PlacingUltimate
{
public:
    Fixed duration;
    Fixed interval;
    Fixed attackRadius;
    Fixed damageRatio;
    Fixed isSlime;
    Fixed slimeTime;
    void RecordProperty() override;
    float GetRadius() const override { return attackRadius.ToFloat(); }
    void TrapBoomSlime(AreaPlacement& record) const;

protected:
    PFXType ChargeEffect() const override { return PFXType::Effect_Lead_BingXueZu_Skill_Xuli; }
    PFXType ReleaseEffect() const override { return PFXType::Effect_Lead_BingXueZu_Skill_Xui_Boom; }
    void PlaceTrap() override;
};

/// A destructible totem healing friends inside and raising their damage; optionally a heal burst.
class Ultimate_Totem : public PlacingUltimate
{
public:
    Fixed totem_duration;
    Fixed totem_radius;
    Fixed totem_interval;
    Fixed totem_hp_ratio;
    Fixed recoverRatio;
    Fixed immediatelyRecover;
    Fixed damageRatio;
    void RecordProperty() override;
    float GetRadius() const override { return totem_radius.ToFloat(); }
    /// A tap without a drag plants the totem at the hero's feet.
    dm::engine::fixmath::FixedVector2 TargetPoint() override;

protected:
    PFXType ChargeEffect() const override { return PFXType::Effect_Lead_JingLing_Skill_Xuli; }
    PFXType ReleaseEffect() const override { return PFXType::Effect_Lead_JingLing_Skill_Xuli_Boom; }
    void PlaceTrap() override;
};

/// A trap that blasts once on placement: damage, a stun and optionally a burn.
class Ultimate_Trap : public PlacingUltimate
{
public:
    Fixed triggerRadius;
    Fixed discoverRadius;
    Fixed attackRadius;
    Fixed stunDuration;
    Fixed damage_rate;
    Fixed isFire;
    void RecordProperty() override;
    float GetRadius() const override { return attackRadius.ToFloat(); }
    void TrapBuff(AreaPlacement& record) const;

protected:
    PFXType ChargeEffect() const override { return PFXType::Effect_Lead_MoZu_Skill_Xuli; }
    std::optional<PFXType> SecondChargeEffect() const override
    {
        return PFXType::Effect_Lead_MoZu_Skill_Xuli_Boom_1;
    }
    PFXType ReleaseEffect() const override { return PFXType::Effect_Lead_MoZu_Skill_Xuli_Boom; }
    void PlaceTrap() override;
};

/// Faster through the cast while an aura damages the enemies around every damge_interval.
class Ultimate_Amulet : public Ultimate
{
public:
    Fixed damage;
    Fixed damge_interval;
    Fixed damge_radius;
    Fixed speedRatio;
    std::int32_t pfx = 0;
    std::int32_t pfx_1 = 0;
    Fixed _interval;

    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnPreparationStart() override;
    void OnCastStart() override;
    void OnCasting(Fixed dt) override;
    void OnRecoverStart() override;
    void OnRecoverEnd() override;
    void Dispose() override;
    void FoldState(StateHasher& hasher) const override
    {
        Ultimate::FoldState(hasher);
        hasher.Fold(_interval);
    }
    void RecyclePFX();
};

/// One burst around the hero at the cast start that can poison; raises the hero's toxic stack limit
/// while owned.
class Ultimate_ToxicPath : public Ultimate
{
public:
    Fixed damge_radius;
    Fixed damge_radio;
    Fixed toxic_buff_overlayTier;
    Fixed toxic_buff_tierLimit;

    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnPreparationStart() override;
    void OnCastStart() override;
    void RevemoPropertys() override;
};

}  // namespace GamePlay::Powerup
