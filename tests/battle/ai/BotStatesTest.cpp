#include "core/util/FixedStep.h"

#include "battle/ai/PlayerAI.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/entity/Entity.h"
#include "battle/player/Player.h"

#include "tests/battle/ai/scenario/BrainBench.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using AIStateEnum::AIState;
using bot_scenario::BrainBench;
using dm::engine::fixmath::Fixed;
using GamePlay::BotTarget;
using GamePlay::PlayerAI;

AIState StateOf(const PlayerAI& brain)
{
    const auto* state = brain.fsm->Current();
    return state != nullptr ? state->Kind() : AIState::Dead;
}

// The request flag (the brain's own name is the level's question of the same name).
bool& Asking(PlayerAI& brain)
{
    return static_cast<GamePlay::PathFollower&>(brain).recalculatingPath;
}

// One logic step of the bot's state.
void StepState(PlayerAI& brain)
{
    brain.fsm->OnUpdate(dm::core::kFixedStep);
}

TEST(BotStates, EnteringTheCurrentStateRunsNothingAndANewStateAppliesItsReluctanceRow)
{
    BrainBench bench;
    PlayerAI& bot = bench.Brain(1);
    ASSERT_EQ(StateOf(bot), AIState::Wandering);
    bot.stateChangeReluctance = 123.0f;
    bot.stateChangeReluctanceCooldown = 50.0f;
    bot.fsm->EnterState<GamePlay::AiWandering>();
    EXPECT_EQ(bot.stateChangeReluctance, 123.0f);
    EXPECT_EQ(bot.stateChangeReluctanceCooldown, 50.0f);

    // The sample row "AiAttacking": 0.6 held for 1 s.
    bot.targetObject = BotTarget::Of(&bench.Hero(2));
    bot.fsm->EnterState<GamePlay::AiAttacking>();
    EXPECT_EQ(bot.stateChangeReluctance, 0.6f);
    EXPECT_EQ(bot.stateChangeReluctanceCooldown, 1.0f);
    EXPECT_TRUE(bot.fsm->LastStateIs<GamePlay::AiWandering>());
}

// The nine states are made with the machine: a first switch to a state mid-match allocates nothing.
TEST(BotStates, AFirstSwitchToAStateAllocatesNothing)
{
    BrainBench bench;
    PlayerAI& bot = bench.Brain(1);
    ASSERT_EQ(StateOf(bot), AIState::Wandering);
    const std::int64_t before = dm::tests::AllocationCount();
    bot.fsm->EnterState<GamePlay::AiIdle>();
    EXPECT_EQ(dm::tests::AllocationCount() - before, 0);
    EXPECT_EQ(StateOf(bot), AIState::Idle);
}

TEST(BotStates, AStateOfAnotherKindIsRefusedWithItsName)
{
    BrainBench bench;
    PlayerAI& bot = bench.Brain(1);
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    bot.fsm->EnterState(std::make_shared<State>());
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Error, "is not a bot state"));
    EXPECT_EQ(StateOf(bot), AIState::Wandering);
}

TEST(BotStates, ADetourGoesBackToTheStateBeforeItAndAFirstDetourStays)
{
    BrainBench bench;
    PlayerAI& bot = bench.Brain(1);
    bot.fsm->EnterState<GamePlay::AiDiverting>();
    bot.hasPath = false;
    Asking(bot) = false;
    StepState(bot);
    EXPECT_EQ(StateOf(bot), AIState::Wandering);

    // A brain whose first state is the detour has nothing to go back to.
    PlayerAI fresh(bench.Hero(2));
    fresh.fsm->EnterState<GamePlay::AiDiverting>();
    fresh.hasPath = false;
    for (int i = 0; i < 5; ++i)
    {
        StepState(fresh);
    }
    EXPECT_EQ(StateOf(fresh), AIState::Diverting);
}

