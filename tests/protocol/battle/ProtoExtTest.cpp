#include "protocol/battle/ProtoExt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{

using namespace GamePlay::ProtoExt;

constexpr std::int64_t kOne = std::int64_t{1} << 32;

TEST(ProtoExt, ConvertsFixedPointToTheNearestFloat)
{
    EXPECT_EQ(FixedRawToFloat(kOne + kOne / 2), 1.5f);
    EXPECT_EQ(FixedRawToFloat(-3 * kOne), -3.0f);
    EXPECT_EQ(FixedRawToFloat(1), std::ldexp(1.0f, -32));  // the smallest step stays non-zero
    EXPECT_EQ(FixedRawToFloat(0), 0.0f);
}

TEST(ProtoExt, TruncatesFloatsToFixedPointTowardZero)
{
    struct Case
    {
        float value;
        std::int64_t raw;
    };
    const Case cases[] = {
        {1.5f, kOne + kOne / 2},
        {0.1f, 429496736},
        {1e-10f, 0},
        {-1e-10f, 0},
        {-2.0f, -2 * kOne},
        {-2147483648.0f, std::numeric_limits<std::int64_t>::min()},
        // Beyond the fixed-point range the value saturates instead of overflowing.
        {2147483648.0f, std::numeric_limits<std::int64_t>::max()},
        {-1e20f, std::numeric_limits<std::int64_t>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int64_t>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FloatToFixedRaw(c.value), c.raw) << c.value;
    }
    EXPECT_EQ(FloatToFixedRaw(FixedRawToFloat(kOne + kOne / 2)), kOne + kOne / 2);
}

TEST(ProtoExt, CarriesInputUnitsAsFloatsAndTruncatesThemBack)
{
    for (const std::int64_t units :
         {std::int64_t{5000}, std::int64_t{-2500}, std::int64_t{0}, std::int64_t{16777215}})
    {
        EXPECT_EQ(FloatToInputUnits(InputUnitsToFloat(units)), units) << units;
    }
    EXPECT_EQ(InputUnitsToFloat(5000), 5000.0f);
    EXPECT_EQ(FloatToInputUnits(2.9f), 2);
    EXPECT_EQ(FloatToInputUnits(-2.9f), -2);
    EXPECT_EQ(FloatToInputUnits(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(FloatToInputUnits(1e30f), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
