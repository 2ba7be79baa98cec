/*
 * Runs a bot's behaviour as a state machine in which each update lets the current state steer the
 * bot's PlayerAI. Target, path and timers live in that shared object, so what one state leaves
 * there the next one finds. States typically set a target position, call CreatePath, follow it
 * with MoveOnPath, and scan and reconsider once the path ends. The machine's owerAI must be set
 * before a bot state is entered, because the OnEnter methods use it.
 */
#include "battle/ai/PlayerAIStates.h"

#include "core/log/BDebug.h"

#include "battle/ai/PlayerAI.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/level/LevelExt.h"
#include "battle/level/LevelManager.h"
#include "battle/level/OutBoundsMgr.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"
#include "battle/world/TimeKeeper.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <typeinfo>

namespace GamePlay
{

using namespace BotGeometry;  // Vec3 among them

namespace
{

// The entry reluctance row of a state, by its class name; none leaves the reluctance as it is.
void ApplyReluctance(PlayerAI& ai, std::string_view state)
{
    if (const AISetStateChangeReluctanceCfg* row = BattleUtil::GetAIStateChangeReluctance(state))
    {
        ai.SetStateChangeReluctance(row->stateChangeReluctance, row->stateChangeReluctanceCooldown);
    }
}

// The scan comes first so that the choice of state works on fresh points. Callers carry on with
// their own code afterwards, even if the state has changed.
void ScanAndReconsider(PlayerAI& ai)
{
    ai.ScanPointsOfInterest();
    ai.ConsiderChangingState();
}

// The const_cast is for GetBComp, which is given a mutable hero; the flag is only read. A hero
// without the component counts as in bounds.
bool OutOfBounds(const Player& hero)
{
    const auto bounds = IGameobjectHelper::GetBComp<OutBoundsMgr>(const_cast<Player&>(hero));
    return bounds != nullptr && bounds->isOutOfBounds;
}

}  // namespace

// Follows both pointers without a test. OnUpdate checks them first, and the machine sets
// owerMachine before a state is entered.
PlayerAI& PlayerAIState::owerAI() const
{
    return *owerMachine->owerAI;
}

void PlayerAIState::OnUpdate(dm::engine::fixmath::Fixed deltaTime)
{
    State::OnUpdate(deltaTime);
    if (owerMachine != nullptr && owerMachine->owerAI != nullptr && AI::IsPlaying())
    {
        Update(deltaTime.ToFloat());
    }
}

PlayerAIStateMachine::PlayerAIStateMachine()
{
    Make<AiIdle>();
    Make<AiWandering>();
    Make<AiCollecting>();
    Make<AiAttacking>();
    Make<AiFleeing>();
    Make<AiDiverting>();
    Make<AiRetrieving>();
    Make<AiFlickingSwitch>();
    Make<AiDead>();
}

// dynamic_cast yields null both for an empty state and for one of another class, so state itself
// is tested to tell them apart. A foreign state is logged and refused, which leaves the current
// one in place.
void PlayerAIStateMachine::EnterState(std::shared_ptr<IState> state)
{
    auto* bot = dynamic_cast<PlayerAIState*>(state.get());
    if (state && bot == nullptr)
    {
        const IState& foreign = *state;
        BDebug::LogError(std::string("PlayerAIStateMachine: ") + typeid(foreign).name() +
                         " is not a bot state");
        return;
    }
    if (bot == nullptr)
    {
        StateMachine::EnterState(std::move(state));  // none: the shared machine says why
        return;
    }
    EnterBotState(*bot, state);
}

void PlayerAIStateMachine::EnterBotState(PlayerAIState& bot, const std::shared_ptr<IState>& state)
{
    if (bot.owerMachine == nullptr)
    {
        // Must come before StateMachine::EnterState, since OnEnter reaches the bot through
        // owerMachine. A state that already has an owner keeps it.
        bot.owerMachine = this;
    }
    StateMachine::EnterState(state);
}

// Idle.

void AiIdle::OnEnter()
{
    PlayerAI& ai = owerAI();
    ai.moveDir = {};
    // A path marked as finished sends Update past its moving branch to the standing one, where the
    // timer below allows 1.0 of turning before the first scan.
    ai.reachedEndOfPath = true;
    ai.targetObject = {};
    ai.standingInPlaceTimer = 1.0f;
    ApplyReluctance(ai, "AiIdle");
    PlayerAIState::OnEnter();
}

void AiIdle::OnExit()
{
    PlayerAIState::OnExit();
}

void AiIdle::Update(float dt)
{
    PlayerAI& ai = owerAI();
    if (!ai.reachedEndOfPath)
    {
        ai.MoveOnPath([&ai] { return ai.DashAcrossHazards(); });
        return;
    }
    if (ai.standingInPlaceTimer > 0.0f)
    {
        const Vec3 dir = (ai.targetPosition - ai.Position()).Normalized();
        const Vec3 up = ai.Up();
        // A slow turn towards the target until it is nearly ahead.
        ai.moveDir = up.x * dir.x + up.y * dir.y < 0.9f ? Vec2f{0.1f * dir.x, 0.1f * dir.y} : Vec2f{};
        ai.standingInPlaceTimer -= dt;
        return;
    }
    // The timer runs from 1 to 0 while turning, then on towards -1 with a scan in each update.
    // After that it returns to 0, not 1, so the turn happens once per entry while the scans go on.
    // During a dash the reset waits.
    if (ai.standingInPlaceTimer > -1.0f)
    {
        ai.standingInPlaceTimer -= dt;
    }
    else if (!ai.m_player->IsDashing())
    {
        ai.standingInPlaceTimer = 0.0f;
    }
    ai.moveDir = {};
    ScanAndReconsider(ai);
}

// Wandering.

void AiWandering::OnEnter()
{
    PlayerAI& ai = owerAI();
    ai.targetObject = {};
    ai.SetRandomTargetPos();
    ai.CreatePath();
    ApplyReluctance(ai, "AiWandering");
    PlayerAIState::OnEnter();
}

void AiWandering::OnExit()
{
    PlayerAIState::OnExit();
}

void AiWandering::Update(float)
{
    PlayerAI& ai = owerAI();
    if (ai.reachedEndOfPath)
    {
        ScanAndReconsider(ai);
        ai.SetRandomTargetPos();
        ai.CreatePath();
    }
    ai.MoveOnPath([&ai] { return ai.DashAcrossHazards(); });
}

// Collecting.

void AiCollecting::OnEnter()
{
    PlayerAI& ai = owerAI();
    if (AI::IsObjectStillThere(ai.targetObject))
    {
        ai.LocateTarget();
        ai.CreatePath();
        return;
    }
    ScanAndReconsider(ai);
    PlayerAIState::OnEnter();
}

void AiCollecting::OnExit()
{
    PlayerAIState::OnExit();
}

void AiCollecting::Update(float)
{
    PlayerAI& ai = owerAI();
    if (ai.reachedEndOfPath)
    {
        ScanAndReconsider(ai);
        ai.LocateTarget();
        ai.CreatePath();
        return;
    }
    ai.MoveOnPath([this] { return DashTowardsDroppedDisc(); });
}

// Every exit returns false, even after an accepted dash; the outcome lies in the dash itself or in
// a change of state.
bool AiCollecting::DashTowardsDroppedDisc()
{
    PlayerAI& ai = owerAI();
    Player& hero = *ai.m_player;
    if (ai.targetObject.IsNone())
    {
        return false;
    }
    if (ai.targetObject.IsDisc() && AI::IsObjectStillThere(ai.targetObject) && !hero.throwCdOut())
    {
        const Vec3 disc = ai.targetObject.Position();
        const Vec3 dir = (disc - ai.Position()).Normalized();
        if (ai.Dash({dir.x, dir.y}, true, false, false, true))
        {
            return false;
        }
        // The target is tested again because a refused Dash can run the fallback search, which
        // rescans and may replace it. disc was read earlier and keeps the old position.
        if (!ai.targetObject.IsNone() && ai.Random().ChancePercent(75.0f))
        {
            // A missing threat counts as far, so only a present one within 5 units rules out
            // retrieving.
            const bool threatFar = !ai.threatTarget.IsThere() ||
                                   Vec3::Distance(ai.threatTarget.Position(), ai.Position()) > 5.0f;
            // The hero's own state before the sight cast: all are plain questions.
            if (hero.IsDisarmed() && !hero.projectiles.empty() && threatFar &&
                LevelExt::IsInLineOfSight(hero, ToFixed(disc)))
            {
                owerMachine->EnterState<AiRetrieving>();
                return false;
            }
        }
        ApproachTargetFromNewAngle();
        return false;
    }
    if (const Player* fallen = ai.targetObject.Hero(); fallen != nullptr && !fallen->isAlive())
    {
        // Stays collecting: the team-mate waits to be revived.
        return false;
    }
    if (!ai.DashAcrossHazards())
    {
        owerMachine->EnterState<AiWandering>();
    }
    return false;
}

// Shifts the target by up to 5 on each axis: (10, 4) with -3 and 2 becomes (7, 6). The shift must
// come before entering AiDiverting, whose OnEnter builds a path to targetPosition as it finds it.
// A bot that has not just been diverting only reconsiders.
void AiCollecting::ApproachTargetFromNewAngle()
{
    PlayerAI& ai = owerAI();
    if (owerMachine->LastStateIs<AiDiverting>())
    {
        const float dx = ai.Random().Range(-5.0f, 5.0f);
        const float dy = ai.Random().Range(-5.0f, 5.0f);
        ai.targetPosition += Vec3{dx, dy, 0.0f};
        owerMachine->EnterState<AiDiverting>();
        return;
    }
    ai.ConsiderChangingState();
}

// Attacking.

void AiAttacking::OnEnter()
{
    PlayerAI& ai = owerAI();
    ai.LocateTarget();
    ai.CreatePath();
    ApplyReluctance(ai, "AiAttacking");
    PlayerAIState::OnEnter();
}

void AiAttacking::OnExit()
{
    PlayerAI& ai = owerAI();
    const InputMgr* input = ai.playerInput();
    // Releases a held throw, or the button would stay down into the next state.
    if (input != nullptr && input->curInput.throwHeld)
    {
        ai.StopHoldingThrow();
    }
    PlayerAIState::OnExit();
}

void AiAttacking::Update(float)
{
    PlayerAI& ai = owerAI();
    if (ai.reachedEndOfPath || ai.scanTimer > ai.scanDelay)
    {
        ai.scanTimer = 0.0f;
        Player* victim = ai.victimTarget;
        if (victim != nullptr && victim->isAlive())
        {
            ScanAndReconsider(ai);
            // Below impossible, grass hides the victim in 95 of 100 scans. In the other 5, and for
            // impossible bots in all of them, the victim itself becomes the target.
            if (ai.Difficulty() != MatchEnum::BotDifficulty::impossible && victim->IsInTussocky() &&
                ai.Random().ChancePercent(95.0f))
            {
                // The victim hides in tall grass: search the plants near it, and strike blindly.
                if ((AI::IsObjectStillThere(ai.targetObject) && !ai.targetObject.IsPlant()) ||
                    ai.reachedEndOfPath)
                {
                    // A bot already searching a plant keeps it until its path ends, rather than
                    // picking another on each scan.
                    ai.targetObject = ai.NearbyPlant(PositionOf(*victim));
                    ai.LocateTarget();
                    ai.CreatePath();
                }
                // Together with the 95 percent above, a hidden victim draws a blind attack in at
                // most 0.95 * 0.70, about 66 of 100 scans; the lunge test can lower that.
                if (ai.Random().ChancePercent(70.0f) &&
                    LevelExt::IsLungeSafe(*ai.m_player, ToFixed(ai.moveDir)))
                {
                    ai.DoAttack();
                }
            }
            else
            {
                ai.targetObject = BotTarget::Of(victim);
                ai.LocateTarget();
                ai.CreatePath();
            }
        }
        else
        {
            // Victim and target are cleared before the change of state, so neither wandering nor
            // the scan after it starts from a dead victim.
            ai.reachedEndOfPath = true;
            ai.victimTarget = nullptr;
            ai.targetObject = {};
            owerMachine->EnterState<AiWandering>();
            ScanAndReconsider(ai);
        }
    }
    ai.MoveOnPath([this] { return TryToAttack(); });
}

bool AiAttacking::TryToAttack()
{
    PlayerAI& ai = owerAI();
    ai.LocateTarget();
    const Player* victim = ai.victimTarget;
    if (victim != nullptr && victim->isAlive())
    {
        const Vec3 at = PositionOf(*victim);
        if (Distance2D(ai.Position(), at) <= ai.attackRadius)
        {
            // Above 0.25 accepts a victim up to about 75 degrees either side of the facing. Only
            // an attack returns true; otherwise a hazard dash is tried and its result is not
            // passed on.
            if (DotTowards(ai.Position(), ai.Up(), at) > 0.25f)
            {
                ai.DoAttack();
                ai.ConsiderChangingState();
                return true;
            }
            // Too close for a path (1.5) and not facing it: step towards it, which turns the hero, or
            // two bots stand back to back for good.
            ai.PushTowards(ai.Position(), at);
        }
    }
    ai.DashAcrossHazards();
    ai.ConsiderChangingState();
    return false;
}

// Fleeing.

void AiFleeing::OnEnter()
{
    PlayerAI& ai = owerAI();
    SetFleeingPosition();
    ai.StopHoldingThrow();
    ai.hasPath = false;
    ai.CreatePath();
    ApplyReluctance(ai, "AiFleeing");
    PlayerAIState::OnEnter();
}

void AiFleeing::OnExit()
{
    PlayerAIState::OnExit();
}

// Picks a point 2.5 to 5 units away from the target, turned by up to 60 degrees either way. Away
// (1, 0) turned by 60 is (0.5, 0.87), and 4 units along it adds (2, 3.46). With no target left, a
// random position serves.
void AiFleeing::SetFleeingPosition()
{
    PlayerAI& ai = owerAI();
    if (!AI::IsObjectStillThere(ai.targetObject))
    {
        ai.SetRandomTargetPos();
        return;
    }
    float w = 0.0f;
    float h = 0.0f;
    if (const LevelManager* level = LevelManager::Instance();
        level != nullptr && level->levelBoundary != nullptr)
    {
        w = level->levelBoundary->size.x;
        h = level->levelBoundary->size.y;
    }
    const Vec3 position = ai.Position();
    Vec3 away = (position - ai.targetObject.Position()).Normalized();
    away = RotateAbout(away, {}, ai.Random().Range(-60.0f, 60.0f));
    const Vec3 p = position + away * ai.Random().Range(2.5f, 5.0f);
    // The clamp box is not turned with the level.
    const float hx = std::max(w * 0.5f - 2.0f, 2.0f - w * 0.5f);
    // The two arguments of max are opposites, so the result is never negative and clamp gets its
    // bounds in order. Height 20 gives 8, height 2 gives 1, and no boundary gives 2. The box is
    // centred on the origin.
    const float hy = std::max(h * 0.5f - 2.0f, 2.0f - h * 0.5f);
    ai.targetPosition = {std::clamp(p.x, -hx, hx), std::clamp(p.y, -hy, hy), 0.0f};
}

void AiFleeing::Update(float)
{
    PlayerAI& ai = owerAI();
    if (ai.reachedEndOfPath)
    {
        ScanAndReconsider(ai);
        ai.LocateTarget();
        ai.CreatePath();
    }
    ai.MoveOnPath([&ai] { return ai.DashAcrossHazards(); });
}

// Diverting.

void AiDiverting::OnEnter()
{
    PlayerAI& ai = owerAI();
    ai.CreatePath();
    ApplyReluctance(ai, "AiDiverting");
    PlayerAIState::OnEnter();
}

void AiDiverting::OnExit()
{
    PlayerAIState::OnExit();
}

void AiDiverting::Update(float)
{
    PlayerAI& ai = owerAI();
    ai.MoveOnPath();
    // Going back makes AiDiverting the last state, which is what ApproachTargetFromNewAngle asks
    // about. With no previous state the bot stays here.
    if (ai.reachedEndOfPath && owerMachine->LastState())
    {
        owerMachine->EnterState(owerMachine->LastState());
    }
}

// Retrieving.

void AiRetrieving::OnEnter()
{
    PlayerAI& ai = owerAI();
    Player& hero = *ai.m_player;
    const float chance = ai.aiDifficultConst ? ai.aiDifficultConst->retrieveDiscProb() : 0.0f;
    // Missing constants give a chance of 0, while a chance of 40 refuses 60 of 100 entries. A
    // refusal clears the target and returns before the throw button is held here.
    if (!ai.Random().ChancePercent(chance) || OutOfBounds(hero) ||
        BattleExtension::HasSkill(hero, PowerupType::ExplosiveDisc))
    {
        ai.targetObject = {};
        ai.LocateTarget();
        return;
    }
    ai.SetRandomTargetPos();
    ai.CreatePath();
    ai.IE_HoldButtonDown(AIStateEnum::ButtonType::throwdisc, 5.0f);
    ai.closestRetrieveDistanceLastCheck = std::numeric_limits<float>::max();
    const TimeKeeper* clock = TimeKeeper::instance();
    ai.timeOfLastRetrieveDistanceCheck = clock != nullptr ? clock->CurrentTime() : 0.0f;
    PlayerAIState::OnEnter();
}

void AiRetrieving::OnExit()
{
    PlayerAIState::OnExit();
}

void AiRetrieving::Update(float)
{
    PlayerAI& ai = owerAI();
    const Player& hero = *ai.m_player;
    ai.MoveOnPath();
    if (ai.reachedEndOfPath)
    {
        ai.SetRandomTargetPos();
        ai.CreatePath();
    }
    const InputMgr* input = ai.playerInput();
    const bool held = input != nullptr && input->curInput.throwHeld;
    // A hold lasts a limited time, so it is renewed for 3 to 4 while a projectile is still out.
    // Only when none is left does the bot scan for another state.
    if (!held && !hero.projectiles.empty())
    {
        ai.IE_HoldButtonDown(AIStateEnum::ButtonType::throwdisc, ai.Random().Range(3.0f, 4.0f));
        return;
    }
    if (hero.projectiles.empty())
    {
        ScanAndReconsider(ai);
    }
}

// Flicking a switch.

void AiFlickingSwitch::OnEnter()
{
    PlayerAI& ai = owerAI();
    if (AI::IsObjectStillThere(ai.targetObject))
    {
        // Aims at a point behind the target, against its facing: at (10, 4) facing (0, 1), a draw
        // of 2 gives (10, 2).
        ai.targetPosition =
            ai.targetObject.Position() - ai.targetObject.Facing() * ai.Random().Range(1.25f, 2.5f);
        ai.CreatePath();
    }
    else
    {
        ScanAndReconsider(ai);
    }
    TryToHitSwitch();
    PlayerAIState::OnEnter();
}

void AiFlickingSwitch::OnExit()
{
    PlayerAIState::OnExit();
}

void AiFlickingSwitch::Update(float)
{
    PlayerAI& ai = owerAI();
    if (!ai.reachedEndOfPath)
    {
        ai.MoveOnPath([this] { return TryToHitSwitch(); });
        return;
    }
    if (!ai.DashAcrossHazards())
    {
        ScanAndReconsider(ai);
    }
    if (AI::IsObjectStillThere(ai.targetObject))
    {
        // Half a unit is nearer than the 1.25 or more used on entry, so a bot that has finished
        // its path closes in further.
        ai.targetPosition = ai.targetObject.Position() - ai.targetObject.Facing() * 0.5f;
    }
    else
    {
        ai.LocateTarget();
    }
    ai.CreatePath();
}

// Within reach, a finished path is enough to attack. While still moving, the bot also needs a
// victim in its front half, since a dot of 0 is 90 degrees; without a victim it waits for the
// path's end.
bool AiFlickingSwitch::TryToHitSwitch()
{
    PlayerAI& ai = owerAI();
    if (AI::IsObjectStillThere(ai.targetObject) &&
        Distance2D(ai.Position(), ai.targetObject.Position()) <= ai.attackRadius)
    {
        if (ai.reachedEndOfPath)
        {
            ai.DoAttack();
            return true;
        }
        if (ai.victimTarget != nullptr &&
            DotTowards(ai.Position(), ai.Up(), PositionOf(*ai.victimTarget)) >= 0.0f)
        {
            ai.DoAttack();
            return true;
        }
    }
    // A finished path gets here only with the target gone or out of reach, because the case within
    // reach has already returned.
    if (ai.reachedEndOfPath && !ai.DashAcrossHazards())
    {
        owerMachine->EnterState<AiWandering>();
    }
    return false;
}

// Dead: no behaviour of its own.

void AiDead::OnEnter()
{
    PlayerAIState::OnEnter();
}

void AiDead::OnExit()
{
    PlayerAIState::OnExit();
}

void AiDead::Update(float) {}

}  // namespace GamePlay
