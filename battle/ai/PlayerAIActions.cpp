#include "engine/fixmath/FixedVector3.h"

#include "battle/ai/BotServices.h"
#include "battle/ai/PlayerAI.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/entity/AiSwitches.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/ISkillMgr.h"
#include "battle/level/LevelExt.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"

#include <array>

namespace GamePlay
{

using namespace BotGeometry;
using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector3;
using MatchEnum::BotDifficulty;

namespace
{

std::size_t Index(AIStateEnum::ButtonType button)
{
    return static_cast<std::size_t>(button);
}

float Distance3(const Actor& a, const Actor& b)
{
    return Vec3::Distance(PositionOf(a), PositionOf(b));
}

// The living opponent in reach, seen, most nearly ahead (a dot above minDot, strictly larger to replace
// an earlier one) whose predicted spot is in sight: the throw's and the ultimate's target.
template <typename InReach>
Player* MostNearlyAhead(PlayerAI& ai, float minDot, float lead, InReach inReach)
{
    const auto* players = BattleUtil::GetPlayers();
    if (players == nullptr)
    {
        return nullptr;
    }
    Player& me = *ai.m_player;
    Player* result = nullptr;
    const Vec3 position = ai.Position();
    const Vec3 up = ai.Up();
    for (Actor* actor : *players)
    {
        auto* hero = ToPlayer(actor);
        if (hero == nullptr || hero == &me || !BattleExtension::AreOpponents(&me, hero) || !hero->isAlive() ||
            !inReach(*hero))
        {
            continue;
        }
        const float dot = DotTowards(position, up, PositionOf(*hero));
        if (dot > minDot && ai.CanISeeTarget(hero) &&
            LevelExt::IsInLineOfSight(me, ToFixed(ai.TargetLocationAfterThrow(BotTarget::Of(hero), lead))))
        {
            result = hero;
            minDot = dot;
        }
    }
    return result;
}

}  // namespace

// The choice of an action.

void PlayerAI::TakeAction()
{
    Player& hero = *m_player;
    if (!aiDifficultConst || !Random().ChancePercent(aiDifficultConst->actionProb()))
    {
        return;
    }
    if (BattleExtension::HasBuff(hero, BuffType::Freeze) &&
        Random().ChancePercent(aiDifficultConst->removeFrozenProb()))
    {
        // Chips at the ice; the choice goes on.
        PushButtonDown(ButtonType::attack);
    }
    if (auto* atSwitch = fsm->CurrentAs<AiFlickingSwitch>();
        atSwitch != nullptr && atSwitch->TryToHitSwitch())
    {
        return;
    }
    if (const BotTarget block = BestObjectToBlock();
        block && Random().ChancePercent(aiDifficultConst->blockProb()))
    {
        Block(block);
        return;
    }
    if (BestObjectToAttack() != nullptr && gettingBearingsTimer <= 0.0f)
    {
        if (fsm->InState<AiAttacking>() || Random().ChancePercent(aiDifficultConst->kickProb()))
        {
            DoAttack();
            return;
        }
    }
    if (Player* target = BestObjectToUltimate();
        target != nullptr && Random().ChancePercent(aiDifficultConst->ultimateProb()))
    {
        DoUltimate(BotTarget::Of(target));
        return;
    }
    if (Player* target = BestObjectToThrowAt();
        target != nullptr && gettingBearingsTimer <= 0.0f &&
        (fsm->InState<AiAttacking>() || Random().ChancePercent(aiDifficultConst->kickProb())))
    {
        if (hero.throwCdOut())
        {
            actionDelay *= 2.0f;
        }
        Throw(BotTarget::Of(target));
        return;
    }
    DashDecisions();
}

// Targets.

BotTarget PlayerAI::BestObjectToBlock()
{
    Player& me = *m_player;
    BotTarget result;
    if (const auto* players = BattleUtil::GetPlayers())
    {
        float bound = blockRadiusPlayers;
        for (Actor* actor : *players)
        {
            auto* hero = ToPlayer(actor);
            if (hero == nullptr || hero == &me)
            {
                continue;
            }
            const float d = Distance3(me, *hero);
            if (d <= bound && hero->isAlive() && BattleExtension::AreOpponents(&me, hero) &&
                CanISeeTarget(hero) && LevelExt::IsInLineOfSight(me, hero->TS_Position()))
            {
                result = BotTarget::Of(hero);
                bound = d;
            }
        }
    }
    const std::size_t count = BotServices::Current().ActiveDiscs(discRoom_);
    float bound = blockRadiusDiscs;
    const Vec3 position = Position();
    for (std::size_t i = 0; i < count; ++i)
    {
        const BotDisc& disc = discRoom_[i];
        auto* owner = dynamic_cast<Actor*>(disc.owner);
        if (disc.entity == nullptr || owner == nullptr || owner == &me || disc.dropped)
        {
            continue;
        }
        const Vec3 at = PositionOf(*disc.entity);
        const float d = Vec3::Distance(position, at);
        // Flying at the bot: it lies more than 0.75 ahead along the disc's line of flight. Asked before
        // the sight cast, which only a disc coming at the bot needs.
        const Vec3 n = ToVec3(disc.velocity.Normalized());
        const bool comingAtMe = n.x * (position.x - at.x) + n.y * (position.y - at.y) > 0.75f;
        if (d > bound || !BattleExtension::AreOpponents(&me, owner) || !comingAtMe ||
            !LevelExt::IsInLineOfSight(me, disc.entity->TS_Position()))
        {
            continue;
        }
        result = BotTarget::Of(disc.entity);
        bound = d;
    }
    return result;
}

Player* PlayerAI::BestObjectToAttack()
{
    Player& me = *m_player;
    Player* result = nullptr;
    const auto* players = BattleUtil::GetPlayers();
    if (players == nullptr)
    {
        return nullptr;
    }
    float bound = attackRadius;
    const Vec3 position = Position();
    const Vec3 up = Up();
    for (Actor* actor : *players)
    {
        auto* hero = ToPlayer(actor);
        if (hero == nullptr || hero == &me || !BattleExtension::AreOpponents(&me, hero) || !hero->isAlive())
        {
            continue;
        }
        const float d = Distance3(me, *hero);
        if (d <= bound && DotTowards(position, up, PositionOf(*hero)) > 0.2f && CanISeeTarget(hero))
        {
            // A hero behind an obstacle only sometimes.
            if (LevelExt::IsInLineOfSight(me, hero->TS_Position()) || Random().ChancePercent(40.0f))
            {
                result = hero;
                bound = d;
            }
        }
    }
    return result;
}

Player* PlayerAI::BestObjectToThrowAt()
{
    Player& me = *m_player;
    if (!me.throwCdOut() || !aiDifficultConst)
    {
        return nullptr;
    }
    float minDot = aiDifficultConst->bestThrowObjMinDot();
    if (BattleExtension::HasSkill(me, PowerupType::ExplosiveDisc) ||
        BattleExtension::HasSkill(me, PowerupType::MultiDisc))
    {
        minDot *= 0.75f;
    }
    const auto difficulty = Difficulty();
    const float reach = difficulty == BotDifficulty::easy || difficulty == BotDifficulty::medium
                            ? throwRadius
                            : throwRadiusAimed;
    return MostNearlyAhead(*this, minDot, aiDifficultConst->targetAfterThrow(),
                           [&](const Player& hero) { return Distance3(me, hero) <= reach; });
}

Player* PlayerAI::BestObjectToUltimate()
{
    Player& me = *m_player;
    const IUltimate* ultimate = me.skillMrg != nullptr ? me.skillMrg->ultimate() : nullptr;
    if (ultimate == nullptr || me.ultimateSP() < me.ultimateSpLimit() || !aiDifficultConst)
    {
        return nullptr;
    }
    const Fixed reach = ultimate->range();
    return MostNearlyAhead(
        *this, aiDifficultConst->bestUmltimateObjMinDot(), aiDifficultConst->targetAfterUmltimate(),
        [&](const Player& hero)
        {
            return FixedVector3::Distance(FixedVector3::FromVector2(me.TS_Position()),
                                          FixedVector3::FromVector2(hero.TS_Position())) <= reach;
        });
}

PlayerAI::Vec3 PlayerAI::TargetLocationAfterThrow(const BotTarget& go, float lead) const
{
    const Vec3 at = go.Position();
    // Actors are the bodies that move; anything else is aimed at where it stands.
    const auto* body = dynamic_cast<const Actor*>(go.GetEntity());
    if (body == nullptr)
    {
        return at;
    }
    const float e = EaseOut(Vec3::Distance(Position(), at) / 27.32f);
    const Vec3 v = ToVec3(body->velocity);
    return {at.x + e * v.x * lead, at.y + e * v.y * lead, 0.0f};
}

// The actions.

void PlayerAI::Block(const BotTarget& go)
{
    AI::Block(go);
    Player& hero = *m_player;
    const float d = DotTowards(Position(), Up(), go.Position());
    if (d > -0.1f)
    {
        if (!Random().ChancePercent(80.0f) &&
            LevelExt::IsDashSafe(hero, hero.last_rotation, true, true, true, true))
        {
            const Vec3 up = Up();
            if (!hero.IsDashing() && Dash({up.x, up.y}, true, true, true, true))
            {
                return;
            }
            FindSafePlaceToDash();
            return;
        }
        if (LevelExt::IsLungeSafe(hero, ToFixed(moveDir)))
        {
            PushButtonDown(ButtonType::attack);
        }
        return;
    }
    if (Random().ChancePercent(95.0f) && LevelExt::IsDashSafe(hero, hero.TS_Up(), true, true, true, true))
    {
        PushButtonDown(ButtonType::dash);
    }
}

void PlayerAI::DoAttack()
{
    AI::DoAttack();
    Player& hero = *m_player;
    if (hero.throwCdOut() && Random().ChancePercent(70.0f))
    {
        PushButtonDown(ButtonType::throwdisc);
        return;
    }
    // The victim first: the lunge's cast and floor samples are only needed with one to throw at.
    if (victimTarget != nullptr && !LevelExt::IsLungeSafe(hero, ToFixed(moveDir)))
    {
        Throw(BotTarget::Of(victimTarget));
        return;
    }
    if (aiDifficultConst && Random().ChancePercent(aiDifficultConst->attackProb()))
    {
        PushButtonDown(ButtonType::attack);
    }
}

void PlayerAI::Throw(const BotTarget& go)
{
    AI::Throw(go);
    Player& hero = *m_player;
    if (!aiDifficultConst)
    {
        return;
    }
    if (!Random().ChancePercent(aiDifficultConst->throwProb()))
    {
        // A dash instead of the throw.
        if (LevelExt::IsDashSafe(hero, hero.last_rotation, true, false, false, true) &&
            Random().ChancePercent(75.0f))
        {
            PushButtonDown(ButtonType::dash);
        }
        return;
    }
    const Vec3 p = TargetLocationAfterThrow(go, aiDifficultConst->targetAfterThrow());
    const Vec3 dir = (p - Position()).Normalized();
    const Vec3 up = Up();
    Vec3 aim = up;
    if (Random().ChancePercent(aiDifficultConst->throwRotateProb()))
    {
        aim = aiDifficultConst->throwRotateType() == 1.0f
                  ? (up + dir) * 0.5f
                  : RotateAbout(dir, {}, aiDifficultConst->throwRotateRange());
    }
    hero.RotateSnapTo(ToFixed(aim));
    PushButtonDown(ButtonType::throwdisc);
    if (BattleExtension::HasSkill(hero, PowerupType::FireDisc))
    {
        IE_DivertPathAfterThrow();
    }
}

void PlayerAI::DoUltimate(const BotTarget& go)
{
    Player& hero = *m_player;
    if (hero.skillMrg == nullptr || hero.skillMrg->ultimate() == nullptr ||
        hero.ultimateSP() < hero.ultimateSpLimit() || !aiDifficultConst)
    {
        return;
    }
    const Vec3 p = TargetLocationAfterThrow(go, aiDifficultConst->targetAfterUmltimate());
    const Vec3 dir = (p - Position()).Normalized();
    if (Difficulty() == BotDifficulty::easy &&
        Random().ChancePercent(aiDifficultConst->umltimateRotateProb()))
    {
        const Vec3 up = Up();
        const Vec3 aim = aiDifficultConst->umltimateRotateType() == 1.0f
                             ? (up + dir) * 0.5f
                             : RotateAbout(dir, {}, aiDifficultConst->umltimateRotateRange());
        hero.RotateSnapTo(ToFixed(aim));
    }
    PushButtonDown(ButtonType::ultimate);
}

// Virtual buttons.

void PlayerAI::PushButtonDown(ButtonType button)
{
    InputMgr* input = playerInput();
    // The attack switch off (development builds): the bot presses nothing.
    if (input == nullptr || !AiSwitches::Current().aiAttack)
    {
        return;
    }
    switch (button)
    {
        case ButtonType::dash:
            inputTimer = 0.0f;
            input->Record(PlayerInputType::Dash, true);
            IE_ReleaseButtonUp(ButtonType::dash);
            break;
        case ButtonType::attack:
            if (attackPressed || inputTimer < inputDelay)
            {
                return;
            }
            inputTimer = 0.0f;
            input->Record(PlayerInputType::Attack, true);
            attackPressed = true;
            IE_ReleaseButtonUp(ButtonType::attack);
            break;
        case ButtonType::throwdisc:
            if (input->curInput.throwHeld || inputTimer < inputDelay)
            {
                return;
            }
            inputTimer = 0.0f;
            input->Record(PlayerInputType::Throw, true);
            IE_ReleaseButtonUp(ButtonType::throwdisc);
            break;
        case ButtonType::ultimate:
            inputTimer = 0.0f;
            input->Record(PlayerInputType::Ultimate, true);
            IE_ReleaseButtonUp(ButtonType::ultimate);
            break;
    }
}

void PlayerAI::IE_ReleaseButtonUp(ButtonType button)
{
    InputMgr* input = playerInput();
    if (input == nullptr)
    {
        return;
    }
    switch (button)
    {
        case ButtonType::throwdisc:
            if (input->curInput.throwHeld || input->inputThrowIsBlocked)
            {
                input->Record(PlayerInputType::Throw, false);
                input->Record(PlayerInputType::ThrowHeld, false);
                // Ends one frame later (a hold waits for that).
                PendRelease(button);
            }
            break;
        case ButtonType::attack:
        case ButtonType::dash:
            PendRelease(button);
            break;
        case ButtonType::ultimate:
            break;
    }
}

void PlayerAI::PendRelease(ButtonType button)
{
    Release& release = releases_[Index(button)];
    pendingReleases_ += release.pending ? 0 : 1;
    release = {true, RoutineFrame()};
}

void PlayerAI::IE_HoldButtonDown(ButtonType button, float duration)
{
    hold_.active = false;
    if (button != ButtonType::throwdisc || inputTimer < inputDelay || !AiSwitches::Current().aiAttack)
    {
        return;
    }
    InputMgr* input = playerInput();
    if (input == nullptr)
    {
        return;
    }
    inputTimer = 0.0f;
    hold_ = {true, RoutineFrame(), HoldRoutine::Phase::Holding, 0.0f, duration};
    if (input->inputThrowIsBlocked)
    {
        IE_ReleaseButtonUp(ButtonType::throwdisc);
        hold_.phase = HoldRoutine::Phase::WaitRelease;
        return;
    }
    input->Record(PlayerInputType::ThrowHeld, true);
    // The frame of the press already counts.
    StepHold(lastFrameDt_);
}

void PlayerAI::StepHold(float dt)
{
    InputMgr* input = playerInput();
    if (!hold_.active || input == nullptr)
    {
        hold_.active = false;
        return;
    }
    switch (hold_.phase)
    {
        case HoldRoutine::Phase::WaitRelease:
            input->Record(PlayerInputType::ThrowHeld, true);
            hold_.phase = HoldRoutine::Phase::Holding;
            [[fallthrough]];
        case HoldRoutine::Phase::Holding:
            if (hold_.t < hold_.duration)
            {
                hold_.t += dt;
                if (!input->curInput.throwHeld)
                {
                    hold_.active = false;
                }
                return;
            }
            if (!input->curInput.throwHeld)
            {
                input->Record(PlayerInputType::ThrowHeld, false);
                hold_.active = false;
                return;
            }
            input->Record(PlayerInputType::Throw, true);
            hold_.phase = HoldRoutine::Phase::AfterThrow;
            return;
        case HoldRoutine::Phase::AfterThrow:
            input->Record(PlayerInputType::ThrowHeld, false);
            hold_.active = false;
            return;
    }
}

void PlayerAI::StopHoldingThrow()
{
    hold_.active = false;
    IE_ReleaseButtonUp(ButtonType::throwdisc);
}

void PlayerAI::IE_DivertPathAfterThrow()
{
    for (Delay& delay : divertAfterThrow_)
    {
        if (!delay.active)
        {
            delay = {true, RoutineFrame(), 0.1f};
            ++activeDelays_;
            return;
        }
    }
}

// The routines.

void PlayerAI::StopAllRoutines()
{
    hold_.active = false;
    interestRoutine_.active = false;
    for (Delay& delay : divertAfterThrow_)
    {
        delay.active = false;
    }
    for (Release& release : releases_)
    {
        release.pending = false;
    }
    pendingReleases_ = 0;
    activeDelays_ = 0;
    // The dropped release would have let go of the attack button: without this the bot never strikes
    // again.
    attackPressed = false;
}

void PlayerAI::ResumeRoutines(float dt)
{
    lastFrameDt_ = dt;
    const int frame = frameCount();
    // Mostly no release is pending and no detour waits: their lists are then not walked.
    for (std::size_t b = 0; pendingReleases_ > 0 && b < releases_.size(); ++b)
    {
        Release& release = releases_[b];
        if (!release.pending || release.startFrame >= frame)
        {
            continue;
        }
        release.pending = false;
        --pendingReleases_;
        InputMgr* input = playerInput();
        if (input == nullptr)
        {
            continue;
        }
        if (b == Index(ButtonType::attack))
        {
            input->Record(PlayerInputType::Attack, false);
            attackPressed = false;
        }
        else if (b == Index(ButtonType::dash))
        {
            input->Record(PlayerInputType::Dash, false);
        }
    }
    if (hold_.active && hold_.startFrame < frame && !releases_[Index(ButtonType::throwdisc)].pending)
    {
        StepHold(dt);
    }
    if (interestRoutine_.active && interestRoutine_.startFrame < frame)
    {
        interestRoutine_.left -= dt;
        if (interestRoutine_.left <= 0.0f)
        {
            interestRoutine_.left = 1.0f;
            if (aiDifficultConst)
            {
                ambientInterestMod = aiDifficultConst->ambientInterestMod();
                aggressionMod = aiDifficultConst->aggressionMod();
                nervousMod = aiDifficultConst->nervousMod();
            }
            greedyMod = Random().Range(0.8f, 1.2f);
            if (fsm->InState<AiRetrieving>())
            {
                nervousMod *= 1.25f;
            }
        }
    }
    if (activeDelays_ == 0)
    {
        return;
    }
    for (Delay& delay : divertAfterThrow_)
    {
        if (!delay.active || delay.startFrame >= frame)
        {
            continue;
        }
        delay.left -= dt;
        if (delay.left <= 0.0f)
        {
            delay.active = false;
            --activeDelays_;
            if (IsPlaying())
            {
                // A point beside the hero to steer clear of: one unit ahead of it.
                DivertPath(Position() + Up());
            }
        }
    }
}

}  // namespace GamePlay
