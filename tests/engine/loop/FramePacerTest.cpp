/*
 * Runs FramePacer on a fake clock, so waits take no real time and each sleep is recorded. The
 * tests move the clock by hand to stand for a frame's work, a stall or a pause, then check the
 * returned time.
 */
#include "engine/loop/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace dm::engine::loop
{
namespace
{

// A clock that only moves when the pacer sleeps or the test says so.
struct FakeTime
{
    double now = 100.0;
    std::vector<double> sleeps;
    FramePacerClock Clock()
    {
        // Both functions capture this, so the FakeTime must stay in place and outlive the pacer.
        return {.now = [this] { return now; },
                .sleepFor =
                    [this](double s)
                {
                    sleeps.push_back(s);
                    now += s;
                }};
    }
};

TEST(FramePacer, WaitsForTheNextFrameAndAnswersTheTimeSinceTheLast)
{
    FakeTime t;
    FramePacer pacer(50, 0.25, t.Clock());
    // The first call has no earlier frame to measure from and answers 0.
    EXPECT_DOUBLE_EQ(pacer.NextFrame(), 0.0);
    t.now += 0.005;  // the frame's own work
    EXPECT_NEAR(pacer.NextFrame(), 0.02, 1e-9);
    ASSERT_EQ(t.sleeps.size(), 1u);
    // A frame at 50 Hz is 0.02 s, and 0.005 s of it is used up, which leaves 0.015 s to sleep.
    EXPECT_NEAR(t.sleeps[0], 0.015, 1e-9);
}

TEST(FramePacer, ALateFrameDoesNotWaitAndAStallCountsAtMostTheCap)
{
    FakeTime t;
    FramePacer pacer(60, 0.25, t.Clock());
    pacer.NextFrame();
    t.now += 0.05;
    EXPECT_NEAR(pacer.NextFrame(), 0.05, 1e-9);
    t.now += 3.0;  // a debugger, a dragged window
    EXPECT_DOUBLE_EQ(pacer.NextFrame(), 0.25);
    EXPECT_TRUE(t.sleeps.empty());
}

TEST(FramePacer, TimeBeforeSkipIsLeftOut)
{
    FakeTime t;
    FramePacer pacer(60, 10.0, t.Clock());
    pacer.NextFrame();
    t.now += 5.0;  // paused
    // Without this the answer would be 5.02 s, still under the cap of 10.
    pacer.Skip();
    t.now += 0.02;
    EXPECT_NEAR(pacer.NextFrame(), 0.02, 1e-9);
}

TEST(FramePacer, ARateBelowOneHertzIsOneHertz)
{
    FakeTime t;
    FramePacer pacer(0, 10.0, t.Clock());
    EXPECT_EQ(pacer.Rate(), 1);
    pacer.NextFrame();
    EXPECT_NEAR(pacer.NextFrame(), 1.0, 1e-9);
}

}  // namespace
}  // namespace dm::engine::loop
