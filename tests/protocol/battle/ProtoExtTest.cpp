#include "protocol/battle/ProtoExt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{

using namespace GamePlay::ProtoExt;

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
