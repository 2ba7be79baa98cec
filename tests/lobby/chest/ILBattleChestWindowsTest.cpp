/*
 * Drives the battle chest screen and its loot preview dialog against an in-process gateway playing
 * the server, and checks captions, sprites, buttons, pictures and the requests sent. The fixture
 * compiles sample tables, starts the currency, item and chest systems on them, and supplies score
 * and progress through static hooks. A test describes the chest state as a Record, which Info()
 * turns into a protocol message and Answer() or Open() delivers as the reply to a state request.
 * The window is then read through NodeInspector, the UI driver or its own slots. Server time is
 * global and moves with the frames, so exact countdowns need Redraw() first.
 */
#include "engine/ui/Image.h"

#include "core/storage/LocalData.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/unlock/LocationToMgr.h"
#include "lobby/chest/ILBattleChestPreviewRewardUI.h"
#include "lobby/chest/ILBattleChestSystem.h"
#include "lobby/chest/ILBattleChestUI.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/HarnessLanguages.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NodeInspector.h"
#include "tests/support/TempFolder.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/commerce.dm.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::lobby::tables::ItemCount;
using Quillmere::UI::BattleChestState;
using Quillmere::UI::ILBattleChestMsg;
using Quillmere::UI::ILBattleChestPreviewRewardUI;
using Quillmere::UI::ILBattleChestSystem;
using Quillmere::UI::ILBattleChestUI;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// Milliseconds. The times of a Record are offsets from this moment, so a countdown reads exactly
// only while server time stands here.
constexpr std::int64_t kNow = 1'800'000'000'000;

// The chest slot `i` of the screen, as the window names it.
NodeInspector Slot(const ILBattleChestUI& ui, std::size_t i)
{
    // Slots count from 0 in the tests and from 1 in the node names: slot 0 is chests/chestbg1.
    return NodeInspector(ui.root).At("chests/chestbg" + std::to_string(i + 1));
}

// What a slot's caption shows: its score, countdown or state; "" while the caption is off.
std::string Caption(const ILBattleChestUI& ui, std::size_t i)
{
    const NodeInspector slot = Slot(ui, i);
    return slot.Shown("textObjShow/bg") ? slot.Text("textObjShow/bg/showText") : std::string();
}

// The skip button sits on the slot that is counting down, and goes away once the cycle's skips are
// used up.
bool SkipShown(const ILBattleChestUI& ui, std::size_t i)
{
    return Slot(ui, i).Shown("textObjShow/BtnOKObj");
}

bool PreviewShown(const ILBattleChestUI& ui, std::size_t i)
{
    return Slot(ui, i).Shown("previewBtn");
}

// The bar of chests opened this cycle.
float ProgressFill(const ILBattleChestUI& ui)
{
    // A missing image gives -1, which no real fill equals, so a check for an empty bar of 0 cannot
    // pass because the node is gone.
    const auto* bar = NodeInspector(ui.root).Part<engine::ui::Image>("progress/valueImage");
    return bar != nullptr ? bar->fillAmount : -1.0f;
}

// The cumulative chest `c`'s effect, on while it waits to be opened.
bool UnlockEffectPlaying(const ILBattleChestUI& ui, std::size_t c)
{
    return NodeInspector(ui.root).Shown("progress/chest" + std::to_string(c + 1) + "/effect");
}

// The path is fixed to chestbg1 because the ready effect is checked for the first slot alone.
bool ReadyEffectShown(const ILBattleChestUI& ui)
{
    return NodeInspector(ui.root).Shown("chests/chestbg1/Effect_UI_ILBattleChestUI_Chest");
}
// The item a skip costs. Tests set how many are held through Items().
constexpr std::int32_t kSkipItem = 1012;

