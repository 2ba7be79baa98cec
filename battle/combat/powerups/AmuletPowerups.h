#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "battle/combat/powerups/Powerup.h"

#include <cstdint>
#include <string>

namespace GamePlay::Powerup
{

/// Poisons whom the hero hits by disc or melee, and whom its explosions catch. Each level's numbers
/// replace the previous level's in the hero's toxic accumulators.
class Toxic : public Powerup
{
public:
    Fixed toxicDuration;
    Fixed toxicDamageRate;
    Fixed toxicTick;
    Fixed tierLimit;

    /// Poisons the victim with the caster's toxic numbers, or those of the first Toxic row when it has
    /// no toxic powerup (toxic cells, the toxic burst).
    static void AddBuff(Actor* victim, Actor* caster);
    /// Poisons unless the victim is gone or already at the stack limit (0: no limit); the damage per
    /// tick is the caster's throw damage × rate now.
    static void AddBuff(Actor* victim, Actor* caster, Fixed duration, Fixed damageRate, Fixed tick,
                        Fixed limit);

    void Initialize(Actor& player, Skill& owner) override;
    void RecordProperty() override;
    void Trigger(EEventData* data) override;
    void OnExlosiveHit(EEventData* data);
    void RevemoPropertys() override;
};

/// A burning aura striking the enemies around every interval.
class FireAmulet : public Powerup
{
public:
    Fixed radius;
    Fixed damage;
    Fixed interval;
    Fixed _interval;
    std::int32_t pfx = 0;
    void RecordProperty() override;
    void OnGain() override;
    void OnSimulate(Fixed dt) override;
    void Dispose() override;
};

/// A ring of balls orbiting the hero; one ring at a time, made anew on every gain.
class AmuletRingPowerup : public Powerup
{
public:
    Fixed count;
    Fixed distance;
    Fixed anglespeed;
    Fixed ballsize;
    std::int32_t balls = 0;
    void RecordProperty() override;
    void OnGain() override;
    void Dispose() override;
    void RecycleBalls();
    virtual void OnBallTrigger(dm::engine::fixmath::FixedVector2 contact, Entity* touched) = 0;

protected:
    virtual std::string BallAsset() const = 0;
    virtual std::string BallModel() const = 0;
};

/// Balls of thunder: each enemy a ball touches takes melee damage × damgeratio.
class ThunderAmulet : public AmuletRingPowerup
{
public:
    Fixed damgeratio;
    void RecordProperty() override;
    void OnBallTrigger(dm::engine::fixmath::FixedVector2 contact, Entity* touched) override;

protected:
    std::string BallAsset() const override { return "AmuletBall"; }
    std::string BallModel() const override { return "FlashBall"; }
};

/// Shield balls: an enemy's projectile a ball touches vanishes.
class ShieldAmulet : public AmuletRingPowerup
{
public:
    void OnBallTrigger(dm::engine::fixmath::FixedVector2 contact, Entity* touched) override;

protected:
    std::string BallAsset() const override { return "DunPai"; }
    std::string BallModel() const override { return "Effect_HuDun"; }
};

/// Trap parameters with no behaviour of their own (the trap areas come from the ultimates).
class Trap : public Powerup
{
public:
    static constexpr int ExplodeLevel = 2;
    Fixed placeDuration;
    Fixed triggerRadius;
    Fixed discoverRadius;
    Fixed damageRadius;
    Fixed buffDuration;
    std::string trap_mono_path;
};
class StunTrap : public Trap
{
};
class FrozenTrap : public Trap
{
};
class FireToxinTrap : public Trap
{
};

}  // namespace GamePlay::Powerup
