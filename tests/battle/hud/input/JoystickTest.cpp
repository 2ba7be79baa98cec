#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

#include "battle/hud/input/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hud_test
{
namespace
{

using dm::engine::render::Vector2;
using dm::engine::scene::GameObject;
using dm::engine::ui::PointerEventData;
using dm::engine::ui::RectTransform;

// A joystick object with its base and knob, as the battle window's panel makes them.
template <typename J>
struct Stick
{
    explicit Stick(bool dynamic = false)
    {
        GameObject& go = world.CreateGameObject({.name = "Stick"});
        go.AddComponent<RectTransform>();
        GameObject& bg = world.CreateGameObject({.name = "BackGround", .parent = &go.GetTransform()});
        bg.AddComponent<RectTransform>().anchoredPosition = {40.0f, 30.0f};
        GameObject& knob = world.CreateGameObject({.name = "Handle", .parent = &bg.GetTransform()});
        knob.AddComponent<RectTransform>();
        // Laid out once, as the canvas would: the base stands at its anchored place.
        bg.GetComponent<RectTransform>()->Layout();
        stick = &go.AddComponent<J>();
        stick->dynamic = dynamic;
        base = bg.GetComponent<RectTransform>();
        handle = knob.GetComponent<RectTransform>();
        stick->onDragHandler.AddListener([this](Vector2 v) { drags.push_back(v); });
    }
    void Down(int id, Vector2 at)
    {
        PointerEventData e{.pointerId = id, .position = at};
        stick->OnPointerDown(e);
    }
    void Drag(int id, Vector2 at)
    {
        PointerEventData e{.pointerId = id, .position = at};
        stick->OnDrag(e);
    }
    void Up(int id, Vector2 at)
    {
        PointerEventData e{.pointerId = id, .position = at};
        stick->OnPointerUp(e);
    }

    dm::engine::scene::World world;
    J* stick = nullptr;
    RectTransform* base = nullptr;
    RectTransform* handle = nullptr;
    std::vector<Vector2> drags;
};

struct DragCase
{
    int axis;
    Vector2 drag;
    Vector2 expected;
};

// A drag of 150 pixels on a radius of 100 is a full drag; one masked axis keeps the other's share of
// the normalised drag.
TEST(Joystick, ADragIsTheKnobsOffsetOverTheRadiusOnTheActiveAxes)
{
    const DragCase cases[] = {
        {-1, {150.0f, 0.0f}, {1.0f, 0.0f}},
        {-1, {90.0f, 120.0f}, {0.6f, 0.8f}},
        {-1, {30.0f, -40.0f}, {0.3f, -0.4f}},
        {Joystick::Horizontal, {90.0f, 120.0f}, {0.6f, 0.0f}},
        {Joystick::Vertical, {90.0f, 120.0f}, {0.0f, 0.8f}},
    };
    for (const DragCase& c : cases)
    {
        Stick<Joystick> s;
        s.stick->activatedAxis = c.axis;
        s.Down(0, {500.0f, 300.0f});
        s.Drag(0, {500.0f + c.drag.x, 300.0f + c.drag.y});
        EXPECT_NEAR(s.stick->dragPosition().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(s.stick->dragPosition().y, c.expected.y, 1e-5f);
        EXPECT_NEAR(s.handle->anchoredPosition.x, c.expected.x * 100.0f, 1e-3f);
        EXPECT_LE(s.stick->dragPosition().Magnitude(), 1.0f + 1e-6f);
    }
}

TEST(Joystick, FollowsOneFingerAndReportsAChangeOnce)
{
    Stick<Joystick> s;
    std::vector<Vector2> ups;
    s.stick->onClickUp.AddListener(
        [&](Vector2 at)
        {
            ups.push_back(at);
            // The release comes before the reset: the last drag is still there.
            EXPECT_NEAR(s.stick->dragPosition().x, 0.5f, 1e-5f);
        });
    s.Down(-2, {10.0f, 10.0f});
    EXPECT_FALSE(s.stick->IsDraging()) << "a secondary mouse button is not followed";
    s.Down(0, {100.0f, 100.0f});
    s.Down(1, {300.0f, 100.0f});
    EXPECT_EQ(s.stick->fingerId(), 0);
    s.Drag(1, {400.0f, 100.0f});
    EXPECT_TRUE(s.drags.empty()) << "another finger's drag moves nothing";
    s.Drag(0, {150.0f, 100.0f});
    s.Drag(0, {150.0f, 100.0f});
    EXPECT_EQ(s.drags.size(), 1u);
    s.Up(1, {150.0f, 100.0f});
    EXPECT_TRUE(s.stick->IsDraging()) << "another finger's release lets go of nothing";
    s.Up(0, {150.0f, 100.0f});
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_FALSE(s.stick->IsDraging());
    EXPECT_EQ(s.stick->dragPosition(), (Vector2{}));
    EXPECT_EQ(s.handle->anchoredPosition, (Vector2{}));
    // The same push again after the release is a change from the rest: it is reported.
    s.Down(0, {100.0f, 100.0f});
    s.Drag(0, {150.0f, 100.0f});
    ASSERT_EQ(s.drags.size(), 2u);
    EXPECT_EQ(s.drags[1], s.drags[0]);
}

TEST(Joystick, AFloatingBaseGoesUnderTheFingerAndBackHome)
{
    Stick<Joystick> s(true);
    const Vector2 home = s.base->anchoredPosition;
    s.Down(0, {210.0f, 180.0f});
    EXPECT_NEAR(s.base->anchoredPosition.x, 210.0f, 1e-3f);
    EXPECT_NEAR(s.base->anchoredPosition.y, 180.0f, 1e-3f);
    s.Up(0, {210.0f, 180.0f});
    EXPECT_EQ(s.base->anchoredPosition, home);
    // A fixed base stays.
    Stick<Joystick> fixed(false);
    fixed.Down(0, {210.0f, 180.0f});
    EXPECT_EQ(fixed.base->anchoredPosition, home);
}

// The panel makes the joystick before its base: the base's home is its laid-out place all the same,
// through a switch-off (the window frozen) and a floating press.
TEST(Joystick, AJoystickMadeBeforeItsBaseKeepsTheBasesLaidOutHome)
{
    dm::engine::scene::World world;
    GameObject& go = world.CreateGameObject({.name = "Stick"});
    go.AddComponent<RectTransform>();
    auto& stick = go.AddComponent<Joystick>();
    GameObject& bg = world.CreateGameObject({.name = "BackGround", .parent = &go.GetTransform()});
    auto& base = bg.AddComponent<RectTransform>();
    base.anchoredPosition = {40.0f, 30.0f};
    world.CreateGameObject({.name = "Handle", .parent = &bg.GetTransform()}).AddComponent<RectTransform>();
    base.Layout();
    // As the panel does once the parts exist.
    stick.dynamic = true;
    stick.ConfigJoystick();
    stick.SetEnabled(false);
    stick.SetEnabled(true);
    EXPECT_EQ(base.anchoredPosition, (Vector2{40.0f, 30.0f}));
    PointerEventData e{.pointerId = 0, .position = {210.0f, 180.0f}};
    stick.OnPointerDown(e);
    stick.OnPointerUp(e);
    EXPECT_EQ(base.anchoredPosition, (Vector2{40.0f, 30.0f}));
}

TEST(Joystick, SwitchedOffItLetsGoOfItsFinger)
{
    Stick<Joystick> s;
    s.Down(0, {0.0f, 0.0f});
    s.Drag(0, {50.0f, 0.0f});
    s.stick->SetEnabled(false);
    s.stick->SetEnabled(true);
    EXPECT_FALSE(s.stick->IsDraging());
    EXPECT_EQ(s.stick->dragPosition(), (Vector2{}));
}

// The knob crossing the inner circle (20): leaving raises false, coming back pulses and raises true; a
// step that starts or ends exactly on the circle raises nothing. A new press starts from the centre.
TEST(FireJoystick, TellsWhenTheKnobCrossesItsInnerCircle)
{
    Stick<FireJoystick> s;
    std::vector<bool> inside;
    int pulses = 0;
    FireJoystick::SetHaptics([&pulses] { ++pulses; });
    s.stick->onInsideHandler.AddListener([&inside](bool in) { inside.push_back(in); });
    s.Down(0, {0.0f, 0.0f});
    for (const float x : {30.0f, 10.0f, 20.0f, 30.0f, 20.0f, 5.0f})
    {
        s.Drag(0, {x, 0.0f});
    }
    EXPECT_EQ(inside, (std::vector<bool>{false, true}));
    EXPECT_EQ(pulses, 1);
    s.Up(0, {5.0f, 0.0f});
    EXPECT_EQ(s.stick->laseHandleRodius(), 0.0f);
    inside.clear();
    s.Down(0, {0.0f, 0.0f});
    s.Drag(0, {40.0f, 0.0f});
    EXPECT_EQ(inside, (std::vector<bool>{false}));
    FireJoystick::SetHaptics({});
}

TEST(UltimateJoystick, ShowsItsChargeAndTheFullMarker)
{
    Stick<UltimateJoystick> s;
    GameObject& fill = s.world.CreateGameObject({.name = "fill", .parent = &s.stick->GetTransform()});
    s.stick->sp_fill = &fill.AddComponent<ImageRe>();
    GameObject& point = s.world.CreateGameObject({.name = "point", .parent = &s.stick->GetTransform()});
    s.stick->point = &point;
    struct Case
    {
        float current;
        float limit;
        bool full;
        float fill;
    };
    for (const Case c : {Case{10.0f, 10.0f, true, 1.0f}, Case{9.0f, 10.0f, false, 0.9f},
                         Case{3.0f, 0.0f, false, 0.0f}, Case{12.0f, 10.0f, true, 1.0f}})
    {
        s.stick->FillSp(c.current, c.limit);
        EXPECT_EQ(s.stick->IsFill(), c.full) << c.current << "/" << c.limit;
        EXPECT_NEAR(s.stick->GetFill(), c.fill, 1e-6f);
        EXPECT_EQ(point.ActiveSelf(), c.full);
    }
}

}  // namespace
}  // namespace hud_test