// The sample content with room to see every slot state: 100 points a chest, ten openings a cycle,
// cumulative chests after 3 and 6, two skips a cycle; loot 1 gives nine items.
std::vector<std::uint8_t> Blob()
{
    namespace t = dm::lobby::tables::testing;
    const auto content = t::Content::Sample("chest_windows");
    // The edits are made on parsed rows of the sample tables and written back whole with Set(), so
    // columns not named here keep their sample values.
    nlohmann::json constants = t::SourceRows(t::SampleDir(), "Const");
    constants[0]["openBattleChestNeedScoreNum"] = 100;
    constants[0]["openBattleChestMaxTimes"] = 10;
    // The last threshold, 6, is also the full length of the progress bar: 2 chests opened fill 2/6
    // of it.
    constants[0]["battleChestCumulativeChestNeedOpenBoxNums"] = {3, 6};
    // A record with usedSkips 2 therefore has none left, and one with usedSkips 1 has one.
    constants[0]["battleChestRemoveCDLimitForOnceCycle"] = 2;
    content.Set("Const", constants.dump());
    nlohmann::json items = t::SourceRows(t::SampleDir(), "LootItem");
    // Adds items 1004 to 1009 to loot 1 under row IDs 100 to 105, bringing it to nine items. Nine
    // is one more than two full rows of four, so the preview has to start a third row. The weight
    // is above 0 because the preview leaves out items of weight 0.
    for (int i = 0; i < 6; ++i)
    {
        items.push_back({{"ID", 100 + i},
                         {"lootId", 1},
                         {"itemId", 1004 + i},
                         {"weight", 10},
                         {"numLower", 1},
                         {"numUpper", 3},
                         {"isRare", 0},
                         {"isShow", 1}});
    }
    content.Set("LootItem", items.dump());
    return content.Compile();
}

// The part of the server's chest state the tests vary. They fill it with designated initialisers,
// which must follow the order of the fields, so moving a field breaks the tests that name it out
// of turn.
struct Record
{
    // Chest ids in slot order; the slots after them are counting, waiting or empty.
    std::vector<std::int32_t> held;
    // Counts towards the cumulative chests and towards the ten openings of a cycle. Held chests
    // use up that limit too: 8 opened and 1 held leave room for one more.
    std::int32_t opened = 0;
    // Zero-based positions of the cumulative chests already claimed, not their ids.
    std::vector<std::int32_t> cumulativeOpened;
    std::int32_t usedSkips = 0;
    // 61 seconds ahead, so the countdown has both a minute and a second to show: 00:01:01.
    std::int64_t next = kNow + 61'000;
    // One hour ahead, shown as 01:00:00 once the cycle's openings are used up.
    std::int64_t refresh = kNow + 3'600'000;
};

Msg::BattleChestInfo Info(const Record& r)
{
    Msg::BattleChestInfo info;
    info.BattleChestIds() = r.held;
    info.SetOpendChestNum(r.opened);
    // Two ids, one for each threshold in the constants (3 and 6).
    info.CumulativeChestIds() = {2, 3};
    info.OpenCumulativeChestIndexs() = r.cumulativeOpened;
    info.SetUsedRemoveCDTimes(r.usedSkips);
    info.SetGetNextChestTime(r.next);
    info.SetRefreshChestTime(r.refresh);
    return info;
}

class ChestWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        // Stored data goes to the test's own temporary folder; TearDown sets the path back to
        // empty.
        Quillmere::Core::LocalData::SetPersistentDataPath(folder.Root());
        Drakmoor2::Tools::TimeTool::setServerMillisec(kNow);
        h = std::make_unique<LobbyHarness>();
        // Compiled once per process and shared by the tests of this fixture, so Blob() must not
        // depend on anything a single test sets. The tables are still loaded afresh for each test.
        static const std::vector<std::uint8_t> blob = Blob();
        dm::lobby::tables::testing::LoadLobby(blob);
        // The constants are initialised after the tables are loaded and before the systems start.
        // If this fails, SetUp returns at once and the test body is skipped, but TearDown still
        // runs, with the gateway still null.
        ASSERT_TRUE(ILConstCfg::Init().ok());
        gateway = std::make_unique<lobby::InProcessGateway>();
        Quillmere::UI::ILCurrencySystem::Instance()->Init();
        Quillmere::UI::ILItemSystem::Instance()->Init();
        // Both hooks read the fixture's field at the moment they are called, so a test can change
        // score or progress at any point and the next draw sees it.
        ILBattleChestSystem::chestScore = [this] { return score; };
        ILBattleChestPreviewRewardUI::progressIndex = [this] { return progress; };
        ILBattleChestSystem::Instance()->Init();
    }
    void TearDown() override
    {
        // The windows go first, while the singletons, the gateway and the harness they may use
        // still exist.
        WindowManager::Shutdown();
        dm::tests::ResetLobbySingletons();
        // The hooks hold `this`, so they must be cleared before the fixture is destroyed;
        // otherwise a later call would read a dead object.
        ILBattleChestSystem::chestScore = nullptr;
        ILBattleChestPreviewRewardUI::progressIndex = nullptr;
        SecondTicker::Destroy();
        TimeStampTicker::Destroy();
        Quillmere::UI::ILInventoryNeighbours::Bind(nullptr);
        gateway.reset();
        h.reset();
        Quillmere::Core::LocalData::SetPersistentDataPath({});
        Drakmoor2::Tools::TimeTool::setServerMillisec(0);
    }
    // The record as the server's answer to the state request brings it.
    void Answer(const Record& r)
    {
        // The request has to go out first, because the answer is given to a recorded request:
        // Pump() brings it to the gateway, and Last(335) picks it up. 335 is the state request and
        // 336 its response.
        ILBattleChestMsg::SendGetAllBattleChestInfoRequest();
        gateway->Pump();
        Msg::GCxGetAllBattleChestInfoResponse answer;
        answer.MutableBattleChestInfo() = Info(r);
        gateway->Answer(gateway->Last(335), 336, answer);
        h->RunFrames(2);
    }
    // Delivers the record before opening, so the first draw already has it. Returns null if the
    // window is missing, inactive or of another type. Calling it again while the window is open
    // just brings a new record, which some tests do in a loop.
    ILBattleChestUI* Open(const Record& r)
    {
        Answer(r);
        WindowManager::OpenWindow(std::string(ILBattleChestUI::UINAME));
        h->RunSeconds(0.5);
        auto* window =
            WindowManager::GetWindowCacheByName(WindowType::Window, std::string(ILBattleChestUI::UINAME));
        return window != nullptr && window->Active() ? dynamic_cast<ILBattleChestUI*>(window->ILWin.get())
                                                     : nullptr;
    }
    // Null while the dialog is closed, even if the window manager still has it cached; tests use
    // this to check that it closed.
    ILBattleChestPreviewRewardUI* Preview()
    {
        auto* window = WindowManager::GetWindowCacheByName(WindowType::Dialog,
                                                           std::string(ILBattleChestPreviewRewardUI::UINAME));
        return window != nullptr && window->Active()
                   ? dynamic_cast<ILBattleChestPreviewRewardUI*>(window->ILWin.get())
                   : nullptr;
    }
    bool Press(std::string_view window, const std::string& path)
    {
        const auto pressed = h->Driver().PressButton(std::string(window), path);
        // The frames let the click be handled, and Pump() then brings the requests it caused to
        // the gateway, so a test can count them right after Press().
        h->RunFrames(4);
        gateway->Pump();
        // Records the failure together with the path. The returned value lets a caller stop with
        // ASSERT_TRUE instead of going on with a click that did not happen.
        EXPECT_EQ(pressed, Quillmere::UI::ScriptedUiDriver::Press::Pressed) << path;
        return pressed == Quillmere::UI::ScriptedUiDriver::Press::Pressed;
    }
    // Server time back where the records were written for, and the screen drawn again: frames move it.
    static void Redraw(ILBattleChestUI& ui)
    {
        Drakmoor2::Tools::TimeTool::setServerMillisec(kNow);
        ui.Redraw();
    }
    static void Items(std::int32_t itemId, std::int32_t count)
    {
        auto& items = *Quillmere::UI::ILItemSystem::Instance();
        // AddItemData takes a change, so the wanted count is turned into a difference: with 3 held
        // and 1 wanted it passes -2.
        items.AddItemData(itemId, count - items.GetItemCountByItemID(itemId), false);
    }
    // Each language is chosen as the player chooses it, through the settings: every shown window, the
    // dimmed ones under a dialog too, rewrites the texts it formatted itself.
    void Pictures(const std::string& name)
    {
        HarnessLanguages languages{*h};
        languages.Install();
        for (const auto& [language, code] :
             {std::pair{"English", "en"}, std::pair{"ChineseSimplified", "zh-CN"}})
        {
            SettingsSystem::instance().ChangeLanguage(language);
            Snap(*h, DM_CHEST_PICTURES, name + "-" + code);
        }
        // Back to English before the settings are dropped, because tests go on to compare English
        // texts after taking their pictures.
        SettingsSystem::instance().ChangeLanguage("English");
        SettingsSystem::ResetInstance();
    }

    // A real sprite of the loaded atlases, not the stand-in for a missing one.
    bool InAtlas(const std::string& name)
    {
        const auto sprite = h->Sprites().FindAnywhere(name);
        return sprite != nullptr && !sprite->placeholder;
    }

    // Members are destroyed in reverse order, so the log capture and the temporary folder outlive
    // the harness and the gateway.
    LogCapture logs;
    TempFolder folder{"dm-lobby-chest-windows"};
    std::unique_ptr<LobbyHarness> h;
    std::unique_ptr<lobby::InProcessGateway> gateway;
    std::int32_t score = 0;
    std::int32_t progress = 0;
};

