/*
 * Drives a hero's input manager through world steps and direct calls, and checks what a frame of
 * input starts, what it leaves alone and what is remembered. In local play, recordings gather in a
 * pending frame that the next step applies and clears. In server play, own frames are applied
 * ahead as forecasts, and the server's frame for the same number then confirms the kept position
 * or leads to a rollback. Positions and forecasts are held by frame number within a limited
 * window, and local play keeps none.
 */
#include "battle/entity/BattleDefine.h"
#include "battle/player/AttackState.h"
#include "battle/player/DashState.h"
#include "battle/player/IdleState.h"
#include "battle/player/InputMgr.h"
#include "battle/player/MoveState.h"

#include "tests/battle/player/scenario/HeroScenario.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <string>

namespace hero_test
{
namespace
{

using GamePlay::InputMgr;
using GamePlay::Player;
using GamePlay::PlayerInputType;

// Adds nothing to the suite; it names the local tests and is the base of the server fixture below.
class InputMgrTest : public HeroSuite
{
};

TEST_F(InputMgrTest, AStrikeAndADashInOneFrameStartOnlyTheStrike)
{
    Twice({.heroes = 1},
          [](HeroArena& arena)
          {
              Player& hero = arena.Hero(0);
              const Fixed sp = hero.SP();
              // The dash is recorded before the strike and still loses, so the choice does not
              // follow the order of recording.
              hero.playerInput->Record(PlayerInputType::Dash, true);
              hero.playerInput->Record(PlayerInputType::Attack, true);
              arena.Step(1);
              EXPECT_TRUE(hero.fsm()->InState<GamePlay::AttackState>());
              EXPECT_FALSE(hero.IsDashing());
              EXPECT_EQ(hero.SP(), sp);
              arena.Step(1);
              EXPECT_FALSE(hero.IsDashing()) << "the dash was lost with the cleared frame";
          });
}

TEST_F(InputMgrTest, TwoStepsAfterOneRecordingApplyThePendingFrameThenTheEmptyOne)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    hero.playerInput->Record(PlayerInputType::Move, V(1, 0));
    hero.playerInput->Record(PlayerInputType::Move, V(0, 1));
    arena.Step(1);
    EXPECT_EQ(hero.playerInput->curInput.ts_move(), V(0, 1)) << "the later move recording is applied";
    EXPECT_TRUE(hero.fsm()->InState<GamePlay::MoveState>());
    // Nothing was recorded since the last step, so an empty frame is applied. Movement lasts only
    // as long as it is recorded again for the next step.
    arena.Step(1);
    EXPECT_TRUE(hero.playerInput->curInput.Equals(InputData{}));
    EXPECT_TRUE(hero.fsm()->InState<GamePlay::IdleState>()) << "the hero stands still for that step";
}

TEST_F(InputMgrTest, ADeadHerosFrameIsKeptButStartsNothing)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    hero.HP(Fixed::Zero());
    InputData press;
    press.attack = true;
    press.ts_move(V(1, 0));
    // The frame is handed over directly and no step runs, so what follows is the work of this one
    // call.
    hero.playerInput->DoAction(press, GamePlay::InputKind::Normal_Input);
    // The current input takes the frame even when the hero cannot act on it, so a press seen there
    // does not prove that an action began.
    EXPECT_TRUE(hero.playerInput->curInput.attack);
    EXPECT_FALSE(hero.fsm()->InState<GamePlay::AttackState>());
}

// A dead hero's presses reach only its view, as a skull; moving or holding the dash is no press.
TEST_F(InputMgrTest, ADeadHerosPressesRaiseASkullFromItsView)
{
    // The member pointer names the one button pressed in the frame; the flag says whether it must
    // raise a skull.
    struct Case
    {
        bool InputData::*press;
        bool skull;
    };
    const Case cases[] = {{&InputData::attack, true},
                          {&InputData::inputThrow, true},
                          {&InputData::ultimate, true},
                          {&InputData::dash, true},
                          {&InputData::dashHeld, false}};
    for (const Case& c : cases)
    {
        HeroArena arena({.heroes = 1});
        Player& hero = arena.Hero(0);
        arena.Appear(0);
        hero.HP(Fixed::Zero());
        const auto skulls = [&]
        {
            // Matches the end of the line alone, so the text in front of the word may change
            // without breaking the count.
            return std::count_if(arena.appearLog.begin(), arena.appearLog.end(),
                                 [](const std::string& line) { return line.ends_with(" skull"); });
        };
        // Counted before the press, so lines already logged while the arena was set up do not
        // matter.
        const auto before = skulls();
        hero.playerInput->DoAction(Press(c.press), GamePlay::InputKind::Normal_Input);
        EXPECT_EQ(skulls() - before, c.skull ? 1 : 0);
        EXPECT_FALSE(hero.fsm()->InState<GamePlay::AttackState>());
        EXPECT_FALSE(hero.IsAccelerating());
    }
}

