#include "battle/entity/BattleExtension.h"
#include "battle/hud/choice/MapEventUIs.h"
#include "battle/hud/core/HudServices.h"
#include "battle/hud/dialogs/DropPartUI.h"
#include "battle/hud/dialogs/RespawnUI.h"
#include "battle/hud/dialogs/TutorialSafeUI.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/PveStaticInfo.h"
#include "battle/world/BattleManager.h"

#include "tests/battle/hud/support/HudMatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace hud_test
{
namespace
{

using GamePlay::World::LocalMatchDef;

struct InputRoad
{
    const char* file;
    MatchDefinition match;
    std::string_view dialog;
    /// The command's --steps (0: the match's end).
    std::int64_t steps = 0;
};

// The sample input scripts of content/inputs, played as docs/battle-content.md runs them
// (`drakmoor battle --match <prefix> --seed 3 --input FILE`, the tutorial's with `--steps 2400`): each
// steers the local hero into the situation that opens its dialog. A content or seed change that leaves a
// road short of its dialog fails here, not only in the coverage table.
TEST(InputRoads, EachSampleScriptOpensItsDialog)
{
    const InputRoad roads[] = {
        {"Breakthrough-charge.json", MatchDefinition::Breakthrough, Quillmere::UI::RespawnUI::UINAME},
        {"BreakthroughTutorial-stand.json", MatchDefinition::BreakthroughTutorial,
         Quillmere::UI::TutorialSafeUI::UINAME, 2400},
    };
    for (const InputRoad& road : roads)
    {
        SCOPED_TRACE(road.file);
        std::ifstream file(std::string(DM_CONTENT_INPUTS_DIR) + "/" + road.file);
        ASSERT_TRUE(file) << "the sample input script is missing";
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        LocalMatchDef def{.match = road.match, .seed = 3, .maxSteps = road.steps};
        def.input = GamePlay::World::ParseInputScript(text.str(), error);
        ASSERT_TRUE(def.input) << error;
        HudMatch match(std::move(def));
        ASSERT_TRUE(match.Prepare(error)) << error;
        std::int64_t shownAt = -1;
        const auto r = match.Run(
            [&](std::int64_t frame)
            {
                if (match.Hud().Driver().FindShown(std::string(road.dialog)) != nullptr)
                {
                    shownAt = frame;
                    return false;
                }
                return true;
            });
        EXPECT_GE(shownAt, 0) << "no " << road.dialog << " in " << r.steps << " steps " << r.error;
    }
}

// The row of collected powerups at the bottom of the battle window opens their details on a press (in
// `drakmoor play`, a click on the row once the hero has picked one).
TEST(InputRoads, APressOnTheCollectedPowerupsOpensTheirDetails)
{
    HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 900});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    const std::string detail(Quillmere::UI::HudNames::SkillDetailUI);
    bool pressed = false;
    bool shown = false;
    match.Run(
        [&](std::int64_t)
        {
            GamePlay::Actor* hero = BattleManager::mPlayer();
            if (!pressed)
            {
                EXPECT_EQ(match.Hud().Driver().FindShown(detail), nullptr) << "open before the press";
                if (match.Window() != nullptr && hero != nullptr &&
                    !GamePlay::BattleExtension::GetShowSkills(*hero).empty())
                {
                    match.Tap("BottomView/GotSkillGroupView");
                    pressed = true;
                }
                return true;
            }
            shown = match.Hud().Driver().FindShown(detail) != nullptr;
            return false;
        });
    ASSERT_TRUE(pressed) << "the hero collected no powerup";
    EXPECT_TRUE(shown);
}

// The question of the first chapter leads on to its encounter by its second answer, which the battle
// draws at seed 2 (`drakmoor battle --match Breakthrough --seed 2 --png DIR`): the encounter's dialog
// shows in front of the battle.
TEST(InputRoads, TheQuestionsSecondAnswerOpensTheEncounter)
{
    HudMatch match({.match = MatchDefinition::Breakthrough, .seed = 2});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    const std::string encounter(Quillmere::UI::EncounterUI::UINAME);
    bool shown = false;
    const auto r = match.Run(
        [&](std::int64_t)
        {
            shown = match.Hud().Driver().FindShown(encounter) != nullptr;
            return !shown;
        });
    EXPECT_TRUE(shown) << "no encounter in " << r.steps << " steps " << r.error;
}

// The elite of the hard chapter's first level drops a part (`drakmoor battle --match Breakthrough --hard
// --seed 7 --png DIR`): when the level's door opens the part-drop dialog shows it in its item cell, with
// the part's level and no count.
TEST(InputRoads, TheHardFirstLevelsEliteDropsAPartThatTheDropDialogShows)
{
    HudMatch match({.match = MatchDefinition::Breakthrough,
                    .seed = 7,
                    .pve = GamePlay::World::BreakthroughStaticInfo{.chapterID = 1, .isDifficulty = true}});
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    const std::string drop(Quillmere::UI::DropPartUI::UINAME);
    bool shown = false;
    bool level = false;
    std::string levelText;
    bool count = true;
    const auto r = match.Run(
        [&](std::int64_t)
        {
            const Quillmere::UI::BaseWindow* win = match.Hud().Driver().FindShown(drop);
            auto ui =
                win != nullptr ? std::dynamic_pointer_cast<Quillmere::UI::DropPartUI>(win->SWin) : nullptr;
            if (ui == nullptr || ui->showinglist.empty() || !ui->showinglist.front()->itemview)
            {
                return true;
            }
            const Quillmere::UI::CompoundItemView& cell = *ui->showinglist.front()->itemview;
            shown = true;
            level = cell.partLv && cell.partLv->GetGameObject().ActiveSelf();
            levelText = cell.partLv ? cell.partLv->text : std::string();
            count = cell.numtxt && cell.numtxt->GetGameObject().ActiveSelf();
            return false;
        });
    ASSERT_TRUE(shown) << "no part shown in " << r.steps << " steps " << r.error;
    EXPECT_TRUE(level);
    EXPECT_EQ(levelText, "LV1");
    EXPECT_FALSE(count);
}

}  // namespace
}  // namespace hud_test
