/*
 * Plays touch gestures into a running battle at chosen frames and checks which inputs the view
 * recorded for them. The tests share one pattern: wait for the battle to play, take that frame as
 * zero, act from the frame callback, and read the record. What the callback does in frame k shows
 * in the record of frame k + 1, and the expected frames are written with that step in mind. The
 * battle manager and the marker factory are process-wide, so a test must leave neither paused nor
 * bound to its own locals.
 */
#include "battle/entity/BattleUtil.h"
#include "battle/hud/input/BattleInputView.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"

#include "tests/battle/hud/support/HudMatch.h"

#include "generated/tables/ConstCfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace hud_test
{
namespace
{

using GamePlay::PlayerInputType;
using T = PlayerInputType;

// One finger's gesture on one control, or the battle paused or resumed, at a frame counted from the
// first frame the battle plays.
struct Action
{
    // Tap is a whole press and release made in one frame; the last two act on the battle and
    // ignore control, offset and pointer.
    enum Kind
    {
        Down,
        Move,
        Up,
        Tap,
        Pause,
        Unpause,
    };
    int at = 0;
    Kind kind = Down;
    const char* control = "";
    // In pixels, from the control for a press or a tap, and from where the pointer went down for a
    // move or a release.
    Vector2 offset{};
    int pointer = 0;
};

// What the frame's record must hold and must not.
struct Expect
{
    // Counted as Action::at is, so the effect of an action at 1 is expected at 2.
    int at = 0;
    // Types named in neither set are not checked, so a case lists only what it is about.
    std::set<T> has;
    std::set<T> hasNot;
};

struct TouchCase
{
    // Also becomes the test's name once its punctuation and spaces are replaced, so two names must
    // still differ after that.
    const char* name;
    // Actions of the same frame are played in the order they are listed.
    std::vector<Action> actions;
    std::vector<Expect> expects;
};

constexpr const char* kThrow = "InputView/ThrowJoystick";
constexpr const char* kMove = "InputView/MoveJoystick";
constexpr const char* kMelee = "InputView/MeleeButton";
constexpr const char* kUltimate = "InputView/PowerupJoystick";
// An area to drag into, not a control to press: a gesture naming it goes to the place itself,
// whatever the finger's starting point.
constexpr const char* kCancel = "InputView/CancelButton";

// 20 pixels is the drag sensitivity (0.2) of a 100-pixel radius.
const std::vector<TouchCase> kCases = {
    {"a tap on the throw joystick throws on its release",
     {{0, Action::Down, kThrow}, {1, Action::Up, kThrow}},
     {{1, {}, {T::Throw}}, {2, {T::Throw}, {T::FireDirection}}}},
    {"a drag just past the sensitivity throws at once in its direction, and the release once more",
     {{0, Action::Down, kThrow}, {1, Action::Move, kThrow, {21, 0}}, {3, Action::Up, kThrow, {21, 0}}},
     {{1, {}, {T::Throw}},
      {2, {T::Throw, T::FireDirection}, {}},
      {3, {T::Throw, T::FireDirection}, {}},
      {4, {T::Throw}, {T::FireDirection}}}},
    {"a drag short of the sensitivity throws only on release",
     {{0, Action::Down, kThrow}, {1, Action::Move, kThrow, {19, 0}}, {3, Action::Up, kThrow, {19, 0}}},
     {{2, {}, {T::Throw}}, {3, {}, {T::Throw}}, {4, {T::Throw}, {T::FireDirection}}}},
    {"a press held 0.66 s keeps throwing, and its release throws no more",
     {{0, Action::Down, kThrow}, {12, Action::Up, kThrow}},
     {{9, {}, {T::Throw}}, {10, {T::Throw}, {T::FireDirection}}, {12, {T::Throw}, {}}, {13, {}, {T::Throw}}}},
    {"a melee tap in the frame of a throw drag strikes and drops that frame's throw",
     {{0, Action::Down, kThrow},
      {1, Action::Move, kThrow, {30, 0}},
      {1, Action::Tap, kMelee, {}, 1},
      {4, Action::Up, kThrow, {30, 0}}},
     {{2, {T::Attack}, {T::Throw, T::FireDirection}}, {3, {T::Throw, T::FireDirection}, {T::Attack}}}},
    {"the ultimate released in its cancel area is cancelled",
     {{0, Action::Down, kUltimate}, {1, Action::Move, kCancel}, {2, Action::Up, kCancel}},
     {{3, {}, {T::Ultimate}}}},
    {"the ultimate released outside its cancel area is cast along the last drag",
     {{0, Action::Down, kUltimate},
      {1, Action::Move, kUltimate, {0, -60}},
      {2, Action::Up, kUltimate, {0, -60}}},
     {{3, {T::Ultimate, T::UltimateDirection}, {}}}},
    {"the ultimate released without a drag is cast with no direction",
     {{0, Action::Down, kUltimate}, {1, Action::Up, kUltimate}},
     {{2, {T::Ultimate}, {T::UltimateDirection}}}},
    {"a pause ends a hold: no hold-throw follows, and the release is a tap",
     {{0, Action::Down, kThrow}, {4, Action::Pause}, {8, Action::Unpause}, {22, Action::Up, kThrow}},
     {{12, {}, {T::Throw}}, {20, {}, {T::Throw}}, {23, {T::Throw}, {T::FireDirection}}}},
    {"any push of the move joystick is a full-length move",
     {{0, Action::Down, kMove}, {1, Action::Move, kMove, {12, 5}}},
     {{1, {}, {T::Move}}, {2, {T::Move}, {}}}},
    // The desktop's left mouse button is pointer -1: it plays the controls as a finger does.
    {"the left mouse button pushes the move joystick",
     {{0, Action::Down, kMove, {}, -1}, {1, Action::Move, kMove, {12, 5}, -1}},
     {{1, {}, {T::Move}}, {2, {T::Move}, {}}}},
    {"the left mouse button throws with the throw joystick on its release",
     {{0, Action::Down, kThrow, {}, -1}, {1, Action::Up, kThrow, {}, -1}},
     {{1, {}, {T::Throw}}, {2, {T::Throw}, {T::FireDirection}}}},
};

class BattleInputViewTouches : public ::testing::TestWithParam<TouchCase>
{
};

// Traced on the first case: the press at 0 records no throw in frame 1, and the release at 1
// records one in frame 2, without a direction because nothing was dragged.
TEST_P(BattleInputViewTouches, RecordTheFramesTheGestureMakes)
{
    const TouchCase& c = GetParam();
    HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 120}, true);
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    int start = -1;
    // Where each finger went down: moves and releases are offsets from there.
    std::map<int, Vector2> pressedAt;
    bool paused = false;
    // From the script's frame numbers to the match's, which the record is kept by.
    std::map<int, std::int64_t> frameOf;
    match.Run(
        [&](std::int64_t frame)
        {
            // Asked only until the start is found. A battle paused later is no longer Playing, and
            // if the state were asked again the script would never reach its Unpause.
            if (start < 0)
            {
                if (match.Input() == nullptr ||
                    !BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
                {
                    return true;
                }
                start = static_cast<int>(frame);
            }
            // With the battle first playing at frame 12, frame 14 is the script's frame 2.
            const int k = static_cast<int>(frame) - start;
            frameOf[k] = frame;
            // The whole list is walked each frame, so a script needs no sorting across frames;
            // only the order within one frame counts.
            for (const Action& a : c.actions)
            {
                if (a.at != k)
                {
                    continue;
                }
                // A throw pressed at (300, 500) and moved by {21, 0} goes to (321, 500), a drag of
                // exactly 21 pixels. The cancel area is measured from its own place, and so is a
                // pointer that never went down.
                const auto place = [&](const char* control)
                {
                    const Vector2 base = a.kind == Action::Down || a.kind == Action::Tap ||
                                                 !pressedAt.count(a.pointer) ||
                                                 std::string(control) == kCancel
                                             ? match.ScreenOf(control)
                                             : pressedAt[a.pointer];
                    return Vector2{base.x + a.offset.x, base.y + a.offset.y};
                };
                switch (a.kind)
                {
                    case Action::Down:
                        // Stored before it is used, since the later moves and the release of this
                        // pointer are measured from it.
                        pressedAt[a.pointer] = place(a.control);
                        EXPECT_TRUE(match.Down(a.pointer, pressedAt[a.pointer]));
                        break;
                    case Action::Move:
                        EXPECT_TRUE(match.Move(a.pointer, place(a.control)));
                        break;
                    case Action::Up:
                        EXPECT_TRUE(match.Up(a.pointer, place(a.control)));
                        break;
                    case Action::Tap:
                        // Leaves pressedAt alone, so a tap gives later moves of that pointer no
                        // starting point.
                        match.Tap(a.control, a.pointer);
                        break;
                    case Action::Pause:
                        BattleManager::instance()->Pause(false);
                        paused = true;
                        break;
                    case Action::Unpause:
                        BattleManager::instance()->Unpause();
                        paused = false;
                        break;
                }
            }
            // Frames 0 to 30 are played and numbered. A longer script needs a higher limit, or its
            // late expectations find no frame.
            return k < 30;
        });
    ASSERT_GE(start, 0) << "the battle never played";
    ASSERT_NE(match.Recorded(), nullptr);
    // A script that pauses has to resume before its end.
    EXPECT_FALSE(paused);
    for (const Expect& e : c.expects)
    {
        SCOPED_TRACE("frame +" + std::to_string(e.at));
        // The map's index operator would add a missing frame as 0, and the wrong frame would then
        // be checked without a word.
        ASSERT_TRUE(frameOf.count(e.at));
        const auto types = match.Recorded()->TypesIn(frameOf[e.at]);
        for (const T t : e.has)
        {
            EXPECT_NE(std::find(types.begin(), types.end(), t), types.end()) << "no " << static_cast<int>(t);
        }
        for (const T t : e.hasNot)
        {
            EXPECT_EQ(std::find(types.begin(), types.end(), t), types.end()) << "a " << static_cast<int>(t);
        }
    }
}

// GoogleTest takes only letters, digits and underscores in these names and refuses duplicates. "a
// press held 0.66 s" becomes "a_press_held_0_66_s".
INSTANTIATE_TEST_SUITE_P(TouchScripts, BattleInputViewTouches, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TouchCase>& param)
                         {
                             std::string name;
                             for (const char ch : std::string(param.param.name))
                             {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char may hold.
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

// The recorded vectors hold what the controls said: the drag's direction for the throw, a unit move for
// any push, the ultimate's last drag; and every frame raises both aim events.
TEST(BattleInputView, RecordsTheDragsAsFixedPointVectors)
{
    HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 120}, true);
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    int start = -1;
    Vector2 moveAt{};
    Vector2 ultimateAt{};
    std::map<int, std::int64_t> frameOf;
    match.Run(
        [&](std::int64_t frame)
        {
            if (start < 0)
            {
                if (match.Input() == nullptr ||
                    !BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
                {
                    return true;
                }
                start = static_cast<int>(frame);
            }
            const int k = static_cast<int>(frame) - start;
            frameOf[k] = frame;
            if (k == 0)
            {
                // Read once, so that the drags of the next frame are measured from the very points
                // pressed here.
                moveAt = match.ScreenOf(kMove);
                ultimateAt = match.ScreenOf(kUltimate);
                match.Down(0, moveAt);
                match.Down(1, ultimateAt);
            }
            if (k == 1)
            {
                // A push of (3, 14) has length sqrt(205), about 14.32, so the unit vector checked
                // below has an x of about 0.21.
                match.Move(0, {moveAt.x + 3.0f, moveAt.y + 4.0f + 10.0f});
                // Over a 100-pixel radius this drag is (-0.3, 0.4). Its length of 0.5 is kept,
                // whereas the move is stretched to 1.
                match.Move(1, {ultimateAt.x - 30.0f, ultimateAt.y + 40.0f});
            }
            return k < 4;
        });
    ASSERT_GE(start, 0);
    const RecordingInput& rec = *match.Recorded();
    const RecordedCall* move = rec.Find(frameOf[2], T::Move);
    ASSERT_NE(move, nullptr);
    // The values are fixed-point and the expected ones are floats, hence the tolerance.
    EXPECT_NEAR(move->value.Magnitude().ToFloat(), 1.0f, 1e-3f);
    EXPECT_NEAR(move->value.x.ToFloat(), 3.0f / std::sqrt(9.0f + 196.0f), 1e-3f);
    const RecordedCall* ultimate = rec.Find(frameOf[2], T::UltimateDirection);
    ASSERT_NE(ultimate, nullptr);
    EXPECT_NEAR(ultimate->value.x.ToFloat(), -0.3f, 1e-3f);
    EXPECT_NEAR(ultimate->value.y.ToFloat(), 0.4f, 1e-3f);
    // Two aim events a frame, throw first.
    ASSERT_GE(rec.events.size(), 2u);
    // The end of the list is the latest frame's pair, so the second last entry is the throw's aim
    // and the last one the ultimate's.
    EXPECT_EQ(rec.events[rec.events.size() - 2].first, "AbilityTriggerType.OnAim");
    EXPECT_EQ(rec.events.back().first, "AbilityTriggerType.OnUltimateAim");
}

// The keys' and controllers' aims go out with the frame's aim events where the screen aims at nothing
// (so a key-aimed throw shows its rectangle), a throw drag wins over them, and they last one frame.
TEST(BattleInputView, SendsTheDevicesAimsWhereTheScreenAimsAtNothing)
{
    using dm::engine::fixmath::Fixed;
    using dm::engine::fixmath::FixedVector2;
    // The two aims differ in both parts, so a swap of throw and ultimate would show.
    const FixedVector2 keys{Fixed::FromFloat(0.6f), Fixed::FromFloat(0.8f)};
    const FixedVector2 pad{Fixed::FromFloat(-1.0f), Fixed::FromFloat(0.0f)};
    struct Case
    {
        const char* name;
        bool drag;  // the throw joystick dragged past its sensitivity as well
    };
    for (const Case c : {Case{"keys alone", false}, Case{"keys and a drag", true}})
    {
        SCOPED_TRACE(c.name);
        // Each case starts a match of its own, so no aim or drag is left over from the one before.
        HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 120}, true);
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        int start = -1;
        std::vector<std::pair<FixedVector2, FixedVector2>> sent;  // throw and ultimate aims a frame
        std::int64_t firstFrame = 0;
        match.Run(
            [&](std::int64_t frame)
            {
                if (start < 0 && !match.Playing())
                {
                    return true;
                }
                start = start < 0 ? static_cast<int>(frame) : start;
                const auto& events = match.Recorded()->events;
                const int k = static_cast<int>(frame) - start;
                // The callback of frame k sees the events of the frame before it. At 0 those came
                // before any aim was sent; at 1 and 2 they are the two pairs to compare.
                if (k >= 1 && events.size() >= 2)
                {
                    sent.emplace_back(events[events.size() - 2].second, events.back().second);
                }
                if (k == 0)
                {
                    // The touches and aims given now are recorded under the next frame.
                    firstFrame = frame + 1;
                    if (c.drag)
                    {
                        const Vector2 at = match.ScreenOf(kThrow);
                        match.Down(0, at);
                        // 200 pixels is far past the 20-pixel sensitivity, so this drag throws at
                        // once.
                        match.Move(0, {at.x, at.y + 200.0f});
                    }
                    // Called in this one frame only; the second pair then tells whether the aims
                    // outlast it.
                    match.Input()->AimFromDevices(keys, pad);
                }
                return k < 2;
            });
        // Guards the indexing below, and fails if a frame raised no events.
        ASSERT_EQ(sent.size(), 2u);
        if (c.drag)
        {
            const RecordedCall* fire = match.Recorded()->Find(firstFrame, T::FireDirection);
            ASSERT_NE(fire, nullptr);
            // Compared with the recorded throw direction and not with a constant, because the aim
            // event and the throw must carry the same vector.
            EXPECT_EQ(sent[0].first, fire->value) << "the drag's throw";
        }
        else
        {
            EXPECT_EQ(sent[0].first, keys);
        }
        EXPECT_EQ(sent[0].second, pad);
        // The finger is never lifted, so with a drag the throw still has an aim in this second
        // frame; the ultimate's aim is what both cases can check.
        EXPECT_EQ(sent[1].second, FixedVector2::Zero()) << "one frame's aims, used up";
    }
}

