#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "battle/entity/StateBase.h"

#include <cstdint>
#include <typeinfo>

namespace GamePlay
{

class Player;

/// The melee strike: wind-up (meleeCastPoint), cast with an eased lunge (attackDuration), backswing
/// (meleeBackswing), then idle. The melee collider is on from the entry to the backswing.
class AttackState final : public StateBase
{
public:
    dm::engine::fixmath::FixedVector2 lungeDirection;
    Fixed lungeTimer;
    Fixed lungeDuration = Fixed::FromFloat(0.125f);
    bool stopLungeOnHazards = false;
    Fixed speedLimit;
    Fixed wadeFactor;
    Fixed lungeSpeed;
    Fixed slimedFactor;
    /// The hero's MultipleMelee powerup: whether it has one, its strike count and seconds between strikes.
    bool ability = false;
    Fixed abilityMeleeCount;
    Fixed abilityMeleeTick;
    bool runMultipleMelee = false;
    Fixed meleeTick;
    std::int32_t meleeCount = 0;

    void OnEnter() override;
    void OnUpdate(Fixed deltaTime) override;
    void OnExit() override;
    /// Only death ends the strike while a phase runs.
    bool Dispose(const std::type_info& target) override;

    void StartLunge();
    /// lungeSpeed × InCubic(lungeTimer ÷ cast) × the slime and wade factors; the timer falls a step.
    virtual dm::engine::fixmath::FixedVector2 CalculateLunge();
    void CalculateStopLungeOnHazards();
    /// The lunge ends; with reduceVelocity the velocity keeps 0.15 of its value clamped to the speed limit.
    void StopLunge(bool reduceVelocity);
    void PlayAttackAnim();
    Fixed WadeFactor() const;
    Fixed SlimedFactor() const;
    Player* m_player() const;

protected:
    void OnCastStart() override;
    void OnCasting() override;
    void OnRecoverStart() override;
    void OnRecoverEnd() override;
};

}  // namespace GamePlay
