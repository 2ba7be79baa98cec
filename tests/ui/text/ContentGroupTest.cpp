/*
 * Checks how a content group keeps a container's children in step with a list: it fills existing
 * children first, makes more when the list is longer and switches off the surplus when it is
 * shorter. New children come from an instantiate function, which the tests supply by hand or the
 * panel loader sets up from a template node. A callback fills each item through a component found
 * on the child. The results are read from the children's order and active state, with the template
 * itself counted as the first child.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/PanelLoader.h"

#include "ui/text/ContentGroup.h"
#include "ui/text/TextRe.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

// Adds a ready-made list container to the widget fixture, placed under its canvas.
class ContentGroupTest : public WidgetFixture
{
protected:
    // A container whose template is its first child, as panels author it.
    ContentGroup& Container()
    {
        auto& world = h->World();
        auto& container = world.CreateGameObject({.name = "list", .parent = &canvas->GetTransform()});
        container.AddComponent<engine::ui::RectTransform>();
        auto& group = container.AddComponent<ContentGroup>();
        auto& item = world.CreateGameObject({.name = "item", .parent = &container.GetTransform()});
        item.AddComponent<engine::ui::RectTransform>();
        item.AddComponent<TextRe>();
        // The group gets both a template and a way to make copies. The function must give each
        // copy the components that the lists ask for, here a TextRe, and it captures the world by
        // reference, so the group must not call it after the harness is gone.
        group.m_objectTemplate = &item;
        group.instantiate = [&world](engine::scene::Transform& parent)
        {
            auto& made = world.CreateGameObject({.name = "item", .parent = &parent});
            made.AddComponent<engine::ui::RectTransform>();
            made.AddComponent<TextRe>();
            return &made;
        };
        return group;
    }
};

// Flags come in child order, so both the number of children and the state of each are compared in
// one go.
std::vector<bool> Actives(engine::scene::GameObject& container)
{
    std::vector<bool> out;
    for (auto* child : container.GetTransform().Children())
    {
        out.push_back(child->GetGameObject().ActiveSelf());
    }
    return out;
}

TEST_F(ContentGroupTest, ListsThatShrinkAndGrowReuseTheirChildren)
{
    ContentGroup& group = Container();
    auto& container = group.GetGameObject();
    std::vector<std::string> rows{"a", "b", "c"};
    // The final true lets the group switch the children itself. Each callback gets the index, the
    // row and the component asked for, so the third child reads "2c".
    group.SetList<std::string, TextRe>(
        rows,
        [](int i, const std::string& row, TextRe* t) { t->SetTextNoLocalization(std::to_string(i) + row); },
        true);
    EXPECT_EQ(Actives(container), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(container.GetTransform().GetChild(2)->GetGameObject().GetComponent<TextRe>()->text, "2c");
    // Kept so that the growth step below can prove that the same object came back, not merely an
    // equal one.
    auto* third = container.GetTransform().GetChild(2);
    // Only a count and an empty callback: the group must skip the callback and still switch off
    // children two and three, which stay in the container.
    group.SetList(1, {}, true);
    EXPECT_EQ(Actives(container), (std::vector<bool>{true, false, false}));
    group.SetItems<TextRe>(
        3, [](int i, TextRe* t) { t->SetText(i); }, true);
    EXPECT_EQ(Actives(container), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(container.GetTransform().GetChild(2), third) << "no child is made again";
    group.SetList(0, {}, true);
    EXPECT_EQ(Actives(container), (std::vector<bool>{false, false, false})) << "the template child too";
}

TEST_F(ContentGroupTest, WithoutSetActiveTheCallerSwitchesChildrenOn)
{
    ContentGroup& group = Container();
    // The template and its copies all start inactive, so any child found active later could only
    // have been switched on by the group.
    group.m_objectTemplate->SetActive(false);
    group.instantiate = [this](engine::scene::Transform& parent)
    {
        auto& made = h->World().CreateGameObject({.name = "item", .parent = &parent});
        made.SetActive(false);  // as the template is
        return &made;
    };
    // A std::map is walked in key order, which is why the names seen are expected as "ann" and
    // then "bob".
    std::map<std::string, int> scores{{"ann", 3}, {"bob", 5}};
    std::vector<std::string> seen;
    group.SetDictionary<std::string, int, engine::ui::RectTransform>(
        scores,
        [&](const std::pair<const std::string, int>& e, engine::ui::RectTransform*)
        { seen.push_back(e.first); },
        false);
    EXPECT_EQ(seen, (std::vector<std::string>{"ann", "bob"}));
    // Two flags for two entries: the template plus one copy. Both were handed to the callback and
    // both stay off, because the last argument was false.
    EXPECT_EQ(Actives(group.GetGameObject()), (std::vector<bool>{false, false}));
}

TEST_F(ContentGroupTest, PanelsMakeItemsFromTheTemplateNode)
{
    engine::ui::FontLibrary fonts;
    // The loader is given a pointer to this library, so the library is declared first and outlives
    // it.
    fonts.SetDefault(fixed);
    engine::ui::PanelLoader loader(h->World(), {{}, &fonts, nullptr});
    auto load =
        loader.Parse(R"({"name": "list", "widgets": [{"kind": "ContentGroup", "template": "row", "count": 4}],
        "children": [{"name": "row", "widgets": [{"kind": "TextRe", "text": "row"}]}]})",
                     "list.json", &canvas->GetTransform());
    ASSERT_NE(load.root, nullptr);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    // A count of 4 gives the authored row plus three copies, so the last copy, at index 3, is the
    // one examined next.
    EXPECT_EQ(Actives(*load.root), (std::vector<bool>{true, true, true, true}));
    EXPECT_NE(load.root->GetTransform().GetChild(3)->GetGameObject().GetComponent<TextRe>(), nullptr)
        << "made again from the node, widgets and all";
}

}  // namespace
}  // namespace dm::tests
