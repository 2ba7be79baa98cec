/*
 * Exercises the object pool through both its component and its GameObject calls. A copy moves
 * between an idle list, where it is inactive and parented to the pool object, and a record of
 * spawned copies; a template without a pool gives copies that are in neither. The pool is reached
 * through static calls that work on the bound world, so the fixture binds a new world for each
 * test. Destruction of single objects is deferred, so tests call FlushDestroyed before they count
 * survivors.
 */
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"
#include "core/util/GameObjectPool.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Quaternion;
using dm::engine::scene::Vector3;
using dm::engine::scene::World;

// Carries one value, so a test can tell that a copy took over the template's data and not just its
// type.
struct Spark : dm::engine::scene::Component
{
    int power = 0;
};

// Members are destroyed in reverse order, so the registry outlives the world that was bound
// together with it.
class GameObjectPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry.Register<Spark>("Spark").Field("power", &Spark::power);
        Quillmere::Core::SceneWorld::Bind(&world, &registry);
        GameObject& go = world.CreateGameObject({.name = "spark"});
        // Position and scale both differ from the defaults, so a spawn that resets the position
        // but keeps the scale shows up as (0, 0, 0) with (2, 2, 2).
        go.GetTransform().SetLocalPosition({5.0f, 6.0f, 7.0f});
        go.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
        prefab = &go.AddComponent<Spark>();
        prefab->power = 3;
    }
    // Runs before the members are destroyed, so the static binding does not keep pointing at a
    // dead world.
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
    // Creating the pool with no idle copies still matters: it registers the template, and from
    // then on its spawned copies are recorded.
    GameObjectPoolExtensions::CreatePool(*prefab);
    EXPECT_EQ(GameObjectPool::CountPooled(*prefab), 0);
    Spark* a = GameObjectPoolExtensions::Spawn(*prefab);
    Spark* b = GameObjectPoolExtensions::Spawn(*prefab, nullptr, Vector3{1.0f, 0.0f, 0.0f});
    EXPECT_EQ(GameObjectPool::CountSpawned(*prefab), 2);

    // Recycled copies join the back of the idle list and Spawn takes from the front, so the order
    // of these two calls decides that a is reused first.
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
    // Starts with one entry that is not from the pool. Appending keeps it, giving 1 + 2 = 3, while
    // passing false clears the list first and gives 2.
    auto list = std::make_shared<std::vector<Spark*>>(std::vector<Spark*>{prefab});
    EXPECT_EQ(GameObjectPool::GetPooled(*prefab, list, true)->size(), 3u);
    EXPECT_EQ(GameObjectPool::GetPooled(*prefab, list, false)->size(), 2u);
    EXPECT_TRUE(GameObjectPool::GetSpawned(*prefab, list, false)->empty()) << "no live copy";

    // The two idle copies serve the first two spawns and the third has to be made new; all three
    // are recorded as spawned.
    GameObjectPool::Spawn(*prefab);
    GameObjectPool::Spawn(*prefab);
    GameObjectPool::Spawn(*prefab);
    EXPECT_EQ(GameObjectPool::GetSpawned(*prefab)->size(), 3u);
    // Covers live copies as well as idle ones. The template itself is left alone, hence the single
    // Spark at the end.
    GameObjectPool::DestroyAll(*prefab);
    world.FlushDestroyed();
    EXPECT_EQ(GameObjectPool::CountSpawned(*prefab), 0);
    EXPECT_EQ(GameObjectPool::CountPooled(*prefab), 0);
    EXPECT_EQ(world.FindObjectsOfType<Spark>(true).size(), 1u);
}

