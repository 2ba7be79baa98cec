/*
 * Exercises the queries of PhysicsWorld: casts, overlaps, distances, bounds and point tests. The
 * earlier tests place a few colliders at positions with answers that can be worked out by hand,
 * step the world so that it holds their poses, and check hits, order and buffer limits. The later
 * ones compare two routes to the same answer: a scan of a layer against a walk of the tree, and a
 * world changed in place against one built afresh. Moved bodies are seen only after Step or
 * SyncTransforms, while layer, enable and removal changes are expected at once.
 */
#include "engine/physics/PhysicsWorld.h"

#include "tests/engine/physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace dm::engine::physics::testing
{
namespace
{

using PhysicsQueries = PhysicsTestWorld;

// Allowed error for hand-computed floats. Comparisons between two routes to the same answer use
// exact equality instead.
constexpr float kTolerance = 1e-4f;

void ExpectNear(FloatVector2 actual, FloatVector2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// The cast reports where the moving circle's centre stops (centroid), where the shapes touch
// (point) and the face direction at the touch (normal). Distance is how far the centre travelled.
TEST_F(PhysicsQueries, CircleCastIntoABoxReportsPointNormalAndCentroid)
{
    // A 2 × 2 box centred on (5, 0): faces at x = 4 and x = 6, y = ±1.
    const ColliderHandle box = Place(BodyType::Static, {5, 0}, Box(2, 2));
    world.Step(1.0f / 15);
    struct Case
    {
        const char* name;
        FloatVector2 origin;
        FloatVector2 direction;
        FloatVector2 centroid;
        FloatVector2 normal;
        FloatVector2 point;
        float distance;
    };
    // The centre passes 0.25 above the corner (4, 1), so at the touch it is sqrt(0.5^2 - 0.25^2) =
    // 0.433 short of it, at x = 3.567. The normal is the line from the corner to the centre
    // divided by the radius.
    const float corner = 4.0f - std::sqrt(0.25f - 0.0625f);
    const Case cases[] = {
        {"face", {0, 0}, {1, 0}, {3.5f, 0}, {-1, 0}, {4, 0}, 3.5f},
        {"face, unnormalised direction", {0, 0.5f}, {7, 0}, {3.5f, 0.5f}, {-1, 0}, {4, 0.5f}, 3.5f},
        {"top face from above", {5, 5}, {0, -1}, {5, 1.5f}, {0, 1}, {5, 1}, 3.5f},
        {"corner", {0, 1.25f}, {1, 0}, {corner, 1.25f}, {(corner - 4) / 0.5f, 0.25f / 0.5f}, {4, 1}, corner},
    };
    for (const Case& c : cases)
    {
        const auto hit = world.CircleCast(c.origin, 0.5f, c.direction, 10.0f, kObstacleMask);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider, box) << c.name;
        ExpectNear(hit->centroid, c.centroid, c.name);
        ExpectNear(hit->normal, c.normal, c.name);
        ExpectNear(hit->point, c.point, c.name);
        EXPECT_NEAR(hit->distance, c.distance, kTolerance) << c.name;
        // The fraction is taken of the length asked for: 3.5 of 10 gives 0.35. It does not depend
        // on the length of the direction vector, as the case with {7, 0} shows.
        EXPECT_NEAR(hit->fraction, c.distance / 10.0f, kTolerance) << c.name;
    }
    // The circle has to travel 3.5 to touch the face at x = 4.
    EXPECT_FALSE(world.CircleCast({0, 0}, 0.5f, {1, 0}, 3.4f, kObstacleMask)) << "too short";
    // The lower rim is at y = 1.6 - 0.5 = 1.1, just clear of the top face at y = 1.
    EXPECT_FALSE(world.CircleCast({0, 1.6f}, 0.5f, {1, 0}, 10.0f, kObstacleMask)) << "passes above";
    EXPECT_FALSE(world.CircleCast({0, 0}, 0.5f, {-1, 0}, 10.0f, kObstacleMask)) << "away";
}

TEST_F(PhysicsQueries, CastsHitRotatedBoxesCirclesAndEdgeChains)
{
    Place(BodyType::Static, {5, 0}, Box(2, 2, kObstacle, false, 45.0f));
    Place(BodyType::Static, {0, 5}, Circle(1.0f));
    ColliderDef wall;
    wall.shape = ShapeKind::EdgeChain;
    wall.points = {{-5, -3}, {5, -3}};
    wall.layer = kObstacle;
    Place(BodyType::Static, {0, 0}, wall);
    world.Step(1.0f / 15);
    // The rotated box's left corner is at x = 5 − √2.
    const auto diamond = world.Raycast({0, 0}, {1, 0}, 10.0f, kObstacleMask);
    ASSERT_TRUE(diamond);
    EXPECT_NEAR(diamond->point.x, 5.0f - std::sqrt(2.0f), kTolerance);
    const auto ball = world.CircleCast({0, 0}, 0.5f, {0, 1}, 10.0f, kObstacleMask);
    ASSERT_TRUE(ball);
    // The centres stop at the sum of the radii: 5 - (1 + 0.5) = 3.5.
    EXPECT_NEAR(ball->centroid.y, 3.5f, kTolerance);
    ExpectNear(ball->normal, {0, -1}, "ball normal");
    const auto edge = world.CircleCast({0, 0}, 0.5f, {0, -1}, 10.0f, kObstacleMask);
    ASSERT_TRUE(edge);
    // The chain lies on y = -3 and the circle stops a radius above it.
    EXPECT_NEAR(edge->centroid.y, -2.5f, kTolerance);
    ExpectNear(edge->normal, {0, 1}, "edge normal");
    // The edge is two-sided: from below it faces down.
    const auto below = world.Raycast({0, -6}, {0, 1}, 10.0f, kObstacleMask);
    ASSERT_TRUE(below);
    ExpectNear(below->normal, {0, -1}, "edge underside");
}

TEST_F(PhysicsQueries, CastAllReturnsHitsNearestFirstCutAtTheBuffer)
{
    // Created far to near, so creation order and distance order differ.
    const ColliderHandle far = Place(BodyType::Static, {9, 0}, Circle(0.5f));
    const ColliderHandle middle = Place(BodyType::Static, {6, 0}, Circle(0.5f));
    const ColliderHandle near = Place(BodyType::Static, {3, 0}, Circle(0.5f));
    world.Step(1.0f / 15);
    std::array<CastHit, 8> hits{};
    ASSERT_EQ(world.CircleCastAll({0, 0}, 0.25f, {1, 0}, 20.0f, kObstacleMask, hits), 3);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, middle);
    EXPECT_EQ(hits[2].collider, far);
    // From 3, take the ball's radius 0.5 and the cast's 0.25. The far ball gives 9 - 0.75 = 8.25
    // in the same way.
    EXPECT_NEAR(hits[0].distance, 2.25f, kTolerance);
    EXPECT_NEAR(hits[2].fraction, 8.25f / 20.0f, kTolerance);
    std::array<CastHit, 2> two{};
    // A short buffer must keep the nearest hits and not the first ones found: far was created
    // first, and it is the one left out.
    ASSERT_EQ(world.RaycastAll({0, 0}, {1, 0}, 20.0f, kObstacleMask, two), 2);
    EXPECT_EQ(two[0].collider, near);
    EXPECT_EQ(two[1].collider, middle);
    // The circle of radius 2 around (6, 0) overlaps middle at the start, so only far lies ahead.
    ASSERT_EQ(world.CircleCastAll({6, 0}, 2.0f, {1, 0}, 5.0f, kObstacleMask, hits), 1);
    // near does not count either. It is 3 away, more than the radii's sum of 2.5, so it is not
    // touched at the start, and it lies behind the cast.
    EXPECT_EQ(hits[0].collider, far);
}

TEST_F(PhysicsQueries, CastAllBreaksDistanceTiesByCreationOrder)
{
    const ColliderHandle first = Place(BodyType::Static, {3, -1}, Circle(0.5f));
    const ColliderHandle second = Place(BodyType::Static, {3, 1}, Circle(0.5f));
    world.Step(1.0f / 15);
    std::array<CastHit, 4> hits{};
    // The balls sit 1 above and 1 below the path, and the radii add up to 1.1, so the cast grazes
    // both at mirrored places.
    ASSERT_EQ(world.CircleCastAll({0, 0}, 0.6f, {1, 0}, 10.0f, kObstacleMask, hits), 2);
    // The distances must be exactly equal, or the order below would come from distance and not
    // from the tie rule.
    EXPECT_EQ(hits[0].distance, hits[1].distance);
    EXPECT_EQ(hits[0].collider, first);
    EXPECT_EQ(hits[1].collider, second);
}

TEST_F(PhysicsQueries, CastsFromInsideAColliderDoNotReportIt)
{
    const ColliderHandle own = Place(BodyType::Kinematic, {0, 0}, Circle(0.5f, kActor));
    const ColliderHandle wall = Place(BodyType::Static, {3, 0}, Box(1, 4));
    world.Step(1.0f / 15);
    // The cast starts on the hero's own circle with the hero's layer in the mask, as a moving
    // actor would ask. The overlap at the start is skipped and the wall, whose face is at x = 2.5,
    // is the answer.
    const auto hit = world.CircleCast({0, 0}, 0.5f, {1, 0}, 5.0f, kActorMask | kObstacleMask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    EXPECT_NE(hit->collider, own);
}

TEST_F(PhysicsQueries, DegenerateCastsAndBuffersGiveEmptyResults)
{
    // This ball lies on the path of the casts below, so an empty answer comes from the bad
    // argument and not from an empty world. The last check of the test shows that a proper cast
    // does hit it.
    Place(BodyType::Static, {2, 0}, Circle(0.5f));
    world.Step(1.0f / 15);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        FloatVector2 origin;
        float radius;
        FloatVector2 direction;
        float distance;
    };
    const Case cases[] = {
        {"zero length", {0, 0}, 0.5f, {1, 0}, 0.0f},
        {"zero direction", {0, 0}, 0.5f, {0, 0}, 5.0f},
        {"negative distance", {0, 0}, 0.5f, {1, 0}, -5.0f},
        {"negative radius", {0, 0}, -0.5f, {1, 0}, 5.0f},
        {"nan origin", {nan, 0}, 0.5f, {1, 0}, 5.0f},
        {"infinite distance", {0, 0}, 0.5f, {1, 0}, INFINITY},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(world.CircleCast(c.origin, c.radius, c.direction, c.distance, kAllLayers)) << c.name;
    }
    std::array<ColliderHandle, 4> buffer{};
    // With no room to write a result the count is 0, even though the circle covers the ball.
    EXPECT_EQ(world.OverlapCircle({2, 0}, 1.0f, kAllLayers, std::span<ColliderHandle>{}), 0);
    EXPECT_EQ(world.OverlapCircle({2, 0}, -1.0f, kAllLayers, buffer), 0);
    // A box with one side of zero finds nothing, although it is centred inside the ball.
    EXPECT_EQ(world.OverlapBox({2, 0}, {0, 1}, 0, kAllLayers, buffer), 0);
    EXPECT_EQ(world.OverlapPoint({nan, 0}, kAllLayers, buffer), 0);
    std::array<CastHit, 1> hits{};
    EXPECT_EQ(world.CircleCastAll({0, 0}, 0.5f, {1, 0}, 5.0f, kAllLayers, std::span<CastHit>{}), 0);
    EXPECT_EQ(world.CircleCastAll({0, 0}, 0.5f, {1, 0}, 5.0f, kAllLayers, hits), 1);
}

TEST_F(PhysicsQueries, OverlapsAreInCreationOrderAndCutAtTheBufferLength)
{
    std::array<ColliderHandle, 5> made{};
    for (int i = 0; i < 5; ++i)
    {
        // Placed right to left so that position order is not creation order.
        made[static_cast<std::size_t>(i)] =
            Place(BodyType::Static, {4.0f - static_cast<float>(i), 0}, Circle(0.4f));
    }
    world.Step(1.0f / 15);
    std::array<ColliderHandle, 3> three{};
    // Five colliders match but only three fit. The ones kept are the first created, not the
    // nearest: made[2] is at the query's centre, made[0] and made[1] are at x = 4 and 3.
    ASSERT_EQ(world.OverlapCircle({2, 0}, 10.0f, kObstacleMask, three), 3);
    EXPECT_EQ(three[0], made[0]);
    EXPECT_EQ(three[1], made[1]);
    EXPECT_EQ(three[2], made[2]);
    std::array<ColliderHandle, 8> all{};
    EXPECT_EQ(world.OverlapCircle({2, 0}, 10.0f, kObstacleMask, all), 5);
    // The balls at x = 3 and x = 4 each end 0.1 from this centre, within the radius of 0.15.
    EXPECT_EQ(world.OverlapCircle({3.5f, 0}, 0.15f, kObstacleMask, all), 2);
    // The query reaches x = 0.25, and the ball at x = 1 begins at 0.6, so only the last one made
    // is met.
    EXPECT_EQ(world.OverlapBox({0, 0}, {0.5f, 0.5f}, 0.0f, kObstacleMask, all), 1);
    EXPECT_EQ(all[0], made[4]);
    EXPECT_EQ(world.OverlapPoint({1.2f, 0.1f}, kObstacleMask, all), 1);
    EXPECT_EQ(all[0], made[3]);
    // The point is 0.707 from the two nearest centres, beyond their radius of 0.4.
    EXPECT_EQ(world.OverlapPoint({0.5f, 0.5f}, kObstacleMask, all), 0);
}

TEST_F(PhysicsQueries, OrientedBoxOverlapFollowsItsRotation)
{
    // The ball's centre is about 1.7 from the origin along the diagonal, within the query box's
    // half length of 2. Unturned, that box reaches only y = 0.1, far below the ball.
    Place(BodyType::Static, {1.2f, 1.2f}, Circle(0.2f));
    world.Step(1.0f / 15);
    std::array<ColliderHandle, 2> out{};
    // A long thin box along the diagonal reaches it; the same box axis-aligned does not.
    EXPECT_EQ(world.OverlapBox({0, 0}, {4, 0.2f}, 45.0f, kAllLayers, out), 1);
    EXPECT_EQ(world.OverlapBox({0, 0}, {4, 0.2f}, 0.0f, kAllLayers, out), 0);
}

TEST_F(PhysicsQueries, LayerMasksFilterEveryQuery)
{
    const ColliderHandle rock = Place(BodyType::Static, {3, 0}, Circle(0.5f, kObstacle));
    const ColliderHandle hero = Place(BodyType::Kinematic, {6, 0}, Circle(0.5f, kActor));
    world.Step(1.0f / 15);
    std::array<ColliderHandle, 4> out{};
    // The query circle covers x from 2.5 to 6.5 and so touches both colliders. The mask alone
    // decides which is returned.
    EXPECT_EQ(world.OverlapCircle({4.5f, 0}, 2.0f, kActorMask, out), 1);
    EXPECT_EQ(out[0], hero);
    EXPECT_EQ(world.OverlapCircle({4.5f, 0}, 2.0f, kHazardMask, out), 0);
    // The rock stands in front of the hero but is not in the mask, so it does not block the ray.
    EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10, kActorMask)->collider, hero);
    EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10, kObstacleMask | kActorMask)->collider, rock);
    EXPECT_EQ(world.Linecast({0, 0}, {10, 0}, kActorMask)->collider, hero);
    // The line ends at x = 5 and the hero begins at 5.5.
    EXPECT_FALSE(world.Linecast({0, 0}, {5, 0}, kActorMask));
    // The name Nothing adds no bit to the mask, and it does not spoil the bits of the other two.
    EXPECT_EQ(world.Layers().MaskOf({"Obstacle", "Actor", "Nothing"}), kObstacleMask | kActorMask);
}

