/*
 * Drives a clock that moves when told to, either by BeginFrame with a fixed step or by Advance
 * with a given one, and compares its readings exactly. Real time is read in seconds and UTC in
 * milliseconds, and both grow by the same steps. No clock is shared between tests or cases, so no
 * time carries over.
 */
#include "engine/platform/VirtualClock.h"

#include <gtest/gtest.h>

namespace dm::engine::platform
{
namespace
{

TEST(VirtualClock, StandsStillUntilAFrameBegins)
{
    VirtualClock clock({.utcStartMilliseconds = 1'700'000'000'000});
    EXPECT_EQ(clock.FrameDelta(), 0.0);
    EXPECT_EQ(clock.RealTimeSinceStart(), 0.0);
    EXPECT_EQ(clock.UtcMilliseconds(), 1'700'000'000'000);
    EXPECT_EQ(clock.RefreshRate(), 60);
}

TEST(VirtualClock, EqualStepsLandExactlyOnWholeSeconds)
{
    struct Case
    {
        double step;
        int frames;
        double expected;
    };
    const Case cases[] = {
        {1.0 / 60.0, 60, 1.0},
        {1.0 / 30.0, 300, 10.0},
        {0.1, 10, 1.0},  // summing 0.1 ten times would give 0.9999999999999999
        {1.0 / 3.0, 3000, 1000.0},
    };
    for (const Case& c : cases)
    {
        VirtualClock clock({.frameStep = c.step});
        for (int i = 0; i < c.frames; ++i)
        {
            clock.BeginFrame();
        }
        // Exact equality is meant: 300 steps of 1/30 must read 10.0 to the last bit, so a running
        // sum that drifts would fail.
        EXPECT_EQ(clock.RealTimeSinceStart(), c.expected) << "step " << c.step;
        EXPECT_EQ(clock.FrameDelta(), c.step);
    }
}

TEST(VirtualClock, AdvanceGivesExactFrameTimesAndUtcFollows)
{
    VirtualClock clock({.utcStartMilliseconds = 5'000});
    clock.Advance(0.5);
    EXPECT_EQ(clock.FrameDelta(), 0.5);
    clock.Advance(0.25);
    clock.Advance(0.25);
    EXPECT_EQ(clock.RealTimeSinceStart(), 1.0);
    EXPECT_EQ(clock.RealTimeSinceStartF(), 1.0f);
    EXPECT_EQ(clock.UtcMilliseconds(), 6'000);

    clock.SetUtcMilliseconds(100);  // a device clock set back: real time keeps going, UTC restarts
    clock.Advance(2.0);
    EXPECT_EQ(clock.UtcMilliseconds(), 2'100);
    EXPECT_EQ(clock.RealTimeSinceStart(), 3.0);
}

TEST(VirtualClock, RefusesToRunBackwards)
{
    VirtualClock clock;
    clock.Advance(1.0);
    clock.Advance(-0.5);
    // A negative step counts as a frame of length zero; the earlier 1.0 is neither reduced nor
    // left standing as the delta.
    EXPECT_EQ(clock.FrameDelta(), 0.0);
    EXPECT_EQ(clock.RealTimeSinceStart(), 1.0);
}

}  // namespace
}  // namespace dm::engine::platform
