/*
 * Checks what the physics world promises its callers about handles, collider definitions,
 * properties and repeatable results. Most tests place a collider through the shared fixture and
 * then ask the world about it, expecting bad input to come back as false or -1 rather than to stop
 * the program. The last test builds worlds of its own, because it compares two complete runs.
 */
#include "engine/physics/PhysicsWorld.h"

#include "tests/engine/physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace dm::engine::physics::testing
{
namespace
{

using PhysicsWorldHandles = PhysicsTestWorld;

TEST_F(PhysicsWorldHandles, StaleAndNullHandlesAreRefused)
{
    const ColliderHandle rock = Place(BodyType::Static, {0, 0}, Circle(1));
    const BodyHandle body = world.BodyOf(rock);
    EXPECT_TRUE(world.IsValid(rock));
    EXPECT_FALSE(world.IsValid(ColliderHandle{}));
    EXPECT_FALSE(world.IsValid(BodyHandle{}));
    EXPECT_TRUE(world.RemoveCollider(rock));
    EXPECT_FALSE(world.IsValid(rock));
    // From here on the handle is stale: changes through it must report false, and a query gives -1
    // instead of the layer of whatever takes the slot next.
    EXPECT_FALSE(world.RemoveCollider(rock));
    EXPECT_FALSE(world.SetEnabled(rock, true));
    EXPECT_EQ(world.LayerOf(rock), -1);
    // The freed slot is reused under a new generation; the old handle stays dead.
    const ColliderHandle again = world.AddCollider(body, Circle(1));
    EXPECT_EQ(again.index, rock.index);
    EXPECT_NE(again.generation, rock.generation);
    EXPECT_FALSE(world.IsValid(rock));
    // Destroying the body takes its collider along, though that was not removed first.
    EXPECT_TRUE(world.DestroyBody(body));
    EXPECT_FALSE(world.IsValid(again));
    EXPECT_FALSE(world.DestroyBody(body));
    EXPECT_FALSE(world.SetTransform(body, {1, 1}, 0));
    EXPECT_FALSE(world.AddCollider(body, Circle(1)));
}

TEST_F(PhysicsWorldHandles, BadColliderDefinitionsAreRejectedWithAReason)
{
    const BodyHandle body = world.CreateBody({});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ColliderDef badLayer = Circle(1);
    badLayer.layer = 32;
    ColliderDef flatPolygon;
    flatPolygon.shape = ShapeKind::Polygon;
    // The three corners lie on the line y = x, so the polygon encloses nothing.
    flatPolygon.points = {{0, 0}, {1, 1}, {2, 2}};
    ColliderDef ninePoints;
    ninePoints.shape = ShapeKind::Polygon;
    for (int i = 0; i < 9; ++i)
    {
        // The points sit on the unit circle one radian apart. No two of them coincide and each is
        // a corner of the hull, so forming the hull cannot bring nine down to an allowed count.
        ninePoints.points.push_back({std::cos(static_cast<float>(i)), std::sin(static_cast<float>(i))});
    }
    ColliderDef shortChain;
    shortChain.shape = ShapeKind::EdgeChain;
    shortChain.points = {{0, 0}};
    ColliderDef repeatedChain;
    repeatedChain.shape = ShapeKind::EdgeChain;
    // The last two points are 0.001 apart rather than equal, so a test for exact duplicates would
    // not catch them.
    repeatedChain.points = {{0, 0}, {1, 0}, {1, 0.001f}};
    ColliderDef twoPointLoop;
    twoPointLoop.shape = ShapeKind::EdgeChain;
    // Two points are enough for an open chain; closing it is what raises the minimum to three.
    twoPointLoop.loop = true;
    twoPointLoop.points = {{0, 0}, {1, 0}};
    struct Case
    {
        const char* name;
        ColliderDef def;
        const char* reason;
    };
    const Case cases[] = {
        {"layer", badLayer, "layer"},
        {"zero radius", Circle(0), "radius"},
        {"nan radius", Circle(nan), "radius"},
        {"negative box", Box(-1, 1), "size"},
        {"flat polygon", flatPolygon, "area"},
        {"nine points", ninePoints, "3 to 8"},
        {"one-point chain", shortChain, "at least 2"},
        {"repeated chain point", repeatedChain, "closer"},
        {"two-point loop", twoPointLoop, "at least 3"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(world.AddCollider(body, c.def, &error)) << c.name;
        // The reason is matched by a fragment, so the wording may change as long as that word or
        // phrase stays in it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // A refused definition must leave nothing behind on the body.
    EXPECT_TRUE(world.CollidersOf(body).empty());
}

TEST_F(PhysicsWorldHandles, ConcavePolygonPointsBecomeTheirHull)
{
    ColliderDef dart;
    dart.shape = ShapeKind::Polygon;
    // The third point is a dent. The hull drops it and leaves a triangle whose long side is x + y
    // = 2, so (0.9, 0.9) with sum 1.8 is inside, and (1.1, 1.1) with sum 2.2 is outside.
    dart.points = {{0, 0}, {2, 0}, {0.5f, 0.5f}, {0, 2}};
    const ColliderHandle c = Place(BodyType::Static, {0, 0}, dart);
    EXPECT_TRUE(world.ContainsPoint(c, {0.9f, 0.9f}));
    EXPECT_FALSE(world.ContainsPoint(c, {1.1f, 1.1f}));
}

TEST_F(PhysicsWorldHandles, ColliderPropertiesRoundTrip)
{
    ColliderDef def = Circle(0.5f, kActor, true);
    def.tag = "Player";
    def.userData = 77;
    const ColliderHandle c = Place(BodyType::Kinematic, {1, 2}, def);
    EXPECT_EQ(world.TagOf(c), "Player");
    EXPECT_TRUE(world.CompareTag(c, "Player"));
    EXPECT_EQ(world.UserData(c), 77u);
    EXPECT_TRUE(world.IsTrigger(c));
    EXPECT_EQ(world.LayerOf(c), kActor);
    EXPECT_EQ(world.ShapeOf(c), ShapeKind::Circle);
    EXPECT_TRUE(world.SetLayer(c, kHazard));
    EXPECT_FALSE(world.SetLayer(c, 40));
    EXPECT_TRUE(world.SetTrigger(c, false));
    EXPECT_FALSE(world.IsTrigger(c));
    EXPECT_TRUE(world.SetRadius(c, 2.0f));
    // The centre is at x = 1, so radius 2 reaches x = 3 and covers 2.9; the first radius of 0.5
    // ended at 1.5.
    EXPECT_TRUE(world.ContainsPoint(c, {2.9f, 2}));
    EXPECT_FALSE(world.SetRadius(c, -1.0f));
    const BodyHandle body = world.BodyOf(c);
    EXPECT_TRUE(world.SetUserData(body, 5));
    EXPECT_EQ(world.UserData(body), 5u);
    EXPECT_EQ(world.TypeOf(body), BodyType::Kinematic);
    EXPECT_FALSE(world.SetTransform(body, {std::numeric_limits<float>::infinity(), 0}, 0));
    EXPECT_EQ(world.Layers().NameOf(kHazard), "Hazard");
    EXPECT_EQ(world.Layers().IndexOf("Actor"), kActor);
    EXPECT_EQ(world.Layers().IndexOf("Missing"), -1);
}

TEST_F(PhysicsWorldHandles, SameInputsGiveTheSameWorldEveryRun)
{
    // Each call starts from a new world and shares nothing with the one before.
    auto run = []
    {
        PhysicsWorld w;
        std::vector<BodyHandle> bodies;
        for (int i = 0; i < 10; ++i)
        {
            // Circles of radius 0.5 stand 0.7 apart, so neighbours overlap from the start and the
            // result depends on how contacts are resolved, not just on free motion.
            const BodyHandle b =
                w.CreateBody({.type = BodyType::Dynamic, .position = {static_cast<float>(i) * 0.7f, 0}});
            w.AddCollider(b, Circle(0.5f));
            w.SetLinearVelocity(b, {static_cast<float>(i % 3) - 1.0f, 0.3f});
            bodies.push_back(b);
        }
        w.AddCollider(w.CreateBody({.position = {0, 3}}), Box(20, 1));
        for (int s = 0; s < 60; ++s)
        {
            w.Step(1.0f / 15);
        }
        std::vector<float> poses;
        for (BodyHandle b : bodies)
        {
            poses.push_back(w.Position(b).x);
            poses.push_back(w.Position(b).y);
        }
        return poses;
    };
    // The positions are compared exactly, without a tolerance, since the slightest change of order
    // or rounding would count as a difference.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace dm::engine::physics::testing
