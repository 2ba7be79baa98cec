/*
 * Turns JSON descriptions into live objects, copies live trees, and checks both the results and
 * the refusals. The registry ties type and field names to C++ members; Make parses text into a
 * template and hands it to the instantiator, and a failure in either step arrives in the fixture's
 * error. References are written as paths in the JSON and must end up pointing into the new tree.
 * The failure tests dump the world before and after to show that nothing changed.
 */
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>

#include "WorldDump.h"

namespace dm::engine::scene
{
namespace
{

// Covers the kinds of field under test: numbers, text, a vector, a list, and references to an
// object and to a component.
struct Mover : Component
{
    float speed = 1.0f;
    int laps = 0;
    std::string label;
    Vector3 offset;
    std::vector<int> path;
    Ref<GameObject> foot;
    Ref<Mover> buddy;
    // Not registered as a field, so Awake is what sets it. Afterwards 2.5 means the template's
    // speed was already written, while 1 would mean Awake saw the default.
    float speedAtAwake = -1.0f;

protected:
    void Awake() override { speedAtAwake = speed; }
};

struct Marker : Component
{
};

// The strings given here are the keys the JSON has to use; a component key outside this list is
// reported as an unknown field.
ComponentRegistry MakeRegistry()
{
    ComponentRegistry registry;
    registry.Register<Mover>("Mover")
        .Field("speed", &Mover::speed)
        .Field("laps", &Mover::laps)
        .Field("label", &Mover::label)
        .Field("offset", &Mover::offset)
        .Field("path", &Mover::path)
        .Field("foot", &Mover::foot)
        .Field("buddy", &Mover::buddy);
    registry.Register<Marker>("Marker");
    return registry;
}

// The path "Body/Foot" leads from Hero to its grandchild. The empty path on Body's Mover resolves
// to Hero, the root of the template, and not to Body itself.
const char* const kHero = R"({
  "name": "Hero", "layer": 8, "tag": "Player", "position": [1, 2, 0], "rotation": [0, 0, 90],
  "components": [{"type": "Mover", "speed": 2.5, "laps": 3, "label": "fast", "offset": [0, 1, 0],
                  "path": [4, 5], "foot": "Body/Foot", "buddy": "Body"}],
  "children": [
    {"name": "Body", "components": [{"type": "Mover", "foot": ""}, {"type": "Marker", "enabled": false}],
     "children": [{"name": "Foot", "active": false}]}
  ]
})";

class Templates : public ::testing::Test
{
protected:
    ComponentRegistry registry = MakeRegistry();
    World world;
    // Takes the world and the registry, so both are declared above it.
    Instantiator instantiator{world, registry};
    LoadError error;

    // Returns null when parsing or instantiation fails, with the reason in error. The file name is
    // passed so that errors have one to report; the JSON itself comes from text.
    GameObject* Make(const std::string& text, Transform* parent = nullptr)
    {
        std::optional<Template> t = Template::Parse(text, "hero.json", error);
        return t ? instantiator.Instantiate(*t, parent, error) : nullptr;
    }
};

TEST_F(Templates, InstantiateBuildsChildrenComponentsAndFieldsBeforeAwake)
{
    GameObject* hero = Make(kHero);
    ASSERT_NE(hero, nullptr) << error.Describe();
    EXPECT_EQ(hero->Layer(), 8);
    EXPECT_TRUE(hero->CompareTag("Player"));
    EXPECT_EQ(hero->GetTransform().Position(), (Vector3{1, 2, 0}));
    EXPECT_NEAR(hero->GetTransform().EulerAngles().z, 90.0f, 1e-3f);

    auto* mover = hero->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speedAtAwake, 2.5f);  // fields are in place when Awake runs
    EXPECT_EQ(mover->laps, 3);
    EXPECT_EQ(mover->label, "fast");
    EXPECT_EQ(mover->offset, (Vector3{0, 1, 0}));
    EXPECT_EQ(mover->path, (std::vector<int>{4, 5}));

    Transform* body = hero->GetTransform().Find("Body");
    Transform* foot = hero->GetTransform().Find("Body/Foot");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(foot, nullptr);
    // Foot was found above even though it is inactive, so lookup by path does not skip inactive
    // objects.
    EXPECT_FALSE(foot->GetGameObject().ActiveSelf());
    EXPECT_EQ(mover->foot.Get(), &foot->GetGameObject());
    // The path names an object, but the field refers to a Mover, so the Mover on that object is
    // what gets stored.
    EXPECT_EQ(mover->buddy.Get(), body->GetGameObject().GetComponent<Mover>());
    EXPECT_EQ(body->GetGameObject().GetComponent<Mover>()->foot.Get(), hero);  // "" is the root
    EXPECT_FALSE(body->GetGameObject().GetComponent<Marker>()->Enabled());
    EXPECT_EQ(world.Find("Hero"), hero);
}