TEST_F(PhysicsQueries, QueriesSeeTheOldPoseUntilTheWorldIsStepped)
{
    const ColliderHandle crate = Place(BodyType::Kinematic, {0, 0}, Box(1, 1));
    world.Step(1.0f / 15);
    // The new pose waits in the world. Until a step or a sync applies it, overlaps, rays and
    // Position all answer from the old one.
    MoveTo(crate, {10, 0});
    std::array<ColliderHandle, 2> out{};
    EXPECT_EQ(world.OverlapPoint({0, 0}, kAllLayers, out), 1) << "still where the last step left it";
    EXPECT_EQ(world.OverlapPoint({10, 0}, kAllLayers, out), 0);
    EXPECT_TRUE(world.Raycast({-5, 0}, {1, 0}, 10, kAllLayers));
    EXPECT_EQ(world.Position(world.BodyOf(crate)).x, 0.0f);
    world.Step(1.0f / 15);
    EXPECT_EQ(world.OverlapPoint({0, 0}, kAllLayers, out), 0);
    EXPECT_EQ(world.OverlapPoint({10, 0}, kAllLayers, out), 1);
    MoveTo(crate, {20, 0});
    // A sync alone brings the queries up to date; no simulation step is needed.
    world.SyncTransforms();
    EXPECT_EQ(world.OverlapPoint({20, 0}, kAllLayers, out), 1);
}

