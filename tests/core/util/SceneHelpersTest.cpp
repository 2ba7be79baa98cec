/*
 * Builds small object trees and checks the helpers that switch, search, copy and extend them,
 * along with a few rounding and colour functions. The fixture owns a world, a component registry
 * and an instantiator made from both, so each test starts with an empty scene. Child lookups
 * depend on sibling order, which is the order in which Make creates the objects. Tests that
 * provoke log lines capture them first and then match the text.
 */
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/World.h"

#include "core/util/ColorExt.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace dm::engine::scene;
using dm::engine::platform::LogType;

namespace
{

// A component with one plain value, enough to tell a copy of a template from a fresh component.
struct Label : Component
{
    int value = 0;
};

class SceneHelpers : public ::testing::Test
{
protected:
    // Listing value by name is what lets the instantiator carry it into copies; the template test
    // relies on that when it expects 7.
    SceneHelpers() { registry.Register<Label>("Label").Field("value", &Label::value); }

    // Without a parent the object becomes a root of the world.
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        return world.CreateGameObject({.name = name, .parent = parent ? &parent->GetTransform() : nullptr});
    }

    ComponentRegistry registry;
    World world;
    // Built from the two members above, so it has to be declared after them.
    Instantiator instantiator{world, registry};
};

}  // namespace

TEST_F(SceneHelpers, SetActiveIsNullSafeAndChangesOnlyWhatDiffers)
{
    auto& a = Make("A");
    auto& label = a.AddComponent<Label>();
    // The casts pick the overload; a bare nullptr would fit both pointer types.
    MonoUtils::SetActive(static_cast<GameObject*>(nullptr), false);
    MonoUtils::SetActive(static_cast<const Component*>(nullptr), false);
    MonoUtils::SetActive(&a, false);
    EXPECT_FALSE(a.ActiveSelf());
    // Passing a component switches the object it sits on.
    MonoUtils::SetActive(&label, true);
    EXPECT_TRUE(a.ActiveSelf());
    MonoUtils::SetActive(&a, true);
    EXPECT_TRUE(a.ActiveSelf());
}

//  Root
//    A        (no X below)
//      A1
//    B
//      B1
//        X    (deep in B)
//    C
//      X      (less deep, but in a later child)
TEST_F(SceneHelpers, FindChildDeepTriesEachLevelByNameBeforeDescending)
{
    auto& root = Make("Root");
    auto& a = Make("A", &root);
    Make("A1", &a);
    auto& b = Make("B", &root);
    auto& b1 = Make("B1", &b);
    auto& deepX = Make("X", &b1);
    auto& c = Make("C", &root);
    Make("X", &c);
    // Root has no direct child named X, so its children are searched in order. A yields nothing
    // and B leads to the deep X, which wins over the shallower one under C.
    EXPECT_EQ(KernoExt::FindChildDeep(root.GetTransform(), "X"), &deepX.GetTransform());
    // Added last, yet it is found first, because the direct children are compared by name before
    // the search goes down into A.
    auto& directX = Make("X", &root);
    EXPECT_EQ(KernoExt::FindChildDeep(root.GetTransform(), "X"), &directX.GetTransform());
    // A name may also be a path with slashes.
    EXPECT_EQ(KernoExt::FindChildDeep(root.GetTransform(), "B/B1"), &b1.GetTransform());
    EXPECT_EQ(KernoExt::FindChildDeep(root.GetTransform(), "Nope"), nullptr);
}

