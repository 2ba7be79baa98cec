#include "engine/fixmath/EngineRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace dm::engine::fixmath
{
namespace
{

// Replays the given 32-bit values in a loop.
EngineRandom Scripted(std::vector<std::uint32_t> values)
{
    auto index = std::make_shared<std::size_t>(0);
    return EngineRandom([values = std::move(values), index]() { return values[(*index)++ % values.size()]; });
}

TEST(EngineRandom, SameSeedGivesTheSameDraws)
{
    EngineRandom a(99);
    EngineRandom b(99);
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ(a.Range(-3.0f, 3.0f), b.Range(-3.0f, 3.0f));
        ASSERT_EQ(a.InsideUnitCircle(), b.InsideUnitCircle());
    }
    a.Seed(5);
    EXPECT_EQ(a.NextUInt32(), Mt19937(5).NextUInt32());
}

TEST(EngineRandom, StateHashIsTheTwistersOrTheInjectedDrawCount)
{
    EngineRandom a(3);
    EngineRandom b(3);
    a.Value();
    EXPECT_NE(a.StateHash(), b.StateHash());
    b.Value();
    EXPECT_EQ(a.StateHash(), b.StateHash());
    EngineRandom scripted = Scripted({1, 2, 3});
    scripted.Range(0, 10);
    scripted.Value();
    scripted.ChancePercent(50.0f);
    EXPECT_EQ(scripted.StateHash(), 3u);
}

TEST(EngineRandom, FloatRangesReachBothEnds)
{
    EngineRandom low = Scripted({0u});
    EngineRandom high = Scripted({UINT32_MAX});
    EXPECT_EQ(low.Value(), 0.0f);
    EXPECT_EQ(high.Value(), 1.0f);
    EXPECT_EQ(low.Range(0.05f, 0.1f), 0.05f);
    EXPECT_EQ(high.Range(0.05f, 0.1f), 0.1f);
    EXPECT_EQ(high.Range(2, 5), 4);
    EXPECT_EQ(low.Range(2, 5), 2);
}

TEST(EngineRandom, DrawsStayInsideTheirShapes)
{
    EngineRandom r(1234);
    for (int i = 0; i < 5000; ++i)
    {
        const FloatVector2 c = r.InsideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
        const FloatVector3 s = r.InsideUnitSphere();
        ASSERT_LE(s.x * s.x + s.y * s.y + s.z * s.z, 1.0f);
        const float v = r.Range(-2.0f, 7.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 7.0f);
        const std::int32_t n = r.Range(0, 360);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 360);
    }
}

TEST(EngineRandom, RejectionSamplingGivesUpOnAHostileStream)
{
    // Every draw is the corner (1, 1), outside the circle.
    EngineRandom corner = Scripted({UINT32_MAX});
    EXPECT_EQ(corner.InsideUnitCircle(), (FloatVector2{}));
    EXPECT_EQ(corner.InsideUnitSphere(), (FloatVector3{}));
    // A scripted point inside is taken as is: bits 0x80000000 map to just above the middle.
    EngineRandom centre = Scripted({0x80000000u});
    const FloatVector2 p = centre.InsideUnitCircle();
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
}

TEST(EngineRandom, ChancePercentUsesOneWholeNumberDraw)
{
    EXPECT_TRUE(Scripted({0u}).ChancePercent(0.0f));
    EXPECT_FALSE(Scripted({0u}).ChancePercent(-0.5f));
    EXPECT_FALSE(Scripted({UINT32_MAX}).ChancePercent(98.5f));
    EXPECT_TRUE(Scripted({UINT32_MAX}).ChancePercent(99.0f));
}

}  // namespace
}  // namespace dm::engine::fixmath
