/*
 * Checks the guide mask that darkens the screen and leaves a round or rectangular hole over a
 * target. SetTarget takes the target, whether to animate and whether the hole is a circle; the
 * tests then read the result from the material of that shape, from the outline object and from the
 * mask's centre. Animated holes need frames to reach their size, others have it at once. The
 * fixture hands over the outlines before Init, and SetTarget follows after that.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include "ui/widgets/UIGuideMask.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dm::tests
{
namespace
{

class GuideMaskTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        auto& maskObject = Node("mask", {1920, 1080});
        maskObject.AddComponent<ImageRe>();
        mask = &maskObject.AddComponent<UIGuideMask>();
        // Both outlines are children of the mask with a size of 10 by 10, so the sizes checked
        // later can come from nothing but the mask.
        rectOutline = Node("outline", {10, 10}, {}, &maskObject).GetComponent<engine::ui::RectTransform>();
        circleOutline = Node("circle", {10, 10}, {}, &maskObject).GetComponent<engine::ui::RectTransform>();
        mask->mask_outline = rectOutline;
        mask->mask_outline_circle = circleOutline;
        target = Node("target", {200, 80}, {300, -100}).GetComponent<engine::ui::RectTransform>();
        h->RunFrames(1);
        mask->Init(canvas->GetComponent<engine::ui::Canvas>());
    }

    float Prop(const char* name, bool circle) const
    {
        // Each shape has its own material. A property that was not set reads as -1, which no test
        // expects, so a missing value shows up as a failure.
        return (circle ? mask->material_circle : mask->material)->GetFloat(name).value_or(-1.0f);
    }

    UIGuideMask* mask = nullptr;
    engine::ui::RectTransform* target = nullptr;
    engine::ui::RectTransform* rectOutline = nullptr;
    engine::ui::RectTransform* circleOutline = nullptr;
};

TEST_F(GuideMaskTest, HolesWithoutAnimationTakeTheTargetsSizeAtOnce)
{
    EXPECT_FLOAT_EQ(mask->img_guideMask()->color.a, UIGuideMask::kDefaultAlpha);
    mask->SetTarget(target, false, true);
    EXPECT_FLOAT_EQ(Prop("_Silder", true), 100.0f) << "half the longer side";
    EXPECT_EQ(mask->img_guideMask()->material, mask->material_circle);
    // The outline is 50 units wider than the hole: twice the radius of 100 plus 50 gives 250.
    EXPECT_EQ(circleOutline->sizeDelta, (engine::render::Vector2{250, 250}));
    EXPECT_TRUE(circleOutline->GetGameObject().ActiveSelf());
    EXPECT_FALSE(rectOutline->GetGameObject().ActiveSelf());
    EXPECT_EQ(mask->center().x, 300.0f);
    EXPECT_EQ(mask->center().y, -100.0f);

    mask->SetTarget(target, false, false);
    // For the rectangle the material holds half sizes, 200 / 2 and 80 / 2. Its outline adds 34 to
    // the full width and 32 to the full height, giving 234 by 112.
    EXPECT_FLOAT_EQ(Prop("_SliderX", false), 100.0f);
    EXPECT_FLOAT_EQ(Prop("_SliderY", false), 40.0f);
    EXPECT_EQ(rectOutline->sizeDelta, (engine::render::Vector2{234, 112}));
    // Changing the shape must also switch off the outline of the previous one, or both would be
    // visible.
    EXPECT_FALSE(circleOutline->GetGameObject().ActiveSelf());
    const auto centre = mask->material->GetVector("_Center").value();
    EXPECT_EQ(centre[0], 300.0f);
    EXPECT_EQ(centre[1], -100.0f);
}

// A window's panel is built before it is placed under the window's canvas: the mask takes the canvas it
// ends up under, and places its hole there.
TEST_F(GuideMaskTest, AMaskBuiltOutsideACanvasTakesTheCanvasItIsPlacedUnder)
{
    auto& panel = h->World().CreateGameObject({.name = "panel"});
    panel.AddComponent<engine::ui::RectTransform>();
    auto& maskObject = h->World().CreateGameObject({.name = "late", .parent = &panel.GetTransform()});
    maskObject.AddComponent<engine::ui::RectTransform>();
    maskObject.AddComponent<ImageRe>();
    auto& late = maskObject.AddComponent<UIGuideMask>();
    // Init and SetTarget both run while no canvas is above the mask. They must accept that and
    // keep the target, as neither is called again after the move.
    late.Init(nullptr);
    late.followTarget = true;
    late.SetTarget(target, false, false);
    ASSERT_EQ(late.canvas(), nullptr);
    panel.GetTransform().SetParent(&canvas->GetTransform(), false);
    // One frame under the canvas is enough for the mask to find it and work out the centre and the
    // half width of 100.
    h->RunFrames(1);
    EXPECT_EQ(late.canvas(), canvas->GetComponent<engine::ui::Canvas>());
    EXPECT_EQ(late.center().x, 300.0f);
    EXPECT_EQ(late.center().y, -100.0f);
    EXPECT_FLOAT_EQ(late.material->GetFloat("_SliderX").value_or(-1.0f), 100.0f);
}

TEST_F(GuideMaskTest, AnimatedHolesShrinkFromTheScreenOnUnscaledTime)
{
    h->Loop().SetTimeScale(0.0f);
    mask->SetTarget(target, true, true);
    const float start = Prop("_Silder", true);
    // The distance from the screen's centre to a corner is about 1101 units, so the hole starts
    // out wide enough to show everything. One unit is left as tolerance.
    EXPECT_GE(start, std::hypot(960.0f, 540.0f) - 1.0f) << "at least half the canvas's diagonal";
    h->RunFrames(1);
    // The time scale is 0 here, so shrinking within one frame shows that the animation runs on
    // unscaled time.
    EXPECT_LT(Prop("_Silder", true), start);
    EXPECT_TRUE(circleOutline->GetGameObject().ActiveSelf()) << "the outline from the first step on";
    h->RunSeconds(3.0);
    EXPECT_NEAR(Prop("_Silder", true), 100.0f, 0.01f);
    EXPECT_TRUE(mask->playAnim());

    // The target moves and gets taller than wide: the circle heads for half its width.
    target->sizeDelta = {60, 300};
    target->anchoredPosition = {0, 0};
    h->RunFrames(1);
    // The flag decides whether the centre is taken anew. With false it stays at the old x of 300
    // although the target now sits at 0; with true it moves there.
    mask->ResetTraget(target, false);
    EXPECT_EQ(mask->material_circle->GetVector("_Center").value()[0], 300.0f) << "the centre stays";
    mask->ResetTraget(target, true);
    EXPECT_EQ(mask->material_circle->GetVector("_Center").value()[0], 0.0f);
    h->RunSeconds(3.0);
    EXPECT_NEAR(Prop("_Silder", true), 30.0f, 0.01f);
    // The new radius is 60 / 2 = 30, so the outline ends at 2 * 30 + 50 = 110.
    EXPECT_NEAR(circleOutline->sizeDelta.x, 110.0f, 0.05f);
}

TEST_F(GuideMaskTest, AMaskDestroyedBeforeInitFreesNothing)
{
    auto& other = Node("fresh", {10, 10});
    auto& fresh = other.AddComponent<UIGuideMask>();
    EXPECT_EQ(fresh.material, nullptr);
    // This mask has no material yet, while the fixture's mask destroyed next has been through
    // Init. Both ways of cleaning up must finish without a crash, which is all this test asks for.
    h->World().DestroyImmediate(other);
    h->World().DestroyImmediate(mask->GetGameObject());
    SUCCEED();
}

}  // namespace
}  // namespace dm::tests
