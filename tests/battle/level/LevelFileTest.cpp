#include "battle/level/LevelBuilder.h"
#include "battle/level/LevelFile.h"

#include "tests/battle/level/LevelFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace GamePlay;

namespace battle_level_test
{
namespace
{

TEST(LevelFile, TheSampleArenasReadWithTheirParts)
{
    struct Case
    {
        const char* file;
        std::size_t colliders;
        std::size_t teleportals;
        std::size_t floors;
        std::size_t elements;
    };
    const Case cases[] = {
        {"Courtyard", 16, 2, 1, 13},
        {"Quarry", 9, 0, 0, 10},
        {"Cave1", 9, 0, 0, 11},
    };
    for (const Case& c : cases)
    {
        LevelError error;
        const auto file = ReadLevelFileFromDisk(SourceDir() + "/content/levels/" + c.file + ".json", error);
        ASSERT_TRUE(file.has_value()) << error.ToString();
        EXPECT_EQ(file->name, c.file);
        EXPECT_EQ(file->colliders.size(), c.colliders) << c.file;
        EXPECT_EQ(file->teleportals.size(), c.teleportals) << c.file;
        EXPECT_EQ(file->movingFloors.size(), c.floors) << c.file;
        EXPECT_EQ(file->mapElements.size(), c.elements) << c.file;
    }
}

TEST(LevelFile, BadFilesNameTheFileTheFieldAndTheFault)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* field;
        const char* message;
    };
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const Case cases[] = {
        {"malformed JSON", R"({"format": )", "", "line 1"},
        {"nesting past the cap", LevelText(R"(, "colliders": )" + deep), "", "deep"},
        {"not our format", R"({"format": "other", "version": 1})", "/format", "drakmoor-level"},
        {"a later version", R"({"format": "drakmoor-level", "version": 2})", "/version",
         "unsupported version 2"},
        {"unknown top field", LevelText(R"(, "colour": 1)"), "", "unknown field \"colour\""},
        {"no level root", R"({"format": "drakmoor-level", "version": 1, "name": "x"})", "/level", "required"},
        {"unknown layer", LevelText(R"(, "colliders": [{"name": "a", "layer": "Lava"}])"),
         "/colliders/0/layer", "unknown layer \"Lava\""},
        {"unknown tag", LevelText(R"(, "colliders": [{"name": "a", "tag": "Boss"}])"), "/colliders/0/tag",
         "unknown tag \"Boss\""},
        {"zero size", LevelText(R"(, "colliders": [{"name": "a", "size": [0, 1]}])"), "/colliders/0/size/0",
         "between"},
        {"negative box", LevelText({}, "[-20, 10]"), "/level/box/size/0", "between"},
        {"a two-point polygon",
         LevelText(R"(, "colliders": [{"name": "a", "shape": "polygon", "points": [[0,0],[1,0]]}])"),
         "/colliders/0/points", "3 to 8"},
        {"a name twice", LevelText(R"(, "colliders": [{"name": "a"}, {"name": "a"}])"), "/colliders/1/name",
         "used twice"},
        {"two equal stops",
         LevelText(R"(, "movingFloors": [{"collider": {"name": "f"}, "stops": [[0,0,0],[1,0,0],[1,0,0]]}])"),
         "/movingFloors/0/stops/2", "equals the stop before it"},
        {"the last stop equal to the first",
         LevelText(R"(, "movingFloors": [{"collider": {"name": "f"}, "stops": [[0,0,0],[1,0,0],[0,0,0]]}])"),
         "/movingFloors/0/stops/0", "equals the stop before it"},
        {"one stop", LevelText(R"(, "movingFloors": [{"collider": {"name": "f"}, "stops": [[0,0,0]]}])"),
         "/movingFloors/0/stops", "at least 2"},
        {"a graph past the cap", LevelText(R"(, "graph": {"main": {"width": 2048, "depth": 1024}})"),
         "/graph/main", "1048576 nodes"},
        {"a graph without a size", LevelText(R"(, "graph": {"main": {"width": 10}})"), "/graph/main",
         "required"},
        {"an exit nobody has", LevelText(R"(, "teleportals": [{"name": "p", "exit": "q"}])"),
         "/teleportals/0/exit", "no other teleporter"},
        {"a baked graph that is no Base64", LevelText(R"(, "graph": {"baked": "@@@@"})"), "/graph/baked",
         "Base64"},
        {"active points of the wrong count",
         LevelText(R"(, "grassPatches": [{"xTileCount": 2, "yTileCount": 2, "activePoints": [true]}])"),
         "/grassPatches/0/activePoints", "one entry per tile"},
        {"a type mismatch", LevelText(R"(, "colliders": [{"name": "a", "trigger": 1}])"),
         "/colliders/0/trigger", "true or false"},
        {"a plant tilted past 1",
         LevelText(R"(, "plants": [{"collider": {"name": "b"}, "tiltFactor": 1.5}])"), "/plants/0/tiltFactor",
         "between"},
        {"a map element of no kind", LevelText(R"(, "mapElements": {"Boss": []})"), "/mapElements",
         "unknown field \"Boss\""},
    };
    for (const Case& c : cases)
    {
        LevelError error;
        EXPECT_FALSE(ReadLevelFile(c.text, "arena.json", error).has_value()) << c.name;
        EXPECT_EQ(error.file, "arena.json") << c.name;
        EXPECT_EQ(error.field, c.field) << c.name << ": " << error.ToString();
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.name << ": " << error.ToString();
    }
}

class RefusedBuild : public LevelFixture
{
};

TEST_F(RefusedBuild, LeavesNoObjectAndNoBody)
{
    // A layer the battle's physics does not name is found before anything is made; a collider the
    // physics refuses is found halfway, and what was made by then goes again.
    dm::engine::physics::PhysicsWorld unnamed;
    LevelError error;
    const auto file =
        ReadLevelFile(LevelText(R"(, "colliders": [{"name": "a", "layer": "Floor"}])"), "a.json", error);
    ASSERT_TRUE(file);
    const std::size_t scenes = world.Scenes().size();
    EXPECT_FALSE(BuildLevel(world, unnamed, *file, "A", "a.json", error));
    EXPECT_EQ(error.field, "/manager/floorLayers");
    EXPECT_EQ(world.Scenes().size(), scenes);
    EXPECT_TRUE(unnamed.Colliders().empty());

    const auto late = ReadLevelFile(
        LevelText(R"(, "colliders": [{"name": "a", "layer": "Floor"}, {"name": "b", "layer": "Floor"},
                                       {"name": "c", "layer": "Floor", "shape": "polygon",
                                        "points": [[0, 0], [0.0001, 0], [0, 0.0001]]}])"),
        "b.json", error);
    ASSERT_TRUE(late) << error.ToString();
    EXPECT_FALSE(BuildLevel(world, physics, *late, "B", "b.json", error));
    EXPECT_EQ(error.field, "/colliders/2");
    EXPECT_EQ(world.Scenes().size(), scenes);
    EXPECT_EQ(world.FindScene("B"), nullptr);
    EXPECT_TRUE(Colliders().empty());
}

}  // namespace
}  // namespace battle_level_test
