/*
 * Drives toggles, a slider, an input field and a button and checks their values, events and
 * visible parts. The tests that click use UiHarness and run a frame before the first click, so
 * that the rects are laid out when the pointer looks for them. The slider test needs only a world,
 * since it sets values directly and reads anchors, which need no layout.
 */
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestTree.h"

namespace dm::tests
{
namespace
{

using engine::ui::Vector2;

TEST(ToggleGroup, KeepsExactlyOneOnUnlessSwitchingOffIsAllowed)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto& group = tree.root->AddComponent<engine::ui::ToggleGroup>();
    std::vector<engine::ui::Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i)
    {
        // Toggles sit at x 100, 300 and 500 and are 150 wide, so their areas do not overlap and a
        // click at x 300 reaches only the second.
        auto& rt = tree.Add("t" + std::to_string(i), nullptr, {0, 0}, {0, 0}, {100.0f + 200.0f * i, 100},
                            {150, 150});
        rt.GetGameObject().AddComponent<engine::ui::Image>();
        auto& tick = tree.Add("tick", &rt.GetGameObject(), {0, 0}, {1, 1}, {}, {});
        auto& t = rt.GetGameObject().AddComponent<engine::ui::Toggle>();
        t.graphic = &tick.GetGameObject();
        t.SetGroup(&group);
        // The index is captured by value because the listener runs after the loop variable is
        // gone; changes outlives the clicks and is shared by reference.
        t.onValueChanged.AddListener([&changes, i](bool on)
                                     { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    h.RunFrames(1);
    h.Click({300, 100});  // the second
    // The order matters: the toggle that was on reports its switch to off before the clicked one
    // reports on. SetIsOn notifies as a click does, hence the leading "0+".
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "1+"}));
    EXPECT_FALSE(toggles[0]->graphic->ActiveSelf());
    EXPECT_TRUE(toggles[1]->graphic->ActiveSelf());
    h.Click({300, 100});  // clicking the one that is on keeps it on
    EXPECT_TRUE(toggles[1]->IsOn());
    group.allowSwitchOff = true;
    // The same click as before now switches the toggle off, since the group no longer insists on
    // one being on.
    h.Click({300, 100});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST(Slider, ClampsItsValueAndMovesFillAndHandle)
{
    engine::scene::World world;
    UiTestTree tree(world);
    auto& bar = tree.Add("bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1566, 40});
    auto& fill = tree.Add("fill", &bar.GetGameObject(), {0, 0}, {0, 1}, {}, {});
    auto& handle = tree.Add("handlep", &bar.GetGameObject(), {0, 0.5f}, {0, 0.5f}, {}, {40, 40});
    auto& slider = bar.GetGameObject().AddComponent<engine::ui::Slider>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    struct Case
    {
        float set;
        float value;
    };
    // In the default range of 0 to 1 the value is also the anchor position along the bar, so fill
    // and handle are right at any bar width. NaN comes after -1 and must leave the value at 0.
    for (const Case c : {Case{0.5f, 0.5f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{NAN, 0.0f}})
    {
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(fill.anchorMax.x, c.value);
        EXPECT_FLOAT_EQ(handle.anchorMin.x, c.value);
    }
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    int calls = 0;
    slider.onValueChanged.AddListener([&](float) { ++calls; });
    // The value is still 0 from the loop, so rounding 3.4 to 3 is a change and raises the one
    // expected call.
    slider.SetValue(3.4f);
    slider.SetValue(3.2f);  // rounds to the same 3: no change
    EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
    EXPECT_EQ(calls, 1);
}

TEST(InputField, TypesOnlyWhileFocusedUpToItsLimit)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto& rt = tree.Add("name", nullptr, {0, 0}, {0, 0}, {200, 200}, {300, 80});
    rt.GetGameObject().AddComponent<engine::ui::Image>();
    auto& label = tree.Add("Text", &rt.GetGameObject(), {0, 0}, {1, 1}, {}, {});
    auto& text = label.GetGameObject().AddComponent<engine::ui::Text>();
    // The label covers the whole field; taking it out of raycasts leaves the click to the Image on
    // the field itself.
    text.raycastTarget = false;
    auto& hint = tree.Add("Placeholder", &rt.GetGameObject(), {0, 0}, {1, 1}, {}, {});
    auto& field = rt.GetGameObject().AddComponent<engine::ui::InputField>();
    field.textComponent = &text;
    field.placeholder = &hint.GetGameObject();
    field.characterLimit = 4;
    std::string ended;
    field.onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    h.RunFrames(1);

    // Without focus the text is dropped, not kept for later.
    field.Insert("ignored");
    EXPECT_EQ(field.GetText(), "");
    h.Click({200, 200});
    ASSERT_TRUE(field.IsFocused());
    field.Insert("ab");
    // "ab" already uses two of the four places, so the two CJK characters fit and "xyz" is lost.
    // Counted in bytes the result would be 8 long.
    field.Insert("名字xyz");  // cut at four code points
    EXPECT_EQ(field.GetText(), "ab名字");
    EXPECT_EQ(text.text, "ab名字");
    EXPECT_FALSE(hint.GetGameObject().ActiveSelf());
    field.Backspace();
    EXPECT_EQ(field.GetText(), "ab名");
    // Three characters are left for four calls: the last one meets an empty text and must do
    // nothing.
    field.Backspace();
    field.Backspace();
    field.Backspace();
    field.Backspace();
    EXPECT_TRUE(hint.GetGameObject().ActiveSelf());
    // The two bytes begin a three-byte sequence that never ends; together they become one
    // replacement character, EF BF BD in UTF-8.
    field.Insert(std::string("\xE2\x82", 2));  // a cut sequence arrives as U+FFFD
    EXPECT_EQ(field.GetText(), "\xEF\xBF\xBD");
    field.DeactivateInputField();
    EXPECT_EQ(ended, "\xEF\xBF\xBD");
}

TEST(Button, CanvasGroupThatIsNotInteractableStopsClicks)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto& panel = tree.Add("panel", nullptr, {0, 0}, {1, 1}, {}, {});
    auto& group = panel.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    auto& rt = tree.Add("btn", &panel.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
    rt.GetGameObject().AddComponent<engine::ui::Image>();
    int clicks = 0;
    rt.GetGameObject().AddComponent<engine::ui::Button>().onClick.AddListener([&] { ++clicks; });
    h.RunFrames(1);
    // The group sits on the button's parent, so the flag has to reach down the tree. Of the two
    // clicks at the screen's centre only the second counts.
    group.interactable = false;
    h.Click({540, 960});
    group.interactable = true;
    h.Click({540, 960});
    EXPECT_EQ(clicks, 1);
    // Faded by the group: the button's draw carries the group's alpha.
    group.alpha = 0.5f;
    // Another frame is needed for the draw list to pick up the new alpha.
    h.RunFrames(1);
    auto items = std::vector<const engine::render::DrawItem*>{};
    for (const auto& d : h.DrawList().Items())
    {
        if (d.source == "btn")
        {
            items.push_back(&d);
        }
    }
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0]->vertices[0].color.a, 0.5f);
}

}  // namespace
}  // namespace dm::tests