TEST_F(ChestWindows, TheSlotsShowHeldChestsTheCountdownTheWaitingSlotAndTheSkipWhileSkipsRemain)
{
    // The score is dealt out slot by slot at 100 a chest: the first takes 100 and is ready, the
    // second gets the remaining 50. Two held and two opened leave plenty of the cycle's ten, so
    // the third slot counts down and the fourth waits for it.
    score = 150;
    Items(kSkipItem, 3);
    auto* ui = Open({.held = {1, 1}, .opened = 2});
    ASSERT_NE(ui, nullptr);
    // Opening ran half a second of frames, which would already have taken the countdown below
    // 00:01:01.
    Redraw(*ui);
    EXPECT_EQ(Caption(*ui, 0), "100/100");
    EXPECT_EQ(ui->Slot(0).IconSprite(), "chest_wood") << "a chest whose score is there shows its icon";
    EXPECT_TRUE(PreviewShown(*ui, 0));
    EXPECT_TRUE(ReadyEffectShown(*ui));
    EXPECT_EQ(Caption(*ui, 1), "50/100");
    EXPECT_EQ(ui->Slot(1).IconSprite(), "chest_wood_open");
    EXPECT_FALSE(PreviewShown(*ui, 1)) << "only the first chest is previewed";
    EXPECT_EQ(ui->Slot(2).State, BattleChestState::CD);
    EXPECT_EQ(Caption(*ui, 2), "00:01:01");
    EXPECT_TRUE(SkipShown(*ui, 2));
    EXPECT_EQ(ui->Slot(3).State, BattleChestState::Wait);
    EXPECT_EQ(Caption(*ui, 3), "Waiting");
    // Each slot's chest is one the atlas holds, so none keeps the template's picture.
    for (const auto& [slot, sprite] :
         {std::pair{0, "chest_wood"}, {1, "chest_wood_open"}, {2, "bat_5"}, {3, "bat_5"}})
    {
        EXPECT_EQ(ui->Slot(slot).IconSprite(), sprite) << slot;
        EXPECT_TRUE(InAtlas(sprite)) << sprite;
    }
    EXPECT_FALSE(NodeInspector(ui->root).Shown("resetTime"));
    EXPECT_NEAR(ProgressFill(*ui), 2.0f / 6.0f, 1e-6f);
    EXPECT_EQ(h->Driver().ReadLabel(std::string(ILBattleChestUI::UINAME), "root/costItem/priceValue"), "3");
    EXPECT_EQ(h->Driver().ReadLabel(std::string(ILBattleChestUI::UINAME), "root/costItem/costCanUseNum"),
              "Skips left: 2");
    Pictures("chest-screen");

    // Every skip of the cycle used: the counting slot has no skip button.
    Answer({.held = {1, 1}, .opened = 2, .usedSkips = 2});
    // Three skip items are still held here, so the used-up limit alone hides the button.
    EXPECT_FALSE(SkipShown(*ui, 2));
    EXPECT_EQ(h->Driver().ReadLabel(std::string(ILBattleChestUI::UINAME), "root/costItem/costCanUseNum"),
              "Skips left: 0");

    // The cycle's openings all taken: every slot empty and the refresh counted down instead.
    Answer({.held = {}, .opened = 10, .cumulativeOpened = {0, 1}});
    // The refresh text must read a full hour, so the clock is put back after the frames Answer()
    // ran.
    Redraw(*ui);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(ui->Slot(i).State, BattleChestState::empty) << i;
        EXPECT_EQ(ui->Slot(i).IconSprite(), "bat_1") << i;
    }
    EXPECT_TRUE(InAtlas("bat_1"));
    EXPECT_TRUE(NodeInspector(ui->root).Shown("resetTime"));
    // The score is still 150: without a chest in the first slot, enough score lights nothing.
    EXPECT_FALSE(ReadyEffectShown(*ui));
    EXPECT_EQ(h->Driver().ReadLabel(std::string(ILBattleChestUI::UINAME), "root/resetTime"),
              "Chests refresh in 01:00:00");
    Pictures("chest-screen-empty");
}