// Pressed against other heroes or an obstacle the path does not know, a bot would push on forever.
TEST(BotStates, ABotThatCannotMoveOnItsPathTakesADetourAfterASecondAndAHalf)
{
    for (const bool held : {false, true})
    {
        SCOPED_TRACE(held ? "frozen in place" : "blocked");
        BrainBench bench;
        PlayerAI& bot = bench.Brain(1);
        bench.Put(1, 0, 0);
        bench.Hero(1).canWalk(!held);
        bot.path.waypoints = {{8.0f, 0.0f}};
        bot.hasPath = true;
        bot.currentWaypoint = 0;
        bot.reachedEndOfPath = false;
        bot.stateChangeReluctance = 100.0f;
        for (int i = 1; i < GamePlay::AI::kBlockedSteps; ++i)
        {
            StepState(bot);
        }
        EXPECT_EQ(StateOf(bot), AIState::Wandering);
        EXPECT_TRUE(bot.hasPath);
        bot.createPathTimer = 1.0f;
        StepState(bot);
        // A frozen bot is only held: it keeps its path.
        EXPECT_EQ(StateOf(bot), held ? AIState::Wandering : AIState::Diverting);
        EXPECT_EQ(bot.hasPath, held);
        EXPECT_EQ(Asking(bot), !held) << "the detour asks for its path";
    }
}

TEST(BotStates, IdleTurnsSlowlyTowardsItsTargetForASecondThenRescans)
{
    BrainBench bench;
    PlayerAI& bot = bench.Brain(1);
    bench.Put(1, 0, 0, 0, 1);
    bot.fsm->EnterState<GamePlay::AiIdle>();
    bot.targetPosition = {5.0f, 0.0f, 0.0f};
    bot.stateChangeReluctance = 100.0f;
    StepState(bot);
    EXPECT_NEAR(bot.moveDir.x, 0.1f, 1e-6f);
    EXPECT_NEAR(bot.moveDir.y, 0.0f, 1e-6f);
    // Facing the target within the 0.9 cone it stands still.
    bench.Put(1, 0, 0, 1, 0.1f);
    StepState(bot);
    EXPECT_EQ(bot.moveDir.x, 0.0f);
    for (int i = 0; i < 14; ++i)
    {
        StepState(bot);
    }
    EXPECT_LE(bot.standingInPlaceTimer, 0.0f);
    // From now on every step rescans; with the reluctance down the ambient interest sends it roaming.
    bot.bestVictimSoFar = -1.0f;
    bot.stateChangeReluctance = 0.0f;
    StepState(bot);
    EXPECT_GE(bot.bestVictimSoFar, 0.0f);
    EXPECT_EQ(StateOf(bot), AIState::Wandering);
}

TEST(BotStates, RetrievingNeverAsksForAPath)
{
    BrainBench bench;
    PlayerAI& bot = bench.Brain(1);
    bench.Put(1, 0, 0);
    bot.hasPath = false;
    Asking(bot) = false;
    bot.fsm->EnterState<GamePlay::AiRetrieving>();
    bot.createPathTimer = 1.0f;
    bot.targetPosition = {6.0f, 3.0f, 0.0f};
    bot.CreatePath();
    EXPECT_FALSE(Asking(bot));
    // While roaming it does ask.
    bot.fsm->EnterState<GamePlay::AiWandering>();
    bot.createPathTimer = 1.0f;
    bot.targetPosition = {6.0f, 3.0f, 0.0f};
    bot.CreatePath();
    EXPECT_TRUE(Asking(bot));
}

TEST(BotStates, CollectingAGoneObjectRescansAtOnceAndAttackingWithoutAVictimWanders)
{
    BrainBench bench;
    PlayerAI& bot = bench.Brain(1);
    bench.Put(1, 0, 0, 1, 0);
    bench.Put(2, 2, 0);
    GamePlay::Entity& orb = bench.Thing(3, 3);
    bot.targetObject = BotTarget::Of(&orb);
    orb.Dispose();
    bot.stateChangeReluctance = 0.3f;
    bot.ambientInterestLevel = 0.1f;
    bot.bestVictimSoFar = -1.0f;
    bot.fsm->EnterState<GamePlay::AiCollecting>();
    // It scanned (and chose the hero beside it over nothing).
    EXPECT_GT(bot.bestVictimSoFar, 0.0f);
    EXPECT_EQ(StateOf(bot), AIState::Attacking);

    bench.Hero(2).HP(Fixed::Zero());
    bench.Hero(0).HP(Fixed::Zero());
    bot.reachedEndOfPath = true;
    StepState(bot);
    EXPECT_EQ(bot.victimTarget, nullptr);
    EXPECT_EQ(StateOf(bot), AIState::Wandering);
}

