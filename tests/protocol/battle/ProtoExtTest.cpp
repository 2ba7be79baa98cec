/*
 * Checks the conversions between the game's number types and the floats carried in messages. Input
 * units and fixed-point values go out as floats and are cut toward zero on the way back, so the
 * tests cover exact round trips, lost fractions and values beyond the range.
 */
#include "protocol/battle/ProtoExt.h"

#include "tests/protocol/support/Hex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{

using namespace GamePlay::ProtoExt;

TEST(ProtoExt, CarriesInputUnitsAsFloatsAndTruncatesThemBack)
{
    // 16777215 is 2^24 - 1; up to 2^24 a float holds every whole number, so these units survive
    // the round trip exactly.
    for (const std::int64_t units :
         {std::int64_t{5000}, std::int64_t{-2500}, std::int64_t{0}, std::int64_t{16777215}})
    {
        EXPECT_EQ(FloatToInputUnits(InputUnitsToFloat(units)), units) << units;
    }
    EXPECT_EQ(InputUnitsToFloat(5000), 5000.0f);
    EXPECT_EQ(FloatToInputUnits(2.9f), 2);
    EXPECT_EQ(FloatToInputUnits(-2.9f), -2);
    // NaN becomes 0 and a value too large becomes the int64 maximum, because a plain cast of
    // either would be undefined.
    EXPECT_EQ(FloatToInputUnits(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(FloatToInputUnits(1e30f), std::numeric_limits<std::int64_t>::max());
}

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;
using dm::tests::protocol::EncodeHex;

constexpr std::int64_t kOneRaw = Fixed::kOneRaw;

TEST(ProtoExt, CarriesFixedPointVectorsAsTheirNearestFloats)
{
    const FixedVector2 v{Fixed::FromRaw(kOneRaw + kOneRaw / 2), Fixed::FromRaw(-kOneRaw / 4)};
    EXPECT_EQ(EncodeHex(ToSubVector2(v)), "0D 00 00 C0 3F 15 00 00 80 BE");
    // The smallest fixed-point step still travels as a non-zero float.
    EXPECT_EQ(ToSubVector2(FixedVector2{Fixed::FromRaw(1), Fixed::Zero()}).X(), std::ldexp(1.0f, -32));
}

TEST(ProtoExt, TruncatesReceivedFloatsTowardZeroIntoFixedPoint)
{
    const auto v = ToTSVector2(ToSubVector2(FloatVector2{0.1f, -1e-10f}));
    // 0.1f is slightly above 0.1, and times 2^32 it is exactly 429496736.
    EXPECT_EQ(v.x.Raw(), 429496736);
    // -1e-10 times 2^32 is about -0.43; truncation gives 0 where rounding down would give -1.
    EXPECT_EQ(v.y.Raw(), 0);
    const auto v3 = ToTSVector3(ToSubVector3(FloatVector3{1.5f, -2.0f, 1e-10f}));
    EXPECT_EQ(v3.x.Raw(), kOneRaw + kOneRaw / 2);
    EXPECT_EQ(v3.y.Raw(), -2 * kOneRaw);
    EXPECT_EQ(v3.z.Raw(), 0);

    GamePlay::ProtoExt::SubQuaternion q;
    q.SetX(0.5f);
    q.SetW(-1.0f);
    const auto fq = ToTSQuaternion(q);
    EXPECT_EQ(fq.x.Raw(), kOneRaw / 2);
    EXPECT_EQ(fq.y.Raw(), 0);
    EXPECT_EQ(fq.z.Raw(), 0);
    EXPECT_EQ(fq.w.Raw(), -kOneRaw);
}

TEST(ProtoExt, CopiesFloatVectorsAndDropsTheThirdComponentForTwoDimensions)
{
    EXPECT_EQ(ToVector2(ToSubVector2(FloatVector3{1.0f, 2.0f, 3.0f})), (FloatVector2{1.0f, 2.0f}));
    EXPECT_EQ(ToVector3(ToSubVector3(FloatVector3{1.0f, -2.0f, 3.0f})), (FloatVector3{1.0f, -2.0f, 3.0f}));
    // Negative zero counts as unset and is not written.
    EXPECT_EQ(EncodeHex(ToSubVector2(FloatVector2{-0.0f, 1.0f})), "15 00 00 80 3F");
}

}  // namespace
