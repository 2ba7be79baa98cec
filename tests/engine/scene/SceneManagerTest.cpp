/*
 * Loads and unloads scenes from JSON files in a temporary folder, and checks which objects
 * survive, in what order callbacks run and what a failed load reports. SetUp registers a logging
 * component type, writes the files and adds them to the scene manager by name; the tests then go
 * through Load, which resets the error first. The component reaches the fixture's log through a
 * static pointer that is set before each test and reset after it.
 */
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Recorder.h"
#include "WorldDump.h"

namespace dm::engine::scene
{
namespace
{

using Log = std::vector<std::string>;

// Logs under the name of its game object.
struct Named : testing::Recorder
{
    // Static because the constructor takes no arguments to pass a log through. It must be set
    // before a Named is made, since the constructor dereferences it.
    static Log* log;
    Named() : Recorder(*log, "?") {}
};
Log* Named::log = nullptr;

class Scenes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Named::log = &log;
        registry.Register<Named>("Named");
        Write("menu",
              R"({"objects": [{"name": "Menu", "components": [{"type": "Named"}]}, {"name": "Music"}]})");
        Write("arena", R"({"objects": [{"name": "Arena", "children": [{"name": "Floor"}]}]})");
        Write("hud", R"({"objects": [{"name": "Hud"}]})");
        // The first object is valid and the second is not, so a load that built objects as it read
        // them would leave Ok behind.
        Write("broken",
              R"({"objects": [{"name": "Ok"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})");
        Write("truncated", R"({"objects": [{"name": )");
        Write("extra", R"({"objects": [], "lights": 1})");
        for (const char* name : {"menu", "arena", "hud", "broken", "truncated", "extra"})
        {
            scenes.AddScene(name, dir / (std::string{name} + ".json"));
        }
        // The name is known but no such file is written, so it is opening the file that fails.
        scenes.AddScene("missing-file", dir / "missing.json");
    }
    void TearDown() override { Named::log = nullptr; }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir / (name + ".json")) << text;
    }
    bool Load(const char* name, LoadSceneMode mode = LoadSceneMode::Single)
    {
        error = {};
        return scenes.LoadScene(name, mode, error);
    }

    // Declared before the world and so destroyed after it: components that go down with the world
    // can still write here.
    Log log;
    ComponentRegistry registry;
    World world;
    SceneManager scenes{world, registry};
    LoadError error;
    dm::tests::TempFolder folder{"dm_scenes"};
    // Bound to the folder above, which therefore has to be declared first.
    const std::filesystem::path& dir = folder.Root();
};

TEST_F(Scenes, SingleReplacesAdditiveAddsAndSurvivorsStay)
{
    ASSERT_TRUE(Load("menu")) << error.Describe();
    EXPECT_NE(world.Find("Menu"), nullptr);
    EXPECT_EQ(world.FindScene(world.ActiveScene())->name, "menu");
    GameObject* music = world.Find("Music");
    world.DontDestroyOnLoad(*music);
    // A Ref can still be asked about its object after the load has destroyed it, which a raw
    // pointer could not.
    Ref<GameObject> menu = world.Find("Menu");

    log.clear();
    ASSERT_TRUE(Load("arena")) << error.Describe();
    // Arena has no logging component, so these entries come from the teardown of Menu.
    EXPECT_EQ(log, (Log{"?.OnDisable", "?.OnDestroy"}));
    EXPECT_TRUE(menu.IsDestroyed());
    EXPECT_EQ(world.Find("Music"), music);
    EXPECT_NE(world.Find("Arena/Floor"), nullptr);

    ASSERT_TRUE(Load("hud", LoadSceneMode::Additive)) << error.Describe();
    EXPECT_NE(world.Find("Arena"), nullptr);
    EXPECT_NE(world.Find("Hud"), nullptr);
    EXPECT_EQ(world.FindScene(world.ActiveScene())->name, "hud");

    ASSERT_TRUE(scenes.UnloadScene("hud", error));
    EXPECT_EQ(world.Find("Hud"), nullptr);
    EXPECT_NE(world.Find("Arena"), nullptr);
    // Unloading the active scene passes that role to the one still loaded.
    EXPECT_EQ(world.FindScene(world.ActiveScene())->name, "arena");
}

TEST_F(Scenes, LoadedObjectsAwakeAfterTheOldSceneIsGone)
{
    ASSERT_TRUE(Load("menu"));
    log.clear();
    ASSERT_TRUE(Load("menu"));
    EXPECT_EQ(log, (Log{"?.OnDisable", "?.OnDestroy", "?.Awake", "?.OnEnable"}));
}

TEST_F(Scenes, BadScenesNameTheFileAndFieldAndChangeNothing)
{
    ASSERT_TRUE(Load("arena"));
    std::string before = testing::DumpWorld(world);
    struct Case
    {
        const char* scene;
        const char* file;  // relative to the test folder; empty for none
        const char* field;
        const char* message;
    };
    for (const Case& c :
         {Case{"nowhere", "", "scene", "no scene named \"nowhere\""},
          Case{"broken", "broken.json", "objects[1].components[0].type", "unknown component \"Nope\""},
          Case{"truncated", "truncated.json", "", "malformed JSON"},
          Case{"extra", "extra.json", "lights", "unknown key"},
          Case{"missing-file", "missing.json", "", "cannot open"}})
    {
        EXPECT_FALSE(Load(c.scene)) << c.scene;
        // An unknown scene name fails before a file is involved, so its expected file is empty;
        // the other cases expect the full path.
        EXPECT_EQ(error.file, *c.file ? (dir / c.file).string() : std::string{}) << c.scene;
        EXPECT_EQ(error.field, c.field) << c.scene;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.Describe();
        EXPECT_EQ(testing::DumpWorld(world), before) << c.scene;
    }
    // The name was added in SetUp but is not loaded in this test, and unloading looks at loaded
    // scenes.
    EXPECT_FALSE(scenes.UnloadScene("menu", error));
    EXPECT_NE(error.message.find("no loaded scene named \"menu\""), std::string::npos);
}

}  // namespace
}  // namespace dm::engine::scene
