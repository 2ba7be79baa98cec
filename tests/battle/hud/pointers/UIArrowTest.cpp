#include "engine/ui/Image.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetRegistry.h"

#include "battle/hud/pointers/UIArrow.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

namespace dm::tests
{
namespace
{

using Quillmere::UI::UIArrow;

class UIArrowTest : public WidgetFixture
{
protected:
    // An arrow node whose image is a child at (30, 5).
    UIArrow& Arrow(bool withImage = true)
    {
        auto& node = Node("arrow", {40, 40});
        if (withImage)
        {
            Node("image", {20, 20}, {30, 5}, &node).AddComponent<engine::ui::Image>();
        }
        auto& arrow = node.AddComponent<UIArrow>();
        arrow.colorEnabled = {1.0f, 0.8f, 0.2f, 1.0f};
        arrow.colorDisabled = {0.5f, 0.5f, 0.5f, 0.5f};
        return arrow;
    }
};

// The image is found among the children; enabled and disabled take their colours.
TEST_F(UIArrowTest, TheChildImageTakesTheEnabledOrDisabledColour)
{
    UIArrow& arrow = Arrow();
    ASSERT_NE(arrow.GetRect(), nullptr);
    EXPECT_EQ(arrow.startPos.x, 30.0f);
    EXPECT_EQ(arrow.startPos.y, 5.0f);
    auto* image = arrow.image.Get();
    ASSERT_NE(image, nullptr);
    for (const bool enabled : {true, false, true})
    {
        arrow.SetEnabled(enabled);
        EXPECT_EQ(image->color.r, enabled ? 1.0f : 0.5f);
        EXPECT_EQ(image->color.a, enabled ? 1.0f : 0.5f);
    }
    arrow.SetVisible(false);
    EXPECT_FALSE(arrow.GetGameObject().ActiveSelf());
    arrow.SetVisible(true);
    EXPECT_TRUE(arrow.GetGameObject().ActiveSelf());
}

// Without any image the colours and the rectangle are not there to set or give.
TEST_F(UIArrowTest, WithoutAnImageNothingIsTintedAndThereIsNoRect)
{
    UIArrow& arrow = Arrow(false);
    arrow.SetEnabled(true);
    arrow.NudgeLeft();
    h->RunFrames(3);
    EXPECT_EQ(arrow.GetRect(), nullptr);
    EXPECT_EQ(arrow.image.Get(), nullptr);
}

// A nudge jumps 20 units to its side and slides back to the start over 0.2 s of real time.
TEST_F(UIArrowTest, ANudgeJumpsTwentyUnitsAndSlidesBackInAFifthOfASecond)
{
    const struct
    {
        const char* name;
        bool left;
        float jumped;
    } cases[] = {{"left", true, 10.0f}, {"right", false, 50.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UIArrow& arrow = Arrow();
        h->RunFrames(1);
        c.left ? arrow.NudgeLeft() : arrow.NudgeRight();
        auto* rect = arrow.GetRect();
        ASSERT_NE(rect, nullptr);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, c.jumped);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 5.0f);
        h->RunFrames(6, 1.0 / 60.0);  // 0.1 s: half way back
        EXPECT_NEAR(rect->anchoredPosition.x, (c.jumped + 30.0f) / 2.0f, 0.01f);
        h->RunFrames(12, 1.0 / 60.0);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 30.0f);
        arrow.GetGameObject().GetWorld().Destroy(arrow.GetGameObject());
    }
}

// A panel's control binds the arrow: the button's click nudges it to its side, and the arrow takes the
// disabled colour for as long as the control is not interactable.
TEST_F(UIArrowTest, APanelsButtonNudgesTheArrowItBindsAndItsStateTintsIt)
{
    engine::ui::WidgetRegistry registry;
    UIArrow::Register(registry);
    engine::ui::PanelLoader loader(h->World(), {{}, nullptr, nullptr, &registry});
    const engine::ui::PanelLoad panel = loader.Parse(R"({"name": "panel", "children": [
        {"name": "next", "widgets": [{"kind": "Button"}], "children": [
          {"name": "arrow", "rect": {"position": [30, 5], "size": [20, 20]},
           "widgets": [{"kind": "Image"}, {"kind": "UIArrow", "colorEnabled": "#ffffffff",
             "colorDisabled": "#80808080", "nudgeRightOn": "/next", "enabledBy": "/next"}]}]},
        {"name": "back", "widgets": [{"kind": "Button"}]},
        {"name": "lone", "widgets": [{"kind": "Image"}, {"kind": "UIArrow", "nudgeLeftOn": "/back"}]}]})",
                                                     "panel.json", &canvas->GetTransform());
    ASSERT_TRUE(panel.errors.empty()) << panel.errors.front();
    ASSERT_NE(panel.root, nullptr);
    engine::scene::Transform& root = panel.root->GetTransform();
    auto* next = root.Find("next")->GetGameObject().GetComponent<engine::ui::Button>();
    auto* arrow = root.Find("next/arrow")->GetGameObject().GetComponent<UIArrow>();
    auto* back = root.Find("back")->GetGameObject().GetComponent<engine::ui::Button>();
    auto* lone = root.Find("lone")->GetGameObject().GetComponent<UIArrow>();
    ASSERT_TRUE(next && arrow && back && lone);
    h->RunFrames(1);
    next->onClick.Invoke();
    EXPECT_FLOAT_EQ(arrow->GetRect()->anchoredPosition.x, 50.0f);
    EXPECT_FLOAT_EQ(lone->GetRect()->anchoredPosition.x, 0.0f) << "another button's arrow stays";
    back->onClick.Invoke();
    EXPECT_FLOAT_EQ(lone->GetRect()->anchoredPosition.x, -20.0f);
    h->RunFrames(15, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(arrow->GetRect()->anchoredPosition.x, 30.0f);
    for (const bool interactable : {false, true})
    {
        next->interactable = interactable;
        h->RunFrames(1);
        EXPECT_FLOAT_EQ(arrow->image.Get()->color.a, interactable ? 1.0f : 128.0f / 255.0f) << interactable;
    }
}

}  // namespace
}  // namespace dm::tests
