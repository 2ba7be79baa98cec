/*
 * Checks that unusable object templates and map events are refused while loading, with an error
 * that points to the place at fault. Templates writes a complete templates file with one entry
 * swapped or left out, so a case differs from a good file in one spot. The parser is tested
 * directly first, through the error it returns. RefusedLoad then builds a whole arena and turns
 * the exception into text, to show that the same refusals stop a level from loading and that the
 * level is named too.
 */
#include "battle/objects/ObjectTemplates.h"

#include "tests/battle/objects/support/ObjectsArena.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <stdexcept>

namespace objects_test
{
namespace
{

using GamePlay::ObjectTemplates;

// The project's sample file with one template replaced (or removed, for an empty text).
std::string Templates(const std::string& name, const std::string& text)
{
    // An empty name, or one not in the list below, matches nothing and gives the standard file
    // unchanged.
    std::string all = R"({"format": "drakmoor-objects", "version": 1, "templates": {)";
    const std::vector<std::pair<std::string, std::string>> standard = {
        {"Area", R"({"kind": "area"})"},
        {"Totem", R"({"kind": "totem"})"},
        {"Trap", R"({"kind": "trap"})"},
        {"Snowstorm", R"({"kind": "snowstorm"})"},
        {"Spikes", R"({"kind": "spikes"})"},
        {"Explosion",
         R"({"kind": "explosion", "explosionDuration": 0.75, "fadeDuration": 0.35, "radiusCurve": [[0, 0.2], [1, 1]],
             "killLayers": ["ActorCollider"], "obstacleLayer": ["Obstacle"], "tag": "Explosion"})"},
        {"AmuletBallGroup", R"({"kind": "amuletBallGroup"})"},
        {"AmuletBall", R"({"kind": "amuletBall"})"},
        {"HatDebrisCrown", R"({"kind": "debris"})"},
    };
    bool first = true;
    for (const auto& [n, t] : standard)
    {
        const std::string body = n == name ? text : t;
        if (body.empty())
        {
            continue;
        }
        // The flag changes only once an entry has been written, so leaving out the very first one
        // does not produce a leading comma.
        all += (first ? "" : ", ") + ("\"" + n + "\": ") + body;
        first = false;
    }
    return all + "}}";
}

TEST(ObjectTemplates, RefusesAFileThatWouldBreakTheBattleAndNamesTheField)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string field;
        std::string message;
    };
    // Has neither duration, so a case can add just the ones it is about.
    const std::string explosion =
        R"("kind": "explosion", "radiusCurve": [[0, 0.2], [1, 1]], "killLayers": ["ActorCollider"],
                                     "obstacleLayer": ["Obstacle"], "tag": "Explosion")";
    // The field is a path from the root with list positions counted from 0: radiusCurve/1/0 is the
    // time of the second key, where 0.2 follows 0.5. The message needs to match only in part. Text
    // that is not JSON has no field to name, so its path is empty and the message speaks of a line
    // instead. The fade must be strictly shorter than the life, hence one case above it and one
    // exactly equal.
    const Case cases[] = {
        {"construction defaults",
         Templates("Explosion", "{" + explosion + R"(, "explosionDuration": 0.75, "fadeDuration": 2})"),
         "/templates/Explosion/fadeDuration", "must be below explosionDuration (0.75)"},
        {"fade equal to the life",
         Templates("Explosion", "{" + explosion + R"(, "explosionDuration": 1, "fadeDuration": 1})"),
         "/templates/Explosion/fadeDuration", "catches nothing"},
        {"no duration", Templates("Explosion", "{" + explosion + R"(, "fadeDuration": 0.1})"),
         "/templates/Explosion/explosionDuration", "is required"},
        {"unknown kind", Templates("Area", R"({"kind": "volcano"})"), "/templates/Area/kind",
         "is not a template kind"},
        {"unknown field", Templates("Trap", R"({"kind": "trap", "damage": 3})"), "/templates/Trap/damage",
         "is not a field of a trap template"},
        {"missing template", Templates("Spikes", ""), "/templates/Spikes", "is missing"},
        {"bad layer",
         Templates("Explosion", R"({"kind": "explosion", "explosionDuration": 1, "fadeDuration": 0.2,
              "radiusCurve": [[0, 1]], "killLayers": ["Lava"], "obstacleLayer": [], "tag": "Explosion"})"),
         "/templates/Explosion/killLayers/0", "is not a layer"},
        {"curve out of order",
         Templates("Explosion", R"({"kind": "explosion", "explosionDuration": 1, "fadeDuration": 0.2,
              "radiusCurve": [[0.5, 1], [0.2, 1]], "killLayers": [], "obstacleLayer": [], "tag": "Explosion"})"),
         "/templates/Explosion/radiusCurve/1/0", "times must ascend"},
        {"out of range", Templates("AmuletBall", R"({"kind": "amuletBall", "colliderRadius": -1})"),
         "/templates/AmuletBall/colliderRadius", "must lie in"},
        {"wrong version", R"({"format": "drakmoor-objects", "version": 2, "templates": {}})", "/version",
         "must be 1"},
        {"format of another type", R"({"format": [], "version": 1, "templates": {}})", "/format",
         "must be \"drakmoor-objects\""},
        {"not JSON", "{\"format\": ", "", "line"},
    };
    for (const Case& c : cases)
    {
        // A new object per case, so nothing from the previous one can make it count as loaded.
        ObjectTemplates t;
        const std::optional<GamePlay::LevelError> error = t.Parse(c.text, "MapObjects.json");
        // Guards the reads through error below. A failure here ends the whole test, not just this
        // case.
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_EQ(error->file, "MapObjects.json") << c.name;
        EXPECT_EQ(error->field, c.field) << c.name;
        EXPECT_NE(error->message.find(c.message), std::string::npos) << c.name << ": " << error->message;
        EXPECT_FALSE(t.Loaded()) << c.name << ": a refused file leaves nothing";
    }
    ObjectTemplates good;
    // The counterpart to the refusals: the same builder with nothing replaced must be accepted,
    // which shows that the cases fail for their one change.
    EXPECT_FALSE(good.Parse(Templates({}, {}), "MapObjects.json").has_value());
    EXPECT_TRUE(good.Loaded());
}

