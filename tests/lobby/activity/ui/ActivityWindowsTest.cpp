/*
 * Drives the lobby's activity, daily task, main mission and month card windows in one process and
 * checks what they show and send. Each test first feeds hand-built server answers to the system
 * singletons, then opens a window by name through WindowManager and presses its handlers directly.
 * Results are read from node texts, visibility and the tip keys the handlers return, while
 * outgoing requests are counted by message id at the in-process gateway after a Pump. Systems,
 * windows, tickers and clock are shared by the whole process, so the fixture sets them up before a
 * test and clears them after it.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include "core/time/SecondTicker.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"
#include "core/util/GlobleDefine.h"

#include "assets/lookup/PathDefine.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/windows/WindowManager.h"

#include "app/config/PChannelConfig.h"
#include "lobby/activity/ILActivitySystem.h"
#include "lobby/activity/ui/ILActivityUI.h"
#include "lobby/activity/ui/ILMonthCardUI.h"
#include "lobby/missions/ILMainTaskSystem.h"
#include "lobby/missions/ILTaskSystem.h"
#include "lobby/missions/ui/ILMainTaskUI.h"
#include "lobby/missions/ui/ILTaskUI.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILShopNeighbours.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyLayout.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NodeInspector.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/commerce.dm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILActivitySystem;
using Quillmere::UI::ILActivityUI;
using Quillmere::UI::ILSevenSignInUI;
using Quillmere::UI::ILTaskUI;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// Milliseconds in 24 hours (24 × 60 × 60 × 1000), the unit of the server clock, so it adds
// directly to kNow.
constexpr std::int64_t kDay = 86'400'000;
// 1 January 2027, 10:00 UTC.
constexpr std::int64_t kNow = 1'798'797'600'000;

// The log capture and the harness live as plain members for the whole test. The gateway sits
// behind a pointer so that SetUp can create it after setting the clock and TearDown can drop it
// before the harness is destroyed.
class ActivityWindows : public ::testing::Test
{
protected:
    // The clock and the gateway come before the Init calls, so the systems start with a known
    // server time and a connection in place.
    void SetUp() override
    {
        logs.SilenceAll();
        Drakmoor2::Tools::TimeTool::setServerMillisec(kNow);
        gateway = std::make_unique<lobby::InProcessGateway>();
        Quillmere::UI::ILCurrencySystem::Instance()->Init();
        Quillmere::UI::ILItemSystem::Instance()->Init();
        ILActivitySystem::Instance()->Init();
        Quillmere::UI::ILTaskSystem::Instance()->Init();
        Quillmere::UI::ILMainTaskSystem::Instance()->Init();
    }
    // Windows go first, while the systems they draw from still exist, then the singletons and
    // tickers, then the gateway. The clock returns to 0 so that a later test does not inherit this
    // one's time.
    void TearDown() override
    {
        WindowManager::Shutdown();
        dm::tests::ResetLobbySingletons();
        SecondTicker::Destroy();
        TimeStampTicker::Destroy();
        gateway.reset();
        Drakmoor2::Tools::TimeTool::setServerMillisec(0);
    }

    // The sign-in activity with `claimed` days, the last one `ago` ms before now, and a growth fund.
    static void Activities(std::int32_t claimed, std::int64_t ago)
    {
        Msg::GCxAllRoleActivityResponse answer;
        auto& signin = answer.Activities().emplace_back();
        signin.SetActivityId(1);
        // With `claimed` at 0 the sign-in record is left untouched: the answer carries neither
        // progress nor a last sign-in time, and `ago` has no effect.
        if (claimed > 0)
        {
            signin.MutableSigninInfo().SetCurSigninProgress(claimed);
            signin.MutableSigninInfo().SetLastSigninTime(kNow - ago);
        }
        answer.Activities().emplace_back().SetActivityId(3);
        // A full day ahead of the fixed clock, so the daily rollover is not reached while a test
        // runs.
        answer.SetNextGreenwichZeroHourTime(kNow + kDay);
        ILActivitySystem::Instance()->ReciveAllRoleActivityResponse(answer);
    }

    // Gives null both when no window of that name is cached and when it is of another type, so
    // callers assert on the result before using it. The pointer is borrowed from the cached
    // window's ILWin and must not outlive it.
    template <class T>
    T* Open(std::string_view name)
    {
        WindowManager::OpenWindow(std::string(name));
        h.RunSeconds(0.4);
        auto* window = WindowManager::GetWindowCacheByName(WindowType::Window, std::string(name));
        return window != nullptr ? dynamic_cast<T*>(window->ILWin.get()) : nullptr;
    }
    void Pictures(const std::string& name, const std::function<void()>& refill)
    {
        // The alerts the presses above raised would cover the window.
        WindowManager::CloseTopDialogByName("Common/AlertUI");
        // The full qualification is needed: inside this member the bare name would find the member
        // itself and not the namespace function.
        dm::tests::Pictures(h, DM_ACTIVITY_PICTURES, name, refill);
    }

    LogCapture logs;
    LobbyHarness h;
    std::unique_ptr<lobby::InProcessGateway> gateway;
};

TEST_F(ActivityWindows, TheActivityWindowListsEachActivityOnceAndTheSignInPageShowsEachDaysState)
{
    Activities(3, kDay);
    ILActivityUI* window = Open<ILActivityUI>(ILActivityUI::UINAME);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->curSelSuperType(), ILActivityUI::Activity);
    // Sign-in (order 30) then the fund (10); the month card is not the player's.
    ASSERT_GE(window->SecondButtons().size(), 2U);
    EXPECT_TRUE(window->SecondButtons()[0]->Shown());
    EXPECT_TRUE(window->SecondButtons()[0]->Selected());
    EXPECT_TRUE(window->SecondButtons()[1]->Shown());
    EXPECT_FALSE(window->SecondButtons()[1]->Selected());
    auto* page = dynamic_cast<ILSevenSignInUI*>(window->currentModule.get());
    ASSERT_NE(page, nullptr);
    // Days 1 to 3 claimed, 4 open (claimed yesterday), 5 to 7 waiting.
    for (int day = 0; day < ILSevenSignInUI::VIEWLISTCOUNT; ++day)
    {
        // `day` counts from 0, so index 3 is day 4. The button is visible on waiting days too; the
        // red point is what singles out the one day that can be claimed now.
        const auto& cell = page->Day(day);
        const bool claimed = day < 3;
        EXPECT_EQ(cell.alreadyGet->ActiveSelf(), claimed) << day;
        EXPECT_EQ(cell.sureBtn->GetGameObject().ActiveSelf(), !claimed) << day;
        EXPECT_EQ(cell.redpoint->ActiveSelf(), day == 3) << day;
    }
    // Index 5 is day 6, which is still waiting, so the press returns a tip key where the press on
    // index 3 returns an empty text.
    EXPECT_EQ(page->GetOnClick(5), "SIGN_TIPS_01");
    EXPECT_EQ(gateway->CountOf(345), 0U);
    EXPECT_EQ(page->GetOnClick(3), "");
    gateway->Pump();
    // Pump runs after both presses, so a count of exactly 1 also shows that the refused press
    // queued no request.
    EXPECT_EQ(gateway->CountOf(345), 1U);
    Pictures("activity-signin", [&] { page->RefreshUI(); });

    // The selected button again does nothing; the notice tab and back start at their first entry.
    window->ClickSecondBtnHandler(0);
    EXPECT_EQ(window->curSelSecondIndex(), 0);
    window->ClickSuperBtnHandler(ILActivityUI::Notice);
    EXPECT_EQ(window->curSelSuperType(), ILActivityUI::Notice);
    window->ClickSuperBtnHandler(ILActivityUI::Activity);
    EXPECT_EQ(window->curSelSecondIndex(), 0);
    // The module is read from the window again because switching tabs changes currentModule;
    // `page` would only say what was there before.
    EXPECT_NE(dynamic_cast<ILSevenSignInUI*>(window->currentModule.get()), nullptr);
}

TEST_F(ActivityWindows, TheDailyTabSortsMissionsFillsTheBarAndAnswersChestPresses)
{
    // The vitality amounts are ordinary currencies here, so they are credited through the currency
    // system before the window first draws.
    Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(ILConstCfg::dailyVitalityType(), 30);
    Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(ILConstCfg::weekVitalityType(), 400);
    Msg::GCxGetDailyMissionListRespond list;
    auto mission = [&](std::int32_t id, std::int32_t state, std::int32_t schedule)
    {
        auto& m = list.DailyMissionList().emplace_back();
        m.SetMissionModelId(id);
        m.SetState(state);
        m.SetSchedule(schedule);
    };
    // Both missions have state 0, so only the schedule against the mission's target can tell them
    // apart: 1 of 3 is unfinished, 5 of 5 is complete. The unfinished one is added first, so the
    // order checked below cannot come from the input.
    mission(1, 0, 1);
    mission(2, 0, 5);
    // Countdowns are in seconds: 7200 reads 02:00:00 and 600 reads 00:10:00. Opening the window
    // runs only 0.4 s, less than one tick, so both are still at their full value when checked.
    list.SetReplaceRefreshCountDown(7200);
    list.SetNextWeekRefreshCountDown(600);
    // Chest 1 is marked as received. Its threshold of 20 is passed at 30 vitality, so only this
    // entry keeps its effect dark.
    list.ReceiveDailyVitalityChestIds().push_back(1);
    Quillmere::UI::ILTaskSystem::Instance()->ReciveInitData(list);

    ILTaskUI* window = Open<ILTaskUI>(ILTaskUI::UINAME);
    ASSERT_NE(window, nullptr);
    auto& daily = window->Daily();
    const NodeInspector panel = NodeInspector(window->root).At("panelList/dailyTaskPanel");
    // Complete first: mission 2 (5/5) before mission 1 (1/3).
    ASSERT_EQ(daily.Shown().size(), 2U);
    EXPECT_EQ(daily.Shown()[0].missionModelId, 2);
    EXPECT_EQ(panel.Text("vitalityChest/dailityVitalityValue"), "Daily vitality: 30");
    EXPECT_EQ(panel.Text("vitalityChest/dailyResetTime"), "Resets in 02:00:00");
    EXPECT_EQ(panel.Text("weekResetTime"), "Resets in 00:10:00");
    // Thresholds 20, 40, 60, 80, 100: 30 is half-way through the second segment.
    const auto* bar = panel.Part<engine::ui::Image>(
        "vitalityChest/dailityChestBg/dailityChestProgress/dailityVitalityProgressValue");
    ASSERT_NE(bar, nullptr);
    // Five equal segments of 0.2 each: the first is full and the second half full, 0.2 + 0.5 × 0.2
    // = 0.3.
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.3f);
    const NodeInspector lights = panel.At("vitalityChest/dailityChestBg/dailityChestScale/lights");
    // A light needs its threshold reached: 30 passes the 20 of the first but not the 40 of the
    // second.
    EXPECT_TRUE(lights.Shown("light1"));
    EXPECT_FALSE(lights.Shown("light2"));
    EXPECT_FALSE(
        panel.Shown("vitalityChest/chestsParent/c0/Effect_UI_ILTaskUI_Chest"));  // reached but opened
    EXPECT_TRUE(panel.Shown("weekChest5/Effect_UI_ILTaskUI_Chest"));             // 400 weekly reached
    EXPECT_EQ(panel.Text("weekChest5/value"), "400 weekly");
    // The flags follow the chest's state, reached and then already opened. Chest 1 is both and
    // chest 3 (threshold 60) is neither, so each gets its own tip; a reached, unopened chest
    // returns an empty text and is the only press of the three that sends.
    EXPECT_EQ(daily.ChestOnClick(1, true, true), "MISSION_LIMITACTIVITY_UI_9");
    EXPECT_EQ(daily.ChestOnClick(3, false, false), "MISSION_LIMITACTIVITY_UI_8");
    EXPECT_EQ(daily.ChestOnClick(6, true, false), "");
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(373), 1U);
    Pictures("task-daily", [&] { daily.InitDailyTaskInfo(); });

    // The counters stop at zero past the reset.
    for (int i = 0; i < 700; ++i)
    {
        daily.SecondTick();
    }
    EXPECT_EQ(panel.Text("weekResetTime"), "Resets in 00:00:00");
}

TEST_F(ActivityWindows, TheMainMissionWindowLocksChaptersAheadSortsTheCurrentOneAndGuardsTheAward)
{
    auto& missions = *Quillmere::UI::ILMainTaskSystem::Instance();
    missions.setNowChapterId(1);
    // Mission 2 (1 of 3) and mission 1 (complete, 1 of 1).
    missions.SetNowChapterTaskInfo(std::vector<Quillmere::UI::ILMissionState>{{2, 0, 1}, {1, 0, 1}});
    auto* window = Open<Quillmere::UI::ILMainTaskUI>(Quillmere::UI::ILMainTaskUI::UINAME);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SelectedChapter(), 1);
    ASSERT_EQ(window->Missions().size(), 2U);
    EXPECT_EQ(window->Missions()[0]->ID, 1) << "the complete one first";
    const NodeInspector nodes(window->root);
    ASSERT_NE(nodes.Row("taskView", 0).Find(""), nullptr);
    // A row's claim and go buttons sit in its button group, which shows too.
    EXPECT_TRUE(nodes.Row("taskView", 0).Shown("bg/btn"));
    EXPECT_TRUE(nodes.Row("taskView", 0).Shown("bg/btn/getBtn"));
    EXPECT_TRUE(nodes.Row("taskView", 1).Shown("bg/btn"));
    EXPECT_TRUE(nodes.Row("taskView", 1).Shown("bg/btn/goBtn"));
    EXPECT_EQ(nodes.Row("taskView", 1).Text("bg/btn/progressValue"), "1/3");
    ASSERT_NE(window->ChapterFor(1), nullptr);
    // Rows count from 0, so row 1 is chapter 2. The node named "unlock" is the one visible on a
    // chapter that cannot be entered yet.
    EXPECT_TRUE(nodes.Row("chapterView", 1).Shown("unlock"));
    // Chapter 1 carries a red point for its claimable mission 1, while the chapter award has none
    // because mission 2 stands at 1/3. Pressing the award therefore yields a tip and no request.
    EXPECT_TRUE(nodes.Row("chapterView", 0).Shown("redPoint"));
    EXPECT_FALSE(nodes.Shown("right/item/chapterAwardBtn/RedPoint"));
    EXPECT_EQ(window->GetChapterAwardOnClick(), "MISSION_GROW_UI_6");
    EXPECT_EQ(gateway->CountOf(361), 0U);
    // The first argument is the row and the second the chapter's record, so row 1 goes with
    // chapter 2. The refused press must leave the selection on chapter 1.
    EXPECT_EQ(window->ChapterBtnOnClick(1, ILCfgMgr::GetILMIssionChapterCfg(2)), "MISSION_GROW_UI_5");
    EXPECT_EQ(window->SelectedChapter(), 1);
    Pictures("main-missions", [&] { window->InitChapterBtnState(); });

    // Claiming the complete one goes out; hidden meanwhile, the answer draws nothing.
    window->TaskGetOnClick(1);
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(365), 1U);
}

// The store road as far as the page reaches it: which commodity was handed over.
class Payments : public Quillmere::UI::ILShopNeighbours
{
public:
    // Records the purchase and completes nothing. Only the id is copied, so the commodity
    // reference need not outlive the call.
    void BeginPayment(const Quillmere::UI::CommodityInfo& commodity) override
    {
        paid.push_back(commodity.commodityId);
    }
    std::vector<std::int32_t> paid;
};

TEST_F(ActivityWindows, TheMonthCardPageClaimsSaysClaimedOrBuysAndRedrawsOnEachState)
{
    using Quillmere::UI::ILMonthCardUI;
    Payments payments;
    Quillmere::UI::ILShopNeighbours::Bind(&payments);
    // The card sells under its product code in the sample bundle.
    const std::string bundle = Quillmere::Config::PChannelConfig::bundleId;
    // Replaced before the shop system is initialised and filled, so both steps already see the
    // sample bundle; the former value was copied for restoring at the end.
    Quillmere::Config::PChannelConfig::bundleId = "com.example.drakmoor";
    Quillmere::UI::ILShopSystem::Instance()->Init();
    Msg::GCxGetCommoditiesResponse shops;
    auto& store = shops.StoreInfo().emplace_back();
    store.SetStoreType(ILMonthCardUI::SHOPTYPE);
    auto& info = store.CommodityInfos().emplace_back();
    info.SetCommodityId(12);
    info.SetPurchaseLimit(-1);
    info.SetCurrencyType(3);
    info.SetStoreType(ILMonthCardUI::SHOPTYPE);
    // The answer is handed to the system directly, without a trip through the gateway, and before
    // the window opens so that the page can find its commodity when first drawn.
    Quillmere::UI::ILShopSystem::Instance()->ReciveShopDatas(shops.StoreInfo(),
                                                             shops.RoleCommodityOperateInfos());
    Msg::GCxAllRoleActivityResponse running;
    running.Activities().emplace_back().SetActivityId(1);
    running.Activities().emplace_back().SetActivityId(2);
    running.SetNextGreenwichZeroHourTime(kNow + kDay);
    ILActivitySystem::Instance()->ReciveAllRoleActivityResponse(running);

    ILActivityUI* window = Open<ILActivityUI>(ILActivityUI::UINAME);
    ASSERT_NE(window, nullptr);
    // Sign-in (order 30), then the month card (20).
    window->ClickSecondBtnHandler(1);
    h.RunFrames(2);
    auto* page = dynamic_cast<ILMonthCardUI*>(window->currentModule.get());
    ASSERT_NE(page, nullptr);
    const NodeInspector nodes(page->root);
    ASSERT_NE(page->Commodity(), nullptr);
    // 2550 / 100 is 25.5 and the page shows 25: the fraction is dropped, not rounded.
    EXPECT_EQ(nodes.Text("privilege/privilegetxt"), "Privilege +25%") << "2550 / 100";
    EXPECT_EQ(nodes.Text("pertxt"), "300%");
    // Layout is rebuilt first, because the rectangles compared below are only meaningful once
    // positions are up to date.
    h.Ui().Rebuild();
    const auto area = ShownRect(window->root->GetGameObject().GetTransform(), "fparent");
    ASSERT_TRUE(area);
    for (const char* panel : {"card", "rewards", "daliyrewards", "subBtn"})
    {
        const auto at = ShownRect(page->root->GetTransform(), panel);
        ASSERT_TRUE(at) << panel;
        EXPECT_TRUE(Within(*at, *area)) << panel << " runs out of the page";
    }
    // Both names were asserted to have a rectangle in the loop above, which is what allows the
    // direct dereference here.
    EXPECT_FALSE(Overlap(*ShownRect(page->root->GetTransform(), "card"),
                         *ShownRect(page->root->GetTransform(), "rewards")));

    // `finishIn` is in ms from kNow, and a null `button` stands for the buy label, whose price is
    // not fixed by the test. `claims` and `paid` are running totals over the cases, not counts per
    // case, so reordering the rows changes the expected numbers.
    struct Case
    {
        const char* what;
        bool have;
        std::int64_t finishIn;
        std::int32_t claimedToday;
        const char* button;
        const char* days;
        bool dailyStamp;
        const char* alert;
        std::size_t claims;
        std::size_t paid;
    };
    // Days are whole days, rounded down: 29.9 gives 29 and half a day gives 0, though the card
    // still counts as owned. The first row pays once, the second claims once and the third only
    // raises an alert, so the totals end at 1 and 1.
    const std::vector<Case> cases{
        {"no card", false, 0, 0, nullptr, "", false, "", 0, 1},
        {"29.9 days left, day open", true, 29 * kDay + 9 * kDay / 10, 0, "Claim", "29 days left", false, "",
         1, 1},
        {"12 hours left, day claimed", true, kDay / 2, 1, "Claimed", "0 days left", true, "CARD_MONTH_UI_22",
         1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Msg::GCxGetRoleMonthCardInfoResponse state;
        state.SetHaveMonthCard(c.have);
        // Without a card the sub-record stays unset, so the page has to draw from the flag alone.
        if (c.have)
        {
            auto& sub = state.MutableSubMonthCardInfo();
            sub.SetFinishTime(kNow + c.finishIn);
            sub.SetCurDayCount(c.claimedToday);
            sub.SetNextRefreshTime(kNow + kDay);
        }
        // The state arrives as a server push and the page gets one frame. No RefreshUI is called
        // before the checks, so they prove that the page redraws by itself.
        gateway->Push(451, state);
        h.RunFrames(1);
        if (c.button != nullptr)
        {
            EXPECT_EQ(nodes.Text("subBtn/TextRe"), c.button);
        }
        else
        {
            // rfind with position 0 can only match at the very start, which makes this a "begins
            // with" test.
            EXPECT_EQ(nodes.Text("subBtn/TextRe").rfind("Buy ", 0), 0U) << nodes.Text("subBtn/TextRe");
        }
        EXPECT_EQ(nodes.Text("endtime"), c.days);
        EXPECT_EQ(nodes.Shown("pured"), c.have);
        EXPECT_EQ(nodes.Shown("rewards/rpured"), c.have);
        EXPECT_EQ(nodes.Shown("daliyrewards/dpured"), c.dailyStamp);
        EXPECT_EQ(page->CellsShown(false), 3U);
        EXPECT_EQ(page->CellsShown(true), 2U);
        // Pictures are taken before the press below, so they show the state that was pushed and
        // not the outcome of the click.
        if (!c.have)
        {
            Pictures("activity-monthcard-buy", [&] { page->RefreshUI(); });
        }
        else if (c.claimedToday == 0)
        {
            Pictures("activity-monthcard-owned", [&] { page->RefreshUI(); });
        }
        // One button serves all three states: it starts a payment without a card, sends a claim
        // while the day is open, and answers with a tip once the day is claimed.
        EXPECT_EQ(page->ClickSubBtnHandler(), c.alert);
        gateway->Pump();
        EXPECT_EQ(gateway->CountOf(452), c.claims);
        EXPECT_EQ(payments.paid.size(), c.paid);
    }
    EXPECT_EQ(payments.paid, std::vector<std::int32_t>{12});
    // Cells made once are kept: a redraw makes no more.
    page->RefreshUI();
    // Cells counts those created and CellsShown those visible. After several redraws equal numbers
    // mean that cells were reused.
    EXPECT_EQ(page->Cells(false), 3U);
    EXPECT_EQ(page->Cells(true), 2U);
    // The binding points at a local object and the bundle id is static, so both are put back for
    // the tests that follow.
    Quillmere::UI::ILShopNeighbours::Bind(nullptr);
    Quillmere::Config::PChannelConfig::bundleId = bundle;
}

TEST_F(ActivityWindows, TheSignInGlowAndTheMonthCardEffectPlayOverTheWindowWhileTheirPageShows)
{
    using Quillmere::UI::ILMonthCardUI;
    // Maps an effect's bare name to its prefab path, for example "X" to
    // "Assets/HotfixRes/Prefab/Panel/Effects/X.prefab". It is installed before the window opens,
    // since the pages load their effects while being shown.
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    Msg::GCxAllRoleActivityResponse running;
    running.Activities().emplace_back().SetActivityId(1);
    running.Activities().emplace_back().SetActivityId(2);
    running.SetNextGreenwichZeroHourTime(kNow + kDay);
    ILActivitySystem::Instance()->ReciveAllRoleActivityResponse(running);
    ILActivityUI* window = Open<ILActivityUI>(ILActivityUI::UINAME);
    ASSERT_NE(window, nullptr);
    const int order = window->windowRoot->sortingOrder;
    auto* signin = dynamic_cast<ILSevenSignInUI*>(window->currentModule.get());
    ASSERT_NE(signin, nullptr);
    // Gives null if either the node or its component is absent, so a missing effect fails the
    // ASSERT in the loop and is not dereferenced.
    const auto effectOf = [](Quillmere::UI::BaseFragment& page, const std::string& path)
    {
        auto* node = page.root->GetTransform().Find(path);
        return node != nullptr ? node->GetGameObject().GetComponent<Quillmere::Tool::ParticlePlayData>()
                               : nullptr;
    };
    // This pointer is used again after the page has been left, so the test relies on a page being
    // hidden, not destroyed, when another is selected.
    Quillmere::Tool::ParticlePlayData* glow = effectOf(*signin, "Effect_UI_ILSevenSignInUI_GLOW");
    h.RunSeconds(0.1);
    dm::tests::Snap(h, DM_ACTIVITY_PICTURES, "signin-glow");
    window->ClickSecondBtnHandler(1);
    h.RunSeconds(0.1);
    auto* card = dynamic_cast<ILMonthCardUI*>(window->currentModule.get());
    ASSERT_NE(card, nullptr);
    dm::tests::Snap(h, DM_ACTIVITY_PICTURES, "month-card-effect");
    Quillmere::Tool::ParticlePlayData* cardEffect =
        effectOf(*card, "card/" + std::string(ILMonthCardUI::UI_EFFECT));
    struct Case
    {
        const char* page;
        Quillmere::Tool::ParticlePlayData* effect;
        bool playing;  // the month card's page is the one showing
    };
    // Both effects are examined while the month card page is up, so the glow must have stopped
    // merely because its page was hidden.
    for (const Case& c : {Case{"sign-in glow, its page hidden", glow, false},
                          Case{"month card, on its card", cardEffect, true}})
    {
        SCOPED_TRACE(c.page);
        ASSERT_NE(c.effect, nullptr);
        EXPECT_EQ(c.effect->IsPlaying(), c.playing);
        const auto* canvas = c.effect->GetGameObject().GetComponent<dm::engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->overrideSorting);
        EXPECT_EQ(canvas->sortingOrder, order + 1) << "one over the window's canvas";
    }
    // Back on the sign-in page and on the card again: the glow plays, the card keeps its one copy.
    window->ClickSecondBtnHandler(0);
    h.RunFrames(2);
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_FALSE(cardEffect->IsPlaying());
    window->ClickSecondBtnHandler(1);
    h.RunFrames(2);
    EXPECT_TRUE(cardEffect->IsPlaying());
    const auto& under = *card->root->GetTransform().Find("card");
    int copies = 0;
    // Counts children by name, because showing the page a second time could otherwise attach
    // another effect beside the first and still appear to play correctly.
    for (std::size_t i = 0; i < under.ChildCount(); ++i)
    {
        copies += under.GetChild(i)->GetGameObject().Name() == ILMonthCardUI::UI_EFFECT ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
    Quillmere::Define::PathDefine::ClearHandlers();
}

}  // namespace
}  // namespace dm::tests