TEST_F(InputMgrTest, TheHeldDashSwitchesTheRunUnlessBlocked)
{
    HeroArena arena({.heroes = 1});
    Player& hero = arena.Hero(0);
    InputMgr& input = *hero.playerInput;
    const auto held = Press(&InputData::dashHeld);
    input.DoAction(held, GamePlay::InputKind::Normal_Input);
    EXPECT_TRUE(hero.IsAccelerating());
    // A frame without the held dash ends the run, so holding on means sending the flag again in
    // each frame.
    input.DoAction(InputData{}, GamePlay::InputKind::Normal_Input);
    EXPECT_FALSE(hero.IsAccelerating());

    input.dashHeldIsBlocked = true;
    input.DoAction(held, GamePlay::InputKind::Normal_Input);
    EXPECT_FALSE(hero.IsAccelerating()) << "a blocked held dash starts nothing";
    // The run is switched on by hand, since the blocked input cannot start it. The block must
    // leave the state alone in both directions.
    hero.IsAccelerating(true);
    input.DoAction(InputData{}, GamePlay::InputKind::Normal_Input);
    EXPECT_TRUE(hero.IsAccelerating()) << "and releasing it ends nothing";

    InputData both = held;
    both.dash = true;
    // Lifts the block and stops the run first, so that the press in the same frame is the one
    // thing left to keep the hero from running.
    input.dashHeldIsBlocked = false;
    hero.IsAccelerating(false);
    input.DoAction(both, GamePlay::InputKind::Normal_Input);
    EXPECT_FALSE(hero.IsAccelerating()) << "the held dash counts only in a frame without a press";
}

// Server-synchronised play on the same arena: a room token and a PvP match.
class ServerPlay : public InputMgrTest
{
protected:
    void SetUp() override
    {
        // Held by pointer because the arena is built during SetUp and not together with the
        // fixture.
        arena_ = std::make_unique<HeroArena>(HeroArenaDef{.heroes = 2});
        GamePlay::BattleDefine::roomToken("room-1");
        // Stops the test at once if server play is off; without it no positions would be kept and
        // the later checks would mean nothing.
        ASSERT_TRUE(GamePlay::BattleDefine::useServer());
    }
    void TearDown() override { arena_.reset(); }
    std::unique_ptr<HeroArena> arena_;
};

TEST_F(ServerPlay, AFrameNeverForecastVerifiesAndConfirmsTheStoredPosition)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    HeroArena& arena = *arena_;
    // Another client's bot: this client forecasts nothing for it but keeps its positions.
    Player& hero = arena.Hero(1);
    InputMgr& input = *hero.playerInput;
    ASSERT_FALSE(input.useForecast());
    arena.Step(3);
    ASSERT_EQ(input.forecast_position.count(1), 1u) << "positions are kept in server play";
    // No forecast was stored for this frame, so even an attack from the server contradicts nothing
    // and verification passes.
    EXPECT_TRUE(input.Verify(1, Press(&InputData::attack)));
    input.Confirm(1);
    EXPECT_EQ(input.confirm_position.at(1), input.forecast_position.at(1));
    // A frame without a kept position must add no entry. A default entry at 999 would later pass
    // for a real confirmed position when frame 1000 is rolled back.
    input.Confirm(999);
    EXPECT_EQ(input.confirm_position.count(999), 0u);
}

