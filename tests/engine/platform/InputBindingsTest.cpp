/*
 * Checks input in two layers: the text form of a binding, which must survive a round trip through
 * Parse and Name, and the per-frame state of actions computed from raw events. The fixture binds
 * actions in a map, feeds key, pad axis and pad button events to the state, and queries it by
 * action name. Held and Value follow the current inputs, while Pressed and Released describe the
 * running frame until EndFrame clears them.
 */
#include "engine/platform/InputBindings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace dm::engine::platform
{
namespace
{

TEST(Binding, ParsesEveryKindOfInputAndWritesItBackTheSame)
{
    const struct
    {
        const char* text;
        Binding expected;
    } cases[] = {
        {"W", Binding::OfKey(Key::W)},
        {"0", Binding::OfKey(Key::Num0)},
        {"Space", Binding::OfKey(Key::Space)},
        {"LeftShift", Binding::OfKey(Key::LeftShift)},
        {"F12", Binding::OfKey(Key::F12)},
        {"PadA", Binding::OfButton(PadButton::A)},
        {"PadStart", Binding::OfButton(PadButton::Start)},
        {"PadLB", Binding::OfButton(PadButton::LeftShoulder)},
        {"PadLeftX+", Binding::OfAxis(PadAxis::LeftX, 1)},
        {"PadRightY-", Binding::OfAxis(PadAxis::RightY, -1)},
        {"PadRT", Binding::OfAxis(PadAxis::RightTrigger, 1)},
    };
    for (const auto& c : cases)
    {
        const auto b = Binding::Parse(c.text);
        ASSERT_TRUE(b.has_value()) << c.text;
        EXPECT_EQ(*b, c.expected) << c.text;
        EXPECT_EQ(b->Name(), c.text);
    }
}

TEST(Binding, EveryKeyHasANameOfItsOwnThatReadsBackAsIt)
{
    // Walks the enum by number, so a key added between A and Count without a name of its own, or
    // with one already taken, fails here.
    for (int k = static_cast<int>(Key::A); k < static_cast<int>(Key::Count); ++k)
    {
        const auto key = static_cast<Key>(k);
        const std::string_view name = KeyName(key);
        ASSERT_FALSE(name.empty()) << k;
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
    EXPECT_EQ(KeyName(Key::Num7), "7");
    EXPECT_EQ(KeyName(Key::Backslash), "Backslash");
}

TEST(Binding, NamesNothingForTextThatIsNoInput)
{
    // Names are case-sensitive ("w"), a stick axis needs its sign ("PadLeftX" lacks it), and a
    // trigger takes none ("PadRT+").
    for (const char* text :
         {"", "Unknown", "w", "Spcae", "PadLeftX", "PadRT+", "PadZ", "PadLeftX*", "+", "F13"})
    {
        EXPECT_FALSE(Binding::Parse(text).has_value()) << text;
    }
}

class InputStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        map.Bind("Throw", {Binding::OfKey(Key::Space), Binding::OfAxis(PadAxis::RightTrigger, 1)});
        // "Right" and "Left" share one stick axis with opposite signs, so a single axis event
        // decides both.
        map.Bind("Right", {Binding::OfKey(Key::D), Binding::OfAxis(PadAxis::LeftX, 1)});
        map.Bind("Left", {Binding::OfAxis(PadAxis::LeftX, -1)});
        map.Bind("Jump", {Binding::OfButton(PadButton::A)});
    }
    void Key(platform::Key k, bool down, bool repeat = false)
    {
        state.OnKey({.key = k, .down = down, .repeat = repeat});
    }
    // The default pad id matches the one the unplugging test adds and removes, so axis values set
    // here belong to that controller.
    void Axis(PadAxis a, float v, int pad = 7) { state.OnPadAxis({.pad = pad, .axis = a, .value = v}); }

    ActionMap map;
    // Built before SetUp binds anything, yet the tests see those bindings, so it reads the map
    // live; the map must be declared first.
    InputState state{map};
};

TEST_F(InputStateTest, APressAndReleaseBetweenTwoFramesAreBothSeenByTheFrame)
{
    Key(Key::Space, true);
    Key(Key::Space, false);
    // Both edges are kept although the key is already up again; looking only at the current state
    // would lose a tap shorter than a frame.
    EXPECT_TRUE(state.Pressed("Throw"));
    EXPECT_TRUE(state.Released("Throw"));
    EXPECT_FALSE(state.Held("Throw"));
    state.EndFrame();
    EXPECT_FALSE(state.Pressed("Throw"));
    EXPECT_FALSE(state.Released("Throw"));
}

TEST_F(InputStateTest, AutoRepeatOfAHeldKeyIsNoNewPress)
{
    Key(Key::Space, true);
    state.EndFrame();
    Key(Key::Space, true, true);
    EXPECT_TRUE(state.Held("Throw"));
    EXPECT_FALSE(state.Pressed("Throw"));
}

TEST_F(InputStateTest, StickValuesStartPastTheDeadZoneAlongTheBoundDirection)
{
    // The expected values fit a dead zone of 0.2, with the rest stretched back to 0..1: a stick at
    // 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. NaN must read as zero in both directions.
    const struct
    {
        float stick;
        float right;
        float left;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},          {InputState::kDeadZone, 0.0f, 0.0f},
        {0.6f, 0.5f, 0.0f},          {1.0f, 1.0f, 0.0f},
        {-1.0f, 0.0f, 1.0f},         {5.0f, 1.0f, 0.0f},  // out of range: held at full
        {std::nanf(""), 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        Axis(PadAxis::LeftX, c.stick);
        EXPECT_FLOAT_EQ(state.Value("Right"), c.right) << c.stick;
        EXPECT_FLOAT_EQ(state.Value("Left"), c.left) << c.stick;
    }
}

TEST_F(InputStateTest, AnActionTakesTheLargestOfItsInputs)
{
    Axis(PadAxis::LeftX, 0.5f);
    // A stick at 0.5 is worth 0.375 after the dead zone, which is not enough to count as held. The
    // key then lifts the action to 1, and releasing it drops the value back to 0.375.
    EXPECT_FALSE(state.Held("Right"));
    Key(Key::D, true);
    EXPECT_FLOAT_EQ(state.Value("Right"), 1.0f);
    EXPECT_TRUE(state.Pressed("Right"));
    Key(Key::D, false);
    EXPECT_FLOAT_EQ(state.Value("Right"), 0.375f);
}

TEST_F(InputStateTest, AControllerPulledOutLetsGoOfWhatItHeldAndKeysStayHeld)
{
    state.OnPadDevice({.pad = 7, .added = true, .name = "pad"});
    Axis(PadAxis::RightTrigger, 1.0f);
    state.OnPadButton({.pad = 7, .button = PadButton::A, .down = true});
    Key(Key::D, true);
    // Ends the frame of the presses, so the releases checked below can come only from the
    // controller going away.
    state.EndFrame();
    ASSERT_EQ(state.Pads(), 1);

    state.OnPadDevice({.pad = 7, .added = false});
    EXPECT_EQ(state.Pads(), 0);
    EXPECT_FALSE(state.Held("Throw"));
    EXPECT_TRUE(state.Released("Throw"));
    EXPECT_TRUE(state.Released("Jump"));
    EXPECT_TRUE(state.Held("Right"));
}

TEST_F(InputStateTest, ReleaseAllLetsGoOfKeysAndControllersWithoutReleasingAnything)
{
    Key(Key::Space, true);
    Axis(PadAxis::LeftX, -1.0f);
    state.ReleaseAll();
    EXPECT_FALSE(state.Held("Throw"));
    EXPECT_FALSE(state.Held("Left"));
    EXPECT_FALSE(state.Pressed("Throw"));
    EXPECT_FALSE(state.Released("Throw"));
    Key(Key::Space, false);  // the late release of a key let go of already
    EXPECT_FALSE(state.Released("Throw"));
    // ReleaseAll also forgot that the key was down, so the next key-down counts as a fresh press.
    Key(Key::Space, true);
    EXPECT_TRUE(state.Pressed("Throw"));
}

TEST_F(InputStateTest, AnUnboundActionIsNeverHeld)
{
    Key(Key::Space, true);
    EXPECT_FALSE(state.Held("Nothing"));
    EXPECT_TRUE(map.BindingsOf("Nothing").empty());
}

}  // namespace
}  // namespace dm::engine::platform
