#include "engine/platform/RealClock.h"

#include <gtest/gtest.h>

namespace dm::engine::platform
{
namespace
{

// No timing assertions: only the promises that hold however slow the machine is.
TEST(RealClock, FirstFrameHasNoDeltaAndTimeNeverRunsBackwards)
{
    RealClock clock(144);
    EXPECT_EQ(clock.RefreshRate(), 144);
    clock.BeginFrame();
    EXPECT_EQ(clock.FrameDelta(), 0.0);
    double previous = clock.RealTimeSinceStart();
    EXPECT_GE(previous, 0.0);
    for (int i = 0; i < 100; ++i)
    {
        clock.BeginFrame();
        EXPECT_GE(clock.FrameDelta(), 0.0);
        EXPECT_DOUBLE_EQ(clock.RealTimeSinceStart(), previous + clock.FrameDelta());
        previous = clock.RealTimeSinceStart();
    }
    EXPECT_GT(clock.UtcMilliseconds(), 1'600'000'000'000);  // after 2020: the system clock, not zero
}

}  // namespace
}  // namespace dm::engine::platform
