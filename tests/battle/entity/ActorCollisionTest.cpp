#include <gtest/gtest.h>

#include "ActorFixture.h"

using namespace dm::engine::physics;

namespace
{

using namespace battle_entity_test;

FixedVector2 V(double x, double y)
{
    return {Fixed::FromDouble(x), Fixed::FromDouble(y)};
}
double D(Fixed f)
{
    return f.ToDouble();
}

TEST(ActorCollision, WalkingIntoAWallSlidesAndKeepsTheVelocityAlongIt)
{
    Arena arena;
    arena.AddWall({1.0f, 0.0f}, {0.2f, 10.0f});  // face at x = 0.9
    TestActor& a = arena.AddActor({});
    a.velocity = V(20, 10);  // halved by the drag to (10, 5)
    a.Simulate(arena.context.fixedTime);
    EXPECT_LE(D(a.velocity.x), 0.0);
    EXPECT_NEAR(D(a.velocity.y), 5.0, 0.02);
    EXPECT_NEAR(D(a.TS_Position().y), 5.0 / 15.0, 0.01);
    EXPECT_LE(D(a.TS_Position().x), 0.0);
    EXPECT_EQ(a.contacts, 1);
}

TEST(ActorCollision, ACornerOfTwoObstaclesStopsDead)
{
    Arena arena;
    arena.AddWall({1.0f, 0.0f}, {0.2f, 10.0f});
    arena.AddWall({0.0f, 1.0f}, {10.0f, 0.2f});
    TestActor& a = arena.AddActor({});
    a.velocity = V(20, 20);
    a.Simulate(arena.context.fixedTime);
    EXPECT_EQ(a.velocity, FixedVector2{});
    EXPECT_EQ(a.moveAmount, FixedVector2{});
    EXPECT_EQ(a.TS_Position(), FixedVector2{});
}

TEST(ActorCollision, NothingInTheWayLeavesTheMoveAndZeroMovesNothing)
{
    Arena arena;
    TestActor& a = arena.AddActor({});
    EXPECT_EQ(a.CheckForCollisions(V(3, 4)), V(3, 4));
    EXPECT_EQ(a.CheckForCollisions({}), FixedVector2{});
    EXPECT_EQ(a.contacts, 0);
}

TEST(ActorCollision, TheMoveIsCastAsFarAsTheClampedVelocityGoes)
{
    // The drag halves and the limit is 20: a step moves 10/15 within it and 20/15 clamped, reaching
    // half a unit further with the radius. Another actor moves first, with a velocity of its own.
    struct Case
    {
        const char* name;
        double speed;
        float wallFace;
        bool reached;
    };
    const Case cases[] = {
        {"within the limit, short of the wall", 20, 1.3f, false},
        {"within the limit, up to the wall", 20, 1.1f, true},
        {"clamped, short of the wall", 100, 2.0f, false},
        {"clamped, up to the wall", 100, 1.7f, true},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        Arena arena;
        arena.AddWall({tc.wallFace + 0.1f, 0.0f}, {0.2f, 10.0f});
        TestActor& other = arena.AddActor(V(0, 40));
        TestActor& a = arena.AddActor({});
        other.velocity = V(60, 0);
        other.Simulate(arena.context.fixedTime);
        a.velocity = V(tc.speed, 0);
        const FixedVector2 plain = FixedVector2::ClampMagnitude(a.velocity * a.drag, a.speedLimit());
        a.Simulate(arena.context.fixedTime);
        EXPECT_EQ(a.contacts, tc.reached ? 1 : 0);
        if (!tc.reached)
        {
            EXPECT_EQ(a.moveAmount, plain);
        }
    }
}

TEST(ActorCollision, AnOverlappingObstacleIsSquishedOutWithinSixPasses)
{
    struct Case
    {
        const char* name;
        float wallLeftFace;
        bool enabled;
        double expectedX;
    };
    const Case cases[] = {
        {"shallow", 0.3f, true, -0.2},
        {"deep", 0.05f, true, -0.45},
        {"disabled collider", 0.3f, false, 0.0},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.name);
        Arena arena;
        arena.AddWall({tc.wallLeftFace + 1.0f, 0.0f}, {2.0f, 4.0f});
        TestActor& a = arena.AddActor({});
        if (!tc.enabled)
        {
            a.DisableColliders();
        }
        a.CheckForSquishing(arena.context.obstacleLayer, 0);
        // Out of the wall, not pushed past it: each pass measures what is left.
        EXPECT_NEAR(D(a.TS_Position().x), tc.expectedX, 0.015);
        EXPECT_NEAR(D(a.TS_Position().y), 0.0, 1e-6);
        if (tc.enabled)
        {
            EXPECT_LT(D(a.velocity.x), 0.0);
            arena.Sync();
            const auto sep = arena.world.Distance(a.physicsCollider, arena.world.Colliders().front());
            EXPECT_GT(sep.distance, -0.02f);
        }
    }
}

TEST(ActorCollision, OverlappingActorsPushApartOnlyWithCharacterCollision)
{
    for (const bool characterCollider : {true, false})
    {
        SCOPED_TRACE(characterCollider);
        Arena arena;
        arena.context.characterCollider = characterCollider;
        TestActor& a = arena.AddActor({});
        TestActor& b = arena.AddActor(V(0.5, 0));
        a.PenetrateActors();
        b.PenetrateActors();
        EXPECT_EQ(a.velocity, characterCollider ? V(-0.5, 0) : FixedVector2{});
        EXPECT_EQ(b.velocity, characterCollider ? V(0.5, 0) : FixedVector2{});
    }
}

TEST(ActorCollision, RunningIntoAnActorShortensTheMoveOnlyWithCharacterCollision)
{
    for (const bool characterCollider : {true, false})
    {
        SCOPED_TRACE(characterCollider);
        Arena arena;
        arena.context.characterCollider = characterCollider;
        TestActor& a = arena.AddActor({});
        TestActor& b = arena.AddActor(V(2, 0));
        const FixedVector2 out = a.CheckForCollisions(V(20, 0));
        if (characterCollider)
        {
            EXPECT_NEAR(D(out.x), 0.99, 0.01);
        }
        else
        {
            EXPECT_EQ(out, V(20, 0));
        }
        EXPECT_EQ(a.contacts, 1);
        EXPECT_EQ(b.contacts, 1);
    }
}

TEST(ActorCollision, ADeadBodyLeavesTheActorLayersOnceUntilReset)
{
    Arena arena;
    TestActor& a = arena.AddActor({});
    const auto alive = a.collisionLayer;
    a.HP(Fixed::Zero());
    a.CheckForCollisions({});
    const auto dead = a.collisionLayer;
    a.CheckForCollisions({});
    EXPECT_EQ(a.collisionLayer, dead);
    EXPECT_EQ(dead & arena.context.actorLayer, 0u);
    a.Reset();
    EXPECT_EQ(a.collisionLayer, alive);
}

}  // namespace
