/*
 * Exercises component lookup on a small fixed hierarchy, and the enable and disable callbacks that
 * follow a change of activity. The lookup tests share a fixture that builds a fresh tree for each
 * test and keeps references to its components, so results are compared by address. The callback
 * tests build their own world, attach recorders that write to one log, and clear that log after
 * set-up so that just the calls under test remain.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"

namespace dm::engine::scene
{
namespace
{

using testing::Recorder;
using Log = std::vector<std::string>;

struct Health : Component
{
};
struct Armor : Component
{
};

// Root
//   A (inactive)
//     A1        Health
//   B           Health, Armor
//     B1        Health
class ComponentLookup : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, so the world must come first and a parent must
    // stand above the children that take its transform.
    World world;
    GameObject& root = world.CreateGameObject({.name = "Root"});
    // Its inactive flag also makes A1 inactive in the hierarchy, although A1 itself is created
    // active.
    GameObject& a = world.CreateGameObject({.name = "A", .parent = &root.GetTransform(), .active = false});
    GameObject& a1 = world.CreateGameObject({.name = "A1", .parent = &a.GetTransform()});
    GameObject& b = world.CreateGameObject({.name = "B", .parent = &root.GetTransform()});
    GameObject& b1 = world.CreateGameObject({.name = "B1", .parent = &b.GetTransform()});
    Health& a1Health = a1.AddComponent<Health>();
    Health& bHealth = b.AddComponent<Health>();
    Armor& bArmor = b.AddComponent<Armor>();
    Health& b1Health = b1.AddComponent<Health>();
};

TEST_F(ComponentLookup, FindsOnTheObjectInChildrenAndInParents)
{
    EXPECT_EQ(b.GetComponent<Health>(), &bHealth);
    EXPECT_EQ(b.GetComponent<Armor>(), &bArmor);
    EXPECT_EQ(root.GetComponent<Health>(), nullptr);
    // Both components of B match the base type; the expected one is the first that was added.
    EXPECT_EQ(b.GetComponent<Component>(), &bHealth);  // by base type too

    EXPECT_EQ(root.GetComponentInChildren<Health>(), &bHealth);       // A is inactive
    EXPECT_EQ(root.GetComponentInChildren<Health>(true), &a1Health);  // depth first, sibling order
    EXPECT_EQ(root.GetComponentsInChildren<Health>(), (std::vector<Health*>{&bHealth, &b1Health}));
    EXPECT_EQ(root.GetComponentsInChildren<Health>(true),
              (std::vector<Health*>{&a1Health, &bHealth, &b1Health}));
    // The search starts at an inactive object, so it finds nothing even though A1 below holds a
    // Health.
    EXPECT_EQ(a.GetComponentInChildren<Health>(), nullptr);

    // B1 has no Armor of its own, so the search climbs to B.
    EXPECT_EQ(b1.GetComponentInParent<Armor>(), &bArmor);
    EXPECT_EQ(b1.GetComponentInParent<Health>(), &b1Health);  // itself first
    EXPECT_EQ(a1.GetComponentInParent<Health>(), nullptr);    // inactive chain
    EXPECT_EQ(a1.GetComponentInParent<Health>(true), &a1Health);
}

TEST_F(ComponentLookup, GetOrAddAddsOnlyWhenMissing)
{
    EXPECT_EQ(&b.GetOrAddComponent<Armor>(), &bArmor);
    Armor& added = b1.GetOrAddComponent<Armor>();
    EXPECT_EQ(b1.GetComponent<Armor>(), &added);
    // A second call must return the component the first one added, hence the comparison of
    // addresses.
    EXPECT_EQ(&b1.GetOrAddComponent<Armor>(), &added);
}

TEST(GameObject, SetActiveRunsCallbacksParentsBeforeChildren)
{
    Log log;  // outlives the world, whose destruction still reports
    World world;
    GameObject& p = world.CreateGameObject({.name = "P"});
    GameObject& c = world.CreateGameObject({.name = "C", .parent = &p.GetTransform()});
    GameObject& off = world.CreateGameObject({.name = "Off", .parent = &p.GetTransform(), .active = false});
    p.AddComponent<Recorder>(log, "p");
    c.AddComponent<Recorder>(log, "c");
    off.AddComponent<Recorder>(log, "off");
    // Drops what adding the components logged, so the comparisons below see just the effect of
    // SetActive.
    log.clear();

    p.SetActive(false);
    // Off was already inactive by its own flag, so its recorder stays silent here and when P comes
    // back.
    EXPECT_EQ(log, (Log{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(c.ActiveInHierarchy());
    // C keeps its own flag while P is off, which is why it returns with P.
    EXPECT_TRUE(c.ActiveSelf());
    log.clear();
    p.SetActive(true);
    EXPECT_EQ(log, (Log{"p.OnEnable", "c.OnEnable"}));
    EXPECT_FALSE(off.ActiveInHierarchy());
}

TEST(GameObject, MovingUnderAnInactiveParentDisablesAndBackEnables)
{
    Log log;  // outlives the world, whose destruction still reports
    World world;
    GameObject& hidden = world.CreateGameObject({.name = "Hidden", .active = false});
    GameObject& go = world.CreateGameObject({.name = "Go"});
    go.AddComponent<Recorder>(log, "g");
    log.clear();
    std::uint64_t before = go.Deactivations();
    go.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(log, (Log{"g.OnDisable"}));
    EXPECT_EQ(go.Deactivations(), before + 1);
    go.GetTransform().SetParent(nullptr);
    // The log was not cleared between the two moves, so it holds both callbacks in order.
    EXPECT_EQ(log, (Log{"g.OnDisable", "g.OnEnable"}));
}

}  // namespace
}  // namespace dm::engine::scene