TEST_F(ChestWindows, OnlyTheFirstChestWithItsScoreOpensEveryOtherSlotSaysWhyNot)
{
    Items(kSkipItem, 1);
    struct Case
    {
        std::int32_t score;
        std::int32_t slot;
        const char* alert;  // empty: the open request goes out
    };
    // With 6 opened and 2 held, the third slot is the ninth chest of the cycle and the fourth the
    // tenth. Both are still within the limit of ten, so one counts down and the other waits rather
    // than being empty.
    for (const Case& c : std::vector<Case>{{150, 1, "BATTLECHEST_UI_11"},
                                           {50, 0, "BATTLECHEST_UI_10"},
                                           {150, 2, "BATTLECHEST_UI_7"},
                                           {150, 3, "BATTLECHEST_UI_8"},
                                           {150, 0, ""}})
    {
        score = c.score;
        auto* ui = Open({.held = {1, 1}, .opened = 6});
        ASSERT_NE(ui, nullptr);
        // Opening the screen sends a state request of its own; clearing leaves just what the click
        // sends.
        gateway->ClearRequests();
        const auto& s = ui->Slot(static_cast<std::size_t>(c.slot));
        // The handler gets the values the slot holds now, as a click would pass them. It returns
        // the key of the alert it raised, or an empty string when the chest may be opened.
        EXPECT_EQ(ui->ChestOnClick(s.chestId, s.showNum, s.isGet, s.State, s.index), c.alert) << c.slot;
        gateway->Pump();
        EXPECT_EQ(gateway->CountOf(337), std::string(c.alert).empty() ? 1U : 0U) << c.slot;
    }
    // Past the cap a free slot is empty.
    auto* ui = Open({.held = {1}, .opened = 8});
    // 8 opened and 1 held make nine, the second slot is the tenth, and this third one would be the
    // eleventh.
    const auto& empty = ui->Slot(2);
    EXPECT_EQ(ui->ChestOnClick(empty.chestId, empty.showNum, empty.isGet, empty.State, empty.index),
              "BATTLECHEST_UI_15");
}

TEST_F(ChestWindows, AReachedCumulativeChestOpensOnceAndAnOpenedOneShowsItsTip)
{
    // Three openings reach the first threshold (3) but not the second (6), so one effect plays and
    // the bar stands at 3/6.
    auto* ui = Open({.held = {}, .opened = 3});
    ASSERT_NE(ui, nullptr);
    EXPECT_FLOAT_EQ(ProgressFill(*ui), 0.5f) << "3 of the last threshold, 6";
    EXPECT_TRUE(UnlockEffectPlaying(*ui, 0));
    EXPECT_FALSE(UnlockEffectPlaying(*ui, 1));
    EXPECT_EQ(h->Driver().ReadLabel(std::string(ILBattleChestUI::UINAME), "root/progress/valueText"),
              "Chests opened: 3");
    Pictures("chest-screen-cumulative");

    gateway->ClearRequests();
    // Sends nothing: the count of exactly one request after the press below covers this call as
    // well.
    EXPECT_FALSE(ui->TotalChestOnClick(1)) << "not reached";
    ASSERT_TRUE(Press(ILBattleChestUI::UINAME, "root/progress/chest1"));
    ASSERT_EQ(gateway->CountOf(339), 1U);
    Msg::GCxOpenCumulativeBattleChestRequest sent;
    // The body is decoded to check which chest was asked for: the node is named chest1, but the
    // index sent is 0.
    ASSERT_TRUE(lobby::InProcessGateway::ReadBody(gateway->Last(339), sent));
    EXPECT_EQ(sent.OpenIndex(), 0);

    Msg::GCxOpenCumulativeBattleChestResponse answer;
    // The opened count stays 3; claiming a cumulative chest changes just the list of claimed
    // positions.
    answer.MutableBattleChestInfo() = Info({.held = {}, .opened = 3, .cumulativeOpened = {0}});
    gateway->Answer(gateway->Last(339), 340, answer);
    h->RunFrames(2);
    EXPECT_FALSE(UnlockEffectPlaying(*ui, 0)) << "the answer redraws the screen";
    EXPECT_TRUE(ILBattleChestSystem::Instance()->TotalChestIsOpen(0));
    gateway->ClearRequests();
    EXPECT_FALSE(ui->TotalChestOnClick(0)) << "opened: its tip, not a second request";
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(339), 0U);

    // Nothing opened yet: an empty bar even when the last threshold is 0.
    Answer({.held = {}, .opened = 0});
    EXPECT_FLOAT_EQ(ProgressFill(*ui), 0.0f);
}