// Only the bodies moved since the last sync are applied: the last pose of each, and none of a body
// that went meanwhile, even when a new body took its slot.
TEST_F(PhysicsQueries, ASyncAppliesTheLastPoseOfEachMovedBodyAndSkipsBodiesThatWent)
{
    const ColliderHandle a = Place(BodyType::Kinematic, {0, 0}, Box(1, 1));
    const ColliderHandle b = Place(BodyType::Kinematic, {0, 5}, Box(1, 1));
    world.Step(1.0f / 15);
    MoveTo(a, {10, 0});
    MoveTo(a, {12, 0});
    MoveTo(b, {10, 5});
    // b goes while its move to (10, 5) is still waiting to be applied.
    ASSERT_TRUE(world.DestroyBody(world.BodyOf(b)));
    const ColliderHandle c = Place(BodyType::Kinematic, {0, 9}, Box(1, 1));  // may reuse b's slot
    world.SyncTransforms();
    std::array<ColliderHandle, 2> out{};
    EXPECT_EQ(world.Position(world.BodyOf(a)).x, 12.0f);
    EXPECT_EQ(world.OverlapPoint({10, 0}, kAllLayers, out), 0);
    EXPECT_EQ(world.OverlapPoint({12, 0}, kAllLayers, out), 1);
    // Had the waiting pose been applied by slot alone, c could have ended up here in b's place.
    EXPECT_EQ(world.OverlapPoint({10, 5}, kAllLayers, out), 0);
    EXPECT_EQ(world.Position(world.BodyOf(c)).y, 9.0f);

    MoveTo(c, {3, 9});
    world.SyncTransforms();
    // The second sync has nothing waiting and must leave both bodies where the first one put them.
    world.SyncTransforms();
    EXPECT_EQ(world.Position(world.BodyOf(c)).x, 3.0f);
    EXPECT_EQ(world.Position(world.BodyOf(a)).x, 12.0f);

    // A grown static trigger is re-placed on its own pose at the next step, so that Box2D finds the
    // pairs of its new bounds.
    RecordingListener listener(world, log);
    // The trigger reaches x = 0.5 and the actor's box begins at x = 2, so nothing is logged at
    // first. With radius 3 the trigger covers the box's near side. Neither body moves, so the
    // growth alone has to bring about the event.
    const ColliderHandle ball = Place(BodyType::Static, {0, -20}, Circle(0.5f, kHazard, true), &listener);
    Place(BodyType::Kinematic, {2.5f, -20}, Box(1, 1, kActor));
    world.Step(1.0f / 15);
    world.Step(1.0f / 15);
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(world.SetRadius(ball, 3.0f));
    world.Step(1.0f / 15);
    world.Step(1.0f / 15);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(world.Position(world.BodyOf(ball)).y, -20.0f);
}

