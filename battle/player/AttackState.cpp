/*
 * Drives the player's melee strike on top of the timed phases of StateBase. OnEnter sets the phase
 * lengths, the facing and the collider; OnCastStart stores the movement factors and begins the
 * lunge; OnCasting pushes the player along a falling cubic curve; the recover hooks stop it and
 * return to idle. OnUpdate separately replays the attack animation for the multiple-strike
 * ability. OnExit clears up however the strike ended.
 */
#include "battle/player/AttackState.h"

#include "core/util/FixedStep.h"
#include "core/util/VectorExt.h"

#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/player/CF_Easing.h"
#include "battle/player/DeadState.h"
#include "battle/player/IdleState.h"
#include "battle/player/InputMgr.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerActionType.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/RestoreMgr.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

constexpr int kStrikeSound = 11;
const Fixed kReducedClampShare = Fixed::Half();
const Fixed kReducedShare = Fixed::FromFloat(0.3f);

// Shared by StartLunge, which derives the lunge speed from this curve, and CalculateLunge, which
// applies it; the two must use the same curve for the distance to come out.
Fixed InCubic(Fixed t)
{
    return CF_Easing::Get(t, CFEase::InCubic);
}

}  // namespace

Player* AttackState::m_player() const
{
    return ToPlayer(mOwner());
}

void AttackState::OnEnter()
{
    Player* player = m_player();
    if (player == nullptr || !player->property)
    {
        StateBase::OnEnter();
        return;
    }
    SetTimer(player->property->meleeCastPoint(), player->property->attackDuration(),
             player->property->meleeBackswing());
    if (player->playerInput)
    {
        const FixedVector2 aim = player->playerInput->curInput.ts_aim();
        // A zero aim means no aim and keeps the facing. Otherwise the aim is a point in the world,
        // so the direction is taken from the player's position.
        if (aim != FixedVector2{})
        {
            player->RotateSnapTo((aim - player->TS_Position()).Normalized());
        }
    }
    StateBase::OnEnter();
    // The animation is scaled to the strike's length: a duration of 0.6 gives speed 0.5, and 0.15
    // gives 2.
    BattleExtension::SetAnimFloat(*player, "AttackSpeed",
                                  (Fixed::FromFloat(0.3f) / player->property->attackDuration()).ToFloat());
    BattleExtension::SetAnimTrigger(*player, "AttackRight");
    // Without a skillMrg the ability stays false, and OnUpdate then never reads the count or the
    // tick.
    ability =
        player->skillMrg != nullptr && player->skillMrg->MultipleMelee(abilityMeleeCount, abilityMeleeTick);
    runMultipleMelee = ability;
    if (ability)
    {
        // Replaces the speed set above: three strikes give speed 3, whatever the duration.
        BattleExtension::SetAnimFloat(*player, "AttackSpeed", static_cast<float>(abilityMeleeCount.ToInt()));
        meleeTick = Fixed::Zero();
        meleeCount = 0;
    }
    player->IsOutOfFight(false);
    PlayerWorld::SetEnabled(player->meleeCollider, true);
    player->TrackAction("melee_attack");
    if (player->matchRecord && player->matchRecord->GetCurScore())
    {
        auto& record = *player->matchRecord->GetCurScore();
        record.meleeAttacks(record.meleeAttacks() + 1);
    }
}

void AttackState::OnCastStart()
{
    StateBase::OnCastStart();
    Player* player = m_player();
    if (player == nullptr || !player->property)
    {
        return;
    }
    player->Send(PlayerActionType::OnMelee);
    // Read once per strike and before StartLunge, which already uses the factors. Later changes to
    // the player's properties do not alter a running lunge, though gaining or losing the buffs
    // does.
    speedLimit = player->speedLimit();
    wadeFactor = player->property->wadeFactor();
    slimedFactor = player->property->slimedFactor();
    if (!player->HasBuff(BuffType::Enwind))
    {
        StartLunge();
    }
    if (IPlayerAppear* view = player->appearance())
    {
        view->ResetMeleeTrail();
        view->UpdateDustTrailColor();
        view->EmitDust(3, 2.0f);
    }
    PlayAttackAnim();
    player->PlaySound(kStrikeSound);
}

void AttackState::StartLunge()
{
    Player* player = m_player();
    if (player == nullptr || !player->property)
    {
        return;
    }
    lungeSpeed =
        BattleUtil::InitialVelocity(player->property->attackDistance(), cast, InCubic, dm::core::kFixedStep);
    // Starts at the full cast time and runs down, so the curve is read from 1 towards 0.
    lungeTimer = cast;
    lungeDirection =
        player->canWalk() ? player->last_inputMove.Normalized() : player->last_rotation.Normalized();
    // Overrides the facing OnEnter took from the aim: the player ends up facing the way it lunges.
    player->RotateSnapTo(lungeDirection);
    // Decided once: a lunge judged safe at its start is not tested again while it runs.
    stopLungeOnHazards = !player->IsLungeSafe(lungeDirection);
    player->velocity = player->velocity + lungeDirection * lungeSpeed * WadeFactor() * SlimedFactor();
    player->last_velocity = player->velocity * player->drag;
}