TEST_F(ChestWindows, ASkipNeedsTheItemAndOneTheServerRefusesLeavesTheChestsAsTheyWere)
{
    score = 0;
    auto* ui = Open({.held = {1}, .opened = 0});
    ASSERT_NE(ui, nullptr);
    // One chest is held, so slot 1 is the first free one and counts down; that is where the skip
    // button appears.
    ASSERT_EQ(ui->Slot(1).State, BattleChestState::CD);
    gateway->ClearRequests();
    EXPECT_EQ(ui->CostItemOnClick(), "BATTLECHEST_UI_16") << "no skip item held";
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(348), 0U);

    Items(kSkipItem, 1);
    Redraw(*ui);
    ASSERT_TRUE(Press(ILBattleChestUI::UINAME, "root/chests/chestbg2/textObjShow/BtnOKObj/BtnOK"));
    ASSERT_EQ(gateway->CountOf(348), 1U);
    // The answer carries error code 2002 and an empty body. Had that body been taken over, the
    // held chest would be gone and the size check below would fail.
    gateway->Answer(gateway->Last(348), 349, Msg::GCxRemoveCDForGetNextBattleChestResponse{}, 2002);
    h->RunFrames(2);
    EXPECT_EQ(ILBattleChestSystem::Instance()->GetBattleChestInfo()->BattleChestIds().size(), 1U);
    EXPECT_EQ(ui->Slot(1).State, BattleChestState::CD) << "the refused skip changed nothing";
    // Counts the skips left in the cycle, not the items held: 2 allowed, none used, while one item
    // is held.
    EXPECT_EQ(ILBattleChestSystem::Instance()->GetResidueItemCount(), 2);

    // The same button must work a second time, so a refusal may not leave the skip blocked.
    ASSERT_TRUE(Press(ILBattleChestUI::UINAME, "root/chests/chestbg2/textObjShow/BtnOKObj/BtnOK"));
    Msg::GCxRemoveCDForGetNextBattleChestResponse granted;
    // The granted answer brings a whole new record: a second held chest and one used skip, which
    // leaves 2 - 1 = 1.
    granted.MutableNewBattleChestInfo() = Info({.held = {1, 1}, .opened = 0, .usedSkips = 1});
    gateway->Answer(gateway->Last(348), 349, granted);
    h->RunFrames(2);
    EXPECT_TRUE(ui->Slot(1).isGet) << "the chest came at once";
    EXPECT_EQ(ILBattleChestSystem::Instance()->GetResidueItemCount(), 1);
}