TEST_F(PhysicsQueries, DisabledCollidersAreIgnored)
{
    const ColliderHandle rock = Place(BodyType::Static, {3, 0}, Circle(0.5f));
    world.Step(1.0f / 15);
    // Takes effect at once: the checks below run with no step or sync in between, both for
    // switching off and for switching on again.
    world.SetEnabled(rock, false);
    std::array<ColliderHandle, 2> out{};
    EXPECT_EQ(world.OverlapCircle({3, 0}, 1, kAllLayers, out), 0);
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 10, kAllLayers));
    EXPECT_FALSE(world.ContainsPoint(rock, {3, 0}));
    EXPECT_FALSE(world.BoundsOf(rock));
    world.SetEnabled(rock, true);
    EXPECT_EQ(world.OverlapCircle({3, 0}, 1, kAllLayers, out), 1);
}

// A positive distance is the gap, a negative one the depth of the overlap. The normal points from
// the first collider towards the second in both cases.
TEST_F(PhysicsQueries, DistanceReportsSignedSeparationFromFirstToSecond)
{
    struct Case
    {
        const char* name;
        ColliderDef a;
        FloatVector2 atA;
        ColliderDef b;
        FloatVector2 atB;
        float distance;
        FloatVector2 normal;
    };
    // In the sunk case the circle's near side is at x = 0.25 and the box's face at 1, giving
    // -0.75. With the centre inside the box, the nearest face counts: 0.5 up from the bottom plus
    // the radius 0.5 gives -1. Two boxes take the axis with the smaller overlap, here 0.5 along x
    // against 1.8 along y.
    const Case cases[] = {
        {"circles apart", Circle(1), {0, 0}, Circle(0.5f), {3, 0}, 1.5f, {1, 0}},
        {"circles overlapping", Circle(1), {0, 0}, Circle(0.5f), {0, 1.25f}, -0.25f, {0, 1}},
        {"box and circle apart", Box(2, 2), {0, 0}, Circle(0.5f), {0, 3}, 1.5f, {0, 1}},
        {"circle sunk in a box", Box(2, 2), {0, 0}, Circle(0.5f), {0.75f, 0}, -0.75f, {1, 0}},
        {"circle centre inside a box", Box(4, 2), {0, 0}, Circle(0.5f), {0, -0.5f}, -1.0f, {0, -1}},
        {"boxes overlapping", Box(2, 2), {0, 0}, Box(2, 2), {1.5f, 0.2f}, -0.5f, {1, 0}},
    };
    for (const Case& c : cases)
    {
        // Each case has a world of its own. No step is run, so Distance answers from the positions
        // given at creation.
        PhysicsWorld w;
        const ColliderHandle a = w.AddCollider(w.CreateBody({.position = c.atA}), c.a);
        const ColliderHandle b = w.AddCollider(w.CreateBody({.position = c.atB}), c.b);
        const Separation s = w.Distance(a, b);
        ASSERT_TRUE(s.valid) << c.name;
        EXPECT_NEAR(s.distance, c.distance, kTolerance) << c.name;
        ExpectNear(s.normal, c.normal, c.name);
        EXPECT_EQ(s.overlapped, c.distance < 0) << c.name;
    }
    // Null handles give a result marked invalid, so a caller has to look at valid before using the
    // distance.
    const Separation stale = world.Distance({}, {});
    EXPECT_FALSE(stale.valid);
}