// A bot choosing the pickup it already collects neither re-enters the state (its path stays) nor
// keeps an old target when another pickup has become the best.
TEST(BotStates, TheBestDesireAgainKeepsTheStateAndANewBestDesireBecomesTheTarget)
{
    BrainBench bench;
    PlayerAI& bot = bench.Brain(1);
    bench.Put(1, 0, 0);
    GamePlay::Entity& near = bench.Thing(6, 0);
    GamePlay::Entity& far = bench.Thing(-6, 0);
    bot.targetObject = BotTarget::Of(&near);
    bot.fsm->EnterState<GamePlay::AiCollecting>();
    ASSERT_EQ(StateOf(bot), AIState::Collecting);
    bot.bestDesireSoFar = 5.0f;
    bot.bestVictimSoFar = bot.bestThreatSoFar = 0.0f;
    bot.ambientInterestLevel = bot.stateChangeReluctance = 0.0f;
    // A re-entry would locate the target again and move this.
    const GamePlay::AI::Vec3 marker{1.0f, 1.0f, 0.0f};
    bot.targetPosition = marker;

    bot.desireTarget = BotTarget::Of(&near);
    bot.ConsiderChangingState();
    EXPECT_EQ(StateOf(bot), AIState::Collecting);
    EXPECT_TRUE(bot.targetObject == BotTarget::Of(&near));
    EXPECT_EQ(bot.targetPosition, marker);

    bot.desireTarget = BotTarget::Of(&far);
    bot.ConsiderChangingState();
    EXPECT_EQ(StateOf(bot), AIState::Collecting);
    EXPECT_TRUE(bot.targetObject == BotTarget::Of(&far));
    EXPECT_EQ(bot.targetPosition, marker);
}

