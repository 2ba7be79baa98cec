#include "engine/fixmath/FixedMath.h"
#include "engine/fixmath/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "XorShift.h"

namespace dm::engine::fixmath
{
namespace
{

constexpr double kPi = std::numbers::pi;

// The bounds the header documents.
constexpr double kSineBound = 4e-7;
constexpr double kAtanBound = 2e-7;
constexpr double kArcSineBound = 2e-7;

TEST(FixedMath, SineAndCosineStayWithinTheirBoundOverSeveralTurns)
{
    double worst = 0;
    for (double x = -20.0; x <= 20.0; x += 0.000731)
    {
        const Fixed f = Fixed::FromDouble(x);
        const double exact = f.ToDouble();
        worst = std::fmax(worst, std::fabs(Sin(f).ToDouble() - std::sin(exact)));
        worst = std::fmax(worst, std::fabs(Cos(f).ToDouble() - std::cos(exact)));
    }
    EXPECT_LE(worst, kSineBound);
}

TEST(FixedMath, TrigIsExactAtTheQuarterTurns)
{
    struct Case
    {
        Fixed angle;
        Fixed sine;
        Fixed cosine;
    };
    const Fixed one = Fixed::One();
    const Case cases[] = {
        {Fixed::Zero(), Fixed::Zero(), one},
        {Fixed::HalfPi(), one, Fixed::Zero()},
        {-Fixed::HalfPi(), -one, Fixed::Zero()},
        {Fixed::Pi(), Fixed::Zero(), -one},
        {-Fixed::Pi(), Fixed::Zero(), -one},
        {Fixed::TwoPi(), Fixed::Zero(), one},
        {Fixed::TwoPi() * Fixed::FromInt(1000) + Fixed::HalfPi(), one, Fixed::Zero()},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Sin(c.angle), c.sine) << c.angle.ToDouble();
        EXPECT_EQ(Cos(c.angle), c.cosine) << c.angle.ToDouble();
    }
    EXPECT_EQ(Tan(Fixed::Zero()), Fixed::Zero());
    EXPECT_EQ(Tan(Fixed::HalfPi()), Fixed::MaxValue());
    EXPECT_EQ(Tan(-Fixed::HalfPi()), Fixed::MinValue());
    EXPECT_NEAR(Tan(Fixed::FromDouble(0.7)).ToDouble(), std::tan(0.7), 2e-6);
}

TEST(FixedMath, TrigReducesAnyAngleModuloTheFixedTurn)
{
    for (const Fixed a : {Fixed::MaxValue(), Fixed::MinValue(), Fixed::FromInt(-1000000), Fixed::Epsilon()})
    {
        const Fixed reduced = a % Fixed::TwoPi();
        EXPECT_EQ(Sin(a), Sin(reduced)) << a.Raw();
        EXPECT_EQ(Cos(a), Cos(reduced)) << a.Raw();
        EXPECT_LE(Abs(Sin(a)), Fixed::One());
    }
}

TEST(FixedMath, Atan2OfTheAxesAndDiagonals)
{
    struct Case
    {
        int y;
        int x;
        Fixed angle;
    };
    const Fixed pi = Fixed::Pi();
    const Fixed quarter = Fixed::FromRaw(pi.Raw() / 4);
    const Case cases[] = {
        {0, 1, Fixed::Zero()}, {1, 0, Fixed::HalfPi()}, {0, -1, pi},           {-1, 0, -Fixed::HalfPi()},
        {0, 0, Fixed::Zero()}, {1, 1, quarter},         {1, -1, pi - quarter}, {-1, -1, -(pi - quarter)},
        {-1, 1, -quarter},     {5, 5, quarter},         {-3, 3, -quarter},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Atan2(Fixed::FromInt(c.y), Fixed::FromInt(c.x)), c.angle) << c.y << "," << c.x;
    }
}

