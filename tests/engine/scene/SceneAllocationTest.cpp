#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace dm::engine::scene
{
namespace
{

class Counted : public Component
{
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

// What the scene keeps of its own while objects come and go in play (a destructible letting go of its
// debris, a disc made and destroyed) is made ahead or reused: the queues of starts and destroys, the
// children an activation walks, the roots a let-go object joins.
TEST(SceneAllocation, ObjectsComingAndGoingInPlayAllocateNothingOfTheWorldsOwn)
{
    World world;
    GameObject& parent = world.CreateGameObject({.name = "Obstacle"});
    std::array<GameObject*, 6> debris{};
    for (GameObject*& piece : debris)
    {
        piece = &world.CreateGameObject({.name = "Debris", .parent = &parent.GetTransform()});
        piece->AddComponent<Counted>();
    }
    GameObject& disc = world.CreateGameObject({.name = "Disc"});
    disc.AddComponent<Counted>();
    // Warm-up: one of everything measured below.
    world.RunStarts();
    parent.SetActive(false);
    parent.SetActive(true);
    world.Destroy(disc);
    world.FlushDestroyed();

    GameObject& next = world.CreateGameObject({.name = "Disc"});
    Counted& counted = next.AddComponent<Counted>();
    const std::int64_t before = dm::tests::AllocationCount();
    world.RunStarts();
    parent.SetActive(false);
    parent.SetActive(true);
    for (GameObject* piece : debris)
    {
        piece->GetTransform().SetParent(nullptr);
    }
    world.RunUpdate();
    // Read before the destroy frees it.
    const int nextUpdates = counted.updates;
    world.Destroy(next);
    world.FlushDestroyed();
    EXPECT_EQ(dm::tests::AllocationCount() - before, 0);

    EXPECT_EQ(nextUpdates, 1);
    for (GameObject* piece : debris)
    {
        EXPECT_TRUE(piece->ActiveInHierarchy());
        EXPECT_EQ(piece->GetTransform().Parent(), nullptr);
        EXPECT_EQ(piece->GetComponent<Counted>()->updates, 1);
    }
}

}  // namespace
}  // namespace dm::engine::scene