// A lock-on marker that counts what it is told.
class CountingMarker final : public Quillmere::UI::ILockOnMarker
{
public:
    // Holds references so that the test can read the counts without owning the marker. Both
    // variables must outlive it.
    CountingMarker(int& shows, GamePlay::Entity*& over) : shows_(shows), over_(over) {}
    void Show(GamePlay::Entity& owner, float) override
    {
        ++shows_;
        over_ = &owner;
    }
    // Clears the target but not the count, so shows may be above zero while over is null.
    void Hide() override { over_ = nullptr; }

private:
    int& shows_;
    GamePlay::Entity*& over_;
};

// A melee tap with an enemy in reach turns the aim to the lock-on target, whether the frame searched for
// it up front (a marker to show) or only once the tap asked; the marker stands over that target.
TEST(BattleInputView, AimsAMeleeTapAtTheLockOnTargetWithOrWithoutAMarker)
{
    for (const bool marker : {false, true})
    {
        SCOPED_TRACE(marker ? "with a marker" : "without a marker");
        int shows = 0;
        GamePlay::Entity* over = nullptr;
        if (marker)
        {
            // Set before the match is made, so that the factory is already there when the view
            // comes to need a marker.
            Quillmere::UI::BattleInputView::SetMarkerFactory(
                [&] { return std::make_unique<CountingMarker>(shows, over); });
        }
        // Clears the factory on leaving the loop body, also when an ASSERT returns early; its
        // lambda refers to shows and over. Declared after those two and before the match, it runs
        // once the match is gone and while they still exist.
        struct NoMarker
        {
            ~NoMarker() { Quillmere::UI::BattleInputView::SetMarkerFactory({}); }
        } noMarker;
        HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 600}, true);
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        std::int64_t tapped = -1;
        dm::engine::fixmath::FixedVector2 lockOn;
        // A copy taken at the moment of interest, since the marker may hide and reset over during
        // teardown.
        GamePlay::Entity* markedThen = nullptr;
        match.Run(
            [&](std::int64_t frame)
            {
                Quillmere::UI::BattleInputView* view = match.Input();
                if (view == nullptr || view->localPlayer == nullptr ||
                    !BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
                {
                    return true;
                }
                // Tapping and reading take two callbacks: one taps and lets the frame run, the
                // next reads the result and ends the run.
                if (tapped >= 0)
                {
                    // The frame that took the tap has run.
                    lockOn = view->seizeEnemyPosition;
                    // Taken in the same callback as the lock-on position, so both describe the
                    // same frame.
                    markedThen = over;
                    return false;
                }
                GamePlay::Actor* target = nullptr;
                // Asks for a target before tapping, because without an enemy in reach the tap
                // would have nothing to aim at. Until a visible one is found the battle simply
                // runs on, for up to 600 steps.
                if (GamePlay::BattleUtil::AutoAimPlayer(*view->localPlayer, ConstCfg::AutoThrowAimDistance(),
                                                        target, false) &&
                    target != nullptr && target->IsVisble())
                {
                    tapped = frame;
                    match.Tap(kMelee);
                }
                return true;
            });
        ASSERT_GE(tapped, 0) << "no enemy came within reach";
        // The tap was given in frame tapped, so its aim is recorded in the one after.
        const RecordedCall* aim = match.Recorded()->Find(tapped + 1, T::Rotate);
        ASSERT_NE(aim, nullptr) << "the melee tap aimed nowhere";
        EXPECT_GT(aim->value.Magnitude().ToFloat(), 0.0f);
        // Raw fixed-point values are compared exactly: the recorded aim is the lock-on vector
        // itself, not one close to it.
        EXPECT_EQ(aim->value.x.Raw(), lockOn.x.Raw());
        EXPECT_EQ(aim->value.y.Raw(), lockOn.y.Raw());
        // A count alone would not do, as the marker could have been shown and hidden again; it
        // must stand over someone in the frame of the tap.
        if (marker)
        {
            EXPECT_GT(shows, 0);
            EXPECT_NE(markedThen, nullptr) << "no marker over the target";
        }
    }
}

