/*
 * Pins down a signed 64-bit fixed-point number whose raw value 2^32 stands for one, mostly by
 * comparing raw values so that an error of one unit shows. Conversions from floating point
 * saturate, while arithmetic wraps like two's complement, and the tests keep these two rules
 * apart. Rounding differs too: conversions from floating point and quotients truncate toward zero,
 * while products and ToInt floor. Division is also compared with a 128-bit reference, over chosen
 * edge values and a repeatable pseudo-random sweep.
 */
#include "engine/fixmath/Fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "XorShift.h"

namespace dm::engine::fixmath
{
namespace
{

TEST(Fixed, FromFloatScalesInSinglePrecisionAndTruncatesTowardZero)
{
    struct Case
    {
        float value;
        std::int64_t raw;
    };
    // A float carries 24 significant bits, so 0.06666667f gives 0x11111120, a multiple of 32,
    // where the double of the same digits gives 0x1111111F. 1e-10f scales to about 0.43 raw and is
    // cut to 0 for both signs; flooring would turn the negative one into -1.
    const Case cases[] = {
        {0.01f, 0x28F5C28},
        {0.5f, 0x80000000},
        {0.06666667f, 0x11111120},
        {-0.01f, -0x28F5C28},
        {1.0f, 0x100000000},
        {-2.5f, -0x280000000},
        {57.29578f, 0x394BB84000},
        {90.0f, 0x5A00000000},
        {0.0f, 0},
        {-0.0f, 0},
        {1e-10f, 0},
        {-1e-10f, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Fixed::FromFloat(c.value).Raw(), c.raw) << c.value;
    }
}

// Converting NaN or an out-of-range value to an integer is undefined in C++, so these inputs have
// to be settled before the cast. 3e9 lies above the limit of 2^31, about 2.147e9, and so lands on
// the largest value.
TEST(Fixed, FromFloatOfNanIsZeroAndOfHugeValuesSaturates)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Fixed::FromFloat(std::numeric_limits<float>::quiet_NaN()), Fixed::Zero());
    EXPECT_EQ(Fixed::FromFloat(inf), Fixed::MaxValue());
    EXPECT_EQ(Fixed::FromFloat(-inf), Fixed::MinValue());
    EXPECT_EQ(Fixed::FromFloat(3e9f), Fixed::MaxValue());
    EXPECT_EQ(Fixed::FromFloat(-3e9f), Fixed::MinValue());
    // -2^31 is the last value that fits exactly.
    EXPECT_EQ(Fixed::FromFloat(-2147483648.0f), Fixed::MinValue());
    EXPECT_EQ(Fixed::FromDouble(std::numeric_limits<double>::quiet_NaN()), Fixed::Zero());
    EXPECT_EQ(Fixed::FromDouble(1e300), Fixed::MaxValue());
}

TEST(Fixed, FromDoubleTruncatesTheDoubleProduct)
{
    EXPECT_EQ(Fixed::FromDouble(0.06666667).Raw(), 286331167);
    EXPECT_EQ(Fixed::FromDouble(0.01).Raw(), 42949672);
    EXPECT_EQ(Fixed::FromDouble(-0.01).Raw(), -42949672);
    // 2^32 / 3 is 1431655765.33, and the fraction is dropped.
    EXPECT_EQ(Fixed::FromDouble(1.0 / 3.0).Raw(), 1431655765);
}

TEST(Fixed, ToFloatIsTheNearestFloatOfTheRawValueScaled)
{
    struct Case
    {
        std::int64_t raw;
        float value;
    };
    const Case cases[] = {
        {0x80000000, 0.5f},          {0x28F5C28, static_cast<float>(0x28F5C28) / 4294967296.0f},
        {-0x100000000, -1.0f},       {1, 1.0f / 4294967296.0f},
        {INT64_MAX, 2147483648.0f},  // rounds up to 2^63 before scaling
        {INT64_MIN, -2147483648.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Fixed::FromRaw(c.raw).ToFloat(), c.value) << c.raw;
    }
}

TEST(Fixed, FloatRoundTripKeepsValuesThatFitTheFloat)
{
    // A float comes back unchanged only if its lowest bit is worth at least 2^-32. The last bit of
    // 0.01f is worth 2^-30, so it fits, whereas 1e-10f would return as zero.
    for (const float f : {0.5f, -0.25f, 3.0f, 1234.5f, -0.06666667f, 0.01f, 57.29578f})
    {
        const Fixed fixed = Fixed::FromFloat(f);
        EXPECT_EQ(fixed.ToFloat(), f) << f;
        EXPECT_EQ(Fixed::FromFloat(fixed.ToFloat()), fixed) << f;
    }
}

