/*
 * Opens the growth-fund page inside the activity window and checks its tabs, cell states, purchase
 * button, layout and reward effects. Each test sets the fund state with Funds, opens the page with
 * OpenPage, and then clicks through page methods or pushes server messages. Claims and pushes pass
 * through the in-process gateway, while purchases end in the Payments stub. The page shows a
 * message or click after the harness has run some frames, so checks on the redraw follow a
 * RunFrames call. Pictures also saves snapshots in English and Chinese.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "core/time/SecondTicker.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"
#include "core/util/GlobleDefine.h"

#include "assets/lookup/PathDefine.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/system/ReddotManager.h"
#include "ui/windows/WindowManager.h"

#include "app/config/PChannelConfig.h"
#include "lobby/activity/ILActivitySystem.h"
#include "lobby/activity/ui/ILActivityUI.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/growthfund/ILGrowthFundSystem.h"
#include "lobby/growthfund/ui/ILGrowthFundUI.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILShopNeighbours.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NodeInspector.h"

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
using Quillmere::UI::ILActivityUI;
using Quillmere::UI::ILGrowthFundSystem;
using Quillmere::UI::ILGrowthFundUI;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;
using State = Quillmere::UI::ILGrowthFundView::State;

// One day in milliseconds: 24 * 60 * 60 * 1000.
constexpr std::int64_t kDay = 86'400'000;
// 1 January 2027, 10:00 UTC.
constexpr std::int64_t kNow = 1'798'797'600'000;

// Stands in for the payment step: it records the commodity id instead of charging, so a test can
// check what was sold, or that nothing was.
class Payments : public Quillmere::UI::ILShopNeighbours
{
public:
    void BeginPayment(const Quillmere::UI::CommodityInfo& commodity) override
    {
        paid.push_back(commodity.commodityId);
    }
    std::vector<std::int32_t> paid;
};

// The sample tables' growth fund: stage 1 holds rows 1 and 2, stage 2 row 3; shop 7 sells stage 1 as
// commodity 13 and stage 2 as 14.
class GrowthFundPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Drakmoor2::Tools::TimeTool::setServerMillisec(kNow);
        gateway = std::make_unique<lobby::InProcessGateway>();
        Quillmere::UI::ReddotManager::Init();
        Quillmere::Core::ConditionMgr::Instance()->Init();
        Quillmere::UI::ILCurrencySystem::Instance()->Init();
        Quillmere::UI::ILItemSystem::Instance()->Init();
        Quillmere::UI::ILActivitySystem::Instance()->Init();
        ILGrowthFundSystem::Instance()->Init();
        // The page must be registered with ILActivityUI before the window opens, since OpenPage
        // reaches it through that window and casts the current module to it.
        ILGrowthFundUI::Install(&Quillmere::UI::ILActivityUI::RegisterPage);
        Quillmere::UI::ILShopNeighbours::Bind(&payments);
        // The bundle id is global configuration, so the old value is saved here and put back in
        // TearDown. Without that, the test id would carry over into later tests.
        bundle = Quillmere::Config::PChannelConfig::bundleId;
        Quillmere::Config::PChannelConfig::bundleId = "com.example.drakmoor";
        Quillmere::UI::ILShopSystem::Instance()->Init();
        Msg::GCxGetCommoditiesResponse shops;
        auto& store = shops.StoreInfo().emplace_back();
        store.SetStoreType(ILGrowthFundUI::shopType);
        // These ids must match the ones the sample tables sell for the two stages. The page finds
        // the commodity of the selected stage among them: 13 for the first tab, 14 for the second.
        for (const std::int32_t id : {13, 14})
        {
            auto& info = store.CommodityInfos().emplace_back();
            info.SetCommodityId(id);
            info.SetPurchaseLimit(1);
            info.SetCurrencyType(3);
            info.SetStoreType(ILGrowthFundUI::shopType);
        }
        Quillmere::UI::ILShopSystem::Instance()->ReciveShopDatas(shops.StoreInfo(),
                                                                 shops.RoleCommodityOperateInfos());
        Msg::GCxAllRoleActivityResponse running;
        // Two activities are running, so the window has two entries. OpenPage depends on this when
        // it clicks the second one.
        running.Activities().emplace_back().SetActivityId(1);
        running.Activities().emplace_back().SetActivityId(3);
        running.SetNextGreenwichZeroHourTime(kNow + kDay);
        Quillmere::UI::ILActivitySystem::Instance()->ReciveAllRoleActivityResponse(running);
    }
    // The windows are shut down first, while the systems they use still exist. Then the singletons
    // are reset, and the global bindings, bundle id and clock are restored so that the next test
    // starts from the same point.
    void TearDown() override
    {
        WindowManager::Shutdown();
        Quillmere::UI::ReddotManager::Reset();
        dm::tests::ResetLobbySingletons();
        Quillmere::UI::ILShopNeighbours::Bind(nullptr);
        Quillmere::Config::PChannelConfig::bundleId = bundle;
        SecondTicker::Destroy();
        TimeStampTicker::Destroy();
        gateway.reset();
        Drakmoor2::Tools::TimeTool::setServerMillisec(0);
    }

    static void Funds(std::vector<std::int32_t> open, std::vector<std::int32_t> bought,
                      std::vector<std::pair<std::int32_t, std::int32_t>> reached)
    {
        Msg::GCxGetAllFundInfoResponse answer;
        auto& info = answer.SubRoleFundInfoList().emplace_back();
        info.SetType(ILGrowthFundUI::fundType);
        info.CanShowIds() = std::move(open);
        info.BuyStageIds() = std::move(bought);
        for (const auto& [id, status] : reached)
        {
            auto& row = info.InfoList().emplace_back();
            row.SetFundId(id);
            row.SetRewardStatus(status);
        }
        // The list goes straight into the system without a request, so the gateway sees no 428
        // here. Tests call this before OpenPage so that the page is built from this state.
        ILGrowthFundSystem::Instance()->ReceiveAllFundInfo(answer.SubRoleFundInfoList());
    }

    ILGrowthFundUI* OpenPage()
    {
        WindowManager::OpenWindow(std::string(ILActivityUI::UINAME));
        // The window needs some simulated time to open before it can be found in the cache. If it
        // is missing or of another type, null is returned, and callers must assert on that before
        // using the page.
        h.RunSeconds(0.4);
        auto* cached =
            WindowManager::GetWindowCacheByName(WindowType::Window, std::string(ILActivityUI::UINAME));
        auto* window = cached != nullptr ? dynamic_cast<ILActivityUI*>(cached->ILWin.get()) : nullptr;
        if (window == nullptr)
        {
            return nullptr;
        }
        // The sign-in (order 30), then the fund (10).
        window->ClickSecondBtnHandler(1);
        h.RunFrames(2);
        activity = window;
        // The window keeps ownership of the page. The returned pointer, like activity, is good
        // only until the window is closed or shows another module.
        return dynamic_cast<ILGrowthFundUI*>(window->currentModule.get());
    }

    // Row 1's common or advanced reward claimed, the server answering with the row's new status.
    void ClaimOne(ILGrowthFundUI& page, bool advanced, std::int32_t status)
    {
        // An empty string means there is nothing to tell the player, which is the expected result
        // for a claim that can go out. The status is the row's whole new state: claiming the
        // advanced reward of an untouched row gives 2, the common one 1.
        EXPECT_EQ(page.FundClick(1, advanced), "");
        gateway->Pump();
        Msg::GCxGetFundRewardResponse answer;
        answer.SetType(ILGrowthFundUI::fundType);
        answer.MutableStatusInfo().SetFundId(1);
        answer.MutableStatusInfo().SetRewardStatus(status);
        gateway->Answer(gateway->Last(430), 431, answer);
        h.RunFrames(1);
    }

    void Picture(const std::string& name) { dm::tests::Snap(h, DM_GROWTHFUND_PICTURES, name); }
    void Language(const std::string& code, const std::string& setting, ILGrowthFundUI& page)
    {
        std::string error;
        // A fatal assertion in a helper returns from the helper alone; the test body goes on, with
        // the failure recorded.
        ASSERT_TRUE(h.Terms().LoadTable(
            std::filesystem::path(DM_SOURCE_DIR) / "content/ui/Terms" / (code + ".json"), error))
            << error;
        h.Terms().SetLanguage(code);
        Quillmere::Define::GlobleDefine::localOptions.language = setting;
        // The window's redraw labels the tabs again (and selects the newest stage): the shown tab comes back.
        const int tab = page.SelectedTab();
        page.RefreshUI();
        page.TabBoxOnClick(tab);
        h.RunFrames(2);
    }
    // Ends in English on purpose, because checks after it compare English text such as the tip of
    // an unreached row. Language also brings the selected tab back, so a test can go on where it
    // was.
    void Pictures(const std::string& name, ILGrowthFundUI& page)
    {
        Picture(name + "-en");
        Language("zh-CN", "ChineseSimplified", page);
        Picture(name + "-zh-CN");
        Language("en", "English", page);
    }

    LogCapture logs;
    LobbyHarness h;
    std::unique_ptr<lobby::InProcessGateway> gateway;
    Payments payments;
    std::string bundle;
    ILActivityUI* activity = nullptr;
};

TEST_F(GrowthFundPage, OneStageShowsNoTabsLocksTheUnboughtAdvancedColumnAndSaysWhyAClaimCannotGo)
{
    Funds({1}, {}, {{1, 0}});
    ILGrowthFundUI* page = OpenPage();
    ASSERT_NE(page, nullptr);
    const NodeInspector nodes(page->root);
    EXPECT_EQ(page->StageCount(), 1);
    EXPECT_FALSE(nodes.Visible("tabBox"));
    ASSERT_NE(page->Commodity(), nullptr);
    EXPECT_EQ(page->Commodity()->commodityId, 13);
    EXPECT_FALSE(nodes.Text("buyBtn/TextRe").empty());
    EXPECT_TRUE(nodes.Visible("awardList/advanced/lock"));
    // CellState takes the column first, true for advanced, and then the row's zero-based index
    // within the selected stage. Index 0 is fund row 1 and index 1 is row 2; index 2 lies past the
    // end and gives no value.
    EXPECT_EQ(page->CellState(false, 0), State::Claimable);
    EXPECT_EQ(page->CellState(false, 1), State::Locked);
    EXPECT_EQ(page->CellState(true, 0), State::Locked) << "reached, but the stage is not bought";
    EXPECT_EQ(page->CellState(false, 2), std::nullopt) << "stage 1 has two rows";
    Pictures("growthfund-one-stage", *page);

    struct Case
    {
        const char* what;
        std::int32_t fundId;
        bool advanced;
        std::string alert;
    };
    // The expected text is the alert shown to the player. Empty does not prove that a claim was
    // sent: the reached row 1 and the unknown row 77 both return it.
    const std::vector<Case> cases{
        {"advanced reward of an unbought stage", 1, true, "GROWTH_UI_08"},
        {"a row not reached: its condition's tip", 2, false, "Pass level 1-2"},
        {"a reached, open reward goes to the server", 1, false, ""},
        {"a row the table lacks", 77, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(page->FundClick(c.fundId, c.advanced), c.alert);
    }
    EXPECT_EQ(page->AdvancedLockClick(), "GROWTH_UI_08");
    gateway->Pump();
    // Of the four clicks and the lock click, just the common claim on row 1 reaches the gateway.
    EXPECT_EQ(gateway->CountOf(430), 1U);

    page->BuyClick();
    EXPECT_EQ(payments.paid, std::vector<std::int32_t>{13});
}

// The page sits inside the events window, so its battery and network group cannot take the screen's
// left corner: it stands left of the currency cells, clear of the title, the stage tabs and the cells.
TEST_F(GrowthFundPage, TheStatusGroupKeepsClearOfThePagesTitleTabsAndCells)
{
    // Two open stages are needed here: with one stage the tab box is hidden and there would be no
    // tabs to measure.
    Funds({1, 2}, {}, {{1, 0}});
    ILGrowthFundUI* page = OpenPage();
    ASSERT_NE(page, nullptr);
    const NodeInspector nodes(page->root);
    ASSERT_TRUE(nodes.Visible("PropertyView/cinfo"));
    auto box = [&](const std::string& path)
    {
        auto* node = nodes.Find(path);
        auto* rect =
            node != nullptr ? node->GetGameObject().GetComponent<dm::engine::ui::RectTransform>() : nullptr;
        // A missing node or rect gives an empty box. The width assertions below catch it, so that
        // a renamed node fails instead of passing as clear of everything.
        return rect != nullptr ? rect->WorldRect() : dm::engine::render::Rect{};
    };
    const auto status = box("PropertyView/cinfo");
    ASSERT_GT(status.width, 0.0f);
    for (const std::string path :
         {"title", "tabBox/tab0", "tabBox/tab1", "PropertyView/c0", "PropertyView/c1"})
    {
        SCOPED_TRACE(path);
        const auto other = box(path);
        ASSERT_GT(other.width, 0.0f);
        // Two rectangles are apart when one ends before the other begins on at least one axis.
        // Touching edges count as apart: a status group ending at x = 200 and a cell starting at x
        // = 200 pass this check.
        const bool apart = status.XMax() <= other.x || other.XMax() <= status.x || status.YMax() <= other.y ||
                           other.YMax() <= status.y;
        EXPECT_TRUE(apart) << "status " << status.x << ".." << status.XMax() << " x " << status.y << ".."
                           << status.YMax() << ", other " << other.x << ".." << other.XMax() << " x "
                           << other.y << ".." << other.YMax();
    }
    EXPECT_LT(status.XMax(), box("PropertyView/c0").x) << "left of the cells";
}

TEST_F(GrowthFundPage, ANewStageSelectsItselfABoughtStageGreysItsButtonAndAClaimRedrawsInPlace)
{
    Funds({1}, {}, {{1, 0}});
    ILGrowthFundUI* page = OpenPage();
    ASSERT_NE(page, nullptr);
    const NodeInspector nodes(page->root);

    // The server opens stage 2 and says stage 1 is bought.
    Msg::GCxSyncFundChangeEvent change;
    // The change names no fund rows, so row 1 keeps the reached state it got from Funds. That is
    // why the first tab still has its badge below.
    change.SetType(ILGrowthFundUI::fundType);
    change.CanShowIds() = {1, 2, 2};
    change.BuyStageIds() = {1};
    gateway->Push(432, change);
    h.RunFrames(1);
    EXPECT_EQ(page->StageCount(), 2) << "stage 2 listed twice shows once";
    EXPECT_TRUE(nodes.Visible("tabBox"));
    // Tabs are numbered from zero, so 1 is the second tab, and the commodity changes with it from
    // 13 to 14.
    EXPECT_EQ(page->SelectedTab(), 1) << "the new stage";
    EXPECT_EQ(nodes.Text("tabBox/tab1/Text"), "Stage 2");
    EXPECT_EQ(page->Commodity()->commodityId, 14);
    EXPECT_TRUE(page->TabBadge(0)) << "stage 1 has a reward to claim";
    EXPECT_FALSE(page->TabBadge(1));

    page->TabBoxOnClick(0);
    h.RunFrames(1);
    EXPECT_FALSE(nodes.Visible("awardList/advanced/lock"));
    EXPECT_EQ(page->CellState(false, 0), State::Claimable);
    EXPECT_EQ(page->CellState(true, 0), State::Claimable) << "bought: the advanced reward opens";
    // The purchase opens the column, but a row must also be reached: row 2 is not, so its advanced
    // reward stays locked.
    EXPECT_EQ(page->CellState(true, 1), State::Locked);
    page->BuyClick();
    EXPECT_TRUE(payments.paid.empty()) << "a bought stage sells nothing";

    // Status 2 marks just the advanced reward as claimed, which leaves the common one of the same
    // row claimable. A further click on the claimed cell gives an alert and sends no new claim.
    ClaimOne(*page, true, 2);
    EXPECT_EQ(page->SelectedTab(), 0) << "no new stage: the chosen tab stays";
    EXPECT_EQ(page->CellState(true, 0), State::Claimed);
    EXPECT_EQ(page->CellState(false, 0), State::Claimable);
    EXPECT_EQ(page->FundClick(1, true), "DRAWLOTTO_REWARD_STATE_01");
    Pictures("growthfund-bought", *page);

    // The activity window's redraw selects the newest stage again.
    page->RefreshUI();
    EXPECT_EQ(page->SelectedTab(), 1);
}

// A claimable row plays its kind's reward effect one over the window, clipped to its list; a row that is
// locked or claimed plays none, and a claim stops the row's effect where it stands.
TEST_F(GrowthFundPage, AClaimableRowPlaysItsKindsRewardEffectOverTheWindowAndAClaimStopsIt)
{
    // The handler turns an effect name into its prefab path. It is set before the page opens so
    // that the cells can find their effects, and it is global, so it is cleared at the end of the
    // test.
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    Funds({1}, {1}, {{1, 0}});
    ILGrowthFundUI* page = OpenPage();
    ASSERT_NE(page, nullptr);
    h.RunSeconds(0.1);
    Picture("growthfund-reward-effects");
    // The expected order is taken from the open window rather than written as a number, so the
    // check holds wherever the window is stacked.
    const int order = activity->windowRoot->sortingOrder + 1;
    struct Case
    {
        const char* row;
        bool advanced;
        int index;
        const char* effect;  // empty: none plays
    };
    const std::vector<Case> cases{
        {"common row 1, reached", false, 0, "Effect_UI_ILGrowthFundUI_Blue"},
        {"advanced row 1, reached and bought", true, 0, "Effect_UI_ILGrowthFundUI_Yellow"},
        {"common row 2, not reached", false, 1, ""},
        {"advanced row 2, not reached", true, 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        auto* effect = page->CellEffect(c.advanced, c.index);
        // A cell with nothing to claim may have no effect at all or one that is stopped; both are
        // accepted.
        if (std::string(c.effect).empty())
        {
            EXPECT_TRUE(effect == nullptr || !effect->IsPlaying());
            continue;
        }
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->IsPlaying());
        EXPECT_EQ(effect->GetGameObject().Name(), c.effect);
        EXPECT_EQ(effect->GetTransform().Parent()->GetGameObject().Name(), "buyBtn");
        const auto* canvas = effect->GetGameObject().GetComponent<engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->sortingOrder, order);
    }

    // The pointer is taken before the claim so that the same object can be checked afterwards. It
    // must have stopped playing and still be the cell's effect, which shows that the claim neither
    // destroys it nor makes a second one.
    auto* common = page->CellEffect(false, 0);
    ASSERT_NE(common, nullptr);
    ClaimOne(*page, false, 1);
    EXPECT_EQ(page->CellState(false, 0), State::Claimed);
    EXPECT_FALSE(common->IsPlaying()) << "claimed";
    EXPECT_EQ(page->CellEffect(false, 0), common) << "the row keeps its one copy";
    Quillmere::Define::PathDefine::ClearHandlers();
}

}  // namespace
}  // namespace dm::tests
