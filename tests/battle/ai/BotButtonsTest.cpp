#include "core/util/FixedStep.h"

#include "battle/ai/PlayerAI.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/player/InputMgr.h"
#include "battle/player/Player.h"

#include "tests/battle/ai/scenario/BrainBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// However presses, repeats and resets come, each button down goes up at the frame after its press.
TEST(BotButtons, EveryPressedButtonComesUpTheFrameAfterItsPress)
{
    struct Case
    {
        std::string name;
        // 'a' strike, 'd' dash, 'r' reset, '|' a frame hook.
        std::string steps;
    };
    const std::vector<Case> cases = {
        {"a strike", "a|"},
        {"a strike and a dash in one frame", "ad|"},
        {"a dash pressed twice, then a strike", "dd|a|"},
        {"a strike dropped by a reset, then another", "ar|a|"},
        {"a dash each frame under a strike", "ad|d|d|"},
        {"a reset with nothing down", "r|a|d|"},
    };
    for (const Case& c : cases)
    {
        BrainBench bench;
        PlayerAI& bot = QuietBot(bench);
        auto& pending = bench.Hero(1).playerInput->recorder->recordData;
        bool dashDown = false;
        for (const char step : c.steps)
        {
            bot.inputTimer = 10.0f;
            switch (step)
            {
                case 'a':
                    bot.PushButtonDown(ButtonType::attack);
                    break;
                case 'd':
                    bot.PushButtonDown(ButtonType::dash);
                    dashDown = true;
                    break;
                case 'r':
                    bot.Reset();
                    bot.fsm->EnterState<GamePlay::AiDead>();
                    dashDown = false;
                    break;
                default:
                    // The press frame: the buttons are still down.
                    bot.FrameHook(dm::core::kFixedStepSeconds);
                    // A dash of an earlier frame went up at this one.
                    EXPECT_EQ(pending.dash, dashDown) << c.name;
                    dashDown = false;
                    break;
            }
        }
        // The frame after: everything is up.
        bot.FrameHook(dm::core::kFixedStepSeconds);
        EXPECT_FALSE(bot.attackPressed) << c.name;
        EXPECT_FALSE(pending.dash) << c.name;
        EXPECT_FALSE(pending.attack) << c.name;
    }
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
