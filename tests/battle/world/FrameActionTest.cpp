/*
 * Covers actions scheduled on a world by a delay in frames or seconds, and the tick that counts
 * its frames. A delay in seconds is first turned into whole frames; an action due later waits in
 * the world until the step of its frame, while one without a delay runs at once. The fixture
 * begins a battle and steps it frame by frame, and the actions write to a shared vector.
 */
#include "core/util/FixedStep.h"

#include "battle/world/FrameActionControl.h"
#include "battle/world/FrameTickControl.h"

#include <stdexcept>

#include "WorldFixture.h"

namespace battle_world_test
{
namespace
{

using GamePlay::World::FrameActionControl;

TEST(FrameActions, SecondsBecomeFramesRoundedUpAtTheBattleStep)
{
    struct Case
    {
        double seconds;
        std::int32_t frames;
    };
    // With 15 steps a second, 0.1 s is 1.5 steps and becomes 2, and 0.5 s is 7.5 and becomes 8. Up
    // means towards the larger number, so -7.5 becomes -7. Exact values such as 1.0 s must stay at
    // 15 and not slip to 16 through fixed-point error.
    const Case cases[] = {{0.1, 2},  {1.0, 15}, {0.01, 1}, {0.5, 8},
                          {2.0, 30}, {3.0, 45}, {0.0, 0},  {-0.5, -7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FrameActionControl::FramesFor(Fixed::FromDouble(c.seconds), dm::core::kFixedStep),
                  c.frames);
    }
}

class FrameActionWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WorldHarness::LoadCharacters();
        h.Join(WorldHarness::kLocal);
        h.Begin();
    }
    void TearDown() override { h.manager().QuitMatch(false); }
    GameWorld& World() { return *h.world(); }
    // Declared before the harness and so destroyed after it, because actions held by the world
    // write to it.
    std::vector<std::string> ran;
    WorldHarness h;
};

TEST_F(FrameActionWorld, DelaysRunInTheLateStepOfTheirFrameInRegistrationOrder)
{
    h.Frames(4);  // frame 4 now
    auto note = [this](std::string what)
    { return [this, what] { ran.push_back(what + "@" + std::to_string(World().frame())); }; };
    World().RegisterFrame(2, note("two"));
    World().RegisterFrame(1, note("one"));
    World().RegisterFrame(2, note("two again"));
    World().RegisterFrame(Fixed::FromDouble(0.1), note("0.1 s"));  // 2 frames
    // A delay of zero or less runs inside the RegisterFrame call itself, so the three entries are
    // there before any further step.
    World().RegisterFrame(0, note("now"));
    World().RegisterFrame(-3, note("negative"));
    World().RegisterFrame(Fixed::Zero(), note("zero seconds"));
    EXPECT_EQ(ran, (std::vector<std::string>{"now@4", "negative@4", "zero seconds@4"}));
    ran.clear();
    // Three frames are needed for a delay of two: the count rises at the end of a step, so the
    // steps run as frames 4, 5 and 6.
    h.Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"one@5", "two@6", "two again@6", "0.1 s@6"}));
}

TEST_F(FrameActionWorld, AFailingActionIsLoggedAndTheRestOfTheFrameRuns)
{
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Error, "a frame action failed");
    World().RegisterFrame(1, [] { throw std::runtime_error("boom"); });
    World().RegisterFrame(1, [this] { ran.push_back("after"); });
    // An action may schedule more, for later frames or at once.
    World().RegisterFrame(1,
                          [this]
                          {
                              // Scheduling from inside a running action must not upset the frame
                              // in progress: delay 1 goes to the following frame, while delay 0
                              // runs on the spot, so "inside" comes before "next frame".
                              World().RegisterFrame(1, [this] { ran.push_back("next frame"); });
                              World().RegisterFrame(0, [this] { ran.push_back("inside"); });
                          });
    h.Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"after", "inside", "next frame"}));
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "boom"));
}

TEST_F(FrameActionWorld, PendingActionsOfADisposedWorldNeverRun)
{
    World().RegisterFrame(5, [this] { ran.push_back("late"); });
    // Shows that the action was really queued, so the empty result below means it was dropped with
    // its world.
    EXPECT_EQ(World().timerActionControl->PendingCount(), 1u);
    h.manager().Replay();
    h.Frames(10);
    EXPECT_TRUE(ran.empty());
}

TEST_F(FrameActionWorld, TheTickCountsAfterEverythingAndInterpolatesBetweenSteps)
{
    GamePlay::World::FrameTickControl& tick = *World().frameTickControl;
    std::int32_t seenInStep = -1;
    World().RegisterFrame(1, [&] { seenInStep = World().frame(); });
    h.Frame();
    EXPECT_EQ(World().frame(), 1);
    // The action due on frame 1 runs during this second call: the step still reads 1 while it
    // works and leaves the count at 2.
    h.Frame();
    EXPECT_EQ(seenInStep, 1);
    EXPECT_EQ(World().frame(), 2);
    // Each frame is exactly one step here: the rendered frame lies at the step it just ran.
    EXPECT_NEAR(tick.m_interpolationFactor(), 0.0f, 1e-3f);
    EXPECT_NE(tick.m_lastFixedUpdateTimes[0], tick.m_lastFixedUpdateTimes[1]);
}

}  // namespace
}  // namespace battle_world_test
