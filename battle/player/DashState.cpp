/*
 * Carries a hero through a dash: OnEnter applies the kick and its costs, OnUpdate adds an eased
 * push until the duration has run, and OnDashEnd asks the machine for IdleState, with OnExit
 * clearing the dash flags. dashTimer is the shared clock: it drives the easing, picks the branch
 * in OnUpdate and tells Dispose whether another state may take over. With DashThroughWalls, a hero
 * still inside an obstacle has that clock wound back.
 */
#include "battle/player/DashState.h"

#include "core/util/VectorExt.h"

#include "battle/entity/BattleExtension.h"
#include "battle/player/CF_Easing.h"
#include "battle/player/DeadState.h"
#include "battle/player/IdleState.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/RestoreMgr.h"

#include <array>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

const Fixed kKickFactor = Fixed::FromRatio(3, 2);
const Fixed kInWallRadius = Fixed::FromFloat(0.3f);
const Fixed kResumeShare = Fixed::FromFloat(0.4f);
constexpr int kDashSound = 35;

// Tests a circle of radius 0.3 around the hero. One result slot is enough, since only whether
// something was hit matters. Without physics the hero counts as outside.
bool InsideObstacle(const Player& player)
{
    auto* physics = PlayerWorld::Physics();
    if (physics == nullptr)
    {
        return false;
    }
    std::array<dm::engine::physics::ColliderHandle, 1> hit{};
    const auto p = player.position();
    return physics->World().OverlapCircle({p.x, p.y}, kInWallRadius.ToFloat(), PlayerWorld::ObstacleMask(),
                                          hit) > 0;
}

}  // namespace

Player* DashState::m_player() const
{
    return ToPlayer(mOwner());
}

void DashState::OnEnter()
{
    StateBase::OnEnter();
    Player* player = m_player();
    if (player == nullptr || !player->property)
    {
        return;
    }
    // Copied once on entry, so a change of statistics during the dash alters neither its length
    // nor its push.
    dashSpeed = player->property->dashSpeed();
    speedLimit = player->speedLimit();
    dashDuration = player->property->dashDuration();
    dashCooldownTimer = player->property->dashCooldown();
    // The input step has not copied the new frame's move yet: this is the previous step's move.
    dashDirection = player->inputMove.Magnitude() > Fixed::Zero() ? player->inputMove.Normalized()
                                                                  : player->last_rotation.Normalized();
    dashTimer = Fixed::Zero();
    player->IsDashing(true);
    // Added to the velocity the hero already has: a speed limit of 10 gives a kick of 15 along the
    // dash.
    player->velocity = player->velocity + dashDirection * (speedLimit * kKickFactor);
    player->last_velocity = player->velocity * player->drag;
    BattleExtension::SetAnimBool(*player, "IsDashing", true);
    // Has to come before AddCooldown, which is given the lengthened time: with Slide, 2 s become 3
    // s.
    if (player->HasBuff(BuffType::Slide))
    {
        dashCooldownTimer = dashCooldownTimer * kKickFactor;
    }
    if (player->cooldownComp() != nullptr)
    {
        player->cooldownComp()->AddCooldown(CooldownType::DASH, dashCooldownTimer, 1.0f, true, {});
    }
    stopDashOnHazards = !player->IsDashSafe(dashDirection);
    player->RotateSnapTo(dashDirection);
    if (IPlayerAppear* view = player->appearance())
    {
        view->DashTrail(true);
    }
    player->Send(PlayerActionType::OnDash);
    if (BattleExtension::HasSkill(*player, PowerupType::DashThroughWalls))
    {
        PlayerWorld::SetEnabled(player->insidesCollider, true);
        // The XOR clears the obstacle bits by flipping them, so it relies on their being set when
        // the dash starts.
        player->collisionLayer ^= PlayerWorld::ObstacleMask();
    }
    player->SP(player->SP() - Fixed::One());
    if (player->restoreMgr)
    {
        // SP return stays paused for the whole dash; OnExit lifts the pause.
        player->restoreMgr->sp_return_pause = true;
    }
    if (player->matchRecord && player->matchRecord->GetCurScore())
    {
        auto& record = *player->matchRecord->GetCurScore();
        record.sprints(record.sprints() + 1);
    }
    player->PlaySound(kDashSound);
    player->TrackPosition("jump", "player_start_pos");
}

