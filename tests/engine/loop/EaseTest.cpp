/*
 * Checks each curve's end points, clamping and name lookup in a sweep over the enum, then samples
 * single curves against known values.
 */
#include "engine/loop/Ease.h"

#include <gtest/gtest.h>

namespace dm::engine::loop
{
namespace
{

TEST(Ease, EveryCurveRunsFromZeroToOneAndKnowsItsName)
{
    // The cast needs the Ease values to run from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i)
    {
        auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
        // Times outside 0 to 1 are held at the nearer end, even for curves that overshoot in
        // between.
        EXPECT_EQ(Evaluate(ease, -1.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 2.0f), 1.0f) << EaseName(ease);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    EXPECT_EQ(EaseFromName("Wobbly"), std::nullopt);
}

TEST(Ease, CurvesHaveTheirKnownShapes)
{
    struct Case
    {
        Ease ease;
        float t;
        float expected;
    };
    // OutQuad at 0.5 is 1 - 0.5² = 0.75, and InExpo at 0.5 is 2^-5 = 0.03125. OutBounce is sampled
    // where its first arc touches 1.
    for (const Case& c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f},
                          Case{Ease::OutQuad, 0.5f, 0.75f}, Case{Ease::InCubic, 0.5f, 0.125f},
                          Case{Ease::InOutCubic, 0.5f, 0.5f}, Case{Ease::InOutSine, 0.5f, 0.5f},
                          Case{Ease::OutSine, 0.5f, 0.70710678f}, Case{Ease::OutBounce, 1.0f / 2.75f, 1.0f},
                          Case{Ease::InExpo, 0.5f, 0.03125f}, Case{Ease::OutBack, 0.7f, 1.0802f}})
    {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-3f) << EaseName(c.ease) << " at " << c.t;
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // pulls back first
}

}  // namespace
}  // namespace dm::engine::loop
