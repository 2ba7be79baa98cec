/*
 * Feeds made-up stick and button frames to a device input view and checks the battle input it
 * returns for each. No hero is passed, since the tests read the returned data directly. The view
 * remembers presses and hold times between calls, so the order of frames within a test matters,
 * and a press has to be followed by its hold and release frames. Directions come back as whole
 * numbers, with 10000 for length 1.
 */
#include "battle/hud/DeviceInputView.h"

#include "tests/tables/support/TablePeers.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quillmere::UI
{
namespace
{

constexpr float kFrame = 1.0f / 60.0f;

DeviceButton Press()
{
    return {.held = true, .pressed = true};
}
DeviceButton Hold()
{
    return {.held = true};
}
DeviceButton Release()
{
    return {.released = true};
}
// Pressed and let go within one frame, so the button is never seen as held.
DeviceButton Tap()
{
    return {.pressed = true, .released = true};
}

class DeviceInputViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The config values are shared beyond this fixture, so they are saved here and put back in
        // TearDown; otherwise later tests would run with the 0.2.
        saved = ConstCfgTestPeer::Values();
        ConstCfgTestPeer::Values().dragSensitivity = 0.2f;
    }
    void TearDown() override { ConstCfgTestPeer::Values() = saved; }

    GamePlay::InputData Frame(const DeviceSticks& s, float dt = kFrame) { return view.Tick(nullptr, s, dt); }
    GamePlay::InputData Throw(DeviceButton b, dm::engine::fixmath::FloatVector2 aim = {})
    {
        return Frame({.aim = aim, .throwButton = b});
    }

    ConstCfgValues saved;
    DeviceInputView view;
};

TEST_F(DeviceInputViewTest, AnyPushOfTheMoveStickMovesAtFullLengthInItsDirection)
{
    // The push is scaled to length 1 whatever its strength: 0.3 gives 10000, and the diagonal
    // gives 7071 on each axis. A push as tiny as 0.000001 counts as none, which avoids a direction
    // made from noise.
    const struct
    {
        dm::engine::fixmath::FloatVector2 stick;
        std::int64_t x;
        std::int64_t y;
    } cases[] = {
        {{0.3f, 0.0f}, 10000, 0},  {{0.0f, -1.0f}, 0, -10000}, {{1.0f, 1.0f}, 7071, 7071},
        {{0.000001f, 0.0f}, 0, 0}, {{0.0f, 0.0f}, 0, 0},
    };
    for (const auto& c : cases)
    {
        const auto f = Frame({.move = c.stick});
        EXPECT_NEAR(static_cast<double>(f.move_x), static_cast<double>(c.x), 1.0)
            << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(static_cast<double>(f.move_y), static_cast<double>(c.y), 1.0);
    }
}

TEST_F(DeviceInputViewTest, ATapThrowsOnceOnItsReleaseAndWithoutAimNoDirection)
{
    EXPECT_TRUE(Throw(Tap()).inputThrow);
    EXPECT_EQ(Throw(Tap()).throw_x, 0);
    EXPECT_FALSE(Throw(Press()).inputThrow);
    EXPECT_FALSE(Throw(Hold()).inputThrow);
    const auto released = Throw(Release());
    EXPECT_TRUE(released.inputThrow);
    EXPECT_FALSE(Throw({}).inputThrow);
}

TEST_F(DeviceInputViewTest, AimingPastTheSensitivityThrowsAtOnceEveryFrameAndTheReleaseOnceMore)
{
    const dm::engine::fixmath::FloatVector2 right{1.0f, 0.0f};
    for (const DeviceButton b : {Press(), Hold(), Hold()})
    {
        const auto f = Throw(b, right);
        EXPECT_TRUE(f.inputThrow);
        EXPECT_EQ(f.throw_x, 10000);
        EXPECT_EQ(f.aim_x, 10000);
    }
    EXPECT_TRUE(Throw(Release(), right).inputThrow);
    // Aim at exactly the sensitivity counts; below it the press waits for its release.
    EXPECT_TRUE(Throw(Press(), {0.2f, 0.0f}).inputThrow);
    // Ends the aimed press, so that the next one starts anew with the weaker aim.
    Throw(Release());
    EXPECT_FALSE(Throw(Press(), {0.1f, 0.0f}).inputThrow);
    const auto tapped = Throw(Release(), {0.1f, 0.0f});
    EXPECT_TRUE(tapped.inputThrow);
    EXPECT_EQ(tapped.throw_x, 0);
}

TEST_F(DeviceInputViewTest, APressHeldPastTheHoldTimeKeepsThrowingAndItsReleaseAddsNone)
{
    Throw(Press());
    int frames = 1;
    // Stops a frame short of the hold time, so that rounding in the summed frame times can't bring
    // the throw into this loop. The three frames after it give the throw room to start on either
    // side of the limit.
    while (static_cast<float>(frames) * kFrame < DeviceInputView::kThrowHoldTime - kFrame)
    {
        EXPECT_FALSE(Throw(Hold()).inputThrow) << frames;
        ++frames;
    }
    bool threw = false;
    for (int i = 0; i < 3; ++i)
    {
        threw = Throw(Hold()).inputThrow || threw;
    }
    EXPECT_TRUE(threw);
    EXPECT_TRUE(Throw(Hold()).inputThrow);
    // The held throw has already fired, so letting go adds nothing, unlike the release of an aimed
    // press.
    EXPECT_FALSE(Throw(Release()).inputThrow);
}