TEST(Fixed, ToIntShiftsTowardMinusInfinity)
{
    struct Case
    {
        std::int64_t raw;
        std::int32_t whole;
    };
    // -0.5 becomes -1 and -1.5 becomes -2, unlike a cast, which would give 0 and -1. The braces
    // around 0x80000000 matter: the bare literal is an unsigned 32-bit number, and negating it
    // would leave it positive.
    const Case cases[] = {
        {0x180000000, 1}, {-std::int64_t{0x80000000}, -1}, {-0x180000000, -2}, {-1, -1},
        {0xFFFFFFFF, 0},  {INT64_MIN, INT32_MIN},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Fixed::FromRaw(c.raw).ToInt(), c.whole) << c.raw;
    }
}

// A native integer division by zero is undefined and may trap, so the result is a fixed value
// instead: raw -2^32, which is -1.0, even for zero divided by zero.
TEST(Fixed, DivisionByZeroYieldsMinusOneWhateverTheDividend)
{
    for (const Fixed a :
         {Fixed::Zero(), Fixed::One(), -Fixed::FromInt(7), Fixed::MaxValue(), Fixed::MinValue()})
    {
        EXPECT_EQ((a / Fixed::Zero()).Raw(), -(std::int64_t{1} << 32));
    }
    EXPECT_EQ(Fixed::FromRatio(5, 0).Raw(), -(std::int64_t{1} << 32));
}

TEST(Fixed, DivisionMatchesTheWideQuotientTruncatedAndWrapped)
{
    // The reference is the 128-bit quotient of raw × 2^32 by raw, toward zero, wrapped to 64 bits: both
    // the hardware path (a quotient that fits) and the wide path (one that overflows) must give it.
    __extension__ typedef __int128 Int128;
    // The scaled dividend needs up to 96 bits, and the cast back keeps the low 64. Raw 1 by raw 3
    // gives 2^32 / 3 = 1431655765, and INT64_MIN by -1 gives 2^95, whose low 64 bits are 0.
    const auto reference = [](std::int64_t a, std::int64_t b)
    { return static_cast<std::int64_t>((static_cast<Int128>(a) * (Int128{1} << 32)) / b); };
    // The pairs sit on both sides of the point where the quotient stops fitting in 64 bits. Raw
    // -2^31 by 1 gives -2^63, which just fits, while 2^31 by 1 gives 2^63, which does not.
    const std::int64_t edges[] = {1,
                                  -1,
                                  2,
                                  -2,
                                  3,
                                  1LL << 31,
                                  -(1LL << 31),
                                  (1LL << 32) - 1,
                                  1LL << 32,
                                  -(1LL << 32),
                                  (1LL << 32) + 1,
                                  1LL << 40,
                                  1LL << 62,
                                  INT64_MAX,
                                  INT64_MIN,
                                  INT64_MAX - 1,
                                  INT64_MIN + 1,
                                  1000000007,
                                  -999999937};
    for (const std::int64_t a : edges)
    {
        for (const std::int64_t b : edges)
        {
            EXPECT_EQ((Fixed::FromRaw(a) / Fixed::FromRaw(b)).Raw(), reference(a, b)) << a << " / " << b;
        }
    }
    // The fixed seed makes every run test the same pairs, so a failure can be repeated.
    XorShift random{0x9E3779B97F4A7C15u};
    for (int i = 0; i < 20000; ++i)
    {
        // The arithmetic shifts vary the size of the operands while keeping their sign: a keeps 64
        // down to 25 bits, b 62 down to 2. As 40 and 61 share no factor, the loop meets every
        // pairing of the two shifts. A 2-bit b can be zero, which the reference could not divide
        // by, hence the check.
        const auto a = static_cast<std::int64_t>(random.Next()) >> (i % 40);
        const auto b = static_cast<std::int64_t>(random.Next()) >> (i % 61 + 2);
        if (b != 0)
        {
            ASSERT_EQ((Fixed::FromRaw(a) / Fixed::FromRaw(b)).Raw(), reference(a, b)) << a << " / " << b;
        }
    }
}

TEST(Fixed, ArithmeticTruncatesAsDocumented)
{
    const Fixed third = Fixed::One() / Fixed::FromInt(3);
    EXPECT_EQ(third.Raw(), 1431655765);
    EXPECT_EQ((-Fixed::One() / Fixed::FromInt(3)).Raw(), -1431655765);  // toward zero
    // Products floor: -1 raw times 0.5 is -0.5 raw, floored to -1.
    EXPECT_EQ((Fixed::FromRaw(-1) * Fixed::Half()).Raw(), -1);
    EXPECT_EQ((Fixed::FromRaw(1) * Fixed::Half()).Raw(), 0);
    EXPECT_EQ(Fixed::FromInt(6) * Fixed::FromRatio(1, 2), Fixed::FromInt(3));
    // The remainder takes the sign of the dividend: -7 is 3 × -2 - 1. A zero divisor gives 0 here,
    // not the -1 that a quotient gives.
    EXPECT_EQ(Fixed::FromInt(-7) % Fixed::FromInt(3), Fixed::FromInt(-1));
    EXPECT_EQ(Fixed::FromInt(7) % Fixed::Zero(), Fixed::Zero());
    EXPECT_EQ(Fixed::FromDouble(2.5) / Fixed::Half(), Fixed::FromInt(5));
}

