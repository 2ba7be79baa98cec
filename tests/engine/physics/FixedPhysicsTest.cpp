/*
 * Checks that FixedPhysics, which wraps a PhysicsWorld, answers with the world's own results in
 * fixed point. Queries go through both where an exact match is wanted, and the float answer is
 * converted with FromFloat before comparing. Poses set through the wrapper land in the same world
 * and need its Step before they are read.
 */
#include "engine/physics/FixedPhysics.h"

#include "tests/engine/physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <array>

namespace dm::engine::physics::testing
{
namespace
{

using FixedFace = PhysicsTestWorld;

Fixed F(double v)
{
    return Fixed::FromDouble(v);
}

TEST_F(FixedFace, ResultsComeBackThroughTheFloatToFixedConversion)
{
    const ColliderHandle box = Place(BodyType::Static, {5, 0}, Box(2, 2));
    world.Step(1.0f / 15);
    FixedPhysics face(world);
    const FixedVector2 origin{F(0), F(0.3)};
    const auto hit = face.CircleCast(origin, F(0.5), {F(1), F(0)}, F(10), kObstacleMask);
    const auto floatHit = world.CircleCast(origin.ToFloat(), 0.5f, {1, 0}, 10.0f, kObstacleMask);
    ASSERT_TRUE(hit);
    ASSERT_TRUE(floatHit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_EQ(hit->centroid, FixedVector2::FromFloat(floatHit->centroid));
    EXPECT_EQ(hit->normal, (FixedVector2{-Fixed::One(), Fixed::Zero()}));
    EXPECT_EQ(hit->distance, Fixed::FromFloat(floatHit->distance));
    EXPECT_EQ(hit->fraction, Fixed::FromFloat(floatHit->fraction));
    // The box spans x from 4 to 6, so a circle of radius 0.5 stops with its centre at 4 - 0.5 =
    // 3.5.
    EXPECT_EQ(hit->centroid.x, F(3.5));

    std::array<FixedCastHit, 4> all{};
    ASSERT_EQ(face.CircleCastAll(origin, F(0.5), {F(1), F(0)}, F(10), kObstacleMask, all), 1);
    EXPECT_EQ(all[0].centroid, hit->centroid);
    ASSERT_EQ(face.RaycastAll(origin, {F(1), F(0)}, F(10), kObstacleMask, all), 1);
    EXPECT_EQ(all[0].point.x, F(4));
    EXPECT_TRUE(face.Linecast(origin, {F(10), F(0)}, kObstacleMask));
    EXPECT_FALSE(face.Raycast(origin, {F(-1), F(0)}, F(10), kObstacleMask));
}

TEST_F(FixedFace, OverlapsSeparationsAndPosesUseTheSameWorld)
{
    const ColliderHandle wall = Place(BodyType::Static, {0, 0}, Box(2, 2));
    const ColliderHandle hero = Place(BodyType::Kinematic, {0, 0}, Circle(0.5f, kActor));
    FixedPhysics face(world);
    EXPECT_TRUE(face.SetTransform(world.BodyOf(hero), {F(1.25), F(0)}, F(0)));
    world.Step(1.0f / 15);
    EXPECT_EQ(face.Position(world.BodyOf(hero)), (FixedVector2{F(1.25), F(0)}));
    std::array<ColliderHandle, 4> out{};
    EXPECT_EQ(face.OverlapCircle({F(1.25), F(0)}, F(0.49), kObstacleMask, out), 1);
    // The query spans x from 2.5 to 3.5, while the hero ends at 1.25 + 0.5 = 1.75.
    EXPECT_EQ(face.OverlapBox({F(3), F(0)}, {F(1), F(1)}, F(0), kAllLayers, out), 0);
    // Only the wall holds this point: it is about 0.9 from the hero's centre.
    EXPECT_EQ(face.OverlapPoint({F(0.5), F(0.5)}, kAllLayers, out), 1);
    const FixedSeparation s = face.Distance(wall, hero);
    ASSERT_TRUE(s.valid);
    EXPECT_TRUE(s.overlapped);
    // The hero's left side is at 0.75 and the wall's face at 1, hence 0.75 - 1.
    EXPECT_EQ(s.distance, Fixed::FromFloat(-0.25f));
    EXPECT_EQ(s.normal, (FixedVector2{Fixed::One(), Fixed::Zero()}));
    EXPECT_TRUE(face.ContainsPoint(hero, {F(1.5), F(0)}));
}

}  // namespace
}  // namespace dm::engine::physics::testing