TEST_F(SceneHelpers, ListChildrenAreReusedAndMissingOnesCopiedFromTheTemplate)
{
    auto& list = Make("List");
    // Three children are in place before the loop, so indexes 0 to 2 are reused and 3 and 4 need
    // copies.
    for (const char* n : {"0", "1", "2"})
    {
        Make(n, &list).AddComponent<Label>();
    }
    auto& item = Make("Item");
    item.AddComponent<Label>().value = 7;
    item.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    const Label& templ = *item.GetComponent<Label>();
    std::vector<Label*> got;
    for (int i = 0; i < 5; ++i)
    {
        // Going up one index at a time means that each missing child is the next free one, so a
        // copy lands at the index asked for.
        got.push_back(KernoExt::GetChild(list.GetTransform(), i, templ, instantiator));
    }
    EXPECT_EQ(list.GetTransform().ChildCount(), 5u);
    EXPECT_EQ(got[0], list.GetTransform().GetChild(0)->GetGameObject().GetComponent<Label>());
    // A reused child would show 0; the 7 can only come from the template.
    EXPECT_EQ(got[3]->value, 7);
    EXPECT_EQ(got[4]->GetGameObject().GetTransform().LocalPosition(), (Vector3{1.0f, 2.0f, 0.0f}));
    // The copy was put under the list at its own index, not left at the root.
    EXPECT_EQ(&got[4]->GetGameObject().GetTransform(), list.GetTransform().GetChild(4));

    dm::tests::LogCapture log;
    log.SilenceAll();
    auto& empty = Make("Empty");
    // This helper takes no template and copies the first child instead. With no children there is
    // nothing to copy, so it logs and returns null.
    EXPECT_EQ(KernoExt::GetOrInstantiateChild(empty.GetTransform(), 0, instantiator), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Log, "childCount is zero"));
    auto& two = Make("Two");
    Make("first", &two).GetTransform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    Make("second", &two);
    EXPECT_EQ(KernoExt::GetOrInstantiateChild(two.GetTransform(), 1, instantiator)->GetGameObject().Name(),
              "second");
    // Index 5 with two children adds a single copy, giving 3 children and not 6. The position x =
    // 3 shows that it was made from "first".
    Transform* made = KernoExt::GetOrInstantiateChild(two.GetTransform(), 5, instantiator);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(two.GetTransform().ChildCount(), 3u);
    EXPECT_EQ(made->LocalPosition(), (Vector3{3.0f, 0.0f, 0.0f}));
}

TEST_F(SceneHelpers, FindComponentLogsAMissingChild)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    auto& panel = Make("Panel");
    Make("Title", &panel).AddComponent<Label>().value = 3;
    EXPECT_EQ(ExtensionUtil::FindComponent<Label>(panel.GetTransform(), "Title")->value, 3);
    // A missing child gives null and a log line. The text is matched letter by letter, spelling
    // included.
    EXPECT_EQ(ExtensionUtil::FindComponent<Label>(panel.GetTransform(), "Body"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Log, "find path is null.name:Body,tranf parnet:Panel"));
    auto& plain = Make("Plain", &panel);
    // The child exists but has no Label, which gives null as well.
    EXPECT_EQ(ExtensionUtil::FindComponent<Label>(panel.GetTransform(), "Plain"), nullptr);
    Label* added = &KernoExt::GetOrAddComponent<Label>(plain);
    EXPECT_EQ(added, plain.GetComponent<Label>());
    // Called with a component, the helper looks on that component's object and returns the Label
    // already there instead of adding a second.
    EXPECT_EQ(&KernoExt::GetOrAddComponent<Label>(*plain.GetComponent<Label>()), plain.GetComponent<Label>());
}

TEST(KernoExt, RoundsHalvesToEvenAndComparesScalesExactly)
{
    // Ties go to the even digit: 1.25 is 12.5 tenths and becomes 12, 2.75 is 27.5 tenths and
    // becomes 28.
    EXPECT_EQ(KernoExt::Round(Vector2{1.25f, 2.75f}, 1), (Vector2{1.2f, 2.8f}));
    // No tie here: the float nearest to 2.35 lies slightly below it, so it rounds down to 2.3.
    EXPECT_EQ(KernoExt::Round(Vector3{2.35f, 0.5f, -1.5f}, 1).x, 2.3f);
    EXPECT_EQ(KernoExt::Round(Vector3{2.35f, 0.5f, -1.5f}, 0), (Vector3{2.0f, 0.0f, -2.0f}));
    World world;
    auto& o = world.CreateGameObject({.name = "O"});
    EXPECT_TRUE(KernoExt::IsUniformScale(o.GetTransform()));
    // A difference of 0.0001 is enough, since the axes are compared without a tolerance.
    o.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0001f});
    EXPECT_FALSE(KernoExt::IsUniformScale(o.GetTransform()));
    EXPECT_EQ(ColorExt::SetAlpha({0.1f, 0.2f, 0.3f, 1.0f}, 0.5f).a, 0.5f);
}