TEST_F(PhysicsQueries, BoundsAndPointTests)
{
    // A quarter turn makes the 2 by 4 box 4 wide and 2 high about (1, 2), so it spans x from -1 to
    // 3 and y from 1 to 3.
    const ColliderHandle box = Place(BodyType::Static, {1, 2}, Box(2, 4, kObstacle, false, 90.0f));
    const auto bounds = world.BoundsOf(box);
    ASSERT_TRUE(bounds);
    ExpectNear(bounds->min, {-1, 1}, "min");
    ExpectNear(bounds->max, {3, 3}, "max");
    EXPECT_TRUE(world.ContainsPoint(box, {2.9f, 2.9f}));
    EXPECT_FALSE(world.ContainsPoint(box, {1.0f, 3.5f}));
    EXPECT_FALSE(world.ContainsPoint({}, {1, 2}));
}

TEST_F(PhysicsQueries, EdgesAndExactTouchesCountAsOverlapsAsContainsPointSays)
{
    // A 2 x 2 box on the origin (faces at x, y = +-1) and a unit circle on (5, 0).
    const ColliderHandle box = Place(BodyType::Static, {0, 0}, Box(2, 2));
    const ColliderHandle circle = Place(BodyType::Static, {5, 0}, Circle(1));
    world.Step(1.0f / 15);
    std::array<ColliderHandle, 4> out{};
    struct PointCase
    {
        FloatVector2 point;
        ColliderHandle expected;  // null: nothing there
    };
    // The last point is inside the circle's bounding square but about 1.06 from its centre, so a
    // test of bounds alone would wrongly report it.
    const PointCase points[] = {
        {{1, 0}, box},     {{1, 1}, box},     {{0, -1}, box},       {{-1, 0.5f}, box},
        {{6, 0}, circle},  {{5, 1}, circle},  {{4, 0}, circle},     {{1.001f, 0}, {}},
        {{0, 1.001f}, {}}, {{6.001f, 0}, {}}, {{5.75f, 0.75f}, {}},
    };
    for (const PointCase& c : points)
    {
        const int n = world.OverlapPoint(c.point, kAllLayers, out);
        EXPECT_EQ(n, c.expected ? 1 : 0) << c.point.x << ", " << c.point.y;
        if (n == 1)
        {
            EXPECT_EQ(out[0], c.expected);
        }
        // ContainsPoint must give the same verdict as OverlapPoint for each collider, borders
        // included.
        EXPECT_EQ(world.ContainsPoint(box, c.point), c.expected == box) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(world.ContainsPoint(circle, c.point), c.expected == circle)
            << c.point.x << ", " << c.point.y;
    }
    // Shapes that touch exactly overlap; a hair apart they do not.
    EXPECT_EQ(world.OverlapCircle({2.5f, 0}, 1.5f, kAllLayers, out), 2)
        << "touches the box face and the circle";
    // The circle before this one reached exactly from x = 1 to x = 4, the box's face and the
    // circle's edge. Taking 0.001 off the radius loses both.
    EXPECT_EQ(world.OverlapCircle({2.5f, 0}, 1.499f, kAllLayers, out), 0);
    EXPECT_EQ(world.OverlapCircle({7, 0}, 1, kAllLayers, out), 1);
    EXPECT_EQ(out[0], circle);
    // The query box spans x from 1 to 3: it shares a face with the box and stays clear of the
    // circle, which begins at 4.
    EXPECT_EQ(world.OverlapBox({2, 0}, {2, 2}, 0.0f, kAllLayers, out), 1) << "face against face";
    EXPECT_EQ(out[0], box);
    // The two boxes have only the point (1, 1) in common.
    EXPECT_EQ(world.OverlapBox({2, 2}, {2, 2}, 0.0f, kAllLayers, out), 1) << "corner against corner";
    EXPECT_EQ(world.OverlapBox({2.001f, 0}, {2, 2}, 0.0f, kAllLayers, out), 0);
}

