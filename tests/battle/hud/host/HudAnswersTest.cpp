/*
 * Plays one battle per row of a table and finds out who answered the dialog it was waiting on, the
 * match's script or a simulated player's tap. The frame callback works in three stages: the first
 * playing frame asks the question, the frames after it poll for an answer, and once the wait is
 * over it taps the dialog itself. The answerer is worked out from the timing alone, then checked
 * against what the match's policy noted. The helpers read the running battle through process-wide
 * services, so they are called only while a match is alive.
 */
#include "battle/hud/choice/GainPowerupSmallUI.h"
#include "battle/hud/dialogs/RespawnUI.h"
#include "battle/hud/dialogs/TutorialSafeUI.h"
#include "battle/match/MatchServices.h"
#include "battle/world/BattleManager.h"

#include "tests/battle/hud/support/HudMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace hud_test
{
namespace
{

using GamePlay::World::MatchServices;
using Quillmere::UI::GainPowerupSmallUI;
using Quillmere::UI::RespawnUI;
using Quillmere::UI::TutorialSafeUI;

// Selects the match mode, how the question is raised, what counts as an answer and where the
// player taps.
enum class Dialog
{
    LevelUp,
    Revive,
    Tutorial
};

enum class Answerer
{
    Player,
    Script
};

// Log lines are matched by their beginning only, so text after the prefix may vary. The local copy
// or reference keeps begin and end on one range.
bool Noted(GamePlay::World::LocalMatch& match, std::string_view prefix)
{
    const auto lines = match.Policy().Log();
    return std::any_of(lines.begin(), lines.end(),
                       [prefix](const std::string& l) { return l.starts_with(prefix); });
}

// Null means either that no such window is shown or that its content is not a T. The pointer is
// borrowed from the window, so it is looked up again each frame instead of being kept.
template <typename T>
T* ShownDialog(HudMatch& match)
{
    Quillmere::UI::BaseWindow* win = match.Hud().Driver().FindShown(std::string(T::UINAME));
    return win != nullptr ? dynamic_cast<T*>(win->SWin.get()) : nullptr;
}

// Having no player yet counts as zero picks, so polling may start at any time.
std::size_t Chosen()
{
    GamePlay::Actor* me = BattleManager::mPlayer();
    return me != nullptr ? MatchServices::Current().Heroes().GetLogSkill(*me).size() : 0;
}

// Who answers the dialogs a battle waits on: in a played battle's HUD (a window's) the player through the
// dialog's own buttons, and nothing comes without a tap; in a battle nobody plays the match's scripted
// dialogs, through the same windows.
TEST(HudDialogs, ThePlayerOfAWindowAnswersWhatTheScriptAnswersHeadless)
{
    struct Case
    {
        const char* name;
        bool playerAnswers;  // the window host's HUD
        Dialog dialog;
        Answerer expected;
    };
    const Case cases[] = {
        {"window, level-up", true, Dialog::LevelUp, Answerer::Player},
        {"window, revive", true, Dialog::Revive, Answerer::Player},
        {"window, tutorial", true, Dialog::Tutorial, Answerer::Player},
        {"headless, level-up", false, Dialog::LevelUp, Answerer::Script},
        {"headless, revive", false, Dialog::Revive, Answerer::Script},
        {"headless, tutorial", false, Dialog::Tutorial, Answerer::Script},
    };
    // Frames are logic steps of 1/15 s: the script's answers come within 1.5 s, so 3 s without one is none.
    constexpr std::int64_t kWait = 45;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // King of the hill offers its first level-up pick at the start; the others are asked of a chapter.
        const MatchDefinition mode =
            c.dialog == Dialog::LevelUp ? MatchDefinition::KingOfTheHill : MatchDefinition::Breakthrough;
        // A new match per row keeps picks, log and dialogs of one case out of the next. At 15
        // steps a second, 600 steps are 40 s of battle.
        HudMatch match({.match = mode, .seed = 7, .maxSteps = 600}, false, SampleUi(), c.playerAnswers);
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        // Empty until the battle plays; afterwards it is the frame from which the waits are
        // counted.
        std::optional<std::int64_t> asked;
        // A list, not a flag, so that a callback run twice would fail the comparison at the end.
        std::vector<bool> revives;
        int tips = 0;
        bool rolled = false;
        std::size_t chosen = 0;
        std::optional<Answerer> answeredBy;
        // The callback returns true to go on and false to end the run.
        match.Run(
            [&](std::int64_t frame)
            {
                // The asking frame only asks; answers are looked for from the next frame on. A
                // level-up needs no call here because the mode offers it by itself.
                if (!asked)
                {
                    if (!match.Playing())
                    {
                        return true;
                    }
                    asked = frame;
                    if (c.dialog == Dialog::Revive)
                    {
                        MatchServices::Current().Dialogs().OpenRespawn(
                            5.0f, [&revives](bool revived) { revives.push_back(revived); });
                    }
                    else if (c.dialog == Dialog::Tutorial)
                    {
                        MatchServices::Current().Dialogs().OpenTutorialSafe({"ROOKIE_TIP_1", "ROOKIE_TIP_2"},
                                                                            [&tips] { ++tips; });
                    }
                    return true;
                }
                chosen = Chosen();
                const bool answered = c.dialog == Dialog::LevelUp  ? chosen > 0
                                      : c.dialog == Dialog::Revive ? !revives.empty()
                                                                   : tips > 0;
                // Looked at before the answered check can end the run, and latched, because the
                // reels have stopped by the time a pick can be tapped.
                if (auto* small = ShownDialog<GainPowerupSmallUI>(match))
                {
                    rolled = rolled ||
                             std::any_of(small->randomPanel.reels.begin(), small->randomPanel.reels.end(),
                                         [](const auto& reel) { return reel->isShowing; });
                }
                if (answered)
                {
                    // The first tap comes at 45 frames and can be seen from 46 on. Asked at frame
                    // 10, an answer seen at 55 came without a tap and is the script's; one seen at
                    // 56 is the player's.
                    answeredBy = frame - *asked <= kWait ? Answerer::Script : Answerer::Player;
                    return false;
                }
                if (frame - *asked < kWait)
                {
                    return true;
                }
                // Nobody answered for 3 s: the player taps the dialog, as a person would.
                if (c.dialog == Dialog::LevelUp)
                {
                    GainPowerupSmallUI* small = ShownDialog<GainPowerupSmallUI>(match);
                    // EXPECT and not ASSERT, because ASSERT returns without a value and this
                    // lambda returns bool. The null check below is needed for the same reason: the
                    // code goes on after a failure.
                    EXPECT_NE(small, nullptr) << "the choice waits on screen";
                    // While the first reel is still showing, this frame taps nothing and a later
                    // one tries again.
                    if (small != nullptr && !small->randomPanel.reels.empty() &&
                        !small->randomPanel.reels[0]->isShowing)
                    {
                        match.Hud().Press(GainPowerupSmallUI::UINAME,
                                          "root/RandomPanel/reels/reel0/btn_choose");
                    }
                }
                else if (c.dialog == Dialog::Revive)
                {
                    EXPECT_NE(ShownDialog<RespawnUI>(match), nullptr) << "the offer waits on screen";
                    match.Hud().Press(RespawnUI::UINAME, "bg");
                }
                else
                {
                    EXPECT_NE(ShownDialog<TutorialSafeUI>(match), nullptr) << "the tip waits on screen";
                    match.Hud().Press(TutorialSafeUI::UINAME, "root/background");
                }
                // Tapping repeats until an answer is seen or 165 frames have passed since the
                // question; then answeredBy stays empty and the assertion below reports it.
                return frame - *asked < kWait + 120;
            });
        ASSERT_TRUE(asked.has_value()) << "the battle never played";
        ASSERT_TRUE(answeredBy.has_value()) << "nobody answered";
        EXPECT_EQ(*answeredBy, c.expected);
        // Evidence that does not depend on timing: the policy's count of picks, or its log line
        // for the other two dialogs.
        const bool scripted = c.dialog == Dialog::LevelUp  ? match.Match().Policy().Picks() > 0
                              : c.dialog == Dialog::Revive ? Noted(match.Match(), "revive offer")
                                                           : Noted(match.Match(), "safety tip");
        EXPECT_EQ(scripted, c.expected == Answerer::Script) << "the script was asked";
        if (c.dialog == Dialog::LevelUp)
        {
            // The player's reels roll before a pick; the script's show its pick where it stopped.
            EXPECT_EQ(rolled, c.expected == Answerer::Player);
            // Exactly one, so a tap that picked twice would fail too.
            EXPECT_EQ(chosen, 1u);
        }
        // The braces below build a list of one element, not a vector of that size, so the callback
        // must also have run exactly once.
        if (c.dialog == Dialog::Revive)
        {
            // The script takes the revive; the player's taps on the backdrop refuse it.
            EXPECT_EQ(revives, std::vector<bool>{c.expected == Answerer::Script});
        }
    }
}

}  // namespace
}  // namespace hud_test
