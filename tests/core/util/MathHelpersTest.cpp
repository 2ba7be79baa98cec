/*
 * Checks the numeric helpers: fixed-point vector geometry, nearest points on lines and boxes,
 * facing and ground distance, and easing curves. Expected values are small enough to work out by
 * hand. Rounded results are compared within a tolerance, while exact comparison is kept for values
 * that must come out exactly.
 */
#include "engine/fixmath/Fixed.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/util/Easing.h"
#include "core/util/MathTool.h"
#include "core/util/VectorExt.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FixedVector3;
using dm::engine::scene::Vector3;

namespace
{

FixedVector2 F2(double x, double y)
{
    return {Fixed::FromDouble(x), Fixed::FromDouble(y)};
}

// The default tolerance leaves room for fixed-point rounding; callers widen it where a rotation
// adds more.
void ExpectNear(FixedVector2 actual, double x, double y, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x.ToDouble(), x, tolerance);
    EXPECT_NEAR(actual.y.ToDouble(), y, tolerance);
}

}  // namespace

TEST(VectorExt, AnglesPivotsAndForces)
{
    // The two angle helpers are not inverses. This one counts counterclockwise from +x, so 90 is
    // up; AngleFromVector counts clockwise from +y, so up is 0 and right is 90.
    const auto up = VectorExt::VectorFromAngle(90.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(VectorExt::AngleFromVector({0.0f, 1.0f}), 0.0f);
    EXPECT_FLOAT_EQ(VectorExt::AngleFromVector({1.0f, 0.0f}), 90.0f);
    const auto onCircle = VectorExt::GetPointOnCircle(180.0f, 2.0f);
    EXPECT_NEAR(onCircle.x, -2.0f, 1e-5f);

    // Arguments are point, pivot and angles in degrees. The offset (1, 0) from the pivot turns by
    // 90 into (0, 1), and adding the pivot (1, 1) gives (1, 2).
    const auto turned =
        VectorExt::RotatePointAroundPivot({Fixed::FromInt(2), Fixed::FromInt(1), Fixed::Zero()},
                                          {Fixed::FromInt(1), Fixed::FromInt(1), Fixed::Zero()},
                                          {Fixed::Zero(), Fixed::Zero(), Fixed::FromInt(90)});
    ExpectNear({turned.x, turned.y}, 1.0, 2.0);
    EXPECT_NEAR(turned.z.ToDouble(), 0.0, 1e-4);

    const auto flipped = VectorExt::FlipYAndZ({Fixed::FromInt(1), Fixed::FromInt(2), Fixed::FromInt(3)});
    EXPECT_EQ(flipped.y, Fixed::FromInt(3));
    EXPECT_EQ(flipped.z, Fixed::FromInt(2));

    // An impulse is divided by the mass: 3 / 2 = 1.5. Force mode gives a fifteenth of that, 0.1.
    ExpectNear(VectorExt::AddForce(F2(3, 0), VectorExt::ForceMode::Impulse, 2.0f), 1.5, 0.0);
    ExpectNear(VectorExt::AddForce(F2(3, 0), VectorExt::ForceMode::Force, 2.0f), 0.1, 0.0);

    // Up is the rest direction and needs no rotation.
    const auto none = VectorExt::RotationZFromVectorDirection(F2(0, 1));
    EXPECT_NEAR(none.w, 1.0f, 1e-4f);
    const auto right = VectorExt::RotationZFromVectorDirection(F2(1, 0));
    EXPECT_NEAR(right.z, -0.70710677f, 1e-3f);  // -90 degrees about z
    EXPECT_NEAR(right.w, 0.70710677f, 1e-3f);
}

TEST(VectorExt, ClosestPointOnTheEdgeOfABox)
{
    dm::engine::scene::World world;
    auto& box = world.CreateGameObject({.name = "Bounds"});
    // Centred on the origin, the box has its sides at x = -2 and 2 and at y = -1 and 1.
    const dm::engine::scene::Vector2 size{4.0f, 2.0f};
    // A point inside is pushed out to the nearest side: x = 2 is 0.5 away and y = 1 is 0.8 away,
    // so only x changes.
    ExpectNear(VectorExt::ClosestPointOnBoxColliderEdge(F2(1.5, 0.2), box.GetTransform(), size), 2.0, 0.2);
    // The centre is equally far from top and bottom; the tie goes to the top.
    ExpectNear(VectorExt::ClosestPointOnBoxColliderEdge(F2(0, 0), box.GetTransform(), size), 0.0, 1.0);
    // A point outside is clamped to the box instead.
    ExpectNear(VectorExt::ClosestPointOnBoxColliderEdge(F2(5, 0), box.GetTransform(), size), 2.0, 0.0);
    ExpectNear(VectorExt::ClosestPointOnBoxColliderEdge(F2(-1.9, 0.5), box.GetTransform(), size), -2.0, 0.5);

    // Turned a quarter about z, the long side runs along y.
    box.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    // The sides are now x = 1 and y = 2, at distances 0.8 and 0.5, so y changes this time.
    ExpectNear(VectorExt::ClosestPointOnBoxColliderEdge(F2(0.2, 1.5), box.GetTransform(), size), 0.2, 2.0,
               1e-3);
    ExpectNear(VectorExt::ClosestPointOnBoxColliderEdge(F2(0, 5), box.GetTransform(), size), 0.0, 2.0, 1e-3);

    // Scale stretches the box; a box off the z = 0 plane never holds the point.
    box.GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    box.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    // The half width is now 4, so x = 3.5 lies inside, 0.5 from the side, and is pushed out to 4.
    ExpectNear(VectorExt::ClosestPointOnBoxColliderEdge(F2(3.5, 0), box.GetTransform(), size), 4.0, 0.0);
    box.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    // Counted as outside, the point is only clamped, and since its x and y already lie within the
    // box it comes back unchanged.
    ExpectNear(VectorExt::ClosestPointOnBoxColliderEdge(F2(3.5, 0), box.GetTransform(), size), 3.5, 0.0);
}

TEST(MathTool, NearestPointsOnSegmentsRaysAndLines)
{
    const Vector3 start{0, 0, 0};
    const Vector3 end{10, 0, 0};
    const Vector3 target{-5, 3, 0};
    // The first number is the extend mode. The target projects before the start, so modes 0 and 2
    // follow the line out to x = -5, while -1, 1 and the unknown 7 stop at the start.
    const std::vector<std::pair<int, Vector3>> cases = {
        {-1, {0, 0, 0}}, {1, {0, 0, 0}}, {0, {-5, 0, 0}}, {2, {-5, 0, 0}}, {7, {0, 0, 0}},
    };
    for (const auto& [extend, expected] : cases)
    {
        float factor = 99.0f;
        EXPECT_EQ(MathTool::GetNearstPointInLine(start, end, target, factor, extend), expected) << extend;
        // The factor is the raw position along the segment, -5 / 10, even where the returned point
        // was held at the start.
        EXPECT_FLOAT_EQ(factor, -0.5f);
    }
    float factor = 99.0f;
    // Past the end the roles swap: mode 1 goes on to x = 15 and mode 0 stops at the end.
    EXPECT_EQ(MathTool::GetNearstPointInLine(start, end, Vector3{15, 1, 0}, factor, 1), (Vector3{15, 0, 0}));
    EXPECT_EQ(MathTool::GetNearstPointInLine(start, end, Vector3{15, 1, 0}, factor, 0), end);
    EXPECT_EQ(MathTool::GetNearstPointInLine(start, end, Vector3{4, 1, 0}), (Vector3{4, 0, 0}));
    // A segment of zero length has no direction to project on, so its one point is returned with
    // factor 0.
    EXPECT_EQ(MathTool::GetNearstPointInLine(end, end, target, factor, 2), end);
    EXPECT_EQ(factor, 0.0f);
}

TEST(MathTool, FacingAndGroundPlane)
{
    dm::engine::scene::World world;
    auto& a = world.CreateGameObject({.name = "A"});
    auto& b = world.CreateGameObject({.name = "B"});
    EXPECT_TRUE(MathTool::IsFacingRight(a.GetTransform()));
    MathTool::FacingLeft(a.GetTransform());
    EXPECT_FALSE(MathTool::IsFacingRight(a.GetTransform()));
    MathTool::FacingRight(a.GetTransform());
    EXPECT_TRUE(MathTool::IsFacingRight(a.GetTransform()));
    // The height difference of 100 is ignored: only x and z count, so 3 and 4 give a distance of
    // 5.
    b.GetTransform().SetPosition({3.0f, 100.0f, 4.0f});
    EXPECT_FLOAT_EQ(MathTool::GetDistance(a.GetTransform(), b.GetTransform()), 5.0f);
    // The direction holds the plain x and z differences and is not scaled to length 1.
    EXPECT_EQ(MathTool::GetDirection(a.GetTransform(), b.GetTransform()),
              (dm::engine::scene::Vector2{3.0f, 4.0f}));
}

TEST(Easing, EndsMidpointsAndExactSpecialCases)
{
    // Compared exactly, since a curve such as 2^(10(t-1)) gives about 0.001 at t = 0, so an exact
    // 0 takes a special case.
    EXPECT_EQ(Easing::ExpoIn(0.0f), 0.0f);
    EXPECT_EQ(Easing::ExpoOut(1.0f), 1.0f);
    EXPECT_EQ(Easing::ElasticIn(0.0f), 0.0f);
    EXPECT_EQ(Easing::ElasticIn(1.0f), 1.0f);
    EXPECT_EQ(Easing::ElasticOut(0.0f), 0.0f);
    EXPECT_EQ(Easing::ElasticOut(1.0f), 1.0f);
    EXPECT_NE(Easing::ElasticInOut(0.0f), 0.0f);
    EXPECT_EQ(Easing::CubicInOut(0.5f), 0.5f);
    EXPECT_NEAR(Easing::EaseIn(1.0f), 1.0f, 1e-6f);
    EXPECT_EQ(Easing::EaseOut(1.0f), 1.0f);
    // These curves only need to meet 0 and 1 within rounding. The printed index is the position in
    // this list, which tells which curve failed.
    const std::vector<std::function<float(float)>> curves = {
        Easing::SmoothInOut, Easing::EaseInOut, Easing::SineInOut,   Easing::CubicIn,     Easing::CubicOut,
        Easing::QuartIn,     Easing::QuartOut,  Easing::QuartInOut,  Easing::ExpoInOut,   Easing::CircIn,
        Easing::CircOut,     Easing::CircInOut, Easing::SubtleOutIn, Easing::SmoothOutIn,
    };
    for (std::size_t i = 0; i < curves.size(); ++i)
    {
        EXPECT_NEAR(curves[i](0.0f), 0.0f, 1e-6f) << i;
        EXPECT_NEAR(curves[i](1.0f), 1.0f, 1e-6f) << i;
    }
    EXPECT_FLOAT_EQ(Easing::SmoothOutIn(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Easing::QuartInOut(0.5f), 0.5f);
}