// Queries over a few layers scan their colliders; over crowded layers they walk Box2D's tree. Both roads
// must find the same colliders, in the same order.
TEST_F(PhysicsQueries, ScansOfAFewLayersFindWhatTheTreeWalkFinds)
{
    // 12 obstacles (a scan) among 60 hazard cells (past the scan's limit: the tree), some rotated,
    // some touching, and an edge chain among the obstacles.
    for (int i = 0; i < 60; ++i)
    {
        // Ten columns by six rows of unit cells fill x from -5 to 5 and y from -3 to 3, and
        // neighbours share their edges. Points on those borders belong to several cells at once.
        Place(BodyType::Static, {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 2.5f},
              Box(1, 1, kHazard, true));
    }
    for (int i = 0; i < 11; ++i)
    {
        // Multiplying by 7 modulo 10 visits the columns out of order, so creation order differs
        // from position order. Indices 0 and 10 fall on the same spot, turned by 0 and 150
        // degrees, which gives two obstacles that overlap.
        Place(BodyType::Static,
              {static_cast<float>((i * 7) % 10) - 4.5f, static_cast<float>((i * 3) % 6) - 2.5f},
              Box(0.8f, 0.8f, kObstacle, false, 15.0f * static_cast<float>(i)));
    }
    ColliderDef chain;
    chain.shape = ShapeKind::EdgeChain;
    chain.points = {{-5, -3}, {0, -3.5f}, {5, -3}, {5, 3}};
    chain.layer = kObstacle;
    Place(BodyType::Static, {0, 0}, chain);
    world.Step(1.0f / 15);

    // Keeps the order of its input, so the comparisons below check the order of the results as
    // well as their members.
    const auto obstaclesOnly = [&](std::span<const ColliderHandle> all)
    {
        std::vector<ColliderHandle> kept;
        for (const ColliderHandle h : all)
        {
            if (world.LayerOf(h) == kObstacle)
            {
                kept.push_back(h);
            }
        }
        return kept;
    };
    // Larger than the 72 colliders in the world, so no overlap answer is cut at the buffer. A cut
    // would drop obstacles from the mixed answer and not from the other.
    std::array<ColliderHandle, 128> both{};
    std::array<ColliderHandle, 128> alone{};
    int checked = 0;
    // The grid goes past the cells on all sides, so places with nothing to find are asked about
    // too.
    for (float x = -5.5f; x <= 5.5f; x += 0.375f)
    {
        for (float y = -3.75f; y <= 3.75f; y += 0.375f)
        {
            const int nb = world.OverlapPoint({x, y}, kObstacleMask | kHazardMask, both);
            const int na = world.OverlapPoint({x, y}, kObstacleMask, alone);
            ASSERT_EQ(obstaclesOnly({both.data(), static_cast<std::size_t>(nb)}),
                      std::vector<ColliderHandle>(alone.begin(), alone.begin() + na))
                << "point " << x << ", " << y;
            const int cb = world.OverlapCircle({x, y}, 0.7f, kObstacleMask | kHazardMask, both);
            const int ca = world.OverlapCircle({x, y}, 0.7f, kObstacleMask, alone);
            ASSERT_EQ(obstaclesOnly({both.data(), static_cast<std::size_t>(cb)}),
                      std::vector<ColliderHandle>(alone.begin(), alone.begin() + ca))
                << "circle " << x << ", " << y;
            // Counts the obstacles found, since two empty answers would also agree.
            checked += na + ca;

            // Casts: the obstacle layer alone against a walk of the tree over one more crowded layer
            // whose cells are triggers skipped by the comparison.
            std::array<CastHit, 64> hitsBoth{};
            std::array<CastHit, 64> hitsAlone{};
            // Turns with the grid point so that the casts cross the cells at many angles. It is
            // not of unit length, which the casts allow.
            const FloatVector2 dir{std::cos(x + y), std::sin(x - y)};
            const int hb =
                world.CircleCastAll({x, y}, 0.1f, dir, 6.0f, kObstacleMask | kHazardMask, hitsBoth);
            const int ha = world.CircleCastAll({x, y}, 0.1f, dir, 6.0f, kObstacleMask, hitsAlone);
            std::vector<ColliderHandle> castBoth;
            for (int i = 0; i < hb; ++i)
            {
                if (world.LayerOf(hitsBoth[static_cast<std::size_t>(i)].collider) == kObstacle)
                {
                    castBoth.push_back(hitsBoth[static_cast<std::size_t>(i)].collider);
                }
            }
            std::vector<ColliderHandle> castAlone;
            for (int i = 0; i < ha; ++i)
            {
                castAlone.push_back(hitsAlone[static_cast<std::size_t>(i)].collider);
            }
            // Both lists come nearest first, so equality also demands the same order along the
            // path.
            ASSERT_EQ(castBoth, castAlone) << "cast from " << x << ", " << y;
        }
    }
    EXPECT_GT(checked, 100) << "the obstacles were met";
}

TEST_F(PhysicsQueries, ALayerChangeARemovalAndADisableReachTheScans)
{
    const ColliderHandle rock = Place(BodyType::Static, {0, 0}, Box(1, 1, kObstacle));
    const ColliderHandle cell = Place(BodyType::Static, {3, 0}, Box(1, 1, kHazard, true));
    world.Step(1.0f / 15);
    std::array<ColliderHandle, 4> out{};
    // No step follows the changes in this test. Each query must see the new layer, state or
    // removal directly, under the old mask as well as the new one.
    ASSERT_TRUE(world.SetLayer(rock, kHazard));
    EXPECT_EQ(world.OverlapPoint({0, 0}, kObstacleMask, out), 0);
    EXPECT_EQ(world.OverlapPoint({0, 0}, kHazardMask, out), 1);
    EXPECT_EQ(out[0], rock);
    ASSERT_TRUE(world.SetEnabled(rock, false));
    EXPECT_EQ(world.OverlapPoint({0, 0}, kHazardMask, out), 0);
    ASSERT_TRUE(world.SetEnabled(rock, true));
    // Moving back must restore the collider to the layer it left, after it was also switched off
    // and on.
    ASSERT_TRUE(world.SetLayer(rock, kObstacle));
    EXPECT_EQ(world.OverlapPoint({0, 0}, kObstacleMask, out), 1);
    ASSERT_TRUE(world.RemoveCollider(cell));
    EXPECT_EQ(world.OverlapPoint({3, 0}, kHazardMask, out), 0);
    // The ray runs straight up through (3, 0), where the removed cell stood.
    EXPECT_FALSE(world.Raycast({3, -2}, {0, 1}, 4, kHazardMask));
}

