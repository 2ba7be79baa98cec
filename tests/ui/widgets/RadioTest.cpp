/*
 * Checks the radio widgets, which turn a selected index into something visible: an image colour, a
 * set of active objects, rect offsets or the state of a whole group. The tests build nodes through
 * the fixture, fill the option lists, call Radio with an index and read the effect back from the
 * scene objects. GetOptionCount is checked beside it, since it is derived from the lists and
 * shifts as they are filled.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include "ui/widgets/Radio.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace dm::tests
{
namespace
{

using RadioTest = WidgetFixture;
using engine::render::Color;

TEST_F(RadioTest, ColoursFollowTheIndexAndTheBoolForm)
{
    auto& go = Node("colour");
    go.AddComponent<engine::ui::Image>();
    auto& radio = go.AddComponent<RadioColor>();
    radio.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    struct Case
    {
        int index;
        Color shown;
    };
    // Indices 5 and -1 lie outside the two colours and give white, so a bad index does not keep
    // the green left by the case before.
    for (const Case& c :
         std::vector<Case>{{0, {1, 0, 0, 1}}, {1, {0, 1, 0, 1}}, {5, {1, 1, 1, 1}}, {-1, {1, 1, 1, 1}}})
    {
        radio.Radio(c.index);
        EXPECT_EQ(go.GetComponent<engine::ui::Image>()->color, c.shown) << c.index;
    }
    // In the bool form true stands for option 1 and false for option 0, hence red again after
    // false.
    radio.Radio(true);
    EXPECT_EQ(radio.index(), 1);
    radio.Radio(false);
    EXPECT_EQ(go.GetComponent<engine::ui::Image>()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(radio.GetOptionCount(), 2);
}

TEST_F(RadioTest, ObjectsListedUnderSeveralOptionsStayShownForAnyOfThem)
{
    auto& a = Node("a");
    auto& b = Node("b");
    auto& radio = Node("switch").AddComponent<RadioGameObject>();
    // The same object sits at 0 and 2. The count is 3 because it goes by entries, not by distinct
    // objects.
    radio.gameObjects = {&a, &b, &a};
    radio.Radio(2);
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    radio.Radio(1);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_EQ(radio.GetOptionCount(), 3);
}

TEST_F(RadioTest, LayoutsApplyTheEnabledPropertiesWithAnEntryForTheIndex)
{
    auto& go = Node("layout", {100, 100});
    auto& radio = go.AddComponent<RadioRectTransform>();
    EXPECT_EQ(radio.GetOptionCount(), 0) << "nothing enabled";
    radio.useOffset = true;
    radio.offsetMin = {{1, 1}, {2, 2}, {3, 3}};
    radio.offsetMax = {{-1, -1}, {-2, -2}};
    // The shorter list decides: three lower and two upper offsets make 2 options.
    EXPECT_EQ(radio.GetOptionCount(), 2);
    // Read before the switch, because index 2 has a lower offset but no upper one, and the upper
    // edge must then keep this value.
    const auto max = go.GetComponent<engine::ui::RectTransform>()->OffsetMax();
    radio.Radio(2);
    EXPECT_EQ(go.GetComponent<engine::ui::RectTransform>()->OffsetMin(), (engine::render::Vector2{3, 3}));
    EXPECT_EQ(go.GetComponent<engine::ui::RectTransform>()->OffsetMax(), max)
        << "no third upper-right offset";
    radio.useSizeDelta = true;
    radio.sizeDelta = {{10, 10}};
    EXPECT_EQ(radio.GetOptionCount(), 1);
}

TEST_F(RadioTest, GroupsApplyTheirIndexToEveryMember)
{
    auto& colourObject = Node("colour");
    colourObject.AddComponent<engine::ui::Image>();
    auto& colour = colourObject.AddComponent<RadioColor>();
    colour.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    auto& objects = Node("objects").AddComponent<RadioGameObject>();
    auto& x = Node("x");
    auto& y = Node("y");
    auto& z = Node("z");
    objects.gameObjects = {&x, &y, &z};
    auto& group = Node("group").AddComponent<RadioGroup>();
    EXPECT_EQ(group.GetOptionCount(), 0) << "an empty entry is no member";
    group.Radio(3);
    EXPECT_EQ(group.index(), 3) << "an empty group only stores the index";
    // The group also lists itself, which must neither recurse nor change the count: two colours
    // against three objects gives 2.
    group.radios = {&colour, &objects, &group};
    EXPECT_EQ(group.GetOptionCount(), 2);
    group.Radio(1);
    EXPECT_EQ(colourObject.GetComponent<engine::ui::Image>()->color, (Color{0, 0, 1, 1}));
    EXPECT_TRUE(y.ActiveSelf());
    EXPECT_FALSE(z.ActiveSelf());
}

}  // namespace
}  // namespace dm::tests