TEST(Fixed, OverflowWrapsLikeRawTwosComplement)
{
    EXPECT_EQ(Fixed::MaxValue() + Fixed::Epsilon(), Fixed::MinValue());
    EXPECT_EQ(Fixed::MinValue() - Fixed::Epsilon(), Fixed::MaxValue());
    EXPECT_EQ(-Fixed::MinValue(), Fixed::MinValue());
    // 2^63 has no positive raw value, so Abs can return a negative number, and callers cannot rely
    // on its sign for this one input.
    EXPECT_EQ(Abs(Fixed::MinValue()), Fixed::MinValue());
    // 2^20 squared is 2^40, which wraps to 0 in the 32 integer bits.
    EXPECT_EQ(Fixed::FromInt(1 << 20) * Fixed::FromInt(1 << 20), Fixed::Zero());
    EXPECT_EQ((Fixed::MinValue() / -Fixed::Epsilon()).Raw(), 0);  // 2^95 wraps to 0
    // INT64_MIN % -1 on plain integers is undefined in C++ and may trap, so the expected zero
    // cannot be left to the native operator.
    EXPECT_EQ(Fixed::MinValue() % -Fixed::Epsilon(), Fixed::Zero());
}

TEST(Fixed, RoundingFunctionsTable)
{
    struct Case
    {
        double value;
        double floor;
        double ceiling;
        double round;
    };
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and likewise -2.5 gives -2
    // and -3.5 gives -4. Floor and Ceiling go by direction, not by size, so -2.25 floors to -3.
    const Case cases[] = {
        {2.25, 2, 3, 2},    {2.5, 2, 3, 2},     {3.5, 3, 4, 4},      {2.75, 2, 3, 3}, {-2.25, -3, -2, -2},
        {-2.5, -3, -2, -2}, {-3.5, -4, -3, -4}, {-2.75, -3, -2, -3}, {4.0, 4, 4, 4},  {0.0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const Fixed x = Fixed::FromDouble(c.value);
        EXPECT_EQ(Floor(x), Fixed::FromDouble(c.floor)) << c.value;
        EXPECT_EQ(Ceiling(x), Fixed::FromDouble(c.ceiling)) << c.value;
        EXPECT_EQ(Round(x), Fixed::FromDouble(c.round)) << c.value;
    }
    // One raw unit off a whole number is enough to move to the next one.
    EXPECT_EQ(Ceiling(Fixed::Epsilon()), Fixed::One());
    EXPECT_EQ(Floor(-Fixed::Epsilon()), -Fixed::One());
}

TEST(Fixed, ComparisonsAndClamps)
{
    const Fixed a = Fixed::FromDouble(-1.5);
    const Fixed b = Fixed::FromDouble(0.25);
    EXPECT_LT(a, b);
    EXPECT_EQ(Min(a, b), a);
    EXPECT_EQ(Max(a, b), b);
    EXPECT_EQ(Abs(a), Fixed::FromDouble(1.5));
    EXPECT_EQ(Clamp(Fixed::FromInt(5), a, b), b);
    EXPECT_EQ(Clamp(Fixed::FromInt(-5), a, b), a);
    EXPECT_EQ(Clamp(Fixed::Zero(), a, b), Fixed::Zero());
    EXPECT_EQ(Clamp01(Fixed::FromInt(2)), Fixed::One());
    EXPECT_EQ(Clamp01(a), Fixed::Zero());
    EXPECT_EQ(Clamp01(b), b);
    EXPECT_EQ(Sign(a), -1);
    EXPECT_EQ(Sign(Fixed::Zero()), 0);
}

TEST(Fixed, AngleConstantsMatchTheirDefinitions)
{
    // A raw value divisible by 4 means that half and a quarter of pi are exact raw values too. The
    // tolerance of 1e-9 below is about four raw units.
    EXPECT_EQ(Fixed::Pi().Raw() % 4, 0);
    EXPECT_NEAR(Fixed::Pi().ToDouble(), std::numbers::pi, 1e-9);
    EXPECT_NEAR(Fixed::Deg2Rad().ToDouble(), std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(Fixed::Rad2Deg().ToDouble(), 180 / std::numbers::pi, 1e-9);
}

}  // namespace
}  // namespace dm::engine::fixmath
