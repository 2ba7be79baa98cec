/*
 * Drives the tower's windows through a LobbyHarness and checks what they show. Server answers are
 * imitated by feeding records into ILChallengeSystem (chapter stars through Stars, skill offers
 * through RefreshSkillInfo); the windows are then opened through WindowManager and given simulated
 * time to settle. Results are read from the controllers' own fields and from the node tree under
 * the window. The systems have to be initialised and fed before a window is opened, because the
 * window draws from them on entry. Several tests also replace static hooks or subscribe handlers
 * that refer to their own locals, and take them out again before they end.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/util/GlobleDefine.h"

#include "assets/lookup/PathDefine.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/window/HallFreeze.h"
#include "lobby/challenge/ILChallengeSystem.h"
#include "lobby/challenge/ui/ILChallengeDialogs.h"
#include "lobby/challenge/ui/ILChallengeUI.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/support/HarnessLanguages.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/lobby/support/MonsterTemplates.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NodeInspector.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::UI::ILChallengeBattleUI;
using Quillmere::UI::ILChallengeResultDefeatUI;
using Quillmere::UI::ILChallengeResultUI;
using Quillmere::UI::ILChallengeSkillUI;
using Quillmere::UI::ILChallengeState;
using Quillmere::UI::ILChallengeSystem;
using Quillmere::UI::ILChallengeUI;
using Quillmere::UI::ILDropData;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// Null stands for three cases: no window of that name cached in the layer, one cached but not
// active, or a controller of another type. The activity check matters because a closed window can
// stay in the cache, and PressStage reads null as "no dialog was opened".
template <class T>
T* Controller(WindowType layer, std::string_view name)
{
    auto* window = WindowManager::GetWindowCacheByName(layer, std::string(name));
    return window != nullptr && window->Active() ? dynamic_cast<T*>(window->ILWin.get()) : nullptr;
}

// The sample tower: chapter 1 has stages of two and three levels, chapter 2 one level, chapter 3
// stages of two and one; chapter 1's chests need 2 and 5 stars.
class ChallengeWindows : public ::testing::Test
{
protected:
    // The fixture's members are constructed before SetUp runs, so the harness is already there
    // when the systems are initialised. No chapter record is given here: a test that calls neither
    // Stars nor anything like it sees the tower before the server's answer.
    void SetUp() override
    {
        logs.SilenceAll();
        System().Init();
        Quillmere::UI::ILItemSystem::Instance()->Init();
    }
    // Windows go first, while the systems they look things up in still exist; the singletons are
    // reset after that. The harness is a member and is destroyed later than both.
    void TearDown() override
    {
        WindowManager::Shutdown();
        dm::tests::ResetLobbySingletons();
    }
    static ILChallengeSystem& System() { return *ILChallengeSystem::Instance(); }
    // Stands in for the server's chapter answer with a list of one record. Tests that change the
    // stars under a tower already open follow this with Hiding and Enter, or with
    // WindowManager::Refresh, before they read the views.
    static void Stars(int chapter, int stars)
    {
        Msg::SubChallengeCapter record;
        record.SetCapterId(chapter);
        record.SetStars(stars);
        std::vector<Msg::SubChallengeCapter> list;
        list.push_back(std::move(record));
        System().RefreshChapters(list);
    }
    // The layer picks the opening call and is used again for the lookup, so a window opened in the
    // wrong layer comes back as null. The half second lets the opening finish before the
    // controller is read.
    template <class T>
    T* Open(std::string_view name, WindowType layer)
    {
        if (layer == WindowType::Window)
        {
            WindowManager::OpenWindow(std::string(name));
        }
        else
        {
            WindowManager::OpenDialog(std::string(name));
        }
        h.RunSeconds(0.5);
        return Controller<T>(layer, name);
    }
    // A press of the tower's stage view: the stage dialog it opened, or none.
    ILChallengeBattleUI* PressStage(ILChallengeUI& tower, std::size_t view)
    {
        // The view is a position counted from 0 while stage ids count from 1, so view 1 of the
        // first chapter opens stage 2. A dialog still open from an earlier press would be found
        // here too, so close it before expecting null.
        tower.OnClickStage(view);
        h.RunSeconds(0.5);
        return Controller<ILChallengeBattleUI>(WindowType::Dialog, ILChallengeBattleUI::UINAME);
    }
    std::string Label(std::string_view window, const std::string& path)
    {
        h.Ui().Rebuild();
        return h.Driver().ReadLabel(std::string(window), "root/" + path).value_or("<none>");
    }
    // Each language is chosen through the settings, as the player chooses it, so every shown window
    // rewrites the texts it formatted itself; `refill` redraws what a dialog drew from its own figures.
    void Pictures(const std::string& name, const std::function<void()>& refill = {})
    {
        dm::tests::HarnessLanguages languages{h};
        languages.Install();
        for (const auto& [language, code] :
             {std::pair{"English", "en"}, std::pair{"ChineseSimplified", "zh-CN"}})
        {
            SettingsSystem::instance().ChangeLanguage(language);
            // An empty std::function tests false, and calling one would throw, so windows that
            // rewrite their own texts pass nothing. The refill comes after the language change
            // because it formats its texts in the language set at that moment.
            if (refill)
            {
                refill();
            }
            dm::tests::Snap(h, DM_CHALLENGE_PICTURES, name + "-" + code);
        }
        // Checks that follow the pictures run in English again, and the settings instance used for
        // switching is dropped rather than carried into the next test.
        SettingsSystem::instance().ChangeLanguage("English");
        SettingsSystem::ResetInstance();
    }

    // Declared ahead of the harness, so it is constructed first and destroyed last: the capture
    // outlives whatever the harness logs while it goes down.
    LogCapture logs;
    LobbyHarness h;
};

// The missing call to Stars is the set-up here. Without a chapter record even the first chapter
// counts as locked, and -1 is the selection's value for "none", since 0 is already the first view.
TEST_F(ChallengeWindows, BeforeTheChapterAnswerTheTowerSelectsNothing)
{
    auto* tower = Open<ILChallengeUI>(ILChallengeUI::UINAME, WindowType::Window);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->SelectedView(), -1) << "chapter 0 is locked: the alert, no selection";
}

TEST_F(ChallengeWindows, TheTowerShowsTheCurrentChapterItsStagesAndChestsAndOpensTheStageDialog)
{
    // Three stars split over the stages in order: stage 1 has two levels and takes two, which
    // passes it, and the third lights the first of stage 2's three levels. That gives Pass, Open
    // and the lit stars {true, false, false} below.
    Stars(1, 3);
    auto* tower = Open<ILChallengeUI>(ILChallengeUI::UINAME, WindowType::Window);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->SelectedView(), 0);
    ASSERT_GE(tower->StageViews().size(), 2u);
    EXPECT_EQ(tower->StageViews()[0]->Stage()->State, ILChallengeState::Pass);
    EXPECT_EQ(tower->StageViews()[1]->Stage()->State, ILChallengeState::Open);
    EXPECT_EQ(tower->StageViews()[1]->litStars, (std::vector<bool>{true, false, false}));
    // Chests at 2 and 5 stars: the first segment full, the second a third of the way.
    EXPECT_NEAR(tower->ProgressFill(), 0.5F + 0.5F * 1.0F / 3.0F, 1e-5);
    EXPECT_EQ(Label(ILChallengeUI::UINAME, "StarPanel/total_star/txt_total_star_value"), "3");
    Pictures("challenge-tower",
             [tower]
             {
                 // Hiding followed by Enter runs the window's entry again without closing it, so
                 // the tower is drawn afresh in the new language while the pointer stays valid.
                 tower->Hiding();
                 tower->Enter();
             });

    EXPECT_EQ(PressStage(*tower, 0), nullptr) << "a passed stage does nothing";
    // Built before the dialog opens and kept in scope to the end of the test, because the dialog's
    // monster is checked and then pictured below.
    dm::tests::MonsterTemplates models(h);
    auto* dialog = PressStage(*tower, 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->stageId, 2);
    EXPECT_EQ(dialog->rewardcount, 2);
    // Each reward is an item cell: its frame, its icon and its amount.
    ASSERT_EQ(dialog->RewardViews().size(), 2u);
    for (const auto& cell : dialog->RewardViews())
    {
        // rfind with position 0 can match at the start alone, so a result of 0 means "begins
        // with". The quality name ends in a grade and the amount in a number, and both are left
        // free to follow the tables.
        EXPECT_EQ(cell->QualityName().rfind("quality", 0), 0u);
        EXPECT_FALSE(cell->IconName().empty());
        EXPECT_EQ(cell->AmountText().rfind('x', 0), 0u) << cell->AmountText();
    }
    ASSERT_NE(dialog->monsterview, nullptr);
    EXPECT_EQ(dialog->monsterview->ModelID(), dialog->Stage()->cfg->modelId) << "the stage's monster stands";
    EXPECT_NE(dialog->monsterview->GetModelTransf(), nullptr);
    EXPECT_EQ(Label(ILChallengeBattleUI::UINAME, "tittle"), "Stage 2");
    // Setting the stage it already has makes the dialog draw its texts again, which is what the
    // second language needs.
    Pictures("challenge-stage", [dialog] { dialog->SetStage(dialog->stageId); });
}

// A re-login destroys and restarts the tower's system under the open windows (the lobby rebuilds its systems
// on every reconnect): the tower and the stage dialog look their chapter, stages and chests up again, find
// the rebuilt tower locked until its answer comes, and then follow the answer.
TEST_F(ChallengeWindows, TheTowerAndTheStageDialogFollowTheSystemRebuiltOnAReconnect)
{
    Stars(1, 3);
    auto* tower = Open<ILChallengeUI>(ILChallengeUI::UINAME, WindowType::Window);
    ASSERT_NE(tower, nullptr);
    dm::tests::MonsterTemplates models(h);
    auto* dialog = PressStage(*tower, 1);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->stageId, 2);
    ASSERT_GE(tower->StageViews().size(), 2u);
    ASSERT_FALSE(tower->StarViews().empty());

    // The dialog and the stage views stay open while the stages behind them are replaced. A
    // pointer kept from before would now refer to a destroyed stage, so the comparisons with
    // GetStage below show that the windows look their stage up by id on demand.
    System().Destroy();
    System().Init();
    EXPECT_EQ(dialog->Stage(), System().GetStage(2)) << "the dialog reads the rebuilt stage";
    // Redrawing a dialog whose stage has just gone back to locked has to work as well: the player
    // may still have it open when the connection returns.
    dialog->SetStage(dialog->stageId);
    const auto& path = *tower->StageViews()[1];
    ASSERT_NE(path.Stage(), nullptr);
    EXPECT_EQ(path.Stage(), System().GetStage(path.stageId));
    EXPECT_EQ(path.Stage()->State, ILChallengeState::Lock) << "no chapter answer yet";
    // Published by hand so that the chest views are run against the rebuilt system before the
    // chapter answer arrives. The loop then asks the new system for each chest by its ID and
    // presses it.
    EventsManager::Publish(Quillmere::UI::ChallengeEvents::UPDATE_RE_CHALLENGE_STAR_REWARD);
    for (const auto& chest : tower->StarViews())
    {
        EXPECT_NE(System().GetStarChest(chest->ID), nullptr);
        chest->Click();  // a locked chest shows its rewards' tips
    }
    // The dialog has to be closed first. Left open, it would still be active in the cache, and the
    // next PressStage would return it even though the locked stage opened nothing.
    WindowManager::CloseDialog(std::string(ILChallengeBattleUI::UINAME), true);
    h.RunSeconds(0.5);
    EXPECT_EQ(PressStage(*tower, 1), nullptr) << "the rebuilt stage is locked until the answer";

    // The answer comes a second time, as after a real reconnect. Refresh then lets the open tower
    // take the new states over, after which the same press opens the dialog again.
    Stars(1, 3);
    WindowManager::Refresh();
    h.RunSeconds(0.5);
    dialog = PressStage(*tower, 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Stage(), System().GetStage(2));
    EXPECT_EQ(dialog->rewardcount, 2);
}

TEST_F(ChallengeWindows, AStageShowsItsStateInItsPlateAndFrameAndTheOneToPlayRunsItsAnimation)
{
    // Reads the sprite name of the image at a path under the stage view. A missing node, a node
    // without an image and an image without a sprite all give an empty name, so the check fails
    // with a readable difference instead of following a null pointer.
    const auto plate = [](const Quillmere::UI::ILChallengeStageView& view, std::string_view path)
    {
        auto* t = view.root->GetTransform().Find(path);
        auto* image = t != nullptr ? t->GetGameObject().GetComponent<engine::ui::Image>() : nullptr;
        return image != nullptr && image->sprite ? image->sprite->name : std::string();
    };
    // One round of the test: the stars given and what the first two stages should then show. With
    // 0 stars stage 1 is open and stage 2 locked; with 3, stage 1 is passed and stage 2 open. An
    // open and a passed stage share a plate, so the state can't be told from the plate alone; the
    // locked one has its own plate and frame.
    struct Case
    {
        int stars;
        ILChallengeState first, second;
        const char* firstPlate;
        const char* secondPlate;
        const char* secondFrame;
        bool firstPlays, secondPlays;
    };
    for (const Case& c : {Case{0, ILChallengeState::Open, ILChallengeState::Lock, "challenge_level_bg1",
                               "challenge_level_bg", "challenge_level_select", true, false},
                          Case{3, ILChallengeState::Pass, ILChallengeState::Open, "challenge_level_bg1",
                               "challenge_level_bg1", "challenge_level_select1", false, true}})
    {
        Stars(1, c.stars);
        auto* tower = Open<ILChallengeUI>(ILChallengeUI::UINAME, WindowType::Window);
        ASSERT_NE(tower, nullptr);
        // Entering again draws the stage views from this round's stars, even if Open brought back
        // the window of the round before.
        tower->Hiding();
        tower->Enter();
        ASSERT_GE(tower->StageViews().size(), 2u);
        const auto& first = *tower->StageViews()[0];
        const auto& second = *tower->StageViews()[1];
        EXPECT_EQ(first.Stage()->State, c.first) << c.stars;
        EXPECT_EQ(second.Stage()->State, c.second) << c.stars;
        EXPECT_EQ(plate(first, ""), c.firstPlate) << c.stars;
        EXPECT_EQ(plate(first, "bg"), c.firstPlate) << c.stars;
        EXPECT_EQ(plate(second, ""), c.secondPlate) << c.stars;
        EXPECT_EQ(plate(second, "select"), c.secondFrame) << c.stars;
        EXPECT_EQ(first.SelectPlaying(), c.firstPlays) << c.stars;
        EXPECT_EQ(second.SelectPlaying(), c.secondPlays) << c.stars;
        // The stage to play grows and comes back; the others stay at rest.
        const auto& playing = c.firstPlays ? first : second;
        const auto& resting = c.firstPlays ? second : first;
        // The scale is back at 1 when a turn ends, so a single reading at the end would miss the
        // growth. Twelve steps of 0.1 s cover 1.2 s, and the largest value seen is kept.
        float largest = 0.0F;
        for (int i = 0; i < 12; ++i)  // one turn of the animation
        {
            h.RunSeconds(0.1);
            largest = std::max(largest, playing.root->GetTransform().LocalScale().x);
            EXPECT_FLOAT_EQ(resting.root->GetTransform().LocalScale().x, 1.0F) << c.stars;
        }
        // Samples 0.1 s apart can miss the exact peak, so the check asks for growth of more than 3
        // percent and not for one particular scale.
        EXPECT_GT(largest, 1.03F) << c.stars;
        // Closed so that the next round opens the tower from a closed state and not on top of a
        // running animation.
        WindowManager::CloseWindow(std::string(ILChallengeUI::UINAME), WindowType::Window, false);
        h.RunSeconds(0.5);
    }
}

TEST_F(ChallengeWindows, TheTowerShowsGoldDiamondsAndStaminaAndFreezesTheHallOnEachEntry)
{
    int frozen = 0;
    // The hook is static and the replacement refers to the local counter, so the previous function
    // is kept here and put back at the end. Left in place, the hook would write to a counter that
    // no longer exists.
    const auto kept = Quillmere::UI::HallFreeze::freeze;
    Quillmere::UI::HallFreeze::freeze = [&frozen] { ++frozen; };
    Stars(1, 0);
    auto* tower = Open<ILChallengeUI>(ILChallengeUI::UINAME, WindowType::Window);
    ASSERT_NE(tower, nullptr);
    // The vectors are compared whole, so the order of the three items on the bar counts as well as
    // their ids.
    EXPECT_EQ(tower->Bar().ItemIds(), (std::vector<std::int32_t>{85, 86, 440}));
    EXPECT_EQ(frozen, 1);
    // The count goes from 1 to 2 over this pair of calls, so leaving and coming back freezes the
    // hall once and not twice.
    tower->Hiding();
    tower->Enter();
    EXPECT_EQ(frozen, 2);
    Quillmere::UI::HallFreeze::freeze = kept;
}

TEST_F(ChallengeWindows, TheStarFillFollowsTheChestThresholds)
{
    Stars(1, 0);
    // The reference is taken once and read again after the second call to Stars, so the test
    // depends on RefreshChapters changing the chapter in place. Five stars is the last chest's
    // threshold, which gives a fill of exactly 1.
    const auto& chapter = *System().GetChapter(1);
    EXPECT_FLOAT_EQ(ILChallengeUI::StarFill(chapter), 0.0F);
    Stars(1, 5);
    EXPECT_FLOAT_EQ(ILChallengeUI::StarFill(chapter), 1.0F) << "the last chest's threshold fills the bar";
}

TEST_F(ChallengeWindows, TheSkillChoiceTakesTheSetNumberInTheOrderChosen)
{
    const std::int32_t choose = ILConstCfg::challengeSkillChooseNum();
    // The choices below are written for three picks. A changed constant stops the test here,
    // before the later checks fail for a reason that is harder to see.
    ASSERT_EQ(choose, 3);
    System().RefreshSkillInfo(1, 10, 0, {1, 2, 3, 4});
    auto* skills = Open<ILChallengeSkillUI>(ILChallengeSkillUI::UINAME, WindowType::Dialog);
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(skills->skillLimt, 3);
    EXPECT_FALSE(skills->checkall);
    EXPECT_FALSE(skills->refreshEnabled) << "four offered, fewer than the six of a full offer";
    const auto cookie = skills->GetHistoryCookie();
    ASSERT_NE(cookie, nullptr) << "the choice is kept in the history";
    EXPECT_FALSE(cookie->closeOther);
    // Clicks name a position in the offer, not a skill id. Positions 2, 0 and 3 of the offer {1,
    // 2, 3, 4} give the ids 3, 1 and 4, and the list keeps the order of the clicks and is not
    // sorted.
    skills->OnClickSkill(2);
    skills->OnClickSkill(0);
    EXPECT_FALSE(skills->OnClickConfim()) << "two of three";
    skills->OnClickSkill(3);
    skills->OnClickSkill(1);  // a fourth does nothing
    EXPECT_EQ(skills->selectskils, (std::vector<std::int32_t>{3, 1, 4}));
    // The alert would otherwise lie over the dialog in the pictures that follow.
    WindowManager::CloseTopDialogByName("Common/AlertUI");  // the refused confirm's alert
    Pictures("challenge-skills",
             [skills]
             {
                 skills->RefreshSelectNum();
                 skills->RefreshConsumeNum();
             });

    // The event carries the chosen ids in its integer list. The handler writes into this local, so
    // it is unsubscribed straight after the confirm, with the same handler object that was
    // subscribed.
    std::vector<std::int32_t> published;
    auto handler = EventsManager::EventHandler::From(
        &published, [&published](EventData& ev) { published = ev.intdatas; });
    EventsManager::Subscrib("CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT", handler);
    EXPECT_TRUE(skills->OnClickConfim());
    EventsManager::UnSubscrib("CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT", handler);
    EXPECT_EQ(published, (std::vector<std::int32_t>{3, 1, 4}));

    // Three offered with three to choose: all chosen on display.
    System().RefreshSkillInfo(1, 10, 0, {5, 6, 7});
    // With no more skills offered than may be chosen there is nothing to decide, so the dialog
    // selects them itself, in the order of the offer. Three cells fit in one row of five, hence
    // one group.
    skills = Open<ILChallengeSkillUI>(ILChallengeSkillUI::UINAME, WindowType::Dialog);
    ASSERT_NE(skills, nullptr);
    EXPECT_TRUE(skills->checkall);
    EXPECT_EQ(skills->selectskils, (std::vector<std::int32_t>{5, 6, 7}));
    EXPECT_EQ(skills->groupCount, 1);
}

// Rows of five, the last one partly hidden; each cell in its series' colours with the level-1
// powerup description (series 1 has no description key of its own); an offer's refresh drops the
// choice and redraws the rows.
TEST_F(ChallengeWindows, TheSkillOfferFillsRowsOfFiveInTheSeriesColours)
{
    using Quillmere::Define::GlobleDefine;
    using Quillmere::UI::ILChooseSkillView;
    System().RefreshSkillInfo(1, 10, 0, {1, 2, 3, 4});
    auto* skills = Open<ILChallengeSkillUI>(ILChallengeSkillUI::UINAME, WindowType::Dialog);
    ASSERT_NE(skills, nullptr);
    // A cell counts as shown when it and its parents are active, so a cell in a hidden row is
    // hidden too. The row check below reads the row's own switch instead, since hiding surplus
    // rows is what it is about. Both treat a view without a transform as not shown.
    const auto shown = [](const ILChooseSkillView& view)
    { return view.transf.Get() != nullptr && view.transf->ActiveInHierarchy(); };
    const auto rowShown = [](const Quillmere::UI::ILChallengeSkillGroupView& row)
    { return row.transf.Get() != nullptr && row.transf->ActiveSelf(); };
    // Rows are the offer divided by five and rounded up, and the last row holds what remains: 7
    // skills make two rows with 2 cells in the last, 6 make two with 1, and 5 fill one row
    // exactly. An offer of two is below the three to choose, so both are selected at once.
    struct Case
    {
        std::vector<std::int32_t> offer;
        std::int32_t rows;
        std::size_t lastRowCells;
        bool chosenAll;
    };
    for (const Case& c : {Case{{1, 2, 3, 4, 5, 6, 7}, 2, 2, false}, Case{{1, 2, 3, 4, 5}, 1, 5, false},
                          Case{{1, 2, 3, 4, 5, 6}, 2, 1, false}, Case{{7, 2}, 1, 2, true}})
    {
        SCOPED_TRACE(testing::Message() << c.offer.size() << " offered");
        // Makes a choice before the new offer arrives; without it, an empty selection afterwards
        // would say nothing about the refresh having dropped it.
        skills->OnClickSkill(std::size_t{0});
        System().RefreshSkillInfo(1, 10, 0, c.offer);
        EventsManager::Publish("UPDATE_CHALLENGE_REDDOT");
        EXPECT_EQ(skills->groupCount, c.rows);
        EXPECT_EQ(skills->selectskils.size(), c.chosenAll ? c.offer.size() : 0U)
            << "the refresh drops the choice";
        // The list can be longer than the rows in use. Going from seven skills to five leaves a
        // second row behind, which has to be hidden and not just left undrawn.
        const auto& rows = skills->groupViews;
        ASSERT_GE(rows.size(), static_cast<std::size_t>(c.rows));
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            EXPECT_EQ(rowShown(*rows[r]), r < static_cast<std::size_t>(c.rows)) << "row " << r;
        }
        const auto& last = rows[static_cast<std::size_t>(c.rows) - 1]->skill_views;
        ASSERT_EQ(last.size(), 5U);
        for (std::size_t i = 0; i < last.size(); ++i)
        {
            EXPECT_EQ(shown(*last[i]), i < c.lastRowCells) << "cell " << i;
        }
        for (std::size_t i = 0; i < c.offer.size(); ++i)
        {
            // Position i sits in row i / 5 at cell i % 5, so the sixth skill (i = 5) is the first
            // cell of the second row.
            const ILChooseSkillView& view = *rows[i / 5]->skill_views[i % 5];
            ASSERT_NE(view.cfg, nullptr);
            EXPECT_EQ(view.Id(), c.offer[i]);
            EXPECT_EQ(view.isSelect(), c.chosenAll);
            auto& t = view.transf->GetTransform();
            auto* ring = t.Find("skil")->GetGameObject().GetComponent<engine::ui::Image>();
            ASSERT_TRUE(ring != nullptr && ring->sprite);
            EXPECT_EQ(ring->sprite->name, GlobleDefine::GetSkillBG(view.cfg->skillColor));
            auto* band = t.Find("name_bg")->GetGameObject().GetComponent<engine::ui::Image>();
            const auto colour = GlobleDefine::GetSkillColor(view.cfg->skillColor);
            // Red, green and blue are compared and alpha is left out, so the band's opacity isn't
            // held to the series colour's.
            EXPECT_TRUE(band->color.r == colour.r && band->color.g == colour.g && band->color.b == colour.b);
            const std::string describe = Quillmere::UI::ILPowerupSystem::PowerupDescribe(*view.cfg, 1);
            // Checked first, because two empty texts would be equal and the comparison below would
            // pass without a description.
            EXPECT_FALSE(describe.empty());
            auto* text = t.Find("description")->GetGameObject().GetComponent<engine::ui::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text, describe);
        }
    }
}

// The label's right inset leaves room for the advert icon while a free refresh is left.
TEST_F(ChallengeWindows, TheRefreshLabelMakesRoomForTheAdvertIconOnlyWhenFree)
{
    // The count of free refreshes decides all three results. The label's right edge moves by 60
    // units, from 5 to -55, to clear the icon, while the other three offsets keep their values in
    // both states.
    struct Case
    {
        std::int32_t freeLeft;
        float rightInset;
        bool advertShown;
        const char* label;
    };
    System().RefreshSkillInfo(1, 10, 0, {1, 2, 3, 4, 5, 6});
    auto* skills = Open<ILChallengeSkillUI>(ILChallengeSkillUI::UINAME, WindowType::Dialog);
    ASSERT_NE(skills, nullptr);
    auto* root =
        WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(ILChallengeSkillUI::UINAME));
    ASSERT_NE(root, nullptr);
    // Free, not free and free again in one open dialog: the label has to give the room back and
    // take it again, so a layout that changes in one direction only would fail in the second or
    // third round.
    for (const Case& c : {Case{1, -55.0F, true, "ADVENTURE_UI_17"}, Case{0, 5.0F, false, "ADVENTURE_UI_8"},
                          Case{2, -55.0F, true, "ADVENTURE_UI_17"}})
    {
        SCOPED_TRACE(c.freeLeft);
        System().RefreshSkillInfo(c.freeLeft, 10, 0, {1, 2, 3, 4, 5, 6});
        skills->RefreshConsumeNum();
        auto* label = h.Driver().FindIn(std::string(ILChallengeSkillUI::UINAME), "root/refreshl_btn/TextRe");
        ASSERT_NE(label, nullptr);
        auto* rect = label->GetGameObject().GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_FLOAT_EQ(rect->OffsetMax().x, c.rightInset);
        EXPECT_FLOAT_EQ(rect->OffsetMax().y, -3.0F);
        EXPECT_FLOAT_EQ(rect->OffsetMin().x, 5.0F);
        EXPECT_FLOAT_EQ(rect->OffsetMin().y, 3.0F);
        EXPECT_EQ(label->Find("play")->GetGameObject().ActiveSelf(), c.advertShown);
        EXPECT_EQ(Label(ILChallengeSkillUI::UINAME, "refreshl_btn/TextRe"),
                  Quillmere::UI::UiTerms::Translate(c.label));
    }
}

TEST_F(ChallengeWindows, TheVictoryAnimatesTheStarJustEarnedAndTheDefeatOffersAnotherTry)
{
    Stars(1, 1);
    System().battleLevel = 101;
    auto* victory = Open<ILChallengeResultUI>(ILChallengeResultUI::UINAME, WindowType::Dialog);
    ASSERT_NE(victory, nullptr);
    std::vector<ILDropData> rows;
    for (int i = 0; i < 11; ++i)
    {
        rows.push_back({0, 85, 100 + i});
    }
    // The balance is set before the result is shown because the chest strip works from it: 250
    // points held, 30 of them gained in this battle. The expected text comes from the view's own
    // Progress and the configured need, so it follows the tables.
    Quillmere::UI::ILCurrencySystem::Instance()->Init();
    Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(ILConstCfg::battleChestScoreType(), 250);
    victory->ShowResult(rows, 30);
    EXPECT_EQ(victory->groupCount, 3) << "eleven rows: five, five and one";
    // One inspector is used for both results. It is asked again after the second ShowResult and
    // has to report the tree as it is then.
    const NodeInspector shown(victory->root);
    const auto row = [](int index)
    { return "ScrollView/ILResultItemGroupView[" + std::to_string(index) + "]"; };
    ASSERT_NE(shown.Find(row(2)), nullptr);
    EXPECT_EQ(shown.Find(row(3)), nullptr) << "three rows";
    EXPECT_EQ(shown.ShownChildren(row(0) + "/group"), 5u);
    EXPECT_EQ(shown.ShownChildren(row(2) + "/group"), 1u);
    // The chest strip: the points gained counting up, and the points toward the next chest.
    EXPECT_TRUE(shown.Shown("ILBattleChestResultView/progress"));
    EXPECT_EQ(
        shown.Text("ILBattleChestResultView/text"),
        Quillmere::UI::ILBattleChestResultView::Progress(250, 30, ILConstCfg::openBattleChestNeedScoreNum())
            .Text());
    // Stars are counted from 0 here, so the single star recorded above is star 0.
    EXPECT_EQ(victory->newStar, 0);
    EXPECT_FALSE(victory->receiveEnabled) << "the button waits for the star";
    h.RunSeconds(1.2);
    EXPECT_TRUE(victory->receiveEnabled);
    // Two drops need one row. The third row from the earlier result still exists but is switched
    // off, which is why the checks ask for found and shown separately.
    victory->ShowResult({{0, 85, 100}, {0, 86, 5}}, 30);
    h.RunSeconds(1.2);
    ASSERT_NE(shown.Find(row(2)), nullptr) << "the rows are kept for the next result";
    EXPECT_FALSE(shown.Shown(row(2)));
    EXPECT_EQ(shown.ShownChildren(row(0) + "/group"), 2u);
    EXPECT_EQ(shown.Text("ILBattleChestResultView/new_text"), "+30") << "counted up by now";
    // Its chest points are plain texts: shown again in each language.
    Pictures("challenge-victory",
             [victory, this]
             {
                 victory->ShowResult({{0, 85, 100}, {0, 86, 5}}, 30);
                 // The same wait as above lets the star and the counting finish, so the picture
                 // shows the final figures and not a number halfway.
                 h.RunSeconds(1.2);
             });
    WindowManager::CloseDialog(std::string(ILChallengeResultUI::UINAME), false);

    auto* defeat = Open<ILChallengeResultDefeatUI>(ILChallengeResultDefeatUI::UINAME, WindowType::Dialog);
    ASSERT_NE(defeat, nullptr);
    Pictures("challenge-defeat");
    int quits = 0;
    // Both static hooks are replaced to follow which way the button goes. With matchRestarts
    // answering true, the try-again event is published once and quitMatch is left alone.
    Quillmere::UI::ILBattleSystem::quitMatch = [&quits] { ++quits; };
    int tries = 0;
    auto handler = EventsManager::EventHandler::From(&tries, [&tries](EventData&) { ++tries; });
    EventsManager::Subscrib("CHALLENGE_MATCH_TRY_AGAIN_EVENT", handler);
    ILChallengeResultDefeatUI::matchRestarts = [] { return true; };
    defeat->OnClicTryAgainBtn();
    // The handler and the quit hook refer to the counters of this test, so they are removed before
    // the counters go out of scope; an empty function puts the hooks back to "not set".
    EventsManager::UnSubscrib("CHALLENGE_MATCH_TRY_AGAIN_EVENT", handler);
    ILChallengeResultDefeatUI::matchRestarts = {};
    Quillmere::UI::ILBattleSystem::quitMatch = {};
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(quits, 0) << "a match that restarts keeps the player in the battle";
}

TEST_F(ChallengeWindows, TheStarBoomBurstsOverTheStarJustEarnedAndTheResultEffectsDrawOverTheirWindow)
{
    // Turns an effect's bare name into the asset path it is loaded from, by adding the folder in
    // front and ".prefab" behind. It is set before the window opens, and cleared at the end
    // because the handler is static.
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    Stars(1, 1);
    System().battleLevel = 101;
    auto* victory = Open<ILChallengeResultUI>(ILChallengeResultUI::UINAME, WindowType::Dialog);
    ASSERT_NE(victory, nullptr);
    const int order = victory->windowRoot->sortingOrder;
    victory->ShowResult({{0, 85, 100}}, 30);
    auto* boom = victory->StarEffect();
    ASSERT_NE(boom, nullptr);
    // The two waits stand on either side of the half second: at 0.4 s the burst has not begun, at
    // 0.6 s it is playing.
    h.RunSeconds(0.4);
    EXPECT_FALSE(boom->IsPlaying()) << "the burst waits half a second";
    h.RunSeconds(0.2);
    EXPECT_TRUE(boom->IsPlaying());
    Pictures("challenge-star-boom");
    // Over the star just earned (the first).
    auto* star = victory->root->GetTransform().Find("star_parent")->GetChild(0);
    // Star and burst are compared by the centres of their world rectangles, so it doesn't matter
    // that they may hang under different parents. One unit of tolerance allows for rounding in the
    // layout.
    const auto at = star->GetGameObject().GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
    const auto burst = boom->GetGameObject().GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
    EXPECT_NEAR(burst.x, at.x, 1.0F);
    EXPECT_NEAR(burst.y, at.y, 1.0F);
    h.RunSeconds(1.0);
    EXPECT_FALSE(boom->GetGameObject().ActiveSelf()) << "a one-shot burst is gone after its time";
    struct Case
    {
        const char* what;
        Quillmere::Tool::ParticlePlayData* effect;
    };
    auto* succeed = victory->SucceedEffect();
    for (const Case& c : {Case{"star boom", boom}, Case{"victory", succeed}})
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.effect, nullptr);
        // An effect is drawn in the right place through a canvas of its own, one step above the
        // order its window was given. With an equal order it would not be certain to come out on
        // top.
        const auto* canvas = c.effect->GetGameObject().GetComponent<engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->sortingOrder, order + 1);
    }
    EXPECT_TRUE(succeed->IsPlaying());
    WindowManager::CloseDialog(std::string(ILChallengeResultUI::UINAME), false);
    // The pointer was taken before the close and is read after it, so the test relies on the
    // closed window keeping its effect object alive for this long.
    h.RunSeconds(0.3);
    EXPECT_FALSE(succeed->IsPlaying()) << "stopped with its window";

    auto* defeat = Open<ILChallengeResultDefeatUI>(ILChallengeResultDefeatUI::UINAME, WindowType::Dialog);
    ASSERT_NE(defeat, nullptr);
    ASSERT_NE(defeat->FailEffect(), nullptr);
    EXPECT_TRUE(defeat->FailEffect()->IsPlaying());
    EXPECT_EQ(defeat->FailEffect()->GetGameObject().GetComponent<engine::ui::Canvas>()->sortingOrder,
              defeat->windowRoot->sortingOrder + 1);
    Quillmere::Define::PathDefine::ClearHandlers();
}

}  // namespace
}  // namespace dm::tests
