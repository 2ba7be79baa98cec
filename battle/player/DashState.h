#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "battle/entity/StateBase.h"

#include <typeinfo>

namespace GamePlay
{

class Player;

/// The dash: a kick of 1.5 × the speed limit along the move (or facing) direction, then a push that
/// eases from the dash speed to nothing over the dash's duration, one SP and a cooldown. With
/// DashThroughWalls it ignores obstacles and goes on until the hero is out of them.
class DashState final : public StateBase
{
public:
    Fixed dashTimer;
    Fixed dashDuration;
    dm::engine::fixmath::FixedVector2 dashDirection;
    Fixed dashSpeed;
    Fixed speedLimit;
    Fixed currentDashAmt;
    bool stopDashOnHazards = false;
    Fixed dashCooldownTimer;

    void OnEnter() override;
    void OnUpdate(Fixed deltaTime) override;
    void OnExit() override;
    /// Only death ends the dash early.
    bool Dispose(const std::type_info& target) override;

    /// The eased push of this step: dashSpeed × (1 − EaseIn(dashTimer ÷ dashDuration)).
    dm::engine::fixmath::FixedVector2 CalculateDash();
    virtual dm::engine::fixmath::FixedVector2 CalculateDashThroughWalls();
    void OnDashEnd();
    void ChangeDashTimer(Fixed time) { dashTimer = time; }
    /// Runs after every dash step; the unsafe-dash rule never takes effect (kept off on purpose).
    void CalculateStopDashOnHazards() {}
    Player* m_player() const;
};

}  // namespace GamePlay