TEST_F(Templates, DeepCopyOfALiveTreeIsIndependentAndPointsInsideItself)
{
    GameObject* hero = Make(kHero);
    ASSERT_NE(hero, nullptr) << error.Describe();
    GameObject& outsider = world.CreateGameObject({.name = "Outsider"});
    // Changed after instantiation: the copy has to take the live value 7, not the 2.5 of the
    // template.
    hero->GetComponent<Mover>()->speed = 7.0f;
    // Points out of the tree being copied; such a reference is expected to stay as it is, unlike
    // those that point inside.
    hero->GetTransform().Find("Body")->GetGameObject().GetComponent<Mover>()->foot = &outsider;

    GameObject* copy = instantiator.Instantiate(*hero, nullptr, error);
    ASSERT_NE(copy, nullptr) << error.Describe();
    ASSERT_NE(copy, hero);
    // The numbers agree with the components given to each object: one on Hero, two on Body and
    // none on Foot, which is also the inactive one.
    EXPECT_EQ(
        testing::DumpWorld(world).find("Hero x1\n    Body x2\n      Foot x0 (off)") != std::string::npos,
        true);
    auto* m = copy->GetComponent<Mover>();
    EXPECT_EQ(m->speed, 7.0f);
    EXPECT_EQ(m->foot.Get(), &copy->GetTransform().Find("Body/Foot")->GetGameObject());  // remapped
    EXPECT_NE(m->foot.Get(), hero->GetComponent<Mover>()->foot.Get());
    GameObject& copyBody = copy->GetTransform().Find("Body")->GetGameObject();
    EXPECT_EQ(copyBody.GetComponent<Mover>()->foot.Get(), &outsider);  // outside the tree: kept
    EXPECT_FALSE(copyBody.GetComponent<Marker>()->Enabled());
    EXPECT_EQ(copy->GetTransform().Position(), hero->GetTransform().Position());

    // Changing the copy leaves the original alone, and destroying the original leaves the copy.
    m->speed = 1.0f;
    EXPECT_EQ(hero->GetComponent<Mover>()->speed, 7.0f);
    world.DestroyImmediate(*hero);
    // Had buddy still pointed at the original's Body, it would have gone with the original.
    EXPECT_EQ(copy->GetComponent<Mover>()->buddy.Get(), copyBody.GetComponent<Mover>());
}

TEST_F(Templates, NamesakesAreCopiedByPlaceNotByName)
{
    GameObject& root = world.CreateGameObject({.name = "Root"});
    world.CreateGameObject({.name = "Twin", .parent = &root.GetTransform()});
    GameObject& second = world.CreateGameObject({.name = "Twin", .parent = &root.GetTransform()});
    root.AddComponent<Mover>().foot = &second;
    GameObject* copy = instantiator.Instantiate(root, nullptr, error);
    ASSERT_NE(copy, nullptr) << error.Describe();
    // Both children are called Twin, and a lookup by name would stop at child 0. Reaching child 1
    // shows that the position in the tree decided.
    EXPECT_EQ(copy->GetComponent<Mover>()->foot.Get(), &copy->GetTransform().GetChild(1)->GetGameObject());
}

