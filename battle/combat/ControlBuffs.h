#pragma once

#include "battle/combat/Buff.h"
#include "battle/entity/IEntityWorld.h"

#include <cstdint>
#include <vector>

namespace GamePlay
{

/// Tries to break free of a hold: at least 1 (a table without the constant ends a hold on the first).
int JumpRemoveDebuffTimes();

/// The hold: the carrier cannot walk or turn; a hero's lunge, attack and movement are broken.
class ImmovableBuff : public Buff
{
public:
    void OnStart() override;
    void OnEnd() override;
};

/// Frozen in place: holds the carrier, puts its fire out, shortened by its freeze-shortening powerups,
/// broken by dash presses at least 0.2 s apart.
class FreezeBuff : public Buff
{
public:
    Fixed chipTimer;
    /// The carrier, kept past the base end for the hold's release.
    Actor* onwer = nullptr;

    void OnStart() override;
    void TryBreak() override;
    void OnSimulate(Fixed dt) override;
    void OnEnd() override;
};

/// Stunned: holds the carrier and plays the stun effect over its head.
class StunBuff : public Buff
{
public:
    std::int32_t pfx = 0;
    Actor* onwer = nullptr;

    void OnStart() override;
    void OnEnd() override;
};

/// Entangled: like a freeze, but each dash press takes off a fixed 7 ÷ the tries seconds.
class EnwindBuff : public Buff
{
public:
    Fixed chipTimer;
    Actor* onwer = nullptr;

    void OnStart() override;
    void TryBreak() override;
    void OnSimulate(Fixed dt) override;
    void OnEnd() override;
};

/// A knock-back that fades: a kick, then a push falling linearly to nothing over the duration.
class PushbackBuff : public Buff
{
public:
    Fixed pushStrength;
    dm::engine::fixmath::FixedVector2 pushDirection;
    Actor* onwer = nullptr;

    void OnStart() override;
    void OnSimulate(Fixed dt) override;
    void OnEnd() override;
    /// This step's push (already scaled by the step once).
    dm::engine::fixmath::FixedVector2 CalculatePushback();
};

/// The hit-stop: pauses its entity, whose own step keeps ticking it.
class StiffBuff : public Buff, public IStiffBuff
{
public:
    void OnStart() override;
    void OnEnd() override;
    void Simulate(Fixed dt) override { Buff::Simulate(dt); }
};

/// A constant force while time is left (ability pulls and pushes); no hold.
class MovementBuff : public Buff
{
public:
    dm::engine::fixmath::FixedVector2 direction;
    Fixed strength;

    void OnStart() override;
    void OnSimulate(Fixed dt) override;
    void OnEnd() override;
    dm::engine::fixmath::FixedVector2 CalculateMovement();
};

/// Sliding on ice: high drag, fire put out, sliding particles.
class SlideBuff : public Buff
{
public:
    float timeBetweenSlidingPFX = 1.0f;
    float timeOfLastSlidingPFX = 0.0f;

    void OnStart() override;
    void OnSimulate(Fixed dt) override;
    void OnEnd() override;
    void EmitSlidingPFX();
};

/// Slowed by slime; the update event carries the slime left and the step.
class SlimeBuff : public Buff
{
public:
    SlimeBuff() : fps(2) {}

    Fixed slimeTimer;
    std::vector<Fixed> fps;

    void OnStart() override;
    void OnSimulate(Fixed dt) override;
    void OnEnd() override;
};

/// A walk-speed change of walkSpeed × rate; a refresh replaces the change, the end takes it back.
class MoveRateBuff : public Buff
{
public:
    Fixed moveSpeedRate;
    Fixed moveSpeed;

    void OnStart() override;
    void OnEnd() override;
    void Reset();
};

}  // namespace GamePlay
