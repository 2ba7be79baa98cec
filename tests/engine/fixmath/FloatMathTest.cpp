/*
 * Compares the single-precision sine and cosine with the standard library in double, over a dense
 * sweep and at a few points with known results.
 */
#include "engine/fixmath/FloatMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace dm::engine::fixmath
{
namespace
{

TEST(FloatMath, SineAndCosineMatchTheLibraryWithinTheirBound)
{
    double worst = 0;
    for (float x = -2000.0f; x <= 2000.0f; x += 0.0137f)
    {
        // The reference takes the same float widened to double, so the rounding of x itself is not
        // counted as an error of SinF or CosF.
        worst = std::fmax(worst, std::fabs(static_cast<double>(SinF(x)) - std::sin(static_cast<double>(x))));
        worst = std::fmax(worst, std::fabs(static_cast<double>(CosF(x)) - std::cos(static_cast<double>(x))));
    }
    EXPECT_LE(worst, 1e-7);
    const float far = 99999.5f;
    EXPECT_NEAR(SinF(far), std::sin(static_cast<double>(far)), 1e-7);
}

TEST(FloatMath, KnownValuesAndBadArguments)
{
    const float halfPi = std::numbers::pi_v<float> / 2;
    EXPECT_EQ(SinF(0.0f), 0.0f);
    EXPECT_EQ(CosF(0.0f), 1.0f);
    EXPECT_EQ(SinF(halfPi), 1.0f);
    EXPECT_EQ(CosF(std::numbers::pi_v<float>), -1.0f);
    // The easing curve's end point: 1 − cos(π/2) is within a float rounding of 1.
    EXPECT_NEAR(1.0f - CosF(1.0f * halfPi), 1.0f, 1e-7f);
    // Infinity has no sine, and NaN has to pass through, so both give NaN.
    EXPECT_TRUE(std::isnan(SinF(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(CosF(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace dm::engine::fixmath