// A world whose colliders were moved, regrown, rebuilt, moved between layers and switched off and on
// (with queries between, which keep each fixture's piece and tree box) answers as a world made afresh
// in the same state, bit for bit, after a Step and after a sync alone.
TEST(PhysicsQueryPieces, AChangedWorldAnswersAsOneMadeAfresh)
{
    // The state that one collider of the changed world should have. Each change below is made here
    // and in that world together, because the fresh world is built from this list alone.
    struct Thing
    {
        BodyType type;
        ColliderDef def;
        FloatVector2 at;
        float angle;
    };
    std::mt19937 random(20261229);
    const auto uniform = [&random](float lo, float hi)
    { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<Thing> things;
    for (int i = 0; i < 30; ++i)
    {
        const int layer = i % 3 == 0 ? kActor : kObstacle;
        ColliderDef def = i % 2 == 0
                              ? Circle(uniform(0.2f, 1.0f), layer, i % 4 == 0)
                              : Box(uniform(0.3f, 2.0f), uniform(0.3f, 2.0f), layer, true, uniform(0, 90));
        def.offset = {uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f)};
        things.push_back({i % 5 == 0 ? BodyType::Kinematic : BodyType::Static,
                          def,
                          {uniform(-8, 8), uniform(-5, 5)},
                          uniform(-180, 180)});
    }
    // Makes one body per entry, in list order. handles[i] therefore belongs to things[i], and both
    // worlds share a creation order, which decides the order of overlap results.
    const auto build = [&things](PhysicsWorld& world, std::vector<ColliderHandle>& handles)
    {
        for (const Thing& t : things)
        {
            const BodyHandle body = world.CreateBody({.type = t.type});
            // Sets the pose by the same call that later moves use, so position and angle go
            // through the same conversion in both worlds.
            world.SetTransform(body, t.at, t.angle);
            handles.push_back(world.AddCollider(body, t.def));
        }
        world.Step(1.0f / 15);
    };
    PhysicsWorld changed;
    std::vector<ColliderHandle> changedHandles;
    build(changed, changedHandles);

    // The answers of the same 300 random queries: colliders as indices into things, and every float
    // of a hit.
    const auto answers = [](PhysicsWorld& world, const std::vector<ColliderHandle>& handles, unsigned seed)
    {
        // The queries have their own generator, so one seed asks both worlds the same questions
        // and the outer sequence of changes is not disturbed.
        std::mt19937 queries(seed);
        const auto pick = [&queries](float lo, float hi)
        { return std::uniform_real_distribution<float>(lo, hi)(queries); };
        std::vector<float> out;
        // Handles of two worlds cannot be compared with each other, so a collider is named by its
        // place in the list. One that is not in the list gives the list's size, 30.
        const auto index = [&handles](ColliderHandle h)
        { return static_cast<float>(std::find(handles.begin(), handles.end(), h) - handles.begin()); };
        std::array<ColliderHandle, 32> found{};
        std::array<CastHit, 32> hits{};
        for (int q = 0; q < 300; ++q)
        {
            const FloatVector2 at{pick(-9, 9), pick(-6, 6)};
            const LayerMask mask = q % 3 == 0 ? kActorMask : kObstacleMask | kActorMask;
            // Writes the count and then the colliders, so an answer of a different length cannot
            // be mistaken for an equal one.
            const auto keep = [&](int n)
            {
                out.push_back(static_cast<float>(n));
                for (int i = 0; i < n; ++i)
                {
                    out.push_back(index(found[static_cast<std::size_t>(i)]));
                }
            };
            keep(world.OverlapPoint(at, mask, found));
            const float radius = pick(0, 1.5f);
            keep(world.OverlapCircle(at, radius, mask, found));
            const FloatVector2 size{pick(0.1f, 3), pick(0.1f, 3)};
            const float angle = pick(0, 90);
            keep(world.OverlapBox(at, size, angle, mask, found));
            const FloatVector2 dir{pick(-1, 1), pick(-1, 1)};
            // Every other cast has radius zero, which makes it a ray.
            const float castRadius = q % 2 == 0 ? 0.0f : pick(0.05f, 0.5f);
            const float length = pick(1, 12);
            const int n = world.CircleCastAll(at, castRadius, dir, length, mask, hits);
            for (int i = 0; i < n; ++i)
            {
                const CastHit& h = hits[static_cast<std::size_t>(i)];
                // Nine floats for each hit. No count is written for casts, but a missing or extra
                // hit changes the length of the whole answer or shifts what follows.
                out.insert(out.end(), {index(h.collider), h.point.x, h.point.y, h.normal.x, h.normal.y,
                                       h.centroid.x, h.centroid.y, h.distance, h.fraction});
            }
        }
        return out;
    };

    std::size_t met = 0;
    const auto compare = [&](int round)
    {
        PhysicsWorld fresh;
        std::vector<ColliderHandle> freshHandles;
        build(fresh, freshHandles);
        // Drawn once per comparison and handed to both calls below.
        const unsigned seed = random();
        const std::vector<float> a = answers(changed, changedHandles, seed);
        const std::vector<float> b = answers(fresh, freshHandles, seed);
        // Lengths are compared first because the loop below reads b by the indices of a. A failed
        // assertion leaves only this lambda, so the later rounds still run.
        ASSERT_EQ(a.size(), b.size()) << "round " << round;
        for (std::size_t k = 0; k < a.size(); ++k)
        {
            // Comparing bits allows no tolerance: even 0 against -0 counts as a difference.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(a[k]), std::bit_cast<std::uint32_t>(b[k]))
                << "round " << round << ", answer " << k << ": " << a[k] << " against " << b[k];
        }
        // 300 queries write three counts each, 900 floats in all. What is left stems from
        // colliders actually met, and the check at the end of the test adds it up.
        met += a.size() - 900;  // past the three counts of each query
    };
    for (int round = 0; round < 12; ++round)
    {
        // The answers are thrown away. Without these queries there would be nothing kept from the
        // old state for the changes below to make stale.
        answers(changed, changedHandles, random());  // keeps the pieces of the poses before the changes
        for (std::size_t i = 0; i < things.size(); ++i)
        {
            Thing& t = things[i];
            const ColliderHandle h = changedHandles[i];
            // Shifts by one each round: thing 0 is moved in round 0, resized in round 1, and so
            // on, with remainders 5 and 6 left alone. Twelve rounds exceed the cycle of seven, so
            // each thing comes to every case at least once.
            switch ((i + static_cast<std::size_t>(round)) % 7)
            {
                case 0:
                    t.at = {t.at.x + uniform(-1, 1), t.at.y + uniform(-1, 1)};
                    t.angle += uniform(-30, 30);
                    changed.SetTransform(changed.BodyOf(h), t.at, t.angle);
                    break;
                case 1:
                    // Only circles have a radius to change; a box is left as it is in this case.
                    if (t.def.shape == ShapeKind::Circle)
                    {
                        t.def.radius = uniform(0.2f, 1.2f);
                        changed.SetRadius(h, t.def.radius);
                    }
                    break;
                case 2:
                    t.def.isTrigger = !t.def.isTrigger;
                    changed.SetTrigger(h, t.def.isTrigger);
                    break;
                case 3:
                    t.def.layer = t.def.layer == kActor ? kObstacle : kActor;
                    changed.SetLayer(h, t.def.layer);
                    break;
                case 4:
                    t.def.enabled = !t.def.enabled;
                    changed.SetEnabled(h, t.def.enabled);
                    break;
                default:
                    break;
            }
        }
        changed.Step(1.0f / 15);
        compare(round);
        // Poses applied by a sync alone, with no Step after, right after queries that read the tree.
        for (std::size_t i = static_cast<std::size_t>(round) % 3; i < things.size(); i += 3)
        {
            Thing& t = things[i];
            // Updates the list before the call so that both worlds are given the very same floats.
            t.at = {t.at.x + uniform(-3, 3), t.at.y + uniform(-3, 3)};
            t.angle += uniform(-30, 30);
            changed.SetTransform(changed.BodyOf(changedHandles[i]), t.at, t.angle);
        }
        // The fresh world is built with a Step while this one only syncs, so the comparison also
        // demands that a sync places colliders exactly as a step does.
        changed.SyncTransforms();
        compare(round);
    }
    // Guards against rounds of empty answers, which would agree without testing anything.
    EXPECT_GT(met, 3000u) << "colliders met and hit";
}

