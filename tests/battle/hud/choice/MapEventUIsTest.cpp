/*
 * Opens the HUD's map-event dialogs inside a test window or a running match, presses their buttons
 * by node path, lets frames pass and checks what came out. The smaller tests replace a dialog's
 * hooks with lambdas that write into local lists, so each grant, tracked answer and closing can be
 * compared with an exact expectation. The tests that run a match install a map-event dialog
 * handler into the current services and step through the match with a frame callback that acts
 * once per step. Hooks go in before the data is set, and services that a test swaps in are taken
 * out again at its end.
 */
#include "core/util/KeyValueRecords.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/ISkillMgr.h"
#include "battle/hud/choice/GainPowerupUI.h"
#include "battle/hud/choice/HudMapEvents.h"
#include "battle/hud/choice/MapEventUIs.h"
#include "battle/hud/choice/SkillDetailUI.h"
#include "battle/hud/choice/TurntableUI.h"
#include "battle/hud/core/HudServices.h"
#include "battle/hud/dialogs/RookiePeriodTipUI.h"
#include "battle/match/MatchServices.h"
#include "battle/objects/MapEventSystem.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/PlayerInfos.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/WindowManager.h"

#include "tests/battle/hud/support/HudMatch.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace hud_test
{
namespace
{

using Quillmere::UI::AnswerUI;
using Quillmere::UI::EncounterUI;
using Quillmere::UI::HudDialog;
using Quillmere::UI::HudServices;
using Quillmere::UI::MapEventSelections;
using Quillmere::UI::PowerupUpgradeUI;
using Quillmere::UI::SkillDetailUI;
using Quillmere::UI::TurntableUI;
using Quillmere::UI::WheelItem;

// Item 1001 is an item reward, 1005 the powerup series 2 (type ConstCfg::skillType).
constexpr std::int32_t kGold = 1001;
constexpr std::int32_t kSeriesItem = 1005;

// The two lists run in parallel: the amount of parameter i is the string at index i. The ID is
// fixed at 77, which is why the expected item rewards further down begin with 77, and the type
// picks which form of dialog the row is meant for.
MapEventCfg Row(std::int32_t type, std::vector<std::int32_t> parameters, std::vector<std::string> values)
{
    MapEventCfg row;
    row.ID = 77;
    row.eventType = type;
    row.tittle = "MAP_EVENT_3_TITLE";
    row.des = "MAP_EVENT_3";
    row.eventParameter = std::move(parameters);
    row.eventParameterValue = std::move(values);
    return row;
}

// Spins land on the winning cells from the last to the first, each win is granted as its spin stops
// (before the next starts) and listed in spin order; the tap after the spins tracks and closes. The
// callback runs once whichever way the wheel goes; closing before spinning grants nothing.
TEST(TurntableUI, SpinsToTheWinningCellsLastFirstAndGrantsEachAsItsSpinStops)
{
    HudWindow w(MatchDefinition::Breakthrough);
    const std::int32_t series = ConstCfg::skillType();
    const std::int32_t reward = ConstCfg::resourceType();
    std::vector<WheelItem> items;
    for (int i = 0; i < 8; ++i)
    {
        // Even cells hold series 1, 3, 5 and 7 with count 0, odd cells hold gold in amounts 10,
        // 30, 50 and 70. ID and count together are therefore unique to a cell, and the grant hook
        // below relies on that to find the cell again.
        items.push_back(i % 2 == 0 ? WheelItem{1 + i, series, 0} : WheelItem{kGold, reward, 10 * i});
    }
    std::vector<std::pair<std::int32_t, float>> granted;  // (cell, pointer angle when granted)
    std::vector<std::int32_t> tracked;
    int called = 0;
    TurntableUI* wheel = nullptr;
    HudDialog::Open<TurntableUI>(
        TurntableUI::UINAME,
        [&](TurntableUI& ui)
        {
            // Fixing the number of full turns makes the stop angles exact: four turns are 1440
            // degrees.
            ui.turns = [] { return 4; };
            // The hook receives the item but not its cell, so it searches the wheel for the
            // matching ID and count. Reading the pointer angle inside the hook shows where the
            // wheel stood at the moment of the grant, not where it stood some frames later.
            ui.onGrant = [&granted, &ui](const WheelItem& item)
            {
                for (std::size_t i = 0; i < ui._items.size(); ++i)
                {
                    if (ui._items[i].ID == item.ID && ui._items[i].count == item.count)
                    {
                        granted.emplace_back(static_cast<std::int32_t>(i), ui.pointerAngle);
                    }
                }
            };
            ui.onTrack = [&tracked](const std::vector<WheelItem>&, const std::vector<std::int32_t>& results)
            { tracked = results; };
            // The winning cells are given as 2 then 5. The wheel spins to 5 first and to 2 second,
            // so a grant order of 2 then 5 would fail below.
            ui.SetUI(items, {2, 5}, [&called] { ++called; });
            wheel = &ui;
        });
    w.Frames(2);
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->ShownCells(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
    {
        // Eight cells share the circle at 45 degrees each and are laid out in the negative
        // direction, so cell 5 sits at -225.
        EXPECT_FLOAT_EQ(wheel->cellviews[i]->angle, -45.0f * static_cast<float>(i)) << i;
    }
    const std::string count =
        w.Hud().Driver().ReadLabel(std::string(TurntableUI::UINAME), "root/count/TextRe").value_or("");
    // The label shows the number of spins, one for each of the two winning cells.
    EXPECT_EQ(count, "x2");
    EXPECT_TRUE(wheel->big_effect->ActiveSelf());

    EXPECT_TRUE(w.Hud().Press(TurntableUI::UINAME, "root/btns/BtnOK"));
    // While the wheel spins it can be neither closed nor started again, so a second tap cannot cut
    // into the plan.
    EXPECT_FALSE(wheel->btn_close->GetGameObject().ActiveSelf());
    EXPECT_FALSE(wheel->btn_turn->interactable);
    // Half a spin in, nothing is granted yet.
    w.Frames(75);
    EXPECT_TRUE(granted.empty());
    w.Frames(90);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].first, 5);
    // Cell 5 after four turns from rest: 1440 + 225 gives -1665. Frame counts up to here add to
    // 165, enough for one spin but not for the pause and the second.
    EXPECT_FLOAT_EQ(granted[0].second, -(1440.0f + 45.0f * 5.0f));
    EXPECT_TRUE(wheel->cellviews[5]->IsGot());
    // Result views fill in the order of the spins, so view 0 belongs to cell 5, the last entry of
    // the given list.
    EXPECT_TRUE(wheel->gotrewardviews[0]->filled);
    EXPECT_FALSE(wheel->gotrewardviews[1]->filled);
    // The pause of a second, then the second spin.
    w.Frames(60 + 160);
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_EQ(granted[1].first, 2);
    // From -225 (the first stop, mod 360) on through four turns and the way round to cell 2 at -90.
    EXPECT_FLOAT_EQ(granted[1].second, -225.0f - 1440.0f - 225.0f);
    EXPECT_TRUE(wheel->gotrewardviews[1]->filled);
    w.Frames(70);
    EXPECT_TRUE(wheel->btn_turn->interactable) << "the turn button comes back once the spins are done";
    // Finished spins alone do not run the callback; it waits for the confirming tap on the same
    // button that started the wheel.
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(w.Hud().Press(TurntableUI::UINAME, "root/btns/BtnOK"));
    w.Frames(2);
    // Tracking reports the winning cells in the order they were handed in, not in the order they
    // were spun.
    EXPECT_EQ(tracked, (std::vector<std::int32_t>{2, 5}));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(w.Hud().Driver().FindShown(std::string(TurntableUI::UINAME)), nullptr);

    // Again with fewer items, closed before spinning: surplus cells hide, nothing is granted or tracked.
    granted.clear();
    tracked.clear();
    HudDialog::Open<TurntableUI>(TurntableUI::UINAME,
                                 [&](TurntableUI& ui)
                                 {
                                     ui.SetUI(std::vector<WheelItem>(items.begin(), items.begin() + 5),
                                              std::vector<std::int32_t>{1}, [&called] { ++called; });
                                     wheel = &ui;
                                 });
    w.Frames(2);
    EXPECT_EQ(wheel->ShownCells(), 5u);
    // Five cells take 72 degrees each, so cell 4 lies at -288. The layout follows the number of
    // items and not the number of cell views.
    EXPECT_FLOAT_EQ(wheel->cellviews[4]->angle, -288.0f);
    EXPECT_FALSE(wheel->big_effect->ActiveSelf());
    EXPECT_TRUE(w.Hud().Press(TurntableUI::UINAME, "root/cloe_btn"));
    // The first spin above had granted within 165 frames of its tap, so 200 frames would show a
    // grant from a spin that was started by mistake.
    w.Frames(200);
    EXPECT_TRUE(granted.empty());
    EXPECT_TRUE(tracked.empty());
    // The counter was not reset after the first wheel, so 2 means one call for each of the two
    // wheels.
    EXPECT_EQ(called, 2);
}

// Without a grant hook a series goes to the local hero and an item reward to the level's drop rule as
// "MAP.TURNABLE_ENCOUNT_REWARD"; an item of any other type grants nothing.
TEST(TurntableUI, EverySpinOfAPlanTurnsForwardAtLeastItsFullTurnsAndStopsOnItsCell)
{
    // One plan of spins: the angle between neighbouring cells, the cells to stop on in spinning
    // order, and the full turns per spin. The angles 45, 60 and 30 stand for wheels of 8, 6 and 12
    // cells. Repeated cells such as 0, 0, 0 check that stopping where the pointer already stands
    // still takes the full turns.
    struct Case
    {
        float itemAngle;
        std::vector<std::int32_t> cells;
        std::int32_t turns;
    };
    const Case cases[] = {
        {45.0f, {5, 2}, 4},    {45.0f, {0, 0, 0}, 4},  {45.0f, {7, 0, 7, 1}, 5},
        {60.0f, {3, 5, 1}, 4}, {30.0f, {11, 0, 6}, 5}, {45.0f, {2, 3, 4}, 4},
    };
    for (const Case& c : cases)
    {
        float at = 0.0f;
        for (std::size_t k = 0; k < c.cells.size(); ++k)
        {
            SCOPED_TRACE(testing::Message() << c.itemAngle << " spin " << k);
            // Distance is measured from the start angle reduced to less than one turn, because the
            // end angle is counted from there. With cells 5 then 2 at 45 degrees, the first spin
            // ends at -1665; the second starts from -225 and ends at -1890, a distance of 1665
            // degrees.
            const float from = std::fmod(at, 360.0f);
            const float end = TurntableUI::SpinEnd(at, c.itemAngle, c.cells[k], c.turns);
            EXPECT_LE(end - from, -360.0f * static_cast<float>(c.turns) + 1e-3f);
            // Together with the check before it, this keeps the extra way to the cell within one
            // turn: for four turns the distance lies between 1440 and 1800 degrees. The small
            // tolerance absorbs float rounding.
            EXPECT_GT(end - from, -360.0f * static_cast<float>(c.turns + 1) - 1e-3f);
            EXPECT_LE(end - from, -1440.0f + 1e-3f);
            // Lands on the cell: the same angle as the cell's, mod 360.
            float off = std::fmod(end + c.itemAngle * static_cast<float>(c.cells[k]), 360.0f);
            // Folds the remainder so that values just below a full turn count as close to zero. A
            // remainder of -359.9995 becomes 0.0005 instead of failing the comparison.
            off = std::min(std::fabs(off), 360.0f - std::fabs(off));
            EXPECT_NEAR(off, 0.0f, 1e-3f);
            // The end is carried on unreduced, so each spin of a plan starts where the one before
            // it stopped.
            at = end;
        }
    }
}

// No grant hook is set here, so the wheel's default granting runs and its item reward is caught on
// the battle bus. The winning cells are 0 and 1, which means the item of type 99 is spun first and
// the gold second; the single message has to come from the gold.
TEST(TurntableUI, GrantsEachTypeItsOwnWay)
{
    HudWindow w(MatchDefinition::Breakthrough);
    std::vector<IntKeyValue> sent;
    auto subscription = w.Battle().Slot<GamePlay::BattleBus>().Register<IntKeyValue>(
        GamePlay::BattleConst::TURNABLE_ENCOUNT_REWARD, [&sent](IntKeyValue item) { sent.push_back(item); });
    TurntableUI* wheel = nullptr;
    HudDialog::Open<TurntableUI>(
        TurntableUI::UINAME,
        [&](TurntableUI& ui)
        {
            ui.SetUI(std::vector<WheelItem>{{kGold, ConstCfg::resourceType(), 30}, {kGold, 99, 5}},
                     std::vector<std::int32_t>{0, 1}, {});
            wheel = &ui;
        });
    w.Frames(2);
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(w.Hud().Press(TurntableUI::UINAME, "root/btns/BtnOK"));
    // 480 frames leave room for both spins and the pause between them, since the two spins timed
    // in the first wheel test were done within 385 frames of the tap.
    w.Frames(60 * 8);
    EXPECT_EQ(sent, (std::vector<IntKeyValue>{{kGold, 30}})) << "the item of an unknown type grants nothing";
    // The handler writes into a local list, so it is taken off the bus before that list goes out
    // of scope.
    w.Battle().Slot<GamePlay::BattleBus>().UnRegister(subscription);
}

// Type 4 shows the rewards with their texts and one button that tracks -1 and grants every reward in
// order; type 5 taps one entry (untracked); type 6 declined tracks -2 and grants nothing. An amount
// that is no number is shown as given and grants nothing; the dialog still ends the event.
TEST(EncounterUI, GrantsByTypeAndEndsTheEventOnEveryWayOut)
{
    // One way out of the dialog. Expected items are triples of event ID, item ID and amount;
    // expected series are the IDs handed to the skill hook; tracked holds the result codes; the
    // last flag says whether the entries carry their own buttons.
    struct Case
    {
        const char* name;
        MapEventCfg row;
        const char* press;
        std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> items;
        std::vector<std::int32_t> series;
        std::vector<std::int32_t> tracked;
        bool entryButtons;
    };
    // In the first case gold with "25" yields the triple 77, 1001, 25, item 1005 yields series 2,
    // and gold with "abc" yields nothing although its entry is still shown. In the second case the
    // button of entry 1 picks the amount 7 and leaves the 3 behind. In the last case "+4" is read
    // as 4, so a leading plus sign is accepted.
    const Case cases[] = {
        {"type 4 takes all",
         Row(4, {kGold, kSeriesItem, kGold}, {"25", "1", "abc"}),
         "root/btns/normal_parent/normal_btn",
         {{77, kGold, 25}},
         {2},
         {-1},
         false},
        {"type 5 takes the tapped one",
         Row(5, {kGold, kGold}, {"3", "7"}),
         "root/group/EncounterRewardView1/BlueBtn2",
         {{77, kGold, 7}},
         {},
         {},
         true},
        {"type 6 declined",
         Row(6, {kGold, kSeriesItem}, {"5", "1"}),
         "root/btns/ads_parent/refuse_btn",
         {},
         {},
         {-2},
         false},
        {"type 6 watched",
         Row(6, {kGold}, {"+4"}),
         "root/btns/ads_parent/ads_btn",
         {{77, kGold, 4}},
         {},
         {-1},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new window for each case keeps a dialog opened by one type from carrying over into the
        // next.
        HudWindow w(MatchDefinition::Breakthrough);
        std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> items;
        std::vector<std::int32_t> series;
        std::vector<std::int32_t> tracked;
        int completed = 0;
        EncounterUI* dialog = nullptr;
        HudDialog::Open<EncounterUI>(
            EncounterUI::UINAME,
            [&](EncounterUI& ui)
            {
                // The hooks go in before the row is set, and each only records, so the lists
                // checked below hold what this one press caused.
                ui.onComplete = [&completed] { ++completed; };
                ui.onTrack = [&tracked](const MapEventCfg&, std::int32_t code) { tracked.push_back(code); };
                ui.onGainSkill = [&series](const SkillSeriesCfg& s) { series.push_back(s.ID); };
                ui.onItemReward = [&items](std::int32_t e, std::int32_t i, std::int32_t n)
                { items.emplace_back(e, i, n); };
                ui.SetUI(&c.row);
                dialog = &ui;
            });
        w.Frames(2);
        ASSERT_NE(dialog, nullptr);
        // Entries are counted by parameter, so a reward whose amount cannot be read still takes a
        // place in the list.
        EXPECT_EQ(dialog->ShownEntries(), c.row.eventParameter->size());
        EXPECT_EQ(dialog->rewardviews[0]->btn->GetGameObject().ActiveSelf(), c.entryButtons);
        // The two button groups exclude each other: type 4 shows the single take-all button, type
        // 6 the advert and refuse pair, and type 5 neither, because there the entries themselves
        // are the buttons.
        EXPECT_EQ(dialog->normal_parent->ActiveSelf(), c.row.eventType == 4);
        EXPECT_EQ(dialog->ads_parent->ActiveSelf(), c.row.eventType == 6);
        // This test installs no advert hook, so the advert button of type 6 is expected to grant
        // right away, within the two frames that follow.
        EXPECT_TRUE(w.Hud().Press(EncounterUI::UINAME, c.press));
        w.Frames(2);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(series, c.series);
        EXPECT_EQ(tracked, c.tracked);
        // Exactly one completion is required; a second call would be as wrong as none.
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(w.Hud().Driver().FindShown(std::string(EncounterUI::UINAME)), nullptr);
    }
}

// An item entry draws the item in its item cell with the item's name and description and hides the
// series part; a series entry hides the cell. Entries are reused: a series after an item (and back)
// leaves nothing of the other form showing.
TEST(EncounterUI, AnItemEntryShowsItsItemCellAndASeriesEntryHidesIt)
{
    HudWindow w(MatchDefinition::Breakthrough);
    EncounterUI* dialog = nullptr;
    const MapEventCfg first = Row(4, {kGold, kSeriesItem}, {"25", "1"});
    const MapEventCfg swapped = Row(4, {kSeriesItem, kGold}, {"1", "25"});
    HudDialog::Open<EncounterUI>(EncounterUI::UINAME,
                                 [&](EncounterUI& ui)
                                 {
                                     ui.SetUI(&first);
                                     dialog = &ui;
                                 });
    w.Frames(2);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->rewardviews.size(), 2u);
    // Checks that exactly one of the two forms is visible. A failed assertion in this lambda
    // leaves only the lambda, so the test carries on with its next entry.
    const auto shows = [](const Quillmere::UI::EncounterRewardView& entry, bool item)
    {
        const auto& picture = entry.picture;
        ASSERT_NE(picture.itemview, nullptr);
        EXPECT_EQ(picture.itemview->GetTransform()->ActiveSelf(), item);
        EXPECT_EQ(picture.skill->ActiveSelf(), !item);
        EXPECT_FALSE(picture.name_txt->text.empty());
    };
    shows(*dialog->rewardviews[0], true);
    shows(*dialog->rewardviews[1], false);
    const auto& cell = *dialog->rewardviews[0]->picture.itemview;
    ASSERT_NE(cell.icon->sprite, nullptr);
    EXPECT_EQ(cell.icon->sprite->name, CfgMgr::GetItemCfg(kGold)->icon);
    EXPECT_FALSE(cell.numtxt->GetGameObject().ActiveSelf()) << "the entry shows the item, not its amount";
    EXPECT_FALSE(dialog->rewardviews[0]->picture.des_txt->text.empty());

    // The same dialog is filled again without reopening it, with the two rewards in reverse order.
    // Both entries have to change form, one from item to series and the other from series to item.
    dialog->SetUI(&swapped);
    shows(*dialog->rewardviews[0], false);
    shows(*dialog->rewardviews[1], true);
}

// A failed advert leaves the encounter open with its advert button back; the player may decline.
TEST(EncounterUI, AFailedAdvertShowsTheButtonAgain)
{
    HudWindow w(MatchDefinition::Breakthrough);
    // The advert service is replaced by one that fails at once with code 1 and never calls the
    // success callback.
    HudServices::Current().showRewardAd = [](std::int32_t, std::function<void()>,
                                             std::function<void(std::int32_t)> failure) { failure(1); };
    const MapEventCfg row = Row(6, {kGold}, {"5"});
    int completed = 0;
    EncounterUI* dialog = nullptr;
    HudDialog::Open<EncounterUI>(EncounterUI::UINAME,
                                 [&](EncounterUI& ui)
                                 {
                                     ui.onComplete = [&completed] { ++completed; };
                                     // A reward in this test is an error by itself, so the hook
                                     // fails the test instead of recording.
                                     ui.onItemReward = [](std::int32_t, std::int32_t, std::int32_t)
                                     { FAIL(); };
                                     ui.SetUI(&row);
                                     dialog = &ui;
                                 });
    w.Frames(2);
    EXPECT_TRUE(w.Hud().Press(EncounterUI::UINAME, "root/btns/ads_parent/ads_btn"));
    w.Frames(2);
    ASSERT_NE(w.Hud().Driver().FindShown(std::string(EncounterUI::UINAME)), nullptr);
    EXPECT_TRUE(dialog->ads_btn->GetGameObject().ActiveSelf());
    // A failed advert is not an answer, so the event has not ended and the dialog still waits for
    // one.
    EXPECT_EQ(completed, 0);
    HudServices::Current().showRewardAd = {};
}

// The upgrade's and the encounter's advert buttons stay while the advert plays; in the rookie period
// the tip points at them once the dialog is up and goes with it.
TEST(MapEventAdverts, TheButtonStaysWhileTheAdvertPlaysAndTheRookieTipPointsAtIt)
{
    struct Case
    {
        const char* name;
        std::string_view window;
        std::string button;
    };
    const Case cases[] = {
        {"upgrade", PowerupUpgradeUI::UINAME, "root/ads_btn"},
        {"encounter", EncounterUI::UINAME, "root/btns/ads_parent/ads_btn"},
    };
    const std::string tip(Quillmere::UI::RookiePeriodTipUI::UINAME);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HudWindow w(MatchDefinition::Breakthrough);
        int played = 0;
        // Neither callback is called, so the advert stays in its playing state for the rest of the
        // case and the button can be checked during it.
        HudServices::Current().showRewardAd = [&played](std::int32_t, std::function<void()>,
                                                        std::function<void(std::int32_t)>) { ++played; };
        const MapEventCfg upgradeRow = Row(2, {}, {});
        const MapEventCfg encounterRow = Row(6, {kGold}, {"5"});
        // The rookie period is switched on before the dialog opens, so the dialog finds it on when
        // it appears.
        GamePlay::BattleDefine::rookiePeriod(true);
        // The pointer is taken while the dialog is being set up and read only before the dialog is
        // closed further down.
        ButtonRe* button = nullptr;
        if (c.window == PowerupUpgradeUI::UINAME)
        {
            HudDialog::Open<PowerupUpgradeUI>(PowerupUpgradeUI::UINAME,
                                              [&](PowerupUpgradeUI& ui)
                                              {
                                                  ui.onAnswer = [](bool) {};
                                                  ui.SetUI(2, &upgradeRow);
                                                  button = ui.ads_btn.Get();
                                              });
        }
        else
        {
            HudDialog::Open<EncounterUI>(EncounterUI::UINAME,
                                         [&](EncounterUI& ui)
                                         {
                                             ui.onComplete = [] {};
                                             ui.SetUI(&encounterRow);
                                             button = ui.ads_btn.Get();
                                         });
        }
        // Appeared once its show animation ended.
        w.Frames(60);
        EXPECT_NE(w.Hud().Driver().FindShown(tip), nullptr) << "the tip at the advert button";
        // The period ends here while the tip is still up, so the check after closing shows that
        // the tip leaves together with its dialog.
        GamePlay::BattleDefine::rookiePeriod(false);
        EXPECT_TRUE(w.Hud().Press(c.window, c.button));
        w.Frames(2);
        EXPECT_EQ(played, 1);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->GetGameObject().ActiveSelf()) << "shown while the advert plays";
        // With an advert that never finishes there is no answer to close the dialog, so it is
        // closed by name.
        HudDialog::CloseByName(c.window);
        w.Frames(2);
        EXPECT_EQ(w.Hud().Driver().FindShown(tip), nullptr) << "the tip goes with the dialog";
        HudServices::Current().showRewardAd = {};
    }
}