void AttackState::OnCasting()
{
    StateBase::OnCasting();
    if (Actor* owner = mOwner())
    {
        owner->velocity += VectorExt::AddForce(CalculateLunge(), VectorExt::ForceMode::Force, 1.0f);
    }
    // Comes after the push, so a stop also cuts the velocity just added.
    CalculateStopLungeOnHazards();
}

FixedVector2 AttackState::CalculateLunge()
{
    // The share of time left, cubed: 1 at the start, 0.125 halfway. The cast time must not be
    // zero, as it divides here.
    const Fixed f = InCubic(lungeTimer / cast);
    const Fixed amount = lungeSpeed * f * SlimedFactor() * WadeFactor();
    // Lowered after use, so the first step pushes at full strength.
    lungeTimer -= dm::core::kFixedStep;
    return lungeDirection * amount;
}

void AttackState::CalculateStopLungeOnHazards()
{
    Player* player = m_player();
    if (stopLungeOnHazards && player != nullptr && player->WillMoveIntoHazard())
    {
        StopLunge(true);
    }
}

void AttackState::StopLunge(bool reduceVelocity)
{
    // A lunge that has run out or been stopped returns here, so the velocity is cut no more than
    // once.
    if (!(lungeTimer > Fixed::Zero()))
    {
        return;
    }
    lungeTimer = Fixed::Zero();
    Actor* owner = mOwner();
    if (reduceVelocity && owner != nullptr)
    {
        // With a speed limit of 6, a velocity of 10 is clamped to 6, halved to 3, and the next
        // line leaves 0.9.
        owner->velocity = FixedVector2::ClampMagnitude(owner->velocity, speedLimit) * kReducedClampShare;
        owner->velocity = owner->velocity * kReducedShare;
    }
}

void AttackState::PlayAttackAnim()
{
    Player* player = m_player();
    if (player == nullptr)
    {
        return;
    }
    if (IPlayerAppear* view = player->appearance())
    {
        view->PlayAttackAnim();
    }
}

Fixed AttackState::WadeFactor() const
{
    const Actor* owner = mOwner();
    // The buff is tested at each call; without it the factor of one leaves the speed as it is.
    return owner != nullptr && owner->HasBuff(BuffType::Slide) ? wadeFactor : Fixed::One();
}

Fixed AttackState::SlimedFactor() const
{
    const Actor* owner = mOwner();
    return owner != nullptr && owner->HasBuff(BuffType::Slime) ? slimedFactor : Fixed::One();
}

void AttackState::OnRecoverStart()
{
    StateBase::OnRecoverStart();
    if (Player* player = m_player())
    {
        player->velocity = {};
        PlayerWorld::SetEnabled(player->meleeCollider, false);
    }
}

void AttackState::OnRecoverEnd()
{
    StateBase::OnRecoverEnd();
    if (machine != nullptr)
    {
        machine->EnterState<IdleState>();
    }
}

void AttackState::OnUpdate(Fixed deltaTime)
{
    StateBase::OnUpdate(deltaTime);
    if (!runMultipleMelee)
    {
        return;
    }
    meleeTick += deltaTime;
    if (meleeTick >= abilityMeleeTick)
    {
        PlayAttackAnim();
        // The surplus is dropped: with a tick of 0.1 and updates of 0.04, the animation replays at
        // 0.12, on every third update. The play from OnCastStart is not counted in meleeCount.
        meleeTick = Fixed::Zero();
        ++meleeCount;
    }
    if (Fixed::FromInt(meleeCount) >= abilityMeleeCount)
    {
        runMultipleMelee = false;
    }
}

void AttackState::OnExit()
{
    StateBase::OnExit();
    Player* player = m_player();
    if (player == nullptr)
    {
        return;
    }
    // Needed for a strike cut short, for example by death in the cast, where OnRecoverStart has
    // not switched the collider off.
    PlayerWorld::SetEnabled(player->meleeCollider, false);
    if (player->restoreMgr)
    {
        player->restoreMgr->sp_return_pause = false;
    }
    BattleExtension::RemoveBuff(*player, BuffType::JumpDamageUp);
}

bool AttackState::Dispose(const std::type_info& target)
{
    // Compares the exact type, so a class derived from DeadState would not count as death.
    if (target == typeid(DeadState))
    {
        return true;
    }
    return !isRunning();
}

}  // namespace GamePlay
