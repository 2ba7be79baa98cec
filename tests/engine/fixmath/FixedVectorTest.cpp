/*
 * Covers the two- and three-dimensional fixed-point vectors with small cases that can be worked
 * out by hand. Exact equality is used where each step has an exact fixed-point result, and a
 * tolerance where a root, a division or a trigonometric function rounds. Much of the attention
 * goes to the ends of the range: vectors too short to have a length, squares too large for the
 * number type, and parameters that must be clamped.
 */
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FixedVector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dm::engine::fixmath
{
namespace
{

Fixed F(double v)
{
    return Fixed::FromDouble(v);
}

FixedVector2 V2(double x, double y)
{
    return {F(x), F(y)};
}

TEST(FixedVector2, NormalisingTheZeroVectorGivesZero)
{
    // Zero length cannot serve as a divisor: Fixed yields -1 for a division by zero, so
    // normalising needs its own answer here.
    EXPECT_EQ(FixedVector2::Zero().Normalized(), FixedVector2::Zero());
    EXPECT_EQ(FixedVector3::Zero().Normalized(), FixedVector3::Zero());
    // A few raw units square to nothing, so their length is zero too.
    const FixedVector2 tiny{Fixed::FromRaw(3), Fixed::FromRaw(-4)};
    // The true length is 5 raw units, but the sum of squares is 25 units of 2^-64, far below the
    // smallest raw step of 2^-32.
    EXPECT_EQ(tiny.Magnitude(), Fixed::Zero());
    EXPECT_EQ(tiny.Normalized(), FixedVector2::Zero());
}

TEST(FixedVector2, LengthsAndNormalisationTable)
{
    struct Case
    {
        FixedVector2 v;
        double length;
    };
    const Case cases[] = {
        {V2(3, 4), 5},
        {V2(-3, 4), 5},
        {V2(1, 0), 1},
        {V2(0.5, 0.5), 0.70710678},
        {V2(60000, 80000), 100000},  // squares beyond the 32 integer bits
    };
    for (const Case& c : cases)
    {
        // For (60000, 80000) the squares add up to 10^10, above the limit of about 2.1 × 10^9, yet
        // the length 100000 fits. Magnitude therefore cannot take the root of an ordinary Fixed
        // sum.
        EXPECT_NEAR(c.v.Magnitude().ToDouble(), c.length, 1e-7) << c.length;
        const FixedVector2 n = c.v.Normalized();
        EXPECT_NEAR(n.Magnitude().ToDouble(), 1.0, 1e-8) << c.length;
        EXPECT_NEAR(n.x.ToDouble(), c.v.x.ToDouble() / c.length, 1e-8);
    }
    EXPECT_EQ(V2(3, 4).Magnitude(), Fixed::FromInt(5));
    EXPECT_EQ(V2(3, 4).SqrMagnitude(), Fixed::FromInt(25));
    // The squared length saturates instead of wrapping, so a very long vector cannot pass for a
    // short one when squared lengths are compared.
    EXPECT_EQ(V2(60000, 80000).SqrMagnitude(), Fixed::MaxValue());
}

TEST(FixedVector2, DotCrossAndReflect)
{
    EXPECT_EQ(FixedVector2::Dot(V2(1, 2), V2(3, -4)), F(-5));
    EXPECT_EQ(FixedVector2::Cross(V2(1, 0), V2(0, 1)), F(1));
    EXPECT_EQ(FixedVector2::Cross(V2(0, 1), V2(1, 0)), F(-1));
    // Reflection is v - 2 (v·n) n with a unit normal n. Here v·n is -1, so (0,2) is added to
    // (1,-1), giving (1,1).
    EXPECT_EQ(FixedVector2::Reflect(V2(1, -1), V2(0, 1)), V2(1, 1));
    EXPECT_EQ(FixedVector2::Reflect(V2(2, 3), V2(-1, 0)), V2(-2, 3));
}

TEST(FixedVector2, ClampMagnitudeKeepsShortVectorsAndShortensLongOnes)
{
    EXPECT_EQ(FixedVector2::ClampMagnitude(V2(2, 0), F(10)), V2(2, 0));
    EXPECT_EQ(FixedVector2::ClampMagnitude(V2(20, 0), F(10)), V2(10, 0));
    // The length is 50, so the vector is scaled by 10/50 to (6,8).
    const FixedVector2 c = FixedVector2::ClampMagnitude(V2(30, 40), F(10));
    EXPECT_NEAR(c.x.ToDouble(), 6.0, 1e-8);
    EXPECT_NEAR(c.y.ToDouble(), 8.0, 1e-8);
    EXPECT_EQ(FixedVector2::ClampMagnitude(V2(3, 4), Fixed::Zero()), FixedVector2::Zero());
    // A negative limit counts as zero; scaling by it would turn the vector round.
    EXPECT_EQ(FixedVector2::ClampMagnitude(V2(3, 4), F(-1)), FixedVector2::Zero());
}

TEST(FixedVectors, LerpClampsItsParameterInBothDimensions)
{
    struct Case
    {
        double t;
        double along;  // of the way from a to b
    };
    const FixedVector2 a2 = V2(1, 3);
    const FixedVector2 b2 = V2(5, 1);
    const FixedVector3 a3{F(1), F(3), F(-2)};
    const FixedVector3 b3{F(5), F(1), F(6)};
    // The expected point is built from the clamped fraction: a parameter of 2 must land on b and
    // -1 on a. The fractions in use are multiples of a quarter, so both sides are exact.
    for (const Case c :
         {Case{0.5, 0.5}, Case{0.25, 0.25}, Case{2, 1}, Case{-1, 0}, Case{1e6, 1}, Case{-1e6, 0}})
    {
        const Fixed t = F(c.t);
        const Fixed k = F(c.along);
        EXPECT_EQ(FixedVector2::Lerp(a2, b2, t), a2 + (b2 - a2) * k) << c.t;
        EXPECT_EQ(FixedVector3::Lerp(a3, b3, t), a3 + (b3 - a3) * k) << c.t;
    }
    // Without the clamp the line runs on past b: 1 + 4 × 2 = 9 and 3 - 2 × 2 = -1.
    EXPECT_EQ(FixedVector2::LerpUnclamped(a2, b2, F(2)), V2(9, -1));
    EXPECT_EQ(FixedVector3::LerpUnclamped(a3, b3, F(2)), (FixedVector3{F(9), F(-1), F(14)}));
}

TEST(FixedVector2, AngleBetweenInDegrees)
{
    struct Case
    {
        FixedVector2 a;
        FixedVector2 b;
        double degrees;
    };
    // The angle carries no sign, so a vector 60 degrees clockwise gives 60 and not -60. A zero
    // vector gives 0, although its zero dot product alone would read as 90 degrees.
    const Case cases[] = {
        {V2(1, 0), V2(0, 1), 90}, {V2(1, 0), V2(-1, 0), 180},          {V2(1, 0), V2(3, 0), 0},
        {V2(1, 0), V2(1, 1), 45}, {V2(1, 0), V2(0.5, -0.8660254), 60}, {V2(0, 0), V2(1, 0), 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(FixedVector2::Angle(c.a, c.b).ToDouble(), c.degrees, 2e-3) << c.degrees;
    }
    EXPECT_EQ(FixedVector2::Angle(V2(1, 0), V2(0, 1)), F(90));
}

TEST(FixedVector2, RotateTurnsCounterClockwise)
{
    // Quarter and half turns must be exact, so that repeated right-angle turns gather no error.
    EXPECT_EQ(FixedVector2::Rotate(V2(1, 0), F(90)), V2(0, 1));
    EXPECT_EQ(FixedVector2::Rotate(V2(2, 0), F(180)), V2(-2, 0));
    const FixedVector2 r = FixedVector2::Rotate(V2(1, 0), F(30));
    EXPECT_NEAR(r.x.ToDouble(), std::cos(3.14159265358979 / 6), 1e-6);
    EXPECT_NEAR(r.y.ToDouble(), 0.5, 1e-6);
}

TEST(FixedVector3, CrossLengthAndAngle)
{
    const FixedVector3 x = FixedVector3::Right();
    const FixedVector3 y = FixedVector3::Up();
    EXPECT_EQ(FixedVector3::Cross(x, y), FixedVector3::Forward());
    EXPECT_EQ(FixedVector3::Dot(x, y), Fixed::Zero());
    EXPECT_EQ((FixedVector3{F(2), F(3), F(6)}).Magnitude(), F(7));
    EXPECT_EQ(FixedVector3::Angle(x, y), F(90));
    EXPECT_EQ(FixedVector3::Reflect({F(1), F(-1), F(2)}, y), (FixedVector3{F(1), F(1), F(2)}));
    EXPECT_EQ(FixedVector3::ClampMagnitude({F(0), F(0), F(20)}, F(10)), (FixedVector3{F(0), F(0), F(10)}));
    EXPECT_EQ(FixedVector3::FromVector2(V2(1, 2), F(3)).XY(), V2(1, 2));
}

TEST(FixedVector2, FloatBridgeConvertsEachComponent)
{
    const FixedVector2 v = FixedVector2::FromFloat({0.01f, -0.5f});
    EXPECT_EQ(v.x.Raw(), 0x28F5C28);
    // The LL suffix makes the literal signed and 64 bits wide; without it the negation would stay
    // unsigned and positive.
    EXPECT_EQ(v.y.Raw(), -0x80000000LL);
    EXPECT_EQ(v.ToFloat(), (FloatVector2{v.x.ToFloat(), -0.5f}));
    const FixedVector3 w = FixedVector3::FromFloat({1.0f, 2.0f, 0.06666667f});
    EXPECT_EQ(w.z.Raw(), 0x11111120);
    EXPECT_EQ(w.ToFloat().y, 2.0f);
}

}  // namespace
}  // namespace dm::engine::fixmath