TEST_F(ChestWindows, TheCountdownAsksForTheRecordOnceWhenTheNextChestIsDue)
{
    auto* ui = Open({.held = {}, .opened = 0, .next = kNow + 2'000});
    ASSERT_NE(ui, nullptr);
    Redraw(*ui);
    gateway->ClearRequests();
    // Ticks are raised by hand, so no frames run and the clock stays exactly where the test puts
    // it.
    SecondTicker::SecondTick();
    EXPECT_EQ(Caption(*ui, 0), "00:00:02");
    // Half a second past the due time. The request stays unanswered through all three ticks, so a
    // repeat on each tick would show up as a count of 3.
    Drakmoor2::Tools::TimeTool::setServerMillisec(kNow + 2'500);
    for (int i = 0; i < 3; ++i)
    {
        SecondTicker::SecondTick();
    }
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(335), 1U);
}

TEST_F(ChestWindows, TheOpenWindowTicksAndRedrawsAcrossTheSystemRebuiltOnAReconnect)
{
    score = 150;
    auto* ui = Open({.held = {1, 1}, .opened = 2});
    ASSERT_NE(ui, nullptr);
    Redraw(*ui);
    // A re-login destroys and restarts the chest system under the open window, whose countdown ticks on
    // until the state sent after the log-in comes.
    ILBattleChestSystem::Instance()->Destroy();
    ILBattleChestSystem::Instance()->Init();
    // These ticks and the redraw after them reach a system that was just rebuilt and has not been
    // answered yet, so the window must cope without a record.
    for (int i = 0; i < 2; ++i)
    {
        SecondTicker::SecondTick();
    }
    Redraw(*ui);
    Answer({.held = {1, 1}, .opened = 2});
    Redraw(*ui);
    // The score hook is static and survives the rebuild, so 150 is split 100 and 50 as before.
    EXPECT_EQ(Caption(*ui, 0), "100/100");
    EXPECT_EQ(Caption(*ui, 1), "50/100");
    EXPECT_EQ(Caption(*ui, 2), "00:01:01");
}

TEST_F(ChestWindows, TheEarnListFoldsAndStaysFoldedWhenTheScreenComesBack)
{
    auto* ui = Open({.held = {1}, .opened = 0});
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->JumpRows(), 1U) << "one way to earn points in the samples";
    EXPECT_EQ(h->Driver().ReadLabel(std::string(ILBattleChestUI::UINAME),
                                    "root/jumpPanel/jumpList/ILBattleChestJumpRow/num"),
              "+1");
    EXPECT_TRUE(NodeInspector(ui->root).Shown("jumpPanel/jumpList"));
    ASSERT_TRUE(Press(ILBattleChestUI::UINAME, "root/jumpPanel/image/jumpBtn"));
    EXPECT_FALSE(NodeInspector(ui->root).Shown("jumpPanel/jumpList"));
    ASSERT_TRUE(Press(ILBattleChestUI::UINAME, "root/ExitBtn"));
    // Gives the closing window time to finish before it is opened again.
    h->RunSeconds(0.5);
    auto* again = Open({.held = {1}, .opened = 0});
    // The window is reused rather than rebuilt; the fold has to survive its being shown again.
    ASSERT_EQ(again, ui) << "the same window object";
    EXPECT_FALSE(NodeInspector(again->root).Shown("jumpPanel/jumpList"));
}

// The sample's way to earn points leads to the hall's BATTLE button (module 10) through the hall's jump.
TEST_F(ChestWindows, TheEarnRowsGoTakesTheHallsJumpToItsBattleButton)
{
    // Stands in for the hall: it notes each jump it is given and reports it as handled.
    struct Hall : Quillmere::Core::ILocateTo
    {
        bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>&) override
        {
            jumps.push_back(jumpParam);
            return true;
        }
        std::vector<std::vector<int>> jumps;
    };
    const auto hall = std::make_shared<Hall>();
    Quillmere::Core::LocationToMgr::Destroy();
    // The first number of a jump chooses the target, so the hall is registered under 9 to receive
    // the jump {9, 10, 0}.
    Quillmere::Core::LocationToMgr::Instance()->Init({{9, hall}});
    Quillmere::UI::GotoMgr::Destroy();  // no jump of an earlier test within its second
    ASSERT_NE(Open({.held = {1}, .opened = 0}), nullptr);
    ASSERT_TRUE(Press(ILBattleChestUI::UINAME, "root/jumpPanel/jumpList/ILBattleChestJumpRow/goBtn"));
    EXPECT_EQ(hall->jumps, (std::vector<std::vector<int>>{{9, 10, 0}}));
    EXPECT_FALSE(logs.Contains(engine::platform::LogType::Error, "跳转"));
    // Drops the registered test hall so that a later test does not jump to it.
    Quillmere::Core::LocationToMgr::Destroy();
}