void DashState::OnUpdate(Fixed deltaTime)
{
    StateBase::OnUpdate(deltaTime);
    Player* player = m_player();
    if (player == nullptr)
    {
        return;
    }
    if (dashTimer >= dashDuration && BattleExtension::HasSkill(*player, PowerupType::DashThroughWalls))
    {
        const FixedVector2 v = CalculateDashThroughWalls();
        if (v.Magnitude() == Fixed::Zero())
        {
            OnDashEnd();
            return;
        }
        player->velocity +=
            VectorExt::AddForce(CalculateDashThroughWalls(), VectorExt::ForceMode::Force, 1.0f);
    }
    else if (dashTimer < dashDuration)
    {
        // The clock advances before the push is worked out, so the last step may see a time beyond
        // the duration.
        dashTimer += deltaTime;
        player->velocity += VectorExt::AddForce(CalculateDash(), VectorExt::ForceMode::Force, 1.0f);
    }
    else
    {
        OnDashEnd();
    }
    CalculateStopDashOnHazards();
}

FixedVector2 DashState::CalculateDash()
{
    const Fixed t = dashTimer / dashDuration;
    const Fixed e = Fixed::FromFloat(EaseIn(t.ToFloat()));
    // With a dash speed of 20, halfway through EaseIn is about 0.29 and the push about 14.1; at
    // the end it is 0. The clamp matters when the last step overshoots: EaseIn then exceeds 1 and
    // the push would turn backwards.
    currentDashAmt = dashSpeed + (Fixed::Zero() - dashSpeed) * Clamp01(e);
    return dashDirection * currentDashAmt;
}

FixedVector2 DashState::CalculateDashThroughWalls()
{
    Player* player = m_player();
    if (player == nullptr)
    {
        return {};
    }
    if (!BattleExtension::HasSkill(*player, PowerupType::DashThroughWalls))
    {
        PlayerWorld::SetEnabled(player->insidesCollider, false);
        return {};
    }
    if (InsideObstacle(*player))
    {
        // Winding back to 0.4 of the duration (0.5 s gives 0.2 s) makes the following update take
        // the easing branch again, and until the time has run once more Dispose refuses every
        // state but DeadState.
        dashTimer = dashDuration * kResumeShare;
        return dashDirection * currentDashAmt;
    }
    // Out of the walls: the OR sets the obstacle bits whether or not they were cleared, which a
    // second flip would not guarantee.
    player->collisionLayer |= PlayerWorld::ObstacleMask();
    PlayerWorld::SetEnabled(player->insidesCollider, false);
    return {};
}

void DashState::OnDashEnd()
{
    Player* player = m_player();
    if (player == nullptr)
    {
        return;
    }
    player->TrackDashEnd(false, "", nullptr, nullptr);
    if (machine != nullptr)
    {
        machine->EnterState<IdleState>();
    }
}

void DashState::OnExit()
{
    StateBase::OnExit();
    // Marks the dash as run out even when death cut it short, so Dispose no longer holds other
    // states back. It stands before the null check because it needs no hero.
    dashTimer = dashDuration;
    Player* player = m_player();
    if (player == nullptr)
    {
        return;
    }
    player->IsDashing(false);
    // Nothing of the dash's speed carries over into the next state.
    player->velocity = {};
    BattleExtension::SetAnimBool(*player, "IsDashing", false);
    if (IPlayerAppear* view = player->appearance())
    {
        view->EmitFootstep(3, 2.0f, true);
        view->DashTrail(false);
    }
    if (player->restoreMgr)
    {
        player->restoreMgr->sp_return_pause = false;
    }
    player->Send(PlayerActionType::OnDashEnd);
}

bool DashState::Dispose(const std::type_info& target)
{
    if (target == typeid(DeadState))
    {
        return true;
    }
    // At 0.3 s of a 0.5 s dash a change to IdleState is refused; from 0.5 s on it is allowed.
    return !(dashTimer < dashDuration);
}

}  // namespace GamePlay