// While the battle does not play (before its start, paused) the view records nothing at all.
TEST(BattleInputView, RecordsNothingWhileTheBattleDoesNotPlay)
{
    HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 60}, true);
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    std::int64_t pausedFrom = -1;
    // Aim events go out in every playing frame, so an unchanged count over the pause shows that
    // the view raised none.
    std::size_t eventsAtPause = 0;
    std::size_t eventsAtResume = 0;
    match.Run(
        [&](std::int64_t frame)
        {
            if (match.Input() == nullptr || match.Recorded() == nullptr)
            {
                return true;
            }
            // The first condition makes this happen once, in the first playing frame.
            if (pausedFrom < 0 && BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
            {
                BattleManager::instance()->Pause(false);
                pausedFrom = frame;
                eventsAtPause = match.Recorded()->events.size();
                // A touch while paused is taken by the controls but not recorded.
                match.Down(0, match.ScreenOf(kThrow));
            }
            if (pausedFrom >= 0 && frame == pausedFrom + 10)
            {
                // Counted before the release and the resume, so that neither can add to it.
                eventsAtResume = match.Recorded()->events.size();
                match.Up(0, match.ScreenOf(kThrow));
                BattleManager::instance()->Unpause();
                return false;
            }
            return true;
        });
    ASSERT_GE(pausedFrom, 0);
    EXPECT_EQ(eventsAtResume, eventsAtPause);
    for (const RecordedCall& call : match.Recorded()->calls)
    {
        // With the pause at frame 20 this covers 21 to 30. Frame 20 itself is left out because it
        // was under way when the battle was paused.
        EXPECT_FALSE(call.frame > pausedFrom && call.frame <= pausedFrom + 10);
    }
}

}  // namespace
}  // namespace hud_test
