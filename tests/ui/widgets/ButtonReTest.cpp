/*
 * Drives ButtonRe and ButtonEventSender with simulated pointer input and compares the order of the
 * events they raise. The fixture builds buttons whose listeners append to one shared list, and it
 * replaces the effect audio player so that click sounds land in a second list. Hold presses, lets
 * frames pass and releases, which decides between a click and a long press. The sender tests use
 * the same gesture to reach a method on a receiver higher up in the hierarchy, found by its name.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include "core/util/ReflectionTable.h"
#include "core/util/UtilScene.h"

#include "ui/widgets/ButtonEventSender.h"
#include "ui/widgets/ButtonRe.h"

#include "tests/support/LogCapture.h"
#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

class ButtonReTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The player is set through a free function and captures this fixture, so TearDown has to
        // take it out again before the fixture dies.
        Util::SetEffectAudioPlayer([this](std::string_view name, float) { sounds.emplace_back(name); });
    }
    void TearDown() override
    {
        Util::SetEffectAudioPlayer({});
        WidgetFixture::TearDown();
    }

    // A button at the screen's centre that writes its events into `events`.
    ButtonRe& Button(bool longPress)
    {
        auto& go = Node("button", {200, 100});
        go.AddComponent<engine::ui::Image>();
        auto& b = go.AddComponent<ButtonRe>();
        b.enableLongPress = longPress;
        b.onClick.AddListener([this] { events.emplace_back("click"); });
        b.onClickDown.AddListener([this] { events.emplace_back("down"); });
        b.onClickUp.AddListener([this] { events.emplace_back("up"); });
        b.onPressStart.AddListener([this] { events.emplace_back("start"); });
        b.onPress.AddListener([this] { events.emplace_back("press"); });
        b.onPressEnd.AddListener([this] { events.emplace_back("end"); });
        // One frame lets the new button get its layout before a test points at it.
        h->RunFrames(1);
        return b;
    }

    // Holds the pointer down at the centre for `seconds` (frames of 1/60 s), then releases it there or
    // after leaving the button.
    void Hold(double seconds, bool leaveFirst = false)
    {
        h->Events().PointerDown(0, centre);
        h->RunSeconds(seconds);
        if (leaveFirst)
        {
            // The button covers x 860 to 1060 and y 490 to 590, so this point is well outside it.
            // The move comes first so that the button sees the pointer leave before the release.
            h->Events().PointerMove(0, {10, 10});
            h->Events().PointerUp(0, {10, 10});
        }
        else
        {
            h->Events().PointerUp(0, centre);
        }
    }

    const engine::render::Vector2 centre{960, 540};
    std::vector<std::string> events;
    std::vector<std::string> sounds;
};

TEST_F(ButtonReTest, TapsAndLongPressesRaiseTheirEventsInOrder)
{
    struct Case
    {
        std::string what;
        bool longPress;
        double hold;
        bool leave;
        std::vector<std::string> events;
        int sounds;
    };
    // A hold of 0.9 s is still a tap and one of 1.5 s is a long press, which replaces both the
    // click and its sound. By 3.5 s two repeats have followed the start. On a release over the
    // button "up" comes before "end"; when the pointer leaves first, leaving ends the press, so
    // "end" comes before "up".
    const std::vector<Case> cases{
        {"a tap", false, 0.1, false, {"down", "up", "click"}, 1},
        {"no long press however long", false, 3.5, false, {"down", "up", "click"}, 1},
        {"held 0.9 s", true, 0.9, false, {"down", "up", "click"}, 1},
        {"held 1.5 s", true, 1.5, false, {"down", "start", "up", "end"}, 0},
        {"held 3.5 s", true, 3.5, false, {"down", "start", "press", "press", "up", "end"}, 0},
        {"left before the release", true, 1.5, true, {"down", "start", "end", "up"}, 0},
    };
    for (const auto& c : cases)
    {
        events.clear();
        sounds.clear();
        ButtonRe& b = Button(c.longPress);
        Hold(c.hold, c.leave);
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_EQ(static_cast<int>(sounds.size()), c.sounds) << c.what;
        // Each case puts a new button on the same spot and all of them write to the same list, so
        // the old one is switched off before the next is built.
        b.GetGameObject().SetActive(false);
    }
}

TEST_F(ButtonReTest, AZeroIntervalRaisesOnlyStartAndEndAndSoundsFollowTheSettings)
{
    ButtonRe& b = Button(true);
    // With an interval of 0 the repeats are off: the same 3.5 s that give two "press" entries by
    // default give none here.
    b.pressInterval = 0.0f;
    Hold(3.5);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "start", "up", "end"}));

    events.clear();
    b.enableLongPress = false;
    b.interactable = false;
    Hold(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"})) << "no click event, down and up regardless";
    // The list was not cleared since the start of the test, so the single entry also shows that
    // the long press above made no sound.
    EXPECT_EQ(sounds, (std::vector<std::string>{"effect_click"})) << "but the sound";
    b.clickAudio.clear();
    b.interactable = true;
    Hold(0.1);
    // The count stays at the one sound from the previous tap, even though this tap does click.
    EXPECT_EQ(sounds.size(), 1u) << "an empty sound name clicks silently";
}

// Receiver that offers OnClickBuy through its reflection table. The table is a function static,
// built on the first call and shared by all instances; its name "Shop" is what the error message
// below starts with.
class Shop : public ButtonEventReceiver
{
public:
    int bought = 0;
    void OnClickBuy() { ++bought; }
    const dm::core::ReflectionTable& ReflectionMembers() const override
    {
        static const dm::core::ReflectionTable table =
            dm::core::ReflectionTable("Shop").Method("OnClickBuy", &Shop::OnClickBuy);
        return table;
    }
};

TEST_F(ButtonReTest, SendersCallTheirReceiversMethodByNameOncePerClick)
{
    auto& shopObject = Node("shop", {1920, 1080});
    auto& shop = shopObject.AddComponent<Shop>();
    auto& go = Node("buy", {200, 100}, {}, &shopObject);
    go.AddComponent<engine::ui::Image>();
    go.AddComponent<ButtonRe>();
    auto& sender = go.AddComponent<ButtonEventSender>();
    sender.eventName = "Buy";
    // Switching the sender off and on again must not leave it listening twice, or one tap would
    // buy two.
    sender.SetEnabled(false);
    sender.SetEnabled(true);
    h->RunFrames(1);
    Hold(0.1);
    EXPECT_EQ(shop.bought, 1);

    LogCapture log;
    // The name is changed after the sender has already served a click, so the method must be
    // looked up at each click. "Sell" becomes "OnClickSell", which the table lacks, and that gives
    // an error in the log.
    sender.eventName = "Sell";
    Hold(0.1);
    EXPECT_TRUE(log.Contains(engine::platform::LogType::Error, "Shop no Method named OnClickSell."));

    // This button has no Shop among its parents, although its event name would fit one.
    auto& lonely = Node("lonely", {100, 100}, {700, 400});
    lonely.AddComponent<engine::ui::Image>();
    lonely.AddComponent<ButtonRe>();
    lonely.AddComponent<ButtonEventSender>().eventName = "Buy";
    h->RunFrames(1);
    // The offset 700, 400 from the centre 960, 540 gives 1660, 940. Pointer 1 keeps this tap apart
    // from the earlier ones made with pointer 0.
    h->Events().PointerDown(1, {1660, 940});
    h->Events().PointerUp(1, {1660, 940});
    EXPECT_EQ(shop.bought, 1) << "a sender without a receiver above does nothing";
}

}  // namespace
}  // namespace dm::tests
