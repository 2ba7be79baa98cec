/*
 * Checks transforms in a hierarchy: what reparenting does to local and world poses, conversion of
 * points between spaces, sibling order, refusal of cycles and lookup by path. Each test builds a
 * small world of its own and reads results back through the transforms it changed. Poses are
 * compared with a tolerance because they pass through float rotations, while parents, order and
 * paths are compared by address or index.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace dm::engine::scene
{
namespace
{

// A failure is reported at a line in this helper, so the label is what tells which check it came
// from.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(Transform, ReparentingKeepsTheWorldPoseOnlyWhenAsked)
{
    World world;
    GameObject& floor = world.CreateGameObject({.name = "Floor"});
    floor.GetTransform().SetLocalPosition({10.0f, 5.0f, 0.0f});
    floor.GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    floor.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    // Both passes use the same floor and a new actor with the same starting pose, so the flag is
    // the one thing that differs.
    for (bool stays : {true, false})
    {
        GameObject& actor = world.CreateGameObject({.name = "Actor"});
        Transform& t = actor.GetTransform();
        t.SetLocalPosition({1.0f, 2.0f, 0.0f});
        t.SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
        ASSERT_TRUE(t.SetParent(&floor.GetTransform(), stays));
        // When the world pose is kept, the local one is solved for: (1,2) less the floor's (10,5)
        // is (-9,-3), turned back 90 degrees it is (-3,9), and halved (-1.5,4.5).
        if (stays)
        {
            ExpectNear(t.Position(), {1.0f, 2.0f, 0.0f}, "world position kept");
            ExpectNear(t.EulerAngles(), {0.0f, 0.0f, 30.0f}, "world rotation kept");
            ExpectNear(t.LossyScale(), Vector3::One(), "world scale kept");
            // (1,2) relative to a floor at (10,5), turned 90 degrees and scaled 2.
            ExpectNear(t.LocalPosition(), {-1.5f, 4.5f, 0.0f}, "local position");
        }
        else
        {
            ExpectNear(t.LocalPosition(), {1.0f, 2.0f, 0.0f}, "local position kept");
            // Local (1,2) is scaled to (2,4), turned 90 degrees to (-4,2), then moved by (10,5) to
            // (6,7).
            ExpectNear(t.Position(), {6.0f, 7.0f, 0.0f}, "moved with the floor");
        }
        // The floor moves: the child rides along.
        Vector3 before = t.Position();
        floor.GetTransform().SetLocalPosition(floor.GetTransform().LocalPosition() +
                                              Vector3{1.0f, 0.0f, 0.0f});
        ExpectNear(t.Position(), before + Vector3{1.0f, 0.0f, 0.0f}, "rides along");
        // Puts the floor back before the position is read, so the next pass starts from the same
        // floor.
        floor.GetTransform().SetLocalPosition({10.0f, 5.0f, 0.0f});
        Vector3 world1 = t.Position();
        ASSERT_TRUE(t.SetParent(nullptr, true));
        ExpectNear(t.Position(), world1, "back to a root, same place");
    }
}

TEST(Transform, TransformPointAndItsInverseAgree)
{
    World world;
    GameObject& a = world.CreateGameObject();
    GameObject& b = world.CreateGameObject({.parent = &a.GetTransform()});
    a.GetTransform().SetLocalPosition({3.0f, -2.0f, 1.0f});
    a.GetTransform().SetLocalRotation(Quaternion::Euler(20.0f, 40.0f, 60.0f));
    // The scale is uneven on purpose: a uniform one commutes with rotation and would hide the two
    // being applied in the wrong order.
    a.GetTransform().SetLocalScale({2.0f, 0.5f, 1.0f});
    b.GetTransform().SetLocalPosition({0.5f, 1.0f, -1.0f});
    b.GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, -35.0f));
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-4, 0.5f, 7}})
    {
        ExpectNear(b.GetTransform().InverseTransformPoint(b.GetTransform().TransformPoint(p)), p,
                   "round trip");
    }
    // Scale and rotation leave the zero vector alone, so just the position remains.
    ExpectNear(b.GetTransform().TransformPoint({0, 0, 0}), b.GetTransform().Position(),
               "origin is the position");
    ExpectNear(a.GetTransform().TransformDirection({0, 1, 0}), a.GetTransform().Up(), "up");
}

TEST(Transform, ChildrenKeepTheirOrderAndSiblingIndex)
{
    World world;
    GameObject& p = world.CreateGameObject({.name = "P"});
    GameObject& c0 = world.CreateGameObject({.name = "c0", .parent = &p.GetTransform()});
    GameObject& c1 = world.CreateGameObject({.name = "c1", .parent = &p.GetTransform()});
    GameObject& c2 = world.CreateGameObject({.name = "c2", .parent = &p.GetTransform()});
    Transform& t = p.GetTransform();
    EXPECT_EQ(t.GetChild(1), &c1.GetTransform());
    // Valid indices here are 0 to 2; one past the end gives null.
    EXPECT_EQ(t.GetChild(3), nullptr);
    // The order becomes c2, c0, c1, which moves c0 to index 1.
    c2.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(t.GetChild(0), &c2.GetTransform());
    EXPECT_EQ(c0.GetTransform().SiblingIndex(), 1u);
    // An index past the end is clamped: with three children, 99 becomes 2 and the order is c0, c1,
    // c2 again.
    c2.GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(c2.GetTransform().SiblingIndex(), 2u);
    // A root's sibling index is its place among its scene's roots.
    GameObject& q = world.CreateGameObject({.name = "Q"});
    // P was the first root, so Q comes second; moving Q to the front then pushes P to index 1.
    EXPECT_EQ(q.GetTransform().SiblingIndex(), 1u);
    q.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(p.GetTransform().SiblingIndex(), 1u);
}

TEST(Transform, RefusesToBecomeItsOwnAncestor)
{
    World world;
    GameObject& a = world.CreateGameObject({.name = "A"});
    GameObject& b = world.CreateGameObject({.name = "B", .parent = &a.GetTransform()});
    // B is below A, so accepting this would close a loop in which a walk up the parents has no
    // end. Being one's own parent is the shortest such loop.
    EXPECT_FALSE(a.GetTransform().SetParent(&b.GetTransform()));
    EXPECT_FALSE(a.GetTransform().SetParent(&a.GetTransform()));
    // A refused move leaves both parents as they were.
    EXPECT_EQ(b.GetTransform().Parent(), &a.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
}

TEST(Transform, FindsDescendantsByPath)
{
    World world;
    GameObject& root = world.CreateGameObject({.name = "Root"});
    GameObject& body = world.CreateGameObject({.name = "Body", .parent = &root.GetTransform()});
    // Inactive, yet still expected to be found, and ahead of its active namesake.
    GameObject& foot =
        world.CreateGameObject({.name = "Foot", .parent = &body.GetTransform(), .active = false});
    world.CreateGameObject({.name = "Foot", .parent = &body.GetTransform()});  // a later namesake loses
    Transform& r = root.GetTransform();
    struct Case
    {
        const char* path;
        Transform* expected;
    };
    // Each part of a path goes down one level, so "Foot" alone fails from Root because Foot is a
    // grandchild. The empty path gives the starting transform, and a trailing slash changes
    // nothing.
    for (const Case& c : {Case{"Body", &body.GetTransform()}, Case{"Body/Foot", &foot.GetTransform()},
                          Case{"", &r}, Case{"Foot", nullptr}, Case{"Body/Hand", nullptr},
                          Case{"Body/Foot/Toe", nullptr}, Case{"Body/", &body.GetTransform()}})
    {
        EXPECT_EQ(r.Find(c.path), c.expected) << '"' << c.path << '"';
    }
}

}  // namespace
}  // namespace dm::engine::scene
