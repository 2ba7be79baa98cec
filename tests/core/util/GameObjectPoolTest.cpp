#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"
#include "core/util/GameObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Quaternion;
using dm::engine::scene::Vector3;
using dm::engine::scene::World;

struct Spark : dm::engine::scene::Component
{
    int power = 0;
};

class GameObjectPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry.Register<Spark>("Spark").Field("power", &Spark::power);
        Quillmere::Core::SceneWorld::Bind(&world, &registry);
        GameObject& go = world.CreateGameObject({.name = "spark"});
        go.GetTransform().SetLocalPosition({5.0f, 6.0f, 7.0f});
        go.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
        prefab = &go.AddComponent<Spark>();
        prefab->power = 3;
    }
    void TearDown() override { Quillmere::Core::SceneWorld::Bind(nullptr); }

    dm::engine::scene::ComponentRegistry registry;
    World world;
    Spark* prefab = nullptr;
};

TEST_F(GameObjectPoolTest, SpawnWithTheTemplateAloneGivesACopyAtTheOriginWithNoParent)
{
    Spark* copy = GameObjectPool::Spawn(*prefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, prefab);
    EXPECT_EQ(copy->power, 3);
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3::Zero());
    EXPECT_EQ(copy->GetTransform().LocalScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(GameObjectPool::CountSpawned(*prefab), 0) << "an unpooled template's copies are not recorded";
    GameObjectPool::Recycle(*copy);
    world.FlushDestroyed();
    EXPECT_EQ(world.FindObjectsOfType<Spark>().size(), 1u) << "recycling an unrecorded copy destroys it";
}

TEST_F(GameObjectPoolTest, AnEmptyPoolRecordsItsCopiesAndReusesTheOldestIdleOne)
{
    GameObjectPoolExtensions::CreatePool(*prefab);
    EXPECT_EQ(GameObjectPool::CountPooled(*prefab), 0);
    Spark* a = GameObjectPoolExtensions::Spawn(*prefab);
    Spark* b = GameObjectPoolExtensions::Spawn(*prefab, nullptr, Vector3{1.0f, 0.0f, 0.0f});
    EXPECT_EQ(GameObjectPool::CountSpawned(*prefab), 2);

    GameObjectPool::Recycle(*a);
    GameObjectPool::Recycle(*b);
    EXPECT_EQ(GameObjectPool::CountPooled(*prefab), 2);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->GetTransform().Parent(), &GameObjectPool::instance()->GetTransform());
    EXPECT_EQ(*GameObjectPool::GetPooled(*prefab), (std::vector<Spark*>{a, b}));

    Spark* again = GameObjectPool::Spawn(*prefab, Vector3{0.0f, 9.0f, 0.0f}, Quaternion::Identity());
    EXPECT_EQ(again, a) << "oldest idle copy first";
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
    EXPECT_EQ(again->GetTransform().LocalPosition(), (Vector3{0.0f, 9.0f, 0.0f}));
}

TEST_F(GameObjectPoolTest, ListsAreFilledAppendedOrEmptiedAsAsked)
{
    GameObjectPool::CreatePool(*prefab, 2);
    EXPECT_EQ(GameObjectPool::CountPooled(*prefab), 2);
    auto list = std::make_shared<std::vector<Spark*>>(std::vector<Spark*>{prefab});
    EXPECT_EQ(GameObjectPool::GetPooled(*prefab, list, true)->size(), 3u);
    EXPECT_EQ(GameObjectPool::GetPooled(*prefab, list, false)->size(), 2u);
    EXPECT_TRUE(GameObjectPool::GetSpawned(*prefab, list, false)->empty()) << "no live copy";

    GameObjectPool::Spawn(*prefab);
    GameObjectPool::Spawn(*prefab);
    GameObjectPool::Spawn(*prefab);
    EXPECT_EQ(GameObjectPool::GetSpawned(*prefab)->size(), 3u);
    GameObjectPool::DestroyAll(*prefab);
    world.FlushDestroyed();
    EXPECT_EQ(GameObjectPool::CountSpawned(*prefab), 0);
    EXPECT_EQ(GameObjectPool::CountPooled(*prefab), 0);
    EXPECT_EQ(world.FindObjectsOfType<Spark>(true).size(), 1u);
}

}  // namespace
