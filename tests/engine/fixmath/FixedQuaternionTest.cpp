/*
 * Checks fixed-point quaternions mostly through what they do to a known vector, since a wrong sign
 * or order of factors shows up at once in the rotated result. Angles go in as degrees. Results
 * that must come out bit for bit use exact equality, such as a zero axis or a slerp at its start,
 * and ExpectNear takes the cases where rounding is allowed.
 */
#include "engine/fixmath/FixedQuaternion.h"

#include <gtest/gtest.h>

namespace dm::engine::fixmath
{
namespace
{

Fixed F(double v)
{
    return Fixed::FromDouble(v);
}

// Compares one component at a time in double, so a failure shows which axis is off. The default
// tolerance of 1e-6 is about 4295 raw units of 2^-32.
void ExpectNear(FixedVector3 actual, double x, double y, double z, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x.ToDouble(), x, tolerance);
    EXPECT_NEAR(actual.y.ToDouble(), y, tolerance);
    EXPECT_NEAR(actual.z.ToDouble(), z, tolerance);
}

TEST(FixedQuaternion, AngleAxisRotatesVectorsAboutTheAxis)
{
    const FixedQuaternion q = FixedQuaternion::AngleAxis(F(90), FixedVector3::Forward());
    EXPECT_EQ(q * FixedVector3::Right(), FixedVector3::Up());
    // The facing of an actor turned toward +x: -90 degrees about z.
    const FixedQuaternion facing = FixedQuaternion::AngleAxis(F(-90), FixedVector3::Forward());
    ExpectNear(facing * FixedVector3::Up(), 1, 0, 0);
    // The axis has length 5, so this passes only if AngleAxis does not let the axis length into
    // the result.
    ExpectNear(FixedQuaternion::AngleAxis(F(180), {F(0), F(5), F(0)}) * FixedVector3::Right(), -1, 0, 0);
    // A zero axis names no direction, so the angle is dropped and the exact identity is expected.
    EXPECT_EQ(FixedQuaternion::AngleAxis(F(30), FixedVector3::Zero()), FixedQuaternion::Identity());
}

TEST(FixedQuaternion, EulerAppliesZThenXThenY)
{
    // With y applied first, up would stay where it is and x would leave it at (0,0,1), so the
    // expected (1,0,0) tells the two orders apart.
    const FixedQuaternion q = FixedQuaternion::Euler(F(90), F(90), F(0));
    // x turns (0,1,0) onto (0,0,1); y then turns that onto (1,0,0).
    ExpectNear(q * FixedVector3::Up(), 1, 0, 0);
    const FixedQuaternion zOnly = FixedQuaternion::Euler({F(0), F(0), F(90)});
    EXPECT_EQ(zOnly, FixedQuaternion::AngleAxis(F(90), FixedVector3::Forward()));
}

TEST(FixedQuaternion, ProductComposesRotations)
{
    const FixedQuaternion a = FixedQuaternion::AngleAxis(F(30), FixedVector3::Forward());
    const FixedQuaternion b = FixedQuaternion::AngleAxis(F(60), FixedVector3::Forward());
    // 30 and 60 degrees add up to 90. The factors share an axis and commute, so this checks the
    // sum of the angles and not their order.
    ExpectNear((a * b) * FixedVector3::Right(), 0, 1, 0, 4e-6);
    ExpectNear((a * a.Conjugate()) * FixedVector3{F(1), F(2), F(3)}, 1, 2, 3);
    EXPECT_NEAR(FixedQuaternion::Angle(a, b).ToDouble(), 30, 1e-3);
}

TEST(FixedQuaternion, SlerpFollowsTheShorterArc)
{
    const FixedQuaternion a = FixedQuaternion::Identity();
    const FixedQuaternion b = FixedQuaternion::AngleAxis(F(90), FixedVector3::Forward());
    ExpectNear(FixedQuaternion::Slerp(a, b, F(0.5)) * FixedVector3::Right(), 0.70710678, 0.70710678, 0, 1e-5);
    EXPECT_EQ(FixedQuaternion::Slerp(a, b, F(0)), a);
    // A parameter of 3 is clamped to 1, so the result stops at b instead of turning on to 270
    // degrees.
    ExpectNear(FixedQuaternion::Slerp(a, b, F(3)) * FixedVector3::Right(), 0, 1, 0, 1e-5);
    // The negated quaternion is the same rotation; slerp must not take the long way round.
    const FixedQuaternion negB{-b.x, -b.y, -b.z, -b.w};
    ExpectNear(FixedQuaternion::Slerp(a, negB, F(0.5)) * FixedVector3::Right(), 0.70710678, 0.70710678, 0,
               1e-5);
    // With equal ends the angle between them is zero, where the usual sine-weighted formula would
    // divide by zero.
    EXPECT_EQ(FixedQuaternion::Slerp(a, a, F(0.5)), a);
}

}  // namespace
}  // namespace dm::engine::fixmath