TEST_F(GameObjectPoolTest, CreatePoolLeavesInactiveCopiesAndTheTemplatesFlagAndIgnoresASecondSize)
{
    GameObject* go = &prefab->GetGameObject();
    EXPECT_FALSE(GameObjectPool::HasPooled(go));
    GameObjectPool::CreatePool(go, 3);
    // A template that already has a pool keeps it as it is, so the count below is 3, not 10 or 13.
    GameObjectPool::CreatePool(go, 10);
    EXPECT_TRUE(GameObjectPool::HasPooled(go));
    EXPECT_TRUE(go->ActiveSelf());
    const auto idle = GameObjectPool::PooledOf(go);
    ASSERT_EQ(idle.size(), 3u);
    for (GameObject* copy : idle)
    {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetTransform().Parent(), &GameObjectPool::instance()->GetTransform());
    }
    EXPECT_EQ(GameObjectPool::CountAllPooled(), 3);
    // A null template is ignored, so the total over all pools does not move.
    GameObjectPool::CreatePool(nullptr, 2);
    EXPECT_EQ(GameObjectPool::CountAllPooled(), 3);
}

TEST_F(GameObjectPoolTest, ANewCopyKeepsTheTemplatesActiveFlagAndAReusedOneItsOwnScale)
{
    GameObject* go = &prefab->GetGameObject();
    GameObjectPool::CreatePool(go, 0);
    // Turned off only after the pool exists, so the new copy below starts inactive, while the
    // reused one is switched on whatever the template says.
    go->SetActive(false);
    GameObject* fresh = GameObjectPool::Spawn(go);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->ActiveSelf()) << "made from an empty pool: not activated";
    EXPECT_TRUE(GameObjectPool::IsSpawned(fresh));
    // Differs from the template's 2, so the last check can tell whether reuse restores the scale.
    // It does not: a caller that changes the scale gets it back changed.
    fresh->GetTransform().SetLocalScale({4.0f, 4.0f, 4.0f});
    GameObjectPool::Recycle(fresh);
    EXPECT_FALSE(GameObjectPool::IsSpawned(fresh));
    GameObject* reused = GameObjectPool::Spawn(go);
    EXPECT_EQ(reused, fresh);
    EXPECT_TRUE(reused->ActiveSelf()) << "taken from the pool: activated";
    EXPECT_EQ(reused->GetTransform().LocalScale(), (Vector3{4.0f, 4.0f, 4.0f}));
}

TEST_F(GameObjectPoolTest, GivingACopyBackTwiceDestroysItAndTheDeadEntryIsSkipped)
{
    GameObject* go = &prefab->GetGameObject();
    GameObjectPool::CreatePool(go, 0);
    GameObject* copy = GameObjectPool::Spawn(go);
    GameObjectPool::Recycle(copy);
    // The copy is no longer in the spawned record, so this call treats it like an unrecorded
    // object and destroys it, although the idle list still holds an entry for it.
    GameObjectPool::Recycle(copy);
    world.FlushDestroyed();
    EXPECT_EQ(GameObjectPool::CountPooled(go), 0) << "the dead entry does not count";
    // Spawn must step over the dead entry and make a new copy, which is recorded as usual.
    GameObject* next = GameObjectPool::Spawn(go);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(GameObjectPool::IsSpawned(next));
}

TEST_F(GameObjectPoolTest, RecycleAllWithoutATemplateBringsBackEveryLiveCopy)
{
    GameObject& other = world.CreateGameObject({.name = "other"});
    other.AddComponent<Spark>();
    GameObjectPool::CreatePool(&prefab->GetGameObject(), 0);
    GameObjectPool::CreatePool(&other, 0);
    GameObjectPool::Spawn(&prefab->GetGameObject());
    GameObjectPool::Spawn(&prefab->GetGameObject());
    GameObjectPool::Spawn(&other);
    // Each copy returns to the pool of its own template: two to the first and one to the other.
    GameObjectPool::RecycleAll();
    EXPECT_EQ(GameObjectPool::CountPooled(&prefab->GetGameObject()), 2);
    EXPECT_EQ(GameObjectPool::CountPooled(&other), 1);
    EXPECT_EQ(GameObjectPool::CountSpawned(&other), 0);
}