TEST_F(ChestWindows, ThePreviewListsTheLootOfTheProgressOnceEachWithItsLargestCountsFourToARow)
{
    // Enough for the first chest to be ready, which is the state in which its preview button is
    // used.
    score = 100;
    struct Case
    {
        std::int32_t progress;
        std::vector<std::size_t> rows;
        ItemCount first;
    };
    // Chest 1's loots by progress: 1, 3, 2. Loot 1 gives nine items; loot 3 gives loot 4 (item 1002 up
    // to 5, item 86 of weight 0 skipped, item 85 up to 300) and loot 2, which is loot 1 (1002 up to 2).
    for (const Case& c : std::vector<Case>{{0, {4, 4, 1}, {1001, 20}},
                                           {1, {4, 4, 1}, {1001, 20}},
                                           {2, {4, 4, 2}, {1002, 7}},
                                           {3, {4, 4, 1}, {1001, 20}}})
    {
        // Progress 0 shows the same as progress 1. For progress 2 the nine items of loot 1 and the
        // extra item 85 make ten, laid out as 4, 4 and 2. Item 1002 comes from both branches and
        // is listed once, with its largest counts added: 5 + 2 = 7.
        progress = c.progress;
        auto* ui = Open({.held = {1}, .opened = 0});
        ASSERT_NE(ui, nullptr);
        for (int open = 0; open < 2; ++open)  // a second opening shows the same rows, not doubled counts
        {
            ASSERT_TRUE(Press(ILBattleChestUI::UINAME, "root/chests/chestbg1/previewBtn"));
            h->RunSeconds(0.3);
            auto* preview = Preview();
            ASSERT_NE(preview, nullptr) << c.progress;
            std::vector<std::size_t> rows;
            for (const auto& row : preview->Groups())
            {
                rows.push_back(row.size());
            }
            EXPECT_EQ(rows, c.rows) << c.progress;
            ASSERT_FALSE(preview->Groups().empty());
            EXPECT_EQ(preview->Groups()[0][0], c.first) << c.progress;
            // One picture is enough, and progress 2 has the fullest list.
            if (c.progress == 2 && open == 0)
            {
                Pictures("chest-preview");
            }
            ASSERT_TRUE(Press(ILBattleChestPreviewRewardUI::UINAME, "root/clost_btn"));
            h->RunSeconds(0.3);
            EXPECT_EQ(Preview(), nullptr);
        }
    }
}

TEST_F(ChestWindows, AnOpenedChestNamingItemsTheTablesLackIsKeptAndThePlayerIsTold)
{
    // Makes the held chest ready, so pressing its slot sends the open request (337) instead of
    // raising an alert.
    score = 100;
    auto* ui = Open({.held = {1}, .opened = 0});
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(Press(ILBattleChestUI::UINAME, "root/chests/chestbg1"));
    ASSERT_EQ(gateway->CountOf(337), 1U);
    Msg::GCxOpenBattleChestResponse answer;
    answer.MutableBattleChestInfo() = Info({.held = {}, .opened = 1});
    // A reward of 2 pieces of an item id the sample tables do not have. The record in the same
    // answer is valid and has to be applied regardless.
    auto& unknown = answer.MutableRewardUnit().Items().emplace_back();
    unknown.SetItemID(987654);
    unknown.SetItemNum(2);
    gateway->Answer(gateway->Last(337), 338, answer);
    h->RunSeconds(0.3);
    EXPECT_EQ(ILBattleChestSystem::Instance()->GetBattleChestInfo()->OpendChestNum(), 1)
        << "the opening kept";
    // The log must name the unknown id, so the missing table row can be traced.
    EXPECT_TRUE(logs.Contains(engine::platform::LogType::Error, "987654"));
    EXPECT_NE(WindowManager::GetWindowCacheByName(WindowType::TopDialog, "Common/AlertUI"), nullptr)
        << "the player is told";
    EXPECT_EQ(ui->Slot(0).State, BattleChestState::CD) << "the screen follows the new record";
}

}  // namespace
}  // namespace dm::tests