TEST(FixedMath, Atan2StaysWithinItsBoundAroundTheCircle)
{
    double worst = 0;
    for (double t = -kPi; t < kPi; t += 0.00137)
    {
        for (const double r : {0.001, 1.0, 250.0})
        {
            const Fixed y = Fixed::FromDouble(r * std::sin(t));
            const Fixed x = Fixed::FromDouble(r * std::cos(t));
            const double exact = std::atan2(y.ToDouble(), x.ToDouble());
            worst = std::fmax(worst, std::fabs(Atan2(y, x).ToDouble() - exact));
        }
    }
    EXPECT_LE(worst, kAtanBound);
    EXPECT_NEAR(Atan(Fixed::FromInt(1000)).ToDouble(), std::atan(1000.0), kAtanBound);
    EXPECT_EQ(Atan2(Fixed::MinValue(), Fixed::MinValue()),
              -(Fixed::Pi() - Fixed::FromRaw(Fixed::Pi().Raw() / 4)));
}

TEST(FixedMath, ArcSineAndArcCosineStayWithinTheirBound)
{
    double worst = 0;
    for (double x = -1.0; x <= 1.0; x += 0.0001)
    {
        const Fixed f = Fixed::FromDouble(x);
        worst = std::fmax(worst, std::fabs(Asin(f).ToDouble() - std::asin(f.ToDouble())));
        worst = std::fmax(worst, std::fabs(Acos(f).ToDouble() - std::acos(f.ToDouble())));
    }
    EXPECT_LE(worst, kArcSineBound);
    EXPECT_EQ(Asin(Fixed::One()), Fixed::HalfPi());
    EXPECT_EQ(Asin(-Fixed::One()), -Fixed::HalfPi());
    EXPECT_EQ(Acos(-Fixed::One()), Fixed::Pi());
    EXPECT_EQ(Acos(Fixed::One()), Fixed::Zero());
    EXPECT_EQ(Acos(Fixed::Zero()), Fixed::HalfPi());
    // Outside the domain the argument is clamped.
    EXPECT_EQ(Asin(Fixed::FromInt(3)), Fixed::HalfPi());
    EXPECT_EQ(Acos(Fixed::FromInt(-3)), Fixed::Pi());
}

TEST(FixedMath, SqrtIsTheExactFloorOfTheRoot)
{
    __extension__ typedef unsigned __int128 UInt128;
    XorShift random;
    for (int i = 0; i < 20000; ++i)
    {
        const auto raw = static_cast<std::int64_t>(random.Next() >> (i % 63 + 1));
        const auto root = static_cast<UInt128>(Sqrt(Fixed::FromRaw(raw)).Raw());
        const UInt128 n = static_cast<UInt128>(raw) << 32;
        ASSERT_LE(root * root, n) << raw;
        ASSERT_GT((root + 1) * (root + 1), n) << raw;
    }
    struct Case
    {
        Fixed x;
        Fixed root;
    };
    const Case cases[] = {
        {Fixed::FromInt(4), Fixed::FromInt(2)},
        {Fixed::FromDouble(0.25), Fixed::Half()},
        {Fixed::One(), Fixed::One()},
        {Fixed::Zero(), Fixed::Zero()},
        {Fixed::FromInt(-4), Fixed::Zero()},
        {Fixed::Epsilon(), Fixed::FromRaw(65536)},
        {Fixed::MaxValue(), Fixed::FromRaw(199032864766430)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Sqrt(c.x), c.root) << c.x.Raw();
    }
}