// What the hold-throw tip teaches, done with keys or a pad (a held throw starting, a throw along the
// aim) is told once, in its frame; a tap or an aim below the sensitivity teaches nothing.
TEST_F(DeviceInputViewTest, TellsTheFrameThatDidWhatTheHoldThrowTipTeaches)
{
    const struct
    {
        const char* name;
        dm::engine::fixmath::FloatVector2 aim;
        int heldFrames;  // frames held after the press, then released
        int taughtAt;    // the frame (0: the press) that teaches, or -1
    } cases[] = {
        {"an aimed press", {1.0f, 0.0f}, 0, 0},
        {"a tap", {}, 0, -1},
        {"a short press below the sensitivity", {0.1f, 0.0f}, 20, -1},
        {"a press held past the hold time", {}, 45, 39},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DeviceInputView fresh;
        std::vector<int> taught;
        // Frame 0 presses, the held frames follow and the last one releases. With 45 held frames
        // the release is frame 46, and frame 39, which teaches, comes 0.65 s after the press; with
        // 20 the release comes at 0.35 s, too early for a held throw.
        for (int i = 0; i <= c.heldFrames + 1; ++i)
        {
            const DeviceButton b = i == 0 ? (c.heldFrames == 0 && c.aim.x == 0.0f ? Tap() : Press())
                                   : i <= c.heldFrames ? Hold()
                                                       : Release();
            fresh.Tick(nullptr, {.aim = c.aim, .throwButton = b}, kFrame);
            if (fresh.ThrowTaught())
            {
                taught.push_back(i);
            }
        }
        if (c.taughtAt < 0)
        {
            EXPECT_TRUE(taught.empty());
        }
        else
        {
            ASSERT_FALSE(taught.empty());
            EXPECT_EQ(taught.front(), c.taughtAt);
        }
    }
}

TEST_F(DeviceInputViewTest, AFreezeEndsTheHoldAndTheLaterReleaseIsATap)
{
    Throw(Press());
    Throw(Hold(), {});
    view.Tick(nullptr, {.throwButton = Hold()}, 1.0f);  // past the hold time
    ASSERT_TRUE(Throw(Hold()).inputThrow);
    // The button stays down, but its hold time starts over: the next held frame throws nothing,
    // and the release comes early enough to count as a tap, although no new press was seen.
    view.Freeze();
    EXPECT_FALSE(Throw(Hold()).inputThrow);
    EXPECT_TRUE(Throw(Release()).inputThrow);
}

TEST_F(DeviceInputViewTest, AStrikeInTheFrameOfAThrowStrikesOnly)
{
    // The aimed press would throw at once on its own, so the zeros show that the strike drops both
    // the throw and its aim.
    const auto f = Frame({.aim = {1.0f, 0.0f}, .throwButton = Press(), .strike = Tap()});
    EXPECT_TRUE(f.attack);
    EXPECT_FALSE(f.inputThrow);
    EXPECT_EQ(f.throw_x, 0);
    EXPECT_EQ(f.aim_x, 0);
}

TEST_F(DeviceInputViewTest, ADashPressDashesAndAHeldOneSprintsUntilLetGo)
{
    EXPECT_TRUE(Frame({.dash = Press()}).dash);
    EXPECT_FALSE(Frame({.dash = Hold()}).dash);
    EXPECT_FALSE(Frame({.dash = Hold()}).dashHeld);
    // A single frame as long as the hold time is enough to start the sprint. After that, frames of
    // normal length keep it going until the release.
    EXPECT_TRUE(Frame({.dash = Hold()}, DeviceInputView::kDashHoldTime).dashHeld);
    EXPECT_TRUE(Frame({.dash = Hold()}).dashHeld);
    EXPECT_FALSE(Frame({.dash = Release()}).dashHeld);
    EXPECT_FALSE(Frame({.dash = Press()}).dashHeld);  // a new press starts over
}

TEST_F(DeviceInputViewTest, TheUltimateAimsWhileHeldAndIsCastOnRelease)
{
    const auto aiming = Frame({.aim = {0.0f, 0.5f}, .ultimate = Press()});
    EXPECT_FALSE(aiming.ultimate);
    // Unlike the move stick, the aim keeps its strength, so 0.5 gives 5000; only lengths above 1
    // are cut.
    EXPECT_EQ(aiming.ultimate_y, 5000);
    const auto cast = Frame({.aim = {0.0f, 2.0f}, .ultimate = Release()});
    EXPECT_TRUE(cast.ultimate);
    EXPECT_EQ(cast.ultimate_y, 10000);  // at most length 1
    EXPECT_EQ(Frame({.aim = {0.0f, 1.0f}}).ultimate_y, 0);
}

TEST_F(DeviceInputViewTest, OnlyFramesWithSomethingInThemCount)
{
    Frame({});
    Frame({.move = {1.0f, 0.0f}});
    Frame({});
    Throw(Tap());
    // The moving frame and the tap count one each, the two empty frames nothing.
    EXPECT_EQ(view.RecordedFrames(), 2);
}

}  // namespace
}  // namespace Quillmere::UI