TEST_F(ServerPlay, AMismatchRollsBackToThePositionConfirmedTheStepBefore)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    HeroArena& arena = *arena_;
    Player& hero = arena.Hero(0);
    InputMgr& input = *hero.playerInput;
    // Frame 5 is rolled back to the position confirmed for frame 4, so the entry is planted one
    // number lower than the forecast.
    input.confirm_position[4] = V(2, 3);
    input.forecastInputs[5] = Move(1, 0);
    const InputData server = Move(-1, 0);
    // Verification reports the mismatch and the test asks for the rollback itself: the two are
    // separate calls here.
    EXPECT_FALSE(input.Verify(5, server));
    input.RollBack(5, server);
    // The exact position shows that the server's move has been made the current input but has not
    // yet carried the hero anywhere.
    EXPECT_EQ(hero.TS_Position(), V(2, 3));
    EXPECT_EQ(input.curInput.ts_move(), V(-1, 0));
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Log, "回滚"));
}

TEST_F(ServerPlay, ARollbackWithoutAConfirmedPositionOnlyAppliesTheServerFrame)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    HeroArena& arena = *arena_;
    Player& hero = arena.Hero(0);
    InputMgr& input = *hero.playerInput;
    const FixedVector2 before = hero.TS_Position();
    // Rolling back frame 7 would need a position confirmed for frame 6. None exists, so the hero
    // stays where it is while the attack still starts.
    input.RollBack(7, Press(&InputData::attack));
    EXPECT_EQ(hero.TS_Position(), before);
    EXPECT_TRUE(input.curInput.attack);
    EXPECT_TRUE(hero.fsm()->InState<GamePlay::AttackState>());
}

TEST_F(ServerPlay, TheStepVerifiesTheServerFrameAndForecastsTheOwnFrame)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    HeroArena& arena = *arena_;
    Player& hero = arena.Hero(0);
    InputMgr& input = *hero.playerInput;
    auto& world = arena.World();
    // Frame 3's own frame was a walk; the server confirms frame 3 with the same walk.
    InputData walk = Move(0, 1);
    // The number comes from the world's counter, so the coming step finds this walk among the sent
    // frames.
    walk.frame = world.frame();
    input.recorder->SaveSendInput(walk);
    arena.Step(1);
    EXPECT_EQ(input.curInput.ts_move(), V(0, 1)) << "the own frame is applied at once as a forecast";
    // Both the sync frame and the server's copy must be in place before the next step, which
    // compares that copy with the forecast and confirms it.
    world.syncFrame = walk.frame;
    input.handler->HandleInput(walk.frame, walk);
    arena.Step(1);
    EXPECT_EQ(input.confirm_position.count(walk.frame), 1u);
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Log, "forecast Frame:"));
}

TEST_F(ServerPlay, KeptPositionsAndForecastsStayWithinTheirWindow)
{
    HeroArena& arena = *arena_;
    InputMgr& input = *arena.Hero(0).playerInput;
    // Runs long enough that positions stored step by step would pile up if old ones were not
    // removed.
    arena.Step(600);
    EXPECT_LE(input.forecast_position.size(), static_cast<std::size_t>(InputMgr::kHistoryFrames) + 1);
    EXPECT_LE(input.forecastInputs.size(), static_cast<std::size_t>(InputMgr::kHistoryFrames) + 1);
}

TEST_F(InputMgrTest, AnHourOfLocalHeroTrialKeepsNoPositions)
{
    HeroArena arena({.heroes = 1, .match = MatchDefinition::HeroTrial});
    Player& hero = arena.Hero(0);
    InputMgr& input = *hero.playerInput;
    // Thirty frames one way and thirty back, so the hero paces over the same stretch for the whole
    // hour instead of walking off.
    arena.Script(0, [](std::int32_t frame) { return Move(frame % 60 < 30 ? 1 : -1, 0); });
    // At 15 steps a second this is 54,000 steps.
    constexpr int kHourOfSteps = 15 * 60 * 60;
    arena.Step(kHourOfSteps);
    // Shows that the whole hour was stepped, so the empty containers below are not the result of a
    // world that stopped early.
    EXPECT_EQ(arena.World().frame(), kHourOfSteps);
    EXPECT_TRUE(input.forecast_position.empty()) << "local play reads no positions, so none are kept";
    EXPECT_TRUE(input.confirm_position.empty());
    EXPECT_TRUE(input.forecastInputs.empty());
    EXPECT_TRUE(input.recorder->cacheInputs.empty());
    EXPECT_TRUE(input.handler->handleInputDatas.empty());
}

}  // namespace
}  // namespace hero_test
