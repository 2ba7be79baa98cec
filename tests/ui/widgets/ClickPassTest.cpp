/*
 * Checks the full-screen catcher that guide steps lay over the UI, and which clicks it lets
 * through to what lies below. Arm gives the catcher a target, a step type and a callback; Tap then
 * sends a press and a release through the real event system. The callback, the buttons and the
 * joystick all write to one log, so each test compares both who was reached and in which order. In
 * the cases where a click is delivered, the callback's entry comes before the button's.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include "ui/widgets/JoystickBase.h"
#include "ui/widgets/UIClickPassHandler.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::Define::GuideShowType;

// Records the pointer events that reach it.
class Stick : public JoystickBase,
              public engine::ui::IPointerDownHandler,
              public engine::ui::IPointerUpHandler,
              public engine::ui::IDragHandler
{
public:
    // Set by the test right after the component is added; the handlers use it without a check, so
    // it has to be there before the first event.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(engine::ui::PointerEventData&) override { log->emplace_back("stick down"); }
    void OnPointerUp(engine::ui::PointerEventData&) override { log->emplace_back("stick up"); }
    void OnDrag(engine::ui::PointerEventData&) override { log->emplace_back("stick drag"); }
};

class ClickPassTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // A panel with a button "target" (left) and a button "other" (right).
        panel = &Node("panel", {800, 400});
        panel->AddComponent<engine::ui::Image>();
        // Sits 200 units left of the panel's centre, which is the screen's centre, so its middle
        // is at 760, 540 on screen. The constant onTarget relies on this offset, as onOther does
        // on the one to the right.
        target = &Node("target", {100, 100}, {-200, 0}, panel);
        target->AddComponent<engine::ui::Image>();
        target->AddComponent<engine::ui::Button>().onClick.AddListener([this]
                                                                       { log.emplace_back("target"); });
        auto& other = Node("other", {100, 100}, {200, 0}, panel);
        other.AddComponent<engine::ui::Image>();
        other.AddComponent<engine::ui::Button>().onClick.AddListener([this] { log.emplace_back("other"); });
        // The catcher over everything.
        auto& catcherObject = Node("catcher", {1920, 1080});
        // Created after the panel and therefore in front of it, so it receives the pointer first.
        // It takes hits across the whole screen without drawing an image.
        catcherObject.AddComponent<engine::ui::Empty4Raycast>();
        catcher = &catcherObject.AddComponent<UIClickPassHandler>();
        catcher->eventSystem = &h->Events();
        h->RunFrames(1);
    }

    void Arm(GuideShowType type)
    {
        // The callback's argument tells a click on the target (true) from one that went elsewhere
        // or was a story click (false).
        catcher->SetTarget(
            target->GetComponent<engine::ui::RectTransform>(),
            [this](bool ok) { log.emplace_back(ok ? "guide true" : "guide false"); }, static_cast<int>(type));
    }
    void Tap(engine::render::Vector2 at)
    {
        h->Events().PointerDown(0, at);
        h->Events().PointerUp(0, at);
    }

    const engine::render::Vector2 onTarget{760, 540};
    const engine::render::Vector2 onOther{1160, 540};
    const engine::render::Vector2 onPanel{960, 640};
    const engine::render::Vector2 outside{100, 100};
    engine::scene::GameObject* target = nullptr;
    engine::scene::GameObject* panel = nullptr;
    UIClickPassHandler* catcher = nullptr;
    std::vector<std::string> log;
};

TEST_F(ClickPassTest, EachKindOfStepLetsThroughWhatItAllows)
{
    struct Case
    {
        std::string what;
        GuideShowType type;
        engine::render::Vector2 at;
        std::vector<std::string> log;
    };
    // Forced steps pass clicks on the target and swallow the rest without a callback. Weak steps
    // also pass a click on another button, but report false, and stay silent if nothing below
    // takes the click. A story click reports false and delivers nothing even on the target. The
    // last three types neither report nor deliver.
    const std::vector<Case> cases{
        {"a forced click on the target", GuideShowType::ForceClick, onTarget, {"guide true", "target"}},
        {"a forced click beside it", GuideShowType::ForceClick, onOther, {}},
        {"a forced click outside everything", GuideShowType::ForceClick, outside, {}},
        {"a weak click on the target", GuideShowType::WeakClick, onTarget, {"guide true", "target"}},
        {"a weak click on another button", GuideShowType::DelayWeakClick, onOther, {"guide false", "other"}},
        {"a weak click where nothing takes it", GuideShowType::WeakClick, outside, {}},
        {"a story click", GuideShowType::ClickStory, onTarget, {"guide false"}},
        {"no step", GuideShowType::None, onTarget, {}},
        {"a story", GuideShowType::Story, onTarget, {}},
        {"a module unlock", GuideShowType::ModuleUnlock, onOther, {}},
    };
    for (const auto& c : cases)
    {
        // The log is shared by all cases, so it is emptied before each one; arming again then
        // replaces the previous case's step.
        log.clear();
        Arm(c.type);
        Tap(c.at);
        EXPECT_EQ(log, c.log) << c.what;
    }
}

TEST_F(ClickPassTest, TheTargetsParentTakesTheClickWhenItHandlesPointerEvents)
{
    // The parent takes clicks of its own, and the target has no graphic: the parent is hit there.
    panel->AddComponent<engine::ui::Button>().onClick.AddListener([this] { log.emplace_back("panel"); });
    // Without this the target's own image would be hit and its button would answer. Now the panel
    // behind it is hit at the same point, and a hit on the target's parent still counts as the
    // target, hence "guide true".
    target->GetComponent<engine::ui::Image>()->raycastTarget = false;
    h->RunFrames(1);
    Arm(GuideShowType::ForceClick);
    Tap(onTarget);
    EXPECT_EQ(log, (std::vector<std::string>{"guide true", "panel"}));
}

TEST_F(ClickPassTest, ClearingFromTheCallbackStillDeliversAndLaterClicksAreAbsorbed)
{
    catcher->SetTarget(
        target->GetComponent<engine::ui::RectTransform>(),
        [this](bool ok)
        {
            log.emplace_back(ok ? "guide true" : "guide false");
            // The callback runs before the click is passed on, so the delivery must not depend on
            // the target that Clear takes away.
            catcher->Clear();
        },
        static_cast<int>(GuideShowType::ForceClick));
    Tap(onTarget);
    EXPECT_EQ(log, (std::vector<std::string>{"guide true", "target"}));
    log.clear();
    Tap(onTarget);
    // This tap would be swallowed by a forced step as well; the one on the target before it is
    // what shows that the step is gone.
    Tap(onOther);
    EXPECT_TRUE(log.empty());
}

TEST_F(ClickPassTest, InsideAJoystickTheGestureGoesToTheJoystick)
{
    // The offset 0, -300 from the centre 960, 540 puts the stick at 960, 240. The knob has no
    // offset of its own, so it shares that point.
    auto& stickObject = Node("stick", {300, 300}, {0, -300});
    stickObject.AddComponent<engine::ui::Image>();
    auto& stick = stickObject.AddComponent<Stick>();
    stick.log = &log;
    auto& knob = Node("knob", {100, 100}, {}, &stickObject);
    knob.AddComponent<engine::ui::Image>();
    // The catcher stays in front.
    catcher->GetTransform().SetSiblingIndex(canvas->GetTransform().ChildCount() - 1);
    h->RunFrames(1);
    catcher->SetTarget(
        knob.GetComponent<engine::ui::RectTransform>(),
        [this](bool ok) { log.emplace_back(ok ? "guide true" : "guide false"); },
        static_cast<int>(GuideShowType::ForceClick));
    // SetTarget sets this from where the target sits, here below a JoystickBase. The rest of the
    // test makes no sense without it, so it is an ASSERT.
    ASSERT_TRUE(catcher->isJoystick);
    const engine::render::Vector2 onKnob{960, 240};
    Tap(onKnob);
    // The log holds no stick entries, so a plain tap does not reach the joystick's own handlers.
    EXPECT_EQ(log, (std::vector<std::string>{"guide true"}))
        << "press and release pass to the knob, no click";

    // The knob's parent is the joystick: a drag from the knob hands the gesture over at once.
    log.clear();
    h->Events().PointerDown(0, onKnob);
    h->Events().PointerMove(0, {960, 260});
    h->Events().PointerMove(0, {960, 280});
    h->Events().PointerMove(0, {960, 300});
    h->Events().PointerUp(0, {960, 300});
    // Three moves give two drag entries, and the release goes to the stick instead of the knob.
    // There is no "stick down": the press was over before the gesture changed hands.
    EXPECT_EQ(log, (std::vector<std::string>{"guide true", "stick drag", "stick drag", "stick up"}));
}

}  // namespace
}  // namespace dm::tests
