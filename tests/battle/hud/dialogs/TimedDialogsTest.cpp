#include "battle/hud/dialogs/CountDownUI.h"
#include "battle/hud/dialogs/RespawnUI.h"
#include "battle/match/MatchServices.h"
#include "battle/world/BattleManager.h"
#include "battle/world/TimeKeeper.h"

#include "tests/battle/hud/support/HudMatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hud_test
{
namespace
{

using Quillmere::UI::CountDownUI;
using Quillmere::UI::HudDialog;
using Quillmere::UI::RespawnUI;

const std::string kRespawn(RespawnUI::UINAME);
const std::string kCountDown(CountDownUI::UINAME);

// The revive offer opened with 5 counts whole seconds of real time and answers false once, when the
// count runs out or the taps on its backdrop (a second each) have used it up.
TEST(RespawnUI, CountsDownInRealTimeAndEachSkipTapTakesASecondOff)
{
    struct Case
    {
        const char* name;
        int taps;            // on the backdrop, right after it opens
        double closesAfter;  // real seconds
    };
    const Case cases[] = {{"no taps", 0, 5.0}, {"four taps", 4, 1.0}, {"five taps", 5, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HudWindow w(MatchDefinition::Breakthrough);
        std::vector<bool> answers;
        HudDialog::Open<RespawnUI>(
            RespawnUI::UINAME, [&answers](RespawnUI& ui)
            { ui.SetUI(5, [&answers](bool revived) { answers.push_back(revived); }); });
        w.Frames(1);
        ASSERT_NE(w.Hud().Driver().FindShown(kRespawn), nullptr);
        EXPECT_EQ(w.Hud().Driver().ReadLabel(kRespawn, "root/countdown").value_or(""), "5");
        for (int i = 0; i < c.taps; ++i)
        {
            EXPECT_TRUE(w.Hud().Press(RespawnUI::UINAME, "bg"));
        }
        std::optional<std::string> afterASecond;
        int frames = 0;
        while (w.Hud().Driver().FindShown(kRespawn) != nullptr && frames < 600)
        {
            w.Frames(1);
            ++frames;
            if (frames == 61 && c.taps == 0)
            {
                afterASecond = w.Hud().Driver().ReadLabel(kRespawn, "root/countdown");
            }
        }
        EXPECT_NEAR(frames / 60.0, c.closesAfter, 2.0 / 60.0);
        EXPECT_EQ(answers, std::vector<bool>{false});
        if (c.taps == 0)
        {
            EXPECT_EQ(afterASecond.value_or(""), "4");
        }
        // Nothing more once it answered.
        w.Frames(30);
        EXPECT_EQ(answers.size(), 1u);
    }
}

// The count-down runs on the battle clock: it counts down from its count (rounded up) or shows the count
// for its duration, and stands still while the battle is paused.
TEST(CountDownUI, CountsOnTheBattleClockAndStandsStillWhilePaused)
{
    struct Case
    {
        const char* name;
        float count;
        float duration;
        std::vector<std::string> shown;  // every number shown, in order
        float lasts;                     // battle seconds
    };
    const std::vector<Case> cases = {
        {"counting down", 4.2f, 0.0f, {"5", "4", "3", "2", "1"}, 4.2f},
        {"shown for a while", 10.0f, 3.0f, {"10"}, 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 600});
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        std::vector<std::string> shown;
        float openedAt = -1.0f;
        float closedAt = -1.0f;
        std::int64_t opened = -1;
        std::string atPause;
        bool stoodStill = true;
        match.Run(
            [&](std::int64_t frame)
            {
                BattleManager* manager = BattleManager::instance();
                const float now = TimeKeeper::instance()->CurrentTime();
                if (opened < 0)
                {
                    if (match.Window() == nullptr || !manager->IsState(GamePlay::BattleState::Playing))
                    {
                        return true;
                    }
                    HudDialog::Open<CountDownUI>(
                        CountDownUI::UINAME,
                        [&c](CountDownUI& ui) { ui.CountDown("TIPS_15", c.count, c.duration, false, {}); });
                    opened = frame;
                    openedAt = now;
                }
                if (match.Hud().Driver().FindShown(kCountDown) == nullptr)
                {
                    closedAt = now;
                    return false;
                }
                const std::string label =
                    match.Hud().Driver().ReadLabel(kCountDown, "root/TitleText").value_or("");
                const std::string number = label.substr(label.find_last_of(' ') + 1);
                if (shown.empty() || shown.back() != number)
                {
                    shown.push_back(number);
                }
                // Half a second in, the battle pauses for two seconds of frames.
                const std::int64_t k = frame - opened;
                if (k == 30)
                {
                    manager->Pause(false);
                    atPause = label;
                }
                else if (k > 30 && k < 150)
                {
                    stoodStill = stoodStill && label == atPause;
                }
                else if (k == 150)
                {
                    manager->Unpause();
                }
                return true;
            });
        ASSERT_GE(opened, 0) << "the battle never played";
        EXPECT_TRUE(stoodStill);
        EXPECT_EQ(shown, c.shown);
        EXPECT_NEAR(closedAt - openedAt, c.lasts, 0.1f);
    }
}

}  // namespace
}  // namespace hud_test

namespace hud_test
{
namespace
{

// Headless, the match's scripted dialogs decide the revive offer and the HUD answers through the real
// dialog's buttons (the advert button, or the backdrop until the count runs out): one answer, the
// policy's, with the dialog shown until then.
TEST(HudDialogs, TheScriptedReviveAnswerGoesThroughTheRespawnDialog)
{
    for (const bool accept : {true, false})
    {
        SCOPED_TRACE(accept ? "taken" : "refused");
        GamePlay::World::LocalMatchDef def{
            .match = MatchDefinition::Breakthrough, .seed = 7, .maxSteps = 300};
        def.policy.acceptRevive = accept;
        HudMatch match(std::move(def));
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        std::vector<bool> answers;
        bool asked = false;
        bool shownBeforeAnswer = false;
        match.Run(
            [&](std::int64_t)
            {
                if (!asked)
                {
                    if (match.Window() == nullptr ||
                        !BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
                    {
                        return true;
                    }
                    GamePlay::World::MatchServices::Current().Dialogs().OpenRespawn(
                        5.0f, [&answers](bool revived) { answers.push_back(revived); });
                    asked = true;
                    return true;
                }
                if (answers.empty())
                {
                    shownBeforeAnswer = match.Hud().Driver().FindShown(kRespawn) != nullptr;
                    return true;
                }
                EXPECT_EQ(match.Hud().Driver().FindShown(kRespawn), nullptr);
                return false;
            });
        EXPECT_TRUE(shownBeforeAnswer);
        EXPECT_EQ(answers, std::vector<bool>{accept});
    }
}

}  // namespace
}  // namespace hud_test
