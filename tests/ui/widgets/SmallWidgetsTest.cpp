/*
 * Exercises small UI components: safe-area anchors, blinking, the joystick's direction arrow,
 * turning a model by dragging, and rotation helpers. Nodes come from the fixture, the harness h
 * runs frames or sends pointer events so that the components act, and the results are read from
 * transforms and public fields. Where an angle is needed it is worked out from the quaternion's z
 * and w.
 */
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include "ui/widgets/DragButton.h"
#include "ui/widgets/JoystickBase.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/UiScreen.h"

#include "tests/support/LogCapture.h"
#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace dm::tests
{
namespace
{

using engine::platform::ScreenOrientation;

class SmallWidgetsTest : public WidgetFixture
{
protected:
    // The screen source and the cached safe area are static, so without this reset the metrics of
    // the last case would reach the tests that run afterwards.
    void TearDown() override
    {
        Quillmere::UI::UiScreen::SetSource({});
        SafeAreaRect::cacheSafeArea = {};
        WidgetFixture::TearDown();
    }
};

// Lets a test flip the answer to EnableUIDrag, so that one object covers both the permitted and
// the refused drag.
class Model : public engine::scene::Component, public IUIDragModel
{
public:
    bool drag = true;
    bool EnableUIDrag() const override { return drag; }
};

TEST_F(SmallWidgetsTest, SafeAreasTakeHalfTheLeftInsetOffBothSides)
{
    struct Case
    {
        int width;
        int height;
        float insetX;
        ScreenOrientation orientation;
        engine::render::Vector2 min;
        engine::render::Vector2 max;
    };
    // The anchor inset is half the left inset divided by the screen width. For 96 on 2400 that is
    // 48 / 2400 = 0.02, giving 0.02 and 0.98 on x. In portrait the same ratio goes to the y axis:
    // 108 on 1080 gives 54 / 1080 = 0.05, still measured against the width and not the height of
    // 2400.
    const std::vector<Case> cases{
        {2400, 1080, 96, ScreenOrientation::LandscapeLeft, {0.02f, 0}, {0.98f, 1}},
        {2400, 1080, 0, ScreenOrientation::LandscapeRight, {0, 0}, {1, 1}},
        {1080, 2400, 0, ScreenOrientation::Portrait, {0, 0}, {1, 1}},
        {1080, 2400, 108, ScreenOrientation::PortraitUpsideDown, {0, 0.05f}, {1, 0.95f}},
    };
    for (const auto& c : cases)
    {
        engine::platform::ScreenMetrics m;
        m.width = c.width;
        m.height = c.height;
        m.orientation = c.orientation;
        m.safeArea = {c.insetX, 0, static_cast<float>(c.width) - 2 * c.insetX, static_cast<float>(c.height)};
        // The metrics are captured by value because the source stays installed after this
        // iteration's m has gone out of scope.
        Quillmere::UI::UiScreen::SetSource([m] { return m; });
        auto& rect = Node("safe").AddComponent<SafeAreaRect>();
        h->RunFrames(1);
        const auto* rt = rect.rectTransform();
        EXPECT_NEAR(rt->anchorMin.x, c.min.x, 1e-6f) << c.width << "x" << c.height << " inset " << c.insetX;
        EXPECT_NEAR(rt->anchorMin.y, c.min.y, 1e-6f) << c.width << "x" << c.height << " inset " << c.insetX;
        EXPECT_NEAR(rt->anchorMax.x, c.max.x, 1e-6f) << c.width << "x" << c.height << " inset " << c.insetX;
        EXPECT_NEAR(rt->anchorMax.y, c.max.y, 1e-6f) << c.width << "x" << c.height << " inset " << c.insetX;
    }
}

TEST_F(SmallWidgetsTest, BlinksToggleOnTheFrameAfterTheirTimerReachesTheRate)
{
    struct Case
    {
        double fps;
        int frames;
        int toggles;
    };
    // At 60 fps the timer reaches 0.075 on its fifth frame and toggles on the sixth; frames longer
    // than the rate toggle every other frame.
    for (const Case& c : std::vector<Case>{{60, 60, 10}, {10, 20, 10}})
    {
        auto& go = Node("blink");
        auto& image = go.AddComponent<engine::ui::Image>();
        auto& blink = go.AddComponent<Blink>();
        blink.isBlinking = true;
        // One frame runs before blinkOn is first read, so that anything the component does in its
        // first frame is not counted as a toggle.
        h->RunFrames(1, 1.0 / c.fps);
        int toggles = 0;
        bool on = blink.blinkOn;
        for (int i = 0; i < c.frames; ++i)
        {
            h->RunFrames(1, 1.0 / c.fps);
            toggles += blink.blinkOn != on ? 1 : 0;
            on = blink.blinkOn;
        }
        EXPECT_EQ(toggles, c.toggles) << c.fps << " fps";
        // The loop may stop in either phase, so both alpha values are accepted.
        EXPECT_TRUE(image.color.a == 0.5f || image.color.a == 0.0f);
        go.SetActive(false);
    }
    auto& paused = Node("paused").AddComponent<Blink>();
    paused.isBlinking = true;
    h->Loop().SetTimeScale(0.0f);
    h->RunFrames(30);
    EXPECT_FALSE(paused.blinkOn) << "no toggles while the game stands still";
    // Both arguments are multiplied by 0.165: 3 gives 0.495 for x, 4 gives 0.66 for y, and z
    // repeats y.
    paused.SetScale(3, 4);
    EXPECT_EQ(paused.GetTransform().LocalScale(), (engine::scene::Vector3{0.495f, 0.66f, 0.66f}));
}

TEST_F(SmallWidgetsTest, DirectionArrowsPointAlongTheDragAndNeedAJoystick)
{
    auto& stick = Node("stick", {200, 200});
    auto& joystick = stick.AddComponent<JoystickBase>();
    // The arrow is a child of the joystick's node. The one made at the end of the test has no
    // joystick above it and logs an error instead.
    auto& arrow = Node("arrow", {50, 50}, {}, &stick).AddComponent<DirectionArrow>();
    h->RunFrames(1);
    EXPECT_FALSE(arrow.GetGameObject().ActiveSelf()) << "hidden until a drag";
    struct Case
    {
        engine::render::Vector2 v;
        float degrees;
    };
    // Angles are counted from the positive x axis, counter-clockwise, so (1, 1) gives 45 and
    // straight down gives -90.
    for (const Case& c : std::vector<Case>{{{0, 1}, 90}, {{0, -1}, -90}, {{-1, 0}, -180}, {{1, 1}, 45}})
    {
        joystick.onDragHandler.Invoke(c.v);
        EXPECT_TRUE(arrow.GetGameObject().ActiveSelf());
        const auto q = arrow.GetTransform().LocalRotation();
        const float angle = 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
        // The same direction can come out a full turn apart, such as 180 against -180. The
        // remainder folds that difference of 360 to 0.
        EXPECT_NEAR(std::remainder(angle - c.degrees, 360.0f), 0.0f, 1e-3f) << c.v.x << "," << c.v.y;
    }
    joystick.onClickUp.Invoke({});
    EXPECT_FALSE(arrow.GetGameObject().ActiveSelf());

    LogCapture log;
    Node("lost").AddComponent<DirectionArrow>();
    h->RunFrames(1);
    EXPECT_TRUE(log.Contains(engine::platform::LogType::Error, "relies on the instance of the joystick!"));
}

TEST_F(SmallWidgetsTest, DragButtonsTurnTheirModelHalfADegreePerPixel)
{
    auto& surface = Node("drag", {400, 400});
    surface.AddComponent<engine::ui::Image>();
    auto& drag = surface.AddComponent<DragButton>();
    auto& modelObject = h->World().CreateGameObject({.name = "hero"});
    auto& model = modelObject.AddComponent<Model>();
    drag.SetTransf(&modelObject.GetTransform());
    h->RunFrames(1);
    // Twice atan2(z, w) is the angle only while the rotation is purely about z, with x and y of
    // the quaternion at zero.
    auto angle = [&]
    {
        const auto q = modelObject.GetTransform().LocalRotation();
        return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
    };
    // The two moves of 20 pixels add up to 40, which at half a degree per pixel makes 20 degrees.
    h->Events().PointerDown(0, {960, 540});
    h->Events().PointerMove(0, {980, 540});
    h->Events().PointerMove(0, {1000, 540});
    h->Events().PointerUp(0, {1000, 540});
    EXPECT_NEAR(angle(), 20.0f, 1e-3f) << "40 pixels sideways";
    model.drag = false;
    // The same 40 pixels again: a turn that was let through would bring the angle to 40.
    h->Events().PointerDown(0, {960, 540});
    h->Events().PointerMove(0, {1000, 540});
    h->Events().PointerUp(0, {1000, 540});
    EXPECT_NEAR(angle(), 20.0f, 1e-3f) << "a model that may not be turned stays";
}

TEST_F(SmallWidgetsTest, SpinnersTurnPerFrameAndUprightElementsIgnoreTheirParents)
{
    auto& parent = Node("parent");
    parent.GetTransform().SetLocalEulerAngles({0, 0, 30});
    auto& upright = Node("upright", {10, 10}, {}, &parent);
    upright.AddComponent<IgnoreParentRotation>();
    auto& spin = Node("spin").AddComponent<Quillmere::Tool::RotationUI>();
    // Two degrees in each of the ten frames make the 20 expected below.
    spin.rotateSpeed = 2.0f;
    h->RunFrames(10);
    const auto q = spin.GetTransform().LocalRotation();
    EXPECT_NEAR(2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f, 20.0f, 1e-3f);
    // Read in world space, where the parent's 30 degrees have to be cancelled. An element that
    // merely kept a zero local rotation would show z = sin(15°), about 0.26.
    const auto world = upright.GetTransform().Rotation();
    EXPECT_NEAR(world.z, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace dm::tests