TEST_F(GameObjectPoolTest, RecycleToANamedTemplateWithoutAPoolDestroysTheObject)
{
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Error, "without a pool");
    // No pool exists yet, so this copy is not recorded.
    GameObject* copy = GameObjectPool::Spawn(&prefab->GetGameObject());
    // Naming the template does not create a pool for it. The call logs an error and destroys the
    // copy, leaving the template as the one Spark.
    GameObjectPool::Recycle(copy, &prefab->GetGameObject());
    world.FlushDestroyed();
    EXPECT_EQ(world.FindObjectsOfType<Spark>(true).size(), 1u);

    // With a pool in place, the same recycle call puts the copy on the idle list instead.
    GameObjectPool::CreatePool(&prefab->GetGameObject(), 0);
    GameObject* another = GameObjectPool::Spawn(&prefab->GetGameObject());
    GameObjectPool::Recycle(another, &prefab->GetGameObject());
    EXPECT_EQ(GameObjectPool::CountPooled(&prefab->GetGameObject()), 1);
}

TEST_F(GameObjectPoolTest, DestroyAllWithoutATemplateForgetsEveryPoolAndMakesAFreshPoolObject)
{
    GameObject* go = &prefab->GetGameObject();
    GameObjectPool::CreatePool(go, 2);
    GameObject* out = GameObjectPool::Spawn(go);
    // The id is kept rather than a pointer, because the pool object is gone after DestroyAll and
    // an id can still be looked up.
    const auto first = GameObjectPool::instance()->Id();
    GameObjectPool::DestroyAll();
    // Holds without FlushDestroyed: this form removes the pool object at once, whereas the form
    // that takes a template needs the flush.
    EXPECT_EQ(world.Resolve(first), nullptr);
    EXPECT_FALSE(GameObjectPool::HasPooled(go));
    // Asking for the instance makes a new pool object on demand, so callers need no setup after a
    // full wipe.
    EXPECT_NE(GameObjectPool::instance()->Id(), first);
    EXPECT_EQ(GameObjectPool::CountAllPooled(), 0);
    EXPECT_FALSE(GameObjectPool::IsSpawned(out));
    EXPECT_NE(world.Resolve(out->Id()), nullptr) << "a copy that was out survives, tracked nowhere";
}

TEST_F(GameObjectPoolTest, DestroyAllOfATemplateKeepsItsEmptyPool)
{
    GameObject* go = &prefab->GetGameObject();
    GameObjectPool::CreatePool(go, 2);
    GameObjectPool::Spawn(go);
    GameObjectPool::DestroyAll(go);
    world.FlushDestroyed();
    // The template's entry stays even though its copies are gone; only the form without a template
    // drops the entry too.
    EXPECT_TRUE(GameObjectPool::HasPooled(go));
    EXPECT_EQ(GameObjectPool::CountPooled(go), 0);
}

// A pool authored in the scene: its fields are set before the object first becomes active.
TEST_F(GameObjectPoolTest, StartupPoolsAreMadeAtWakeOrOnlyOnRequestInManualModeAndOnlyOnce)
{
    for (const auto mode :
         {GameObjectPool::StartupPoolMode::Awake, GameObjectPool::StartupPoolMode::CallManually})
    {
        // Clears the pool left by the earlier pass or mode, so that the one built below can become
        // the instance and the counts start from nothing.
        GameObjectPool::DestroyAll();
        GameObject& holder = world.CreateGameObject({.name = "pool", .active = false});
        auto& pool = holder.AddComponent<GameObjectPool>();
        pool.startupPoolMode = mode;
        pool.startupPools.push_back({2, &prefab->GetGameObject()});
        // Activation wakes the component, which in Awake mode reads the mode and the list set
        // above and builds the two copies right here.
        holder.SetActive(true);
        ASSERT_EQ(GameObjectPool::instance(), &pool) << "the scene's pool is adopted";
        const bool manual = mode == GameObjectPool::StartupPoolMode::CallManually;
        EXPECT_EQ(GameObjectPool::CountPooled(&prefab->GetGameObject()), manual ? 0 : 2);
        // In manual mode the first call builds the two copies and the second does nothing. In
        // Awake mode both do nothing, so the count is 2 either way.
        GameObjectPool::CreateStartupPools();
        GameObjectPool::CreateStartupPools();
        EXPECT_EQ(GameObjectPool::CountPooled(&prefab->GetGameObject()), 2);
        EXPECT_TRUE(pool.startupPoolsCreated);
    }
}

}  // namespace
