/*
 * Checks how a SingletonMono finds, adopts, makes and loses its single component in the bound
 * scene world. instance() depends on what the world holds: it makes an object if there is none,
 * adopts a lone one, and destroys several in favour of a new one. Each test binds its own world
 * and unbinds it before it is destroyed. The last test covers DontDestory's move to the surviving
 * scene.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/pools/DontDestory.h"
#include "core/pools/SceneWorld.h"
#include "core/pools/SingletonMono.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillmere::Core
{
struct AudioMgr : SingletonMono<AudioMgr>
{
    int volume = 0;
};
}  // namespace Quillmere::Core

namespace
{

using dm::engine::scene::GameObject;
using dm::engine::scene::World;
using Quillmere::Core::AudioMgr;
using Quillmere::Core::SceneWorld;

class SingletonMonoTest : public ::testing::Test
{
protected:
    void SetUp() override { SceneWorld::Bind(&world); }
    void TearDown() override { SceneWorld::Bind(nullptr); }

    GameObject& Holder(const std::string& name)
    {
        GameObject& go = world.CreateGameObject({.name = name});
        go.AddComponent<AudioMgr>();
        return go;
    }

    World world;
};

TEST_F(SingletonMonoTest, MakesANamedObjectWhenTheSceneHasNone)
{
    AudioMgr* made = AudioMgr::instance();
    // An object made by the singleton has its name in brackets, while an adopted one is renamed to
    // the plain class name. Neither carries the namespace.
    EXPECT_EQ(made->GetGameObject().Name(), "[AudioMgr]");
    EXPECT_EQ(AudioMgr::instance(), made);
    EXPECT_EQ(world.FindObjectsOfType<AudioMgr>().size(), 1u);
}

TEST_F(SingletonMonoTest, AdoptsTheOnlyOneAndRenamesItsObject)
{
    GameObject& holder = Holder("Audio");
    AudioMgr* adopted = AudioMgr::instance();
    EXPECT_EQ(adopted, holder.GetComponent<AudioMgr>());
    EXPECT_EQ(holder.Name(), "AudioMgr");
    EXPECT_EQ(world.FindObjectsOfType<AudioMgr>().size(), 1u);
}

TEST_F(SingletonMonoTest, DestroysDuplicatesWithTheirObjectsAndMakesANewOne)
{
    Holder("first");
    Holder("second");
    // With two candidates neither is preferred: both go, objects included, and a third is made.
    AudioMgr* made = AudioMgr::instance();
    EXPECT_EQ(made->GetGameObject().Name(), "[AudioMgr]");
    EXPECT_EQ(world.Find("first"), nullptr);
    EXPECT_EQ(world.Find("second"), nullptr);
    // Carries out destructions that are still pending. Destroying any instance can take the cached
    // one along, as the next test shows, so the duplicates' end must not reach the new instance.
    world.FlushDestroyed();
    EXPECT_EQ(AudioMgr::instance(), made) << "the new instance survives the end of the frame";
}

TEST_F(SingletonMonoTest, DestroyingAnyInstanceOfTheClassTakesTheCachedOneWithIt)
{
    AudioMgr* cached = AudioMgr::instance();
    // Fetched in advance, because cached no longer points to a live component after the
    // destruction below.
    GameObject& cachedObject = cached->GetGameObject();
    GameObject& other = Holder("other");
    // The destroyed component is not the cached one, yet the cached one goes too.
    world.DestroyImmediate(*other.GetComponent<AudioMgr>());
    EXPECT_EQ(cachedObject.GetComponent<AudioMgr>(), nullptr)
        << "the cached component is gone, its object stays";
    EXPECT_NE(world.Find("[AudioMgr]"), nullptr);

    // The cached pointer must have been cleared by then, or this call would hand back the
    // destroyed component.
    AudioMgr* again = AudioMgr::instance();
    EXPECT_NE(again, nullptr);
    AudioMgr::DestroyInstance();
    EXPECT_EQ(world.FindObjectsOfType<AudioMgr>().size(), 0u);
}

TEST_F(SingletonMonoTest, ABoundWorldIsNeeded)
{
    SceneWorld::Bind(nullptr);
    EXPECT_THROW(AudioMgr::instance(), std::logic_error);
}

TEST_F(SingletonMonoTest, DontDestoryMovesItsObjectToTheSurvivingScene)
{
    GameObject& go = world.CreateGameObject({.name = "keep"});
    go.AddComponent<Framework::Util::DontDestory>();
    // The handle is read after AddComponent, since adding the component to the active object is
    // what moves it.
    const auto* scene = world.FindScene(go.SceneHandle());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name, World::kDontDestroyOnLoadScene);
}

}  // namespace