// The record of a result code: -1 selects every parameter, -2 none, an index only its own.
TEST(MapEventSelections, MarksTheChosenParameters)
{
    const MapEventCfg row = Row(3, {10, 11, 12}, {"a", "b", "c"});
    using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // The pairs hold the index of a parameter and whether it was taken, not the parameter's value:
    // the row offers 10, 11 and 12, yet the pairs name 0, 1 and 2. Code 1 therefore marks the
    // parameter 11.
    EXPECT_EQ(MapEventSelections(row, -1), (Pairs{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(MapEventSelections(row, -2), (Pairs{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(MapEventSelections(row, 1), (Pairs{{0, 0}, {1, 1}, {2, 0}}));
    // An amount counts only if the whole string is a number that fits 32 bits. "2 5" is not cut
    // down to 2, an empty string is not taken as 0, and 99999999999 lies above the limit of
    // 2147483647 and is refused instead of clamped.
    EXPECT_EQ(Quillmere::UI::EncounterAmount("25"), 25);
    EXPECT_EQ(Quillmere::UI::EncounterAmount("2 5"), std::nullopt);
    EXPECT_EQ(Quillmere::UI::EncounterAmount(""), std::nullopt);
    EXPECT_EQ(Quillmere::UI::EncounterAmount("99999999999"), std::nullopt);
}

// Refusing tracks "selected" 0, the advert's reward 1; with the free-advertising privilege absent and
// no advert service the reward comes at once. Both end the event.
TEST(PowerupUpgradeUI, TracksTheAnswerAndEndsTheEvent)
{
    for (const bool upgrade : {false, true})
    {
        SCOPED_TRACE(upgrade ? "upgraded" : "declined");
        HudWindow w(MatchDefinition::Breakthrough);
        const MapEventCfg row = Row(2, {}, {});
        std::vector<std::pair<std::int32_t, std::int32_t>> tracked;
        std::vector<bool> answers;
        HudDialog::Open<PowerupUpgradeUI>(
            PowerupUpgradeUI::UINAME,
            [&](PowerupUpgradeUI& ui)
            {
                ui.onTrackUpgrade = [&tracked](const MapEventCfg&, std::int32_t id, std::int32_t selected)
                { tracked.emplace_back(id, selected); };
                ui.onAnswer = [&answers](bool up) { answers.push_back(up); };
                // The 2 handed in here is the ID that comes back in the tracked pair; the row's
                // own ID is 77 and does not appear there.
                ui.SetUI(2, &row);
            });
        w.Frames(2);
        EXPECT_TRUE(w.Hud().Press(PowerupUpgradeUI::UINAME, upgrade ? "root/ads_btn" : "root/refuse_btn"));
        w.Frames(2);
        EXPECT_EQ(tracked, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, upgrade ? 1 : 0}}));
        // Comparing the whole list also rules out a second answer from the same press.
        EXPECT_EQ(answers, std::vector<bool>{upgrade});
        EXPECT_EQ(w.Hud().Driver().FindShown(std::string(PowerupUpgradeUI::UINAME)), nullptr);
    }
}

// Seven owned powerups do not scroll, eight do; "max" at a series' last level, else "Lv." and the level.
TEST(SkillDetailUI, ListsTheOwnedPowerupsAndScrollsFromEight)
{
    HudWindow w(MatchDefinition::Breakthrough);
    // The list gets its full size up front because pointers to its elements are collected below;
    // growing it later could move the elements and leave those pointers dangling.
    std::vector<GamePlay::Skill> owned(8);
    std::vector<GamePlay::Skill*> shown;
    for (std::size_t i = 0; i < owned.size(); ++i)
    {
        owned[i].ID = static_cast<std::int32_t>(i + 1);
        owned[i].skillSeriesCfg = CfgMgr::GetSkillSeriesCfg(owned[i].ID);
        ASSERT_NE(owned[i].skillSeriesCfg, nullptr);
        // A series without a list of skills counts as having one level. The first powerup is put
        // on its series' last level to get the "max" text, the others stay on level 1.
        const auto levels = owned[i].skillSeriesCfg->skillIDs ? owned[i].skillSeriesCfg->skillIDs->size() : 1;
        owned[i].level = i == 0 ? static_cast<std::int32_t>(levels) : 1;
        shown.push_back(&owned[i]);
    }
    SkillDetailUI* dialog = nullptr;
    HudDialog::Open<SkillDetailUI>(SkillDetailUI::UINAME, [&](SkillDetailUI& ui) { dialog = &ui; });
    w.Frames(2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->AbleCancelClose());
    // The open dialog is filled three times, with seven, eight and no powerups, so the entry count
    // and the scrolling have to follow each new list and not only the first.
    dialog->SetUI(std::vector<GamePlay::Skill*>(shown.begin(), shown.begin() + 7));
    EXPECT_EQ(dialog->ShownEntries(), 7u);
    EXPECT_FALSE(dialog->Scrolls());
    dialog->SetUI(shown);
    EXPECT_EQ(dialog->ShownEntries(), 8u);
    EXPECT_TRUE(dialog->Scrolls());
    EXPECT_EQ(dialog->views[0]->txt_level->text, "max");
    EXPECT_EQ(dialog->views[1]->txt_level->text, "Lv.1");
    // An empty list is valid input: no entry is shown and the dialog can still be closed with its
    // button.
    dialog->SetUI({});
    EXPECT_EQ(dialog->ShownEntries(), 0u);
    EXPECT_TRUE(w.Hud().Press(SkillDetailUI::UINAME, "root/btn_close"));
    w.Frames(2);
    EXPECT_EQ(w.Hud().Driver().FindShown(std::string(SkillDetailUI::UINAME)), nullptr);
}

// In a PvE battle that a player answers: the question's answer completes its event
// ("MAP.MAP_EVENT_COMPLETE") before the event it names starts and opens its own dialog, whose button
// then completes that one.
TEST(AnswerUI, AnAnswerCompletesTheQuestionBeforeItsFollowUpStarts)
{
    GamePlay::World::LocalMatchDef def{.match = MatchDefinition::Breakthrough, .seed = 3};
    HudMatch match(def);
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    Quillmere::UI::HudMapEvents played(nullptr);
    std::vector<std::string> order;
    // What the player's answers record: the event, then each option's id and whether it was taken.
    std::vector<std::string> tracked;
    // Turns an answer into a line such as "2: 0=0 1=1", meaning event 2 with option 0 left and
    // option 1 taken.
    played.track =
        [&tracked](const MapEventCfg& row, const std::vector<std::pair<std::int32_t, std::int32_t>>& options)
    {
        std::string line = std::to_string(row.ID) + ":";
        for (const auto& [id, taken] : options)
        {
            line += " " + std::to_string(id) + "=" + std::to_string(taken);
        }
        tracked.push_back(line);
    };
    // The subscriptions start out empty because the bus and battle context they need are looked up
    // inside the run. They are dropped in its last step, so the handlers that write into the local
    // list are gone by then.
    std::optional<GamePlay::BusSubscription> trigger;
    std::optional<GamePlay::BusSubscription> complete;
    int step = 0;
    match.Run(
        [&](std::int64_t frame)
        {
            // Returning true keeps the match running and false ends it. The first 30 frames pass
            // untouched before the events begin.
            if (frame < 30)
            {
                return true;
            }
            auto& bus = GamePlay::BattleBus::Current();
            // Each frame performs at most one step, so what a press sets off has a frame to take
            // effect before the next step checks it.
            switch (step)
            {
                case 0:
                    // From here on map events open their dialogs through this local object. The
                    // pointer is cleared in the last step because the object lives only as long as
                    // the test.
                    GamePlay::MapObjectServices::Current().dialogs = &played;
                    trigger.emplace(
                        GamePlay::BattleContext::Current(),
                        bus.Register<>(
                            GamePlay::BattleConst::MAP_EVENT_TRIGGER,
                            [&order] {
                                // The handler reads the current event, so that event has to be set
                                // before the trigger is sent. This is how the list can tell event
                                // 2 from its follow-up 3.
                                order.push_back(
                                    "trigger " +
                                    std::to_string(GamePlay::MapEventSystem::Instance().currentEvent->ID));
                            }));
                    complete.emplace(GamePlay::BattleContext::Current(),
                                     bus.Register<>(GamePlay::BattleConst::MAP_EVENT_COMPLETE,
                                                    [&order] { order.push_back("complete"); }));
                    GamePlay::MapEventSystem::ApplyEvent(CfgMgr::GetMapEventCfg(2), -1);
                    ++step;
                    return true;
                case 1:
                    EXPECT_NE(match.Hud().Driver().FindShown(std::string(AnswerUI::UINAME)), nullptr);
                    // Picks the option with index 1, which is why the tracked line must contain
                    // 1=1 and 0=0.
                    EXPECT_TRUE(match.Hud().Press(AnswerUI::UINAME, "root/group/answer1"));
                    ++step;
                    return true;
                case 2:
                    // One frame after the answer the question is gone and the encounter of event 3
                    // stands in its place.
                    EXPECT_EQ(match.Hud().Driver().FindShown(std::string(AnswerUI::UINAME)), nullptr);
                    EXPECT_NE(match.Hud().Driver().FindShown(std::string(EncounterUI::UINAME)), nullptr);
                    EXPECT_TRUE(match.Hud().Press(EncounterUI::UINAME, "root/btns/normal_parent/normal_btn"));
                    ++step;
                    return true;
                default:
                    EXPECT_EQ(GamePlay::MapEventSystem::Instance().currentEvent, nullptr);
                    trigger.reset();
                    complete.reset();
                    GamePlay::MapObjectServices::Current().dialogs = nullptr;
                    return false;
            }
        });
    // The level's own wheels may complete afterwards (a wheel sends the key without a trigger).
    ASSERT_GE(order.size(), 4u);
    // The second entry is the point of the test: the question must be completed before event 3
    // triggers. Were the follow-up to start first, the list would begin with two triggers.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"trigger 2", "complete", "trigger 3", "complete"}));
    ASSERT_GE(tracked.size(), 2u);
    EXPECT_EQ(tracked[0].substr(0, 2), "2:");
    EXPECT_NE(tracked[0].find(" 1=1"), std::string::npos) << tracked[0];
    EXPECT_NE(tracked[0].find(" 0=0"), std::string::npos) << tracked[0];
    // The encounter's grant-all takes every option.
    EXPECT_EQ(tracked[1].substr(0, 2), "3:");
    // No option may carry a 0, whatever number of options the encounter has.
    EXPECT_EQ(tracked[1].find("=0"), std::string::npos) << tracked[1];
}

// The match's "map_event" records, each as one line: the mode, then each row's keys and values.
class RecordedAnalytics final : public GamePlay::World::ForwardingMatchPresentation
{
public:
    // Writes a line for "map_event" records and passes every event on unchanged, so the view
    // behind it still receives all of them. A record with one taken card reads "map_event: {
    // select_id=4 selected=1 }".
    void Track(std::string_view event, const GamePlay::World::AnalyticsParams& params) override
    {
        if (event == "map_event")
        {
            // A record without a mode, or with one that is not a string, throws here instead of
            // giving an incomplete line.
            std::string line = std::get<std::string>(params.at("map_event_mode")) + ":";
            for (const char* key : {"selected_info", "reward_info"})
            {
                // Either of the two lists may be absent. Those present are written in this fixed
                // order, so a line does not depend on the order of the parameters.
                if (const auto it = params.find(key); it != params.end())
                {
                    for (const auto& row : std::get<GamePlay::World::AnalyticsRows>(it->second))
                    {
                        line += " {";
                        // Names are written in the order in which the row yields them, and the
                        // expected strings have to use that same order.
                        for (const auto& [name, value] : row)
                        {
                            line += " " + name + "=" + std::to_string(value);
                        }
                        line += " }";
                    }
                }
            }
            lines.push_back(line);
        }
        Inner().Track(event, params);
    }
    std::vector<std::string> lines;
};

// Builds the line expected for an offer of series and a result code: -1 takes all, -2 none, and
// any other code is the ID of the taken series, not its index. An offer of 4 and 9 with code 9
// gives "map_event: { select_id=4 selected=0 } { select_id=9 selected=1 }".
std::string Selected(const std::vector<std::int32_t>& offer, std::int32_t code)
{
    std::string line = "map_event:";
    for (const std::int32_t id : offer)
    {
        const bool taken = code == -1 || (code != -2 && code == id);
        line += " { select_id=" + std::to_string(id) + " selected=" + std::string(taken ? "1" : "0") + " }";
    }
    return line;
}

// What the player's own answers leave in the match's analytics, through the HUD's map-event windows
// and their default records: a card taken, every card taken, an offer re-rolled (then a card), and a
// wheel won on a series or on an item.
TEST(MapEventAnalytics, APlayersAnswersLeaveTheMatchsRecords)
{
    enum class Answer
    {
        Card,
        WantAll,
        Reroll,
        WheelSkill,
        WheelItem,
    };
    struct Case
    {
        const char* name;
        Answer answer;
    };
    const Case cases[] = {{"card", Answer::Card},
                          {"want all", Answer::WantAll},
                          {"re-roll", Answer::Reroll},
                          {"wheel skill", Answer::WheelSkill},
                          {"wheel item", Answer::WheelItem}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HudMatch match({.match = MatchDefinition::Breakthrough, .seed = 3});
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        Quillmere::UI::HudMapEvents played(nullptr);
        RecordedAnalytics recorded;
        // A powerup event of type 1 (want-all offered) without a follow-up.
        const MapEventCfg row = Row(1, {0}, {});
        const bool wheel = c.answer == Answer::WheelSkill || c.answer == Answer::WheelItem;
        // A small wheel of the hero's series and one item reward, all its weight on one kind.
        const std::vector<std::int32_t> weights = c.answer == Answer::WheelItem
                                                      ? std::vector<std::int32_t>{0, 100}
                                                      : std::vector<std::int32_t>{100, 0};
        std::vector<std::string> expected;
        int finished = 0;
        int step = 0;
        // Returns the powerup dialog only while it is on screen. The window cache is asked after
        // the shown check, because being cached does not tell whether a window is up; the cast
        // yields null for a window of another type.
        auto shown = [&match]() -> Quillmere::UI::GainPowerupUI*
        {
            if (match.Hud().Driver().FindShown(std::string(Quillmere::UI::GainPowerupUI::UINAME)) == nullptr)
            {
                return nullptr;
            }
            auto* win = Quillmere::UI::WindowManager::GetWindowCacheByName(
                Quillmere::UI::WindowType::Dialog, std::string(Quillmere::UI::GainPowerupUI::UINAME));
            return win != nullptr ? dynamic_cast<Quillmere::UI::GainPowerupUI*>(win->SWin.get()) : nullptr;
        };
        // The dialog is used here without a null check, so callers test that it is shown in the
        // same frame before they ask for its offer.
        auto offered = [&shown]
        {
            std::vector<std::int32_t> ids;
            for (const SkillSeriesCfg* s : shown()->randomresults)
            {
                ids.push_back(s->ID);
            }
            return ids;
        };
        // With free advertising on, the take-all button gives its reward without an advert. It is
        // switched off again after the run so that it does not reach other tests.
        PlayerInfos::isFreeAdvertising(true);
        match.Run(
            [&](std::int64_t frame)
            {
                if (frame < 30)
                {
                    return true;
                }
                const std::string gain(Quillmere::UI::GainPowerupUI::UINAME);
                switch (step)
                {
                    case 0:
                        GamePlay::MapObjectServices::Current().dialogs = &played;
                        // The current view is stored before the recorder replaces it. In the
                        // reverse order the recorder would be its own inner view, and forwarding
                        // an event would call itself without end.
                        recorded.inner = GamePlay::World::MatchServices::Current().view;
                        GamePlay::World::MatchServices::Current().view = &recorded;
                        if (wheel)
                        {
                            GamePlay::MapEventSystem::Turntable(false, 100.0f, 0.0f, {kGold}, {5}, weights,
                                                                weights, [&finished](bool) { ++finished; });
                        }
                        else
                        {
                            GamePlay::MapEventSystem::ApplyEvent(&row, -1);
                        }
                        ++step;
                        return true;
                    case 1:
                        if (wheel)
                        {
                            if (match.Hud().Driver().FindShown(std::string(TurntableUI::UINAME)) == nullptr)
                            {
                                // Waiting has a limit: at frame 600 the run ends with the step
                                // still at 1, and the check on the step after the run reports that
                                // no answer was given.
                                return frame < 600;
                            }
                            EXPECT_TRUE(match.Hud().Press(TurntableUI::UINAME, "root/btns/BtnOK"));
                            ++step;
                            return true;
                        }
                        if (shown() == nullptr)
                        {
                            return frame < 300;
                        }
                        if (c.answer == Answer::Card)
                        {
                            // The offer is read before the press because the answer may replace or
                            // close it. The first ID belongs to card0, the card that is pressed.
                            const std::vector<std::int32_t> ids = offered();
                            expected = {Selected(ids, ids.front())};
                            EXPECT_TRUE(match.Hud().Press(gain, "root/RandomSkills/card0/bg"));
                        }
                        else if (c.answer == Answer::WantAll)
                        {
                            expected = {Selected(offered(), -1)};
                            EXPECT_TRUE(match.Hud().Press(gain, "root/adv_parent/adv_btn"));
                        }
                        else
                        {
                            // Refusing the offer leaves a record of its own in which no card is
                            // taken; the card chosen from the new offer adds a second line.
                            expected = {Selected(offered(), -2)};
                            EXPECT_TRUE(match.Hud().Press(gain, "root/adv_parent/refuse_btn"));
                        }
                        ++step;
                        return true;
                    case 2:
                        if (wheel)
                        {
                            // Both spins' time in real seconds, then the confirming tap.
                            auto* win = Quillmere::UI::WindowManager::GetWindowCacheByName(
                                Quillmere::UI::WindowType::Dialog, std::string(TurntableUI::UINAME));
                            auto* ui = win != nullptr ? dynamic_cast<TurntableUI*>(win->SWin.get()) : nullptr;
                            // The tap that starts the wheel locks this button and the end of the
                            // spins unlocks it, so both conditions together mean that the wheel
                            // has turned and come to rest.
                            if (ui == nullptr || !ui->isTurn || !ui->btn_turn->interactable)
                            {
                                return frame < 1200;
                            }
                            // The record names what the wheel stopped on.
                            EXPECT_EQ(ui->_result.size(), 1u);
                            // The result holds an index into the wheel's items; the checked access
                            // throws if it lies outside them.
                            const WheelItem& won =
                                ui->_items.at(static_cast<std::size_t>(ui->_result.front()));
                            EXPECT_EQ(won.type, c.answer == Answer::WheelItem ? ConstCfg::resourceType()
                                                                              : ConstCfg::skillType());
                            // A series is recorded by its ID alone, an item by ID and amount. A
                            // gold cell with count 5 gives "turnable: { item_id=1001 item_num=5
                            // }".
                            expected = {won.type == ConstCfg::skillType()
                                            ? "turnable: { skill_id=" + std::to_string(won.ID) + " }"
                                            : "turnable: { item_id=" + std::to_string(won.ID) +
                                                  " item_num=" + std::to_string(won.count) + " }"};
                            EXPECT_TRUE(match.Hud().Press(TurntableUI::UINAME, "root/btns/BtnOK"));
                            ++step;
                            return true;
                        }
                        // A card or take-all answer needs nothing more, so those cases only move
                        // on to the last step.
                        if (c.answer == Answer::Reroll)
                        {
                            // The fresh offer's card ends the event with a record of its own.
                            if (shown() == nullptr)
                            {
                                return frame < 600;
                            }
                            const std::vector<std::int32_t> ids = offered();
                            expected.push_back(Selected(ids, ids.front()));
                            EXPECT_TRUE(match.Hud().Press(gain, "root/RandomSkills/card0/bg"));
                        }
                        ++step;
                        return true;
                    default:
                        // For a wheel the current event alone is not enough to tell that all is
                        // over, so its callback must have run as well. Other answers wait only
                        // until no event is current.
                        if (GamePlay::MapEventSystem::Instance().currentEvent != nullptr ||
                            (wheel && finished == 0))
                        {
                            return frame < 1500;
                        }
                        // Both services go back to their former state within the run, before the
                        // local recorder and dialog handler go out of scope.
                        GamePlay::World::MatchServices::Current().view = recorded.inner;
                        GamePlay::MapObjectServices::Current().dialogs = nullptr;
                        return false;
                }
            });
        PlayerInfos::isFreeAdvertising(false);
        // Step 3 is reached only after the last press, so a run that stopped at one of its waiting
        // limits fails here.
        EXPECT_GE(step, 3) << "the answer was given";
        // The whole list is compared, so a missing record, an extra one or a wrong order fails
        // alike.
        EXPECT_EQ(recorded.lines, expected);
        if (wheel)
        {
            EXPECT_EQ(finished, 1);
        }
    }
}

}  // namespace
}  // namespace hud_test