TEST(FixedMath, IntegerSqrtIsExactOverTheWholeWideRange)
{
    // Arguments of every size up to 2^128 - 1, the squares of large roots and their neighbours: the
    // double guess is rough up there and the corrections must still land on the floor.
    __extension__ typedef unsigned __int128 UInt128;
    const auto check = [](UInt128 n)
    {
        const UInt128 r = detail::IntegerSqrt(n);
        ASSERT_LE(r * r, n);
        if (r != UINT64_MAX)
        {
            ASSERT_GT((r + 1) * (r + 1), n);
        }
    };
    const UInt128 all = ~UInt128{0};
    check(all);
    check(all - 1);
    check(UInt128{0});
    check(UInt128{1});
    for (const std::uint64_t root :
         {std::uint64_t{UINT64_MAX}, std::uint64_t{UINT64_MAX - 1}, std::uint64_t{1} << 63,
          (std::uint64_t{1} << 53) + 1, std::uint64_t{3037000499}, std::uint64_t{1} << 32})
    {
        const UInt128 square = static_cast<UInt128>(root) * root;
        check(square);
        check(square - 1);
        if (square != all)
        {
            check(square + 1);
        }
        EXPECT_EQ(detail::IntegerSqrt(square), root);
    }
    XorShift random;
    for (int i = 0; i < 20000; ++i)
    {
        const UInt128 n = ((static_cast<UInt128>(random.Next()) << 64) | random.Next()) >> (i % 127);
        check(n);
    }
}

TEST(FixedMath, DegreeConversionsHitTheConstants)
{
    EXPECT_EQ(DegreesToRadians(Fixed::FromInt(90)), Fixed::HalfPi());
    EXPECT_EQ(DegreesToRadians(Fixed::FromInt(-180)), -Fixed::Pi());
    EXPECT_EQ(DegreesToRadians(Fixed::FromInt(45)).Raw(), Fixed::Pi().Raw() / 4);
    EXPECT_EQ(RadiansToDegrees(Fixed::HalfPi()), Fixed::FromInt(90));
    EXPECT_EQ(RadiansToDegrees(-Fixed::Pi()), Fixed::FromInt(-180));
}

TEST(FixedMath, PowerLogAndExponentStayCloseToTheExactValues)
{
    // Whole exponents multiply exactly where the products are exact.
    EXPECT_EQ(Pow(Fixed::Half(), Fixed::FromInt(2)), Fixed::FromRatio(1, 4));
    EXPECT_EQ(Pow(Fixed::FromInt(3), Fixed::Zero()), Fixed::One());
    EXPECT_EQ(Pow(Fixed::Zero(), Fixed::Zero()), Fixed::One());
    EXPECT_EQ(Pow(Fixed::FromInt(2), Fixed::FromInt(-2)), Fixed::FromRatio(1, 4));
    EXPECT_EQ(Pow(Fixed::FromInt(-2), Fixed::FromInt(3)), Fixed::FromInt(-8));
    EXPECT_EQ(Pow(Fixed::FromInt(-2), Fixed::Half()), Fixed::Zero());
    EXPECT_EQ(Log2(Fixed::FromInt(8)), Fixed::FromInt(3));
    EXPECT_EQ(Log2(Fixed::Half()), -Fixed::One());
    EXPECT_EQ(Log2(Fixed::Zero()), Fixed::MinValue());
    EXPECT_EQ(Exp2(Fixed::FromInt(5)), Fixed::FromInt(32));
    EXPECT_EQ(Exp2(Fixed::FromInt(40)), Fixed::MaxValue());
    EXPECT_EQ(Exp2(Fixed::FromInt(-40)), Fixed::Zero());
    double worst = 0;
    for (double b = 0.05; b < 20.0; b *= 1.37)
    {
        for (double e = -3.0; e <= 3.0; e += 0.173)
        {
            const Fixed fb = Fixed::FromDouble(b);
            const Fixed fe = Fixed::FromDouble(e);
            const double exact = std::pow(fb.ToDouble(), fe.ToDouble());
            if (exact < 1e4)
            {
                worst = std::fmax(worst, std::fabs(Pow(fb, fe).ToDouble() - exact) / std::fmax(exact, 1.0));
            }
        }
    }
    // Relative to the result: a negative whole exponent divides by a small truncated product.
    EXPECT_LT(worst, 1e-5);
}

}  // namespace
}  // namespace dm::engine::fixmath