// A bot that sees another actor ahead outside a detour only reconsiders its state, and skips the probe
// when it is told that would change nothing: the answer must never be yes for a choice that switches
// the state, moves the target or draws.
TEST(BotStates, ReconsideringIsCalledIdleOnlyWhenTheChoiceChangesNothing)
{
    enum class Wins
    {
        Desire,
        Victim,
        Threat,
        Ambient,
        Nothing,
    };
    struct Case
    {
        const char* name;
        AIState state;
        Wins wins;
        bool targetIsTheWinner;
        float bearings;
        bool idle;
        // Where the desired pickup lies on the bot's line, and whether roaming beats the reluctance.
        float desireAt = 6.0f;
        bool roaming = false;
    };
    const Case cases[] = {
        {"wandering, roaming wins", AIState::Wandering, Wins::Ambient, false, 0.0f, true},
        {"idle, roaming wins", AIState::Idle, Wins::Ambient, false, 0.0f, false},
        {"collecting the best desire", AIState::Collecting, Wins::Desire, true, 0.0f, true},
        {"collecting another desire", AIState::Collecting, Wins::Desire, false, 0.0f, false},
        {"wandering, a desire wins", AIState::Wandering, Wins::Desire, true, 0.0f, false},
        {"attacking the best victim", AIState::Attacking, Wins::Victim, true, 0.0f, true},
        {"attacking another victim", AIState::Attacking, Wins::Victim, false, 0.0f, false},
        {"fleeing the worst threat", AIState::Fleeing, Wins::Threat, true, 0.0f, true},
        {"fleeing another threat", AIState::Fleeing, Wins::Threat, false, 0.0f, false},
        {"wandering, a threat wins (a draw)", AIState::Wandering, Wins::Threat, true, 0.0f, false},
        {"nothing wins", AIState::Idle, Wins::Nothing, false, 0.0f, true},
        {"getting bearings while wandering", AIState::Wandering, Wins::Threat, false, 1.0f, true},
        {"getting bearings while idle", AIState::Idle, Wins::Nothing, false, 1.0f, false},
        {"wandering, a desire within reach", AIState::Wandering, Wins::Desire, true, 0.0f, true, 0.5f},
        {"collecting another desire within reach", AIState::Collecting, Wins::Desire, false, 0.0f, true,
         0.5f},
        {"collecting the best desire within reach, roaming next", AIState::Collecting, Wins::Desire, true,
         0.0f, false, 0.5f, true},
        {"wandering, a desire within reach, roaming next", AIState::Wandering, Wins::Desire, true, 0.0f, true,
         0.5f, true},
        {"wandering, a far desire, roaming next", AIState::Wandering, Wins::Desire, true, 0.0f, false, 6.0f,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BrainBench bench;
        PlayerAI& bot = bench.Brain(1);
        bench.Put(1, 0, 0);
        bench.Put(2, 4, 0);
        GamePlay::Entity& pickup = bench.Thing(c.desireAt, 0);
        GamePlay::Entity& other = bench.Thing(-6, 0);
        const BotTarget victim = BotTarget::Of(&bench.Hero(2));
        const BotTarget winner = c.wins == Wins::Desire   ? BotTarget::Of(&pickup)
                                 : c.wins == Wins::Victim ? victim
                                                          : BotTarget::Of(&other);
        bot.desireTarget = BotTarget::Of(&pickup);
        bot.victimTarget = &bench.Hero(2);
        bot.threatTarget = BotTarget::Of(&other);
        bot.targetObject = c.targetIsTheWinner ? winner : BotTarget::Of(&bench.Hero(0));
        switch (c.state)
        {
            case AIState::Idle:
                bot.fsm->EnterState<GamePlay::AiIdle>();
                break;
            case AIState::Collecting:
                bot.fsm->EnterState<GamePlay::AiCollecting>();
                break;
            case AIState::Attacking:
                bot.fsm->EnterState<GamePlay::AiAttacking>();
                break;
            case AIState::Fleeing:
                bot.fsm->EnterState<GamePlay::AiFleeing>();
                break;
            default:
                bot.fsm->EnterState<GamePlay::AiWandering>();
                break;
        }
        ASSERT_EQ(StateOf(bot), c.state);
        // Entering may have moved the target: it is set again for the choice.
        bot.targetObject = c.targetIsTheWinner ? winner : BotTarget::Of(&bench.Hero(0));
        bot.bestDesireSoFar = c.wins == Wins::Desire ? 5.0f : 0.0f;
        bot.bestVictimSoFar = c.wins == Wins::Victim ? 5.0f : 0.0f;
        bot.bestThreatSoFar = c.wins == Wins::Threat ? 5.0f : 0.0f;
        bot.ambientInterestLevel = c.wins == Wins::Ambient ? 5.0f : c.roaming ? 2.0f : 0.0f;
        bot.stateChangeReluctance = 1.0f;
        bot.gettingBearingsTimer = c.bearings;

        const bool idle = bot.ReconsideringChangesNothing();
        EXPECT_EQ(idle, c.idle);
        const auto* before = bot.fsm->Current();
        const auto* lastBefore = bot.fsm->LastState().get();
        const BotTarget target = bot.targetObject;
        const std::uint64_t draws = bot.Random().StateHash();
        bot.ConsiderChangingState();
        if (idle)
        {
            EXPECT_EQ(bot.fsm->Current(), before);
            EXPECT_EQ(bot.fsm->LastState().get(), lastBefore);
            EXPECT_TRUE(bot.targetObject == target);
            EXPECT_EQ(bot.Random().StateHash(), draws);
        }
    }
}

TEST(BotStates, AHiddenVictimIsSearchedInTheGrassExceptByAnImpossibleBot)
{
    for (const int difficulty : {3, 4})
    {
        BrainBench bench(3, {.seed = 2, .difficulty = difficulty});
        PlayerAI& bot = bench.Brain(1);
        bench.Put(1, 0, 0, -1, 0);
        bench.Put(2, -6.5f, -3.0f);
        bench.Hero(2).SetIsInTussocky(true);
        // The only other victim is down.
        bench.Hero(0).HP(Fixed::Zero());
        bot.victimTarget = &bench.Hero(2);
        bot.targetObject = BotTarget::Of(&bench.Hero(2));
        bot.fsm->EnterState<GamePlay::AiAttacking>();
        bot.stateChangeReluctance = 100.0f;
        bot.reachedEndOfPath = true;
        // The grass search happens 95 times in 100; a few tries find it.
        bool searched = false;
        for (int i = 0; i < 10 && !searched; ++i)
        {
            bot.reachedEndOfPath = true;
            StepState(bot);
            searched = bot.targetObject.IsPlant();
        }
        if (difficulty == 4)
        {
            EXPECT_FALSE(searched);
            EXPECT_EQ(bot.targetObject, BotTarget::Of(&bench.Hero(2)));
        }
        else
        {
            EXPECT_TRUE(searched);
        }
    }
}

}  // namespace
