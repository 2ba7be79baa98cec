#pragma once

#include "battle/combat/DamageExt.h"
#include "battle/combat/powerups/Powerup.h"

#include <cstdint>

namespace GamePlay::Powerup
{

// The disc and throw powerups: most carry their row's numbers into the hero's skill_ fields, which the
// disc, the volleys, the damage maths and the floor read; the rest mark the kind or react to aiming,
// throwing and the hero's explosions.

class Disc : public Powerup
{
public:
    Fixed throwDuration;
    Fixed throwDamageRatio;
    void RecordProperty() override;
    void RevemoPropertys() override;
};

class DiscBounce : public Powerup
{
public:
    Fixed bouncelimte;
    void OnGain() override;
    void RecordProperty() override;
    void RevemoPropertys() override;
};

/// A powerup that mirrors one number of its row (fields[0]) into one field of its hero.
template <dm::engine::fixmath::Fixed Actor::*F>
class OneFieldPowerup : public Powerup
{
public:
    Fixed value;
    void RecordProperty() override
    {
        Powerup::RecordProperty();
        Mirror(value, 0, F);
    }
    void RevemoPropertys() override
    {
        ClearField(F);
        Powerup::RevemoPropertys();
    }
    void Dispose() override
    {
        Powerup::Dispose();
        value = Fixed::Zero();
    }
};

class DiscBounceDamage : public OneFieldPowerup<&Actor::skill_discBounceDamageRatio>
{
};
class DiscHitCount : public OneFieldPowerup<&Actor::skill_discHitCountRatio>
{
};
class DiscMultipleDamage : public OneFieldPowerup<&Actor::skill_discMultiDamageRatio>
{
};
class DiscThroughActor : public OneFieldPowerup<&Actor::skill_discThroughActorDamageRatio>
{
};
class ControlledDisc : public OneFieldPowerup<&Actor::skill_ControlledRadius>
{
};
class MultiDisc : public OneFieldPowerup<&Actor::skill_MultiCount>
{
};
class ForwardMulti : public OneFieldPowerup<&Actor::skill_forwardParallelMulti>
{
};
/// Its value is the number of ordered streams behind each forward disc (the volleys read it).
class OrderMulti : public OneFieldPowerup<&Actor::skill_forwardOrderMulti>
{
};
class BackMulti : public OneFieldPowerup<&Actor::skill_backParallelMulti>
{
};
class CrossMulti : public OneFieldPowerup<&Actor::skill_crossParallelMulti>
{
};
class ObliqueMulti : public OneFieldPowerup<&Actor::skill_obliqueParallelMulti>
{
};

class HitMultiMarbles : public Powerup
{
public:
    Fixed count;
    Fixed range;
    void RecordProperty() override;
    void RevemoPropertys() override;
};

/// The throw damage is lowered by throwDamageSubtractRatio (0 for a row without fields).
class ExtraDisc : public Powerup
{
public:
    Fixed throwDamageSubtractRatio;
    void OnGain() override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void RevemoPropertys() override;
    void Dispose() override;
};

/// Fire cells behind the disc and burning enemies; its damage is fixed at the gain from the hero's
/// throw and melee damage.
class FireDisc : public Powerup
{
public:
    Fixed buff_duration;
    Fixed buff_interval;
    Fixed damage;

    struct Numbers
    {
        Fixed duration;
        Fixed interval;
        Fixed damageRatio;
    };
    static Numbers Resolver(const PowerupCfg* row);

    void RecordProperty() override;
    void RevemoPropertys() override;
    void Dispose() override;
};

/// Ice cells behind the disc; an enemy caught by the hero's explosion is frozen.
class SlimeDisc : public Powerup
{
public:
    Fixed duration;
    static Fixed Resolver(const PowerupCfg* row);

    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void RevemoPropertys() override;
    void Dispose() override;
};

/// A disc hit may explode (ExplosionProbability percent); an enemy caught takes ExplosionDamage × the
/// hero's throw and melee damage.
class ExplosiveDisc : public Powerup
{
public:
    Fixed ExplosionRadius;
    Fixed ExplosionDamage;
    Fixed ExplosionProbability;
    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
};

/// The aim marker of the local hero: shown ahead of it while it aims, gone when it throws.
class AimMarkerPowerup : public Powerup
{
public:
    void Initialize(Actor& player, Skill& owner) override;
    void Trigger(EEventData* data) override;
    void OnThrow(EEventData* data);
    void Dispose() override;
    bool MarkerShown() const { return marker_ != 0; }

protected:
    virtual Fixed Reach() const = 0;

private:
    std::int32_t marker_ = 0;
};

/// Disc damage grows with the distance to the target; a longer aim.
class Sniper : public AimMarkerPowerup, public ISniperRates
{
public:
    Fixed minSniperRate_;
    Fixed maxSniperRate_;
    Fixed scalerate;
    Fixed sniperRate_;
    void RecordProperty() override;
    bool SniperEnabled() const override { return isEnable; }
    Fixed minSniperRate() const override { return minSniperRate_; }
    Fixed maxSniperRate() const override { return maxSniperRate_; }
    Fixed sniperRate() const override { return sniperRate_; }

protected:
    Fixed Reach() const override { return scalerate * sniperRate_; }
};

class ThrowExpandHorizon : public AimMarkerPowerup
{
public:
    Fixed distance;
    void OnGain() override;

protected:
    Fixed Reach() const override { return distance; }
};

// Kinds that only mark the hero's skills (the disc and movement read them).
class DiscThroughWall : public Powerup
{
};
class ParryDisc : public Powerup
{
};
class ThroughWall : public Powerup
{
};
class Disguise : public Powerup
{
};
class TeleportDisc : public Powerup
{
};

}  // namespace GamePlay::Powerup