TEST_F(Templates, BadTemplatesNameTheFileAndFieldAndLeaveNothingBehind)
{
    struct Case
    {
        const char* text;
        // Path to the offending value; empty when the text does not parse or its top level is not
        // an object.
        const char* field;
        const char* message;
    };
    // Indices count from zero, so a bad laps on the first component of the second child is
    // reported at children[1].components[0].laps. The number 1e999 does not fit a double and fails
    // in the parser, before a field is known. In contrast, 99999999999 parses and is refused for
    // the int field, so that error carries a path.
    const Case cases[] = {
        {R"({"name": "Hero", "components": [)", "", "malformed JSON"},
        {R"({"name": "Hero", "position": [1e999, 0, 0]})", "",
         "malformed JSON (number overflow parsing '1e999')"},
        {R"([1, 2])", "", "expected an object"},
        {R"({"name": "Hero", "colour": 3})", "colour", "unknown key"},
        {R"({"name": 5})", "name", "expected a string"},
        {R"({"position": [1, 2]})", "position", "expected an array of 3 numbers"},
        {R"({"components": [{"type": "Jetpack"}]})", "components[0].type", "unknown component \"Jetpack\""},
        {R"({"components": [{"speed": 1}]})", "components[0].type", "expected the component's type name"},
        {R"({"children": [{"name": "B"}, {"components": [{"type": "Mover", "laps": 1.5}]}]})",
         "children[1].components[0].laps", "expected an integer"},
        {R"({"components": [{"type": "Mover", "sped": 1}]})", "components[0].sped", "unknown field"},
        {R"({"components": [{"type": "Mover", "foot": "Body/Hand"}], "children": [{"name": "Body"}]})",
         "components[0].foot", "no object at \"Body/Hand\""},
        {R"({"components": [{"type": "Mover", "buddy": "Body"}], "children": [{"name": "Body"}]})",
         "components[0].buddy", "no component of the referenced type"},
        {R"({"components": [{"type": "Mover", "laps": 99999999999}]})", "components[0].laps", "out of range"},
    };
    // Gives the dump some content, so that damage to existing objects would show as well as
    // leftovers.
    world.CreateGameObject({.name = "Existing"}).AddComponent<Marker>();
    std::string before = testing::DumpWorld(world);
    for (const Case& c : cases)
    {
        error = {};
        EXPECT_EQ(Make(c.text), nullptr) << c.text;
        EXPECT_EQ(error.file, "hero.json") << c.text;
        EXPECT_EQ(error.field, c.field) << c.text;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.text << " -> " << error.Describe();
        EXPECT_EQ(testing::DumpWorld(world), before) << c.text;
    }
    EXPECT_EQ(world.FindObjectsOfType<Mover>(true).size(), 0u);
}

TEST_F(Templates, RefusesObjectsNestedTooDeep)
{
    // Wraps an empty object in the given number of parents, each with a Marker: nested(2)
    // describes three objects, one inside the other.
    auto nested = [](int levels)
    {
        std::string deep;
        for (int i = 0; i < levels; ++i)
        {
            deep += R"({"components": [{"type": "Marker"}], "children": [)";
        }
        deep += "{}";
        for (int i = 0; i < levels; ++i)
        {
            deep += "]}";
        }
        return deep;
    };
    std::string before = testing::DumpWorld(world);
    // Each level adds an object and an array, so 130 levels make JSON 2 * 130 + 1 = 261 deep. That
    // is under the parser's 512, which leaves the refusal to the limit on nested objects.
    EXPECT_EQ(Make(nested(130)), nullptr);
    EXPECT_NE(error.message.find("nest deeper than"), std::string::npos) << error.Describe();
    // Searching backwards from position 0 can match just at the start, so this is a prefix check;
    // the depth at which the path ends is left open.
    EXPECT_EQ(error.field.rfind("children[0].children[0].", 0), 0u);
    EXPECT_EQ(testing::DumpWorld(world), before);
    // Far deeper text is refused by the parser before anything recurses over it.
    EXPECT_EQ(Make(nested(100000)), nullptr);
    EXPECT_NE(error.message.find("nested deeper than 512 levels"), std::string::npos) << error.Describe();
    EXPECT_EQ(testing::DumpWorld(world), before);
}

TEST_F(Templates, CopyingAnUnregisteredComponentFailsCleanly)
{
    // Not in the fixture's registry, which is what makes the copy fail.
    struct Unlisted : Component
    {
    };
    GameObject& go = world.CreateGameObject({.name = "Odd"});
    // Sits on a child, so the copy must fail as a whole and not leave a new Odd without its Kid.
    world.CreateGameObject({.name = "Kid", .parent = &go.GetTransform()}).AddComponent<Unlisted>();
    std::string before = testing::DumpWorld(world);
    EXPECT_EQ(instantiator.Instantiate(go, nullptr, error), nullptr);
    EXPECT_EQ(error.field, "children[0].components[0]");
    EXPECT_EQ(testing::DumpWorld(world), before);
}

TEST(LoadError, DescribesFileFieldAndMessage)
{
    // The parts are joined with ": ", and an empty file or field is dropped together with its
    // separator.
    EXPECT_EQ((LoadError{"hero.json", "components[0].type", "unknown component \"Jetpack\""}.Describe()),
              "hero.json: components[0].type: unknown component \"Jetpack\"");
    EXPECT_EQ((LoadError{"hero.json", "", "malformed JSON"}.Describe()), "hero.json: malformed JSON");
    EXPECT_EQ((LoadError{"", "scene", "no scene named \"x\""}.Describe()), "scene: no scene named \"x\"");
}

TEST_F(Templates, LoadNamesAMissingFile)
{
    EXPECT_FALSE(Template::Load("/nonexistent/hero.json", error));
    EXPECT_EQ(error.file, "/nonexistent/hero.json");
    EXPECT_NE(error.message.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace dm::engine::scene
