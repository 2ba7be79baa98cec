#include "core/util/FixedStep.h"

#include "battle/ai/PlayerAI.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"

#include "tests/battle/ai/scenario/BrainBench.h"

#include <gtest/gtest.h>

namespace
{

using AIStateEnum::ButtonType;
using bot_scenario::BrainBench;
using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using GamePlay::InputData;
using GamePlay::PlayerAI;

// A bot whose brain only does what the test asks: it takes no action of its own while the test drives
// its frame hook.
PlayerAI& QuietBot(BrainBench& bench)
{
    PlayerAI& bot = bench.Brain(1);
    bot.actionDelay = 1000.0f;
    bot.actionTimer = 0.0f;
    bot.inputTimer = 10.0f;
    bot.fsm->EnterState<GamePlay::AiDead>();
    bench.Put(0, -8, 4);
    bench.Put(1, 0, 0, 0, 1);
    bench.Put(2, 8, -4);
    return bot;
}

const InputData& Applied(BrainBench& bench, int hero)
{
    return bench.Hero(hero).playerInput->curInput;
}

TEST(BotButtons, ABotsPressesReachItsHeroAsThePlayersOwnFrameWould)
{
    BrainBench bench;
    PlayerAI& bot = QuietBot(bench);
    // The bot steers and strikes in one frame; the player's input view records the same frame.
    bot.PushButtonDown(ButtonType::attack);
    bot.moveDir = {0.6f, 0.8f};
    bot.FrameHook(dm::core::kFixedStepSeconds);
    GamePlay::InputMgr& view = *bench.Hero(0).playerInput;
    view.Record(GamePlay::PlayerInputType::Attack, true);
    view.Record(GamePlay::PlayerInputType::Move,
                GamePlay::BotGeometry::ToFixed(GamePlay::PathFollower::Vec2f{0.6f, 0.8f}));
    bench.Arena().Step(1);
    EXPECT_TRUE(Applied(bench, 1).attack);
    EXPECT_TRUE(Applied(bench, 1).Equals(Applied(bench, 0)))
        << Applied(bench, 1).ToString() << " / " << Applied(bench, 0).ToString();
    // One frame later the attack button goes up; the next frame carries no strike.
    bot.FrameHook(dm::core::kFixedStepSeconds);
    EXPECT_FALSE(bot.attackPressed);
    bench.Arena().Step(1);
    EXPECT_FALSE(Applied(bench, 1).attack);
    EXPECT_FALSE(Applied(bench, 1).dash);
}

TEST(BotButtons, AStrikeInsideTheInputDelayIsIgnoredButADashIsNot)
{
    BrainBench bench;
    PlayerAI& bot = QuietBot(bench);
    auto& pending = bench.Hero(1).playerInput->recorder->recordData;
    bot.inputDelay = 0.5f;
    bot.inputTimer = 0.1f;
    bot.PushButtonDown(ButtonType::attack);
    EXPECT_FALSE(pending.attack);
    bot.PushButtonDown(ButtonType::throwdisc);
    EXPECT_FALSE(pending.inputThrow);
    bot.PushButtonDown(ButtonType::dash);
    EXPECT_TRUE(pending.dash);
    // The dash restarted the delay.
    EXPECT_EQ(bot.inputTimer, 0.0f);
    bot.inputTimer = 0.6f;
    bot.PushButtonDown(ButtonType::attack);
    EXPECT_TRUE(pending.attack);
    // A second strike while the first is down is ignored.
    pending.Clear();
    bot.inputTimer = 0.6f;
    bot.PushButtonDown(ButtonType::attack);
    EXPECT_FALSE(pending.attack);
}

TEST(BotButtons, AResetThatDropsAPendingReleaseLetsTheBotStrikeAgain)
{
    BrainBench bench;
    PlayerAI& bot = QuietBot(bench);
    auto& pending = bench.Hero(1).playerInput->recorder->recordData;
    bot.PushButtonDown(ButtonType::attack);
    ASSERT_TRUE(bot.attackPressed);
    // The respawn stops every routine, the attack's release among them.
    bot.Reset();
    EXPECT_FALSE(bot.attackPressed);
    pending.Clear();
    bot.inputTimer = 10.0f;
    bot.PushButtonDown(ButtonType::attack);
    EXPECT_TRUE(pending.attack);
}

TEST(BotButtons, AHeldThrowIsRecordedAndEndsWhenTheHeroNoLongerHoldsIt)
{
    BrainBench bench;
    PlayerAI& bot = QuietBot(bench);
    auto& pending = bench.Hero(1).playerInput->recorder->recordData;
    bot.IE_HoldButtonDown(ButtonType::throwdisc, 5.0f);
    EXPECT_TRUE(pending.throwHeld);
    // The hero's last frame did not hold the throw: the hold ends at once.
    EXPECT_FALSE(bot.IsHoldingThrow());
    // Only the throw button is held.
    pending.Clear();
    bot.inputTimer = 10.0f;
    bot.IE_HoldButtonDown(ButtonType::attack, 5.0f);
    EXPECT_FALSE(pending.attack);
    EXPECT_FALSE(bot.IsHoldingThrow());
}

}  // namespace