// A pose that changes in one part only (a slide along one axis, a turn in place) reaches the piece a
// query kept from the pose before: the answers are those of a world made in the new pose.
TEST(PhysicsQueryPieces, APoseChangedInOnePartIsSeen)
{
    struct Case
    {
        const char* name;
        FloatVector2 move;
        float turn;
    };
    const Case cases[] = {
        {"slid along x", {0.25f, 0.0f}, 0.0f},
        {"slid along y", {0.0f, 0.25f}, 0.0f},
        {"turned in place", {0.0f, 0.0f}, 20.0f},
    };
    const FloatVector2 at{1.0f, 2.0f};
    const float angle = 10.0f;
    ColliderDef bar = Box(2.0f, 0.5f);
    // The offset moves the bar away from the body's origin, so even a turn in place shifts its
    // centre as well as its angle.
    bar.offset = {0.3f, 0.1f};
    // Points and rays across the bar: whether each point is inside, and each ray's distance, bit for bit.
    const auto probe = [](const PhysicsWorld& world)
    {
        std::vector<std::uint32_t> out;
        std::array<ColliderHandle, 1> found{};
        // Columns of points 0.125 apart, each with one slightly slanted ray from below. A move of
        // 0.25 is two columns, enough to change what the points meet.
        for (float x = -1.0f; x <= 3.5f; x += 0.125f)
        {
            for (float y = 0.5f; y <= 3.5f; y += 0.125f)
            {
                out.push_back(static_cast<std::uint32_t>(world.OverlapPoint({x, y}, kObstacleMask, found)));
            }
            const std::optional<CastHit> hit = world.Raycast({x, 0.0f}, {0.1f, 1.0f}, 5.0f, kObstacleMask);
            // A miss is stored as 0. The rays start at y = 0, well below the bar, so a real hit
            // has a distance above zero and cannot look like a miss.
            out.push_back(hit ? std::bit_cast<std::uint32_t>(hit->distance) : 0u);
        }
        return out;
    };
    for (const Case& c : cases)
    {
        PhysicsWorld changed;
        const BodyHandle body = changed.CreateBody({.type = BodyType::Kinematic});
        changed.SetTransform(body, at, angle);
        ASSERT_TRUE(changed.AddCollider(body, bar)) << c.name;
        changed.Step(1.0f / 15);
        const std::vector<std::uint32_t> before = probe(changed);  // keeps the piece of the first pose
        // Worked out once and used for both worlds, so that they do not differ by rounding.
        const FloatVector2 to{at.x + c.move.x, at.y + c.move.y};
        changed.SetTransform(body, to, angle + c.turn);
        changed.SyncTransforms();

        PhysicsWorld fresh;
        const BodyHandle freshBody = fresh.CreateBody({.type = BodyType::Kinematic});
        fresh.SetTransform(freshBody, to, angle + c.turn);
        ASSERT_TRUE(fresh.AddCollider(freshBody, bar)) << c.name;
        fresh.SyncTransforms();
        const std::vector<std::uint32_t> expected = probe(fresh);
        // Needed for the last check to mean anything: if both poses gave the same answers, a world
        // still using the old piece would pass it.
        ASSERT_NE(before, expected) << c.name << ": the probes tell the two poses apart";
        EXPECT_EQ(probe(changed), expected) << c.name;
    }
}

}  // namespace
}  // namespace dm::engine::physics::testing
