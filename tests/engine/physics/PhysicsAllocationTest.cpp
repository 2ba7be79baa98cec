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

}  // namespace
}  // namespace dm::engine::physics::testing
