/*
 * Exercises scene loading from JSON text through PhysicsScene::Parse, which yields a scene on
 * success or fills an error string on failure. One test loads a valid scene, checks what it
 * produced and then advances it to a contact. The other two feed in scenes that exceed size caps
 * or are malformed, and match a fragment of the error, usually a slash-separated path to the
 * offending element.
 */
#include "engine/physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace dm::engine::physics
{
namespace
{

// Layer 8 is given by name and layer 9 by number, so both spellings are covered. The colliders are
// numbered across bodies in file order: wall box 0, hero circle 1, rim chain 2, rim polygon 3; the
// test's indices rely on that.
constexpr const char* kScene = R"({
  "steps": 3, "dt": 0.1,
  "layers": {"Obstacle": 8, "Actor": 9},
  "ignoreLayerCollisions": [["Actor", "Actor"]],
  "bodies": [
    {"name": "wall", "position": [3, 0], "colliders": [{"shape": "box", "size": [1, 4], "layer": "Obstacle"}]},
    {"name": "hero", "type": "kinematic", "velocity": [10, 0],
     "colliders": [{"shape": "circle", "radius": 0.5, "layer": 9, "tag": "Player", "trigger": true}]},
    {"name": "rim", "colliders": [{"shape": "chain", "loop": true, "points": [[-5, -5], [5, -5], [5, 5], [-5, 5]]},
                                  {"shape": "polygon", "points": [[0, 4], [1, 4], [0, 5]], "enabled": false}]}
  ]
})";

TEST(PhysicsScene, ParsesBodiesCollidersAndLayers)
{
    std::string error;
    auto scene = PhysicsScene::Parse(kScene, error);
    // Fatal on failure, because the lines below dereference the scene.
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(scene->steps, 3);
    EXPECT_FLOAT_EQ(scene->dt, 0.1f);
    ASSERT_EQ(scene->bodies.size(), 3u);
    PhysicsWorld& world = *scene->world;
    EXPECT_EQ(world.Layers().IndexOf("Actor"), 9);
    EXPECT_FALSE(world.Layers().Collides(9, 9));
    const auto colliders = world.Colliders();
    // Guards the fixed indices 1 to 3 used next.
    ASSERT_EQ(colliders.size(), 4u);
    EXPECT_EQ(scene->NameOf(colliders[1]), "hero");
    EXPECT_EQ(world.TagOf(colliders[1]), "Player");
    EXPECT_TRUE(world.IsTrigger(colliders[1]));
    EXPECT_EQ(world.ShapeOf(colliders[2]), ShapeKind::EdgeChain);
    EXPECT_FALSE(world.IsEnabled(colliders[3]));
    // The kinematic hero moves 1 unit a step and reaches the wall's face (x = 2.5) in the second step.
    scene->Advance();
    EXPECT_TRUE(world.TouchingPairs().empty());
    scene->Advance();
    // The circle's right edge is now 2 + 0.5 = 2.5, exactly on the wall's face, so the pair
    // expected next depends on bare contact counting as touching.
    EXPECT_FLOAT_EQ(world.Position(scene->bodies[1].handle).x, 2.0f);
    EXPECT_EQ(world.TouchingPairs().size(), 1u);
}

TEST(PhysicsScene, ScenesOverACapAreRefused)
{
    auto repeat = [](int n, const std::string& item)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
        {
            out += (i == 0 ? "" : ",") + item;
        }
        return out;
    };
    const std::string circle = R"({"shape": "circle"})";
    const std::string body = R"({"type": "dynamic", "colliders": [)" + circle + "]}";
    std::string points;
    for (int i = 0; i < 1000; ++i)
    {
        points += (i == 0 ? "[" : ",[") + std::to_string(i) + ", 0]";
    }
    const std::string chain = R"({"shape": "chain", "points": [)" + points + "]}";
    struct Case
    {
        // Owns its text, since the cases are concatenated at run time and a pointer into such a
        // temporary would dangle.
        std::string text;
        const char* where;
    };
    // The first case also has 513 colliders, so its message shows the body count being reported
    // first. In the third, four chains use 4000 points and the fifth would make 5000, hence index
    // 4.
    const Case cases[] = {
        {R"({"bodies": [)" + repeat(513, body) + "]}",
         "/bodies: a scene holds at most 512 bodies, this one 513"},
        {R"({"bodies": [{"colliders": [)" + repeat(513, circle) + "]}]}",
         "/bodies/0/colliders/512: a scene holds at most 512 colliders"},
        {R"({"bodies": [{"colliders": [)" + repeat(5, chain) + "]}]}",
         "/bodies/0/colliders/4/points: a scene holds at most 4096 polygon and chain points"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(PhysicsScene::Parse(c.text, error));
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
    std::string error;
    // Exactly 512 bodies with one collider each must load, so both caps are inclusive.
    EXPECT_TRUE(PhysicsScene::Parse(R"({"bodies": [)" + repeat(512, body) + "]}", error)) << error;
}

TEST(PhysicsScene, BadFilesNameWhereTheyFail)
{
    struct Case
    {
        const char* text;
        const char* where;
    };
    // Cases that fail outside the bodies still carry an empty array, because a missing one is an
    // error itself. 1e30 fits a double and meets the range check, while 1e999 overflows during
    // number parsing.
    const Case cases[] = {
        {"{\"bodies\": [\n  {\"name\": 1,, }]}", "line 2, column"},
        {"[]", "/: expected an object"},
        {"{}", "/bodies: missing"},
        {R"({"bodies": {}})", "/bodies: expected an array"},
        {R"({"bodies": [{"type": "floating"}]})", "/bodies/0/type"},
        {R"({"bodies": [{"position": [1]}]})", "/bodies/0/position: expected [x, y]"},
        {R"({"bodies": [{"position": [1, "a"]}]})", "/bodies/0/position/1: expected a number"},
        {R"({"bodies": [{"colliders": [{"shape": "star"}]}]})", "/bodies/0/colliders/0/shape"},
        {R"({"bodies": [{"colliders": [{"shape": "circle", "radius": 0}]}]})",
         "/bodies/0/colliders/0: circle radius"},
        {R"({"bodies": [{"colliders": [{"shape": "circle", "layer": "Nowhere"}]}]})",
         "unknown layer \"Nowhere\""},
        {R"({"bodies": [{"colliders": [{"shape": "circle", "layer": 40}]}]})",
         "/layer: expected a layer name"},
        {R"({"bodies": [{"colliders": [{"shape": "polygon"}]}]})", "/bodies/0/colliders/0/points: missing"},
        {R"({"bodies": [{"colliders": [{"shape": "circle", "trigger": "yes"}]}]})",
         "/trigger: expected true or false"},
        {R"({"steps": 1.5, "bodies": []})", "/steps"},
        {R"({"dt": -1, "bodies": []})", "/dt"},
        {R"({"bodies": [{"position": [1e30, 0]}]})", "number out of range"},
        {R"({"bodies": [{"position": [1e999, 0]}]})", "number overflow parsing '1e999'"},
        {R"({"layers": {"A": 99}, "bodies": []})", "/layers/A"},
        {R"({"ignoreLayerCollisions": [["A"]], "bodies": []})", "/ignoreLayerCollisions/0"},
    };
    for (const Case& c : cases)
    {
        // Fresh for each case, so an earlier message cannot satisfy a later match.
        std::string error;
        EXPECT_FALSE(PhysicsScene::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " gave: " << error;
    }
}

}  // namespace
}  // namespace dm::engine::physics