TEST(ObjectTemplates, TheProjectsSampleReadsCleanly)
{
    ObjectTemplates t;
    // The path must be set before Load, which reads the project's own file from there.
    t.path = ObjectsArena::SourcePath("content/objects/MapObjects.json");
    EXPECT_FALSE(t.Load().has_value());
    EXPECT_NE(t.Find("Explosion"), nullptr);
}

// Returns the text of the refusal, or an empty string when the arena was built. Only
// std::runtime_error counts as a refusal; another kind of exception passes through to the test.
// The logs are silenced first, as errors are expected here.
std::string RefusedLoad(const ObjectsArenaDef& def)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    try
    {
        ObjectsArena arena(def);
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return {};
}

TEST(LevelLoad, RefusesMapEventsAndTemplatesTheBattleCannotRun)
{
    struct Case
    {
        const char* name;
        std::string level;
        std::string templates;
        std::string expected;
    };
    // Yields the part of a level that places one Shrine with the given event row, comma first so
    // that LevelText can splice it in.
    const auto event = [](int id) {
        return R"(, "mapElements": {"MapEvent": [{"name": "Shrine", "eventID": )" + std::to_string(id) +
               "}]}";
    };
    // Must outlive the loop below, as the cases hold only paths into it.
    dm::tests::TempFolder folder("objects");
    folder.Write("bad.json", Templates("Totem", R"({"kind": "totem", "hp": 5})"));
    // 1,048,577 spaces, one byte over the 1 MiB limit. The size is what gets reported, not the
    // lack of JSON.
    folder.Write("huge.json", std::string((std::size_t{1} << 20) + 1, ' '));
    std::filesystem::create_directories(folder / "folder.json");
    // The two event cases fail differently: 99 has no row at all, while row 7 exists but carries
    // type 9, which the battle does not know. The template cases go from a bad field to a missing
    // file, a folder and a file that is too large.
    const Case cases[] = {
        {"no such event row",
         LevelText(event(99)),
         {},
         "/mapElements/MapEvent/0/eventID: names no MapEvent row (99)"},
        {"an event of an unknown kind", LevelText(event(7)), {}, "has the unknown event type 9"},
        {"bad templates", LevelText(), (folder / "bad.json").string(), "/templates/Totem/hp"},
        {"no templates file", LevelText(), (folder / "none.json").string(), "none.json: no such file"},
        {"a folder of that name", LevelText(), (folder / "folder.json").string(), "is a folder, not a file"},
        {"a templates file past 1 MiB", LevelText(), (folder / "huge.json").string(), "larger than 1 MiB"},
    };
    for (const Case& c : cases)
    {
        const std::string what = RefusedLoad({.level = c.level, .templates = c.templates});
        EXPECT_NE(what.find(c.expected), std::string::npos) << c.name << ": " << what;
        // Even when the fault lies in the templates file, the text must also say which level was
        // being loaded.
        EXPECT_NE(what.find("arena.json"), std::string::npos) << c.name << ": the level is named";
    }
    // The same kind of level with a usable row gives an empty text, so it is the row and not the
    // Shrine that gets the others refused.
    EXPECT_TRUE(RefusedLoad({.level = LevelText(event(4))}).empty()) << "a known event loads";
}

}  // namespace
}  // namespace objects_test
