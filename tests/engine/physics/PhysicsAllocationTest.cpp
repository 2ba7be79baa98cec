#include "engine/physics/PhysicsWorld.h"

#include "tests/engine/physics/PhysicsTestWorld.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace dm::engine::physics::testing
{
namespace
{

constexpr int kAtOnce = 6;

// The allocations of making kAtOnce bodies with a circle each, at once (a kill's drops).
std::int64_t MakeAtOnce(PhysicsWorld& world, std::array<BodyHandle, kAtOnce>& out, float y)
{
    const std::int64_t before = dm::tests::AllocationCount();
    for (int i = 0; i < kAtOnce; ++i)
    {
        out[static_cast<std::size_t>(i)] =
            world.CreateBody({.type = BodyType::Kinematic, .position = {static_cast<float>(i) * 3.0f, y}});
        world.AddCollider(out[static_cast<std::size_t>(i)], Circle(0.5f, kActor, true));
    }
    return dm::tests::AllocationCount() - before;
}

// Box2D's own pools and tree fill at the first bodies; what the world keeps of its own (slots, free
// lists, collider lists, layer lists) is made with it, so later bodies made in play allocate nothing:
// more at once than were ever destroyed, and again after they went.
TEST(PhysicsAllocation, BodiesMadeInPlayAllocateNothingOfTheWorldsOwn)
{
    PhysicsWorld world;
    std::array<BodyHandle, kAtOnce> first{};
    MakeAtOnce(world, first, 0.0f);
    world.Step(1.0f / 15.0f);
    for (const BodyHandle b : first)
    {
        ASSERT_TRUE(world.DestroyBody(b));
    }
    world.Step(1.0f / 15.0f);

    std::array<BodyHandle, kAtOnce> second{};
    EXPECT_EQ(MakeAtOnce(world, second, 0.0f), 0) << "in the destroyed bodies' places";
    std::array<BodyHandle, kAtOnce> third{};
    EXPECT_EQ(MakeAtOnce(world, third, 20.0f), 0) << "beyond them, with the lists made ahead";
    for (const BodyHandle b : second)
    {
        ASSERT_TRUE(world.DestroyBody(b));
    }
    std::array<BodyHandle, kAtOnce> fourth{};
    EXPECT_EQ(MakeAtOnce(world, fourth, 0.0f), 0) << "after a destroy that kept their lists";
    for (const BodyHandle b : fourth)
    {
        EXPECT_EQ(world.CollidersOf(b).size(), 1u);
    }
}

// A crowd larger than any layer's first room, made in play on a layer reserved for it (a kill's drops
// among the orbs already out): listed, given new poses and found by a query without allocating, once
// Box2D's own pools have held as many bodies (on another layer, gone since).
TEST(PhysicsAllocation, ACrowdOnAReservedLayerIsListedPosedAndFoundWithoutAllocating)
{
    constexpr int kCrowd = 40;
    PhysicsWorld world;
    world.ReserveLayer(kActor, kCrowd);
    std::array<BodyHandle, kCrowd> bodies{};
    for (BodyHandle& b : bodies)
    {
        b = world.CreateBody({.type = BodyType::Kinematic});
        world.AddCollider(b, Circle(0.5f, kObstacle, true));
    }
    for (const BodyHandle b : bodies)
    {
        ASSERT_TRUE(world.DestroyBody(b));
    }
    world.Step(1.0f / 15.0f);

    const std::int64_t before = dm::tests::AllocationCount();
    for (int i = 0; i < kCrowd; ++i)
    {
        BodyHandle& b = bodies[static_cast<std::size_t>(i)];
        b = world.CreateBody({.type = BodyType::Kinematic, .position = {static_cast<float>(i), 0.0f}});
        world.AddCollider(b, Circle(0.5f, kActor, true));
    }
    for (int i = 0; i < kCrowd; ++i)
    {
        world.SetTransform(bodies[static_cast<std::size_t>(i)], {static_cast<float>(i), 1.0f}, 0.0f);
    }
    world.SyncTransforms();
    std::array<ColliderHandle, kCrowd> found{};
    const int n = world.OverlapCircle({20.0f, 1.0f}, 30.0f, kActorMask, found);
    EXPECT_EQ(dm::tests::AllocationCount() - before, 0);
    EXPECT_EQ(n, kCrowd);
}

}  // namespace
}  // namespace dm::engine::physics::testing
