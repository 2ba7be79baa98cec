/*
 * Drives the lobby's shop windows in process: the fixture starts the real lobby systems over a
 * scripted gateway, fills them with sample shops and balances, and opens windows through the
 * window manager. Tests then press buttons or call handlers, pump the gateway, and read back two
 * things: what the window's nodes show and which numbered requests went out. Data changes and
 * redraws are separate steps, so many tests change the shop data first and then publish an event
 * or refresh the windows. Several pieces of state are static, among them the server clock, bound
 * neighbours, path handlers and device seams, so whatever a test installs is taken out again by
 * that test or by the teardown.
 */
#include "engine/module/ModuleDomain.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"

#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"
#include "core/util/GlobleDefine.h"
#include "core/util/UtilText.h"

#include "assets/lookup/PathDefine.h"

#include "platform/core/DeviceInfoManager.h"
#include "platform/core/PlatformTypes.h"
#include "ui/effects/ParticlePlayData.h"
#include "ui/text/ImageRe.h"
#include "ui/windows/ScriptedUiDriver.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/base/tool/ILGlobelPoolHolder.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/widgets/ILPropertyView.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/ILTxtTipsView.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/heroes/ui/ILCharacterUI.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILShopBadges.h"
#include "lobby/shop/store/ILShopEvents.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "lobby/shop/ui/ILChestBoxTipsUI.h"
#include "lobby/shop/ui/ILExchangeResourceUI.h"
#include "lobby/shop/ui/ILExchangeUI.h"
#include "lobby/shop/ui/ILObtainResourceUI.h"
#include "lobby/shop/ui/ILPreferenceShopUI.h"
#include "lobby/shop/ui/ILPropTipsUI.h"
#include "lobby/shop/ui/ILRewardUI.h"
#include "lobby/shop/ui/ILShopUI.h"
#include "lobby/shop/ui/ILShopWindows.h"
#include "lobby/shop/ui/ILTopUpUI.h"
#include "lobby/shop/ui/ILWatchFilmShopUI.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"
#include "lobby/treasures/ui/ILExchangeDescribeUI.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NodeInspector.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::CommodityInfo;
using Quillmere::UI::ILMysteriousShopUI;
using Quillmere::UI::ILRewardUI;
using Quillmere::UI::ILShopCommodityView;
using Quillmere::UI::ILShopSystem;
using Quillmere::UI::ILShopUI;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// The sample shops: daily 1 (50 diamonds, 3 a day), 6 (1000 gold, 5 a day, hero pieces), 7 (free, once);
// mysterious 8 (30 diamonds at a tenth), 9 (2000 gold at a tenth), 10 (500 gold at half).
constexpr std::int32_t kGoldType = 18;
// The wallet is filled by these resource types, while the currency bar and the chest tips name the
// same two currencies by item id: 85 for gold and 86 for diamonds.
constexpr std::int32_t kDiamondType = 19;
// Milliseconds. The server clock stands here at the start of each test, and every store restocks 2
// hours and 5 seconds later, so countdown texts can be compared with fixed strings.
constexpr std::int64_t kNow = 1'800'000'000'000;

// Builds one row of a shop answer from the sample table, so the price, currency, limit and store
// the system receives agree with the table. Tests that need a different price or bought count
// change the system's own record afterwards.
Msg::SubCommodityJsonInfo Commodity(std::int32_t id)
{
    const ILCommodityCfg* cfg = ILCfgMgr::GetILCommodityCfg(id);
    Msg::SubCommodityJsonInfo info;
    info.SetCommodityId(id);
    // An id the table does not know still yields a row that carries its id, with the other fields
    // left at their defaults.
    if (cfg != nullptr)
    {
        info.SetPurchaseLimit(cfg->purchaseLimit);
        info.SetCurrencyType(cfg->currencyType);
        // The table's price is cast down to the 32 bits of the message field, so sample prices
        // have to fit an int32.
        info.SetCurrencyNum(static_cast<std::int32_t>(cfg->currencyNum));
        info.SetStoreType(cfg->storeTabId);
    }
    return info;
}

// What a shop page's panel shows, by its nodes.
NodeInspector Nodes(const Quillmere::UI::BaseFragment& page)
{
    // The inspector starts at the page's root, so the paths given to it are relative to the page
    // and not to the whole shop window.
    return NodeInspector(page.root);
}

// Whether the button at `path` takes a press now.
bool FilmClickable(const NodeInspector& page, std::string_view path)
{
    // A missing node or a node without a button counts as not clickable. A false result alone
    // therefore does not prove that the button is there, which is why the tests also read its
    // label.
    const auto* button = page.Part<engine::ui::Button>(path);
    return button != nullptr && button->interactable;
}

// The node of an offer cell below its page (the panel numbers them from 1).
std::string OfferCell(int index)
{
    return "shopView/shopItemView" + std::to_string(index + 1);
}

// Each test starts from the same state: 20,000 gold, 500 diamonds and four stores, of which the
// mysterious one has a single refresh left at a price of 0. The helpers below send new lists, open
// the shop on a tab, and find cells by commodity id, because a cell's index depends on the sort
// order.
class ShopWindows : public ::testing::Test
{
protected:
    // Starts the real systems and then hands them data the way the server would. The currency
    // system has to be running before the wallet arrives and the shop system before the lists, so
    // the last two calls must stay last.
    void SetUp() override
    {
        logs.SilenceAll();
        // The clock is set before anything opens, because the countdowns are the difference
        // between the restock times and this server time.
        Drakmoor2::Tools::TimeTool::setServerMillisec(kNow);
        gateway = std::make_unique<lobby::InProcessGateway>();
        dm::tests::InstallQuietShopWindows();
        Quillmere::UI::ILPowerupSystem::Instance()->Init();
        Quillmere::UI::ILCharacterSystem::Instance()->Init();
        Quillmere::UI::ILCurrencySystem::Instance()->Init();
        Quillmere::UI::ILItemSystem::Instance()->Init();
        ILShopSystem::Instance()->Init();
        Wallet(20000, 500);
        // The mysterious goods are sent as 10, 9, 8 on purpose: the page has to sort them itself,
        // and the test of that tab expects 8, 9, 10.
        Shops({{1, {1, 6, 7}}, {2, {2, 4}}, {3, {5}}, {4, {10, 9, 8}}}, 1, 0);
    }
    // Undoes the static state in the reverse direction of use: first the windows, then the systems
    // they read, then the ticker, the bindings and the gateway. Shutting the windows down first
    // keeps them from outliving the systems whose data they show.
    void TearDown() override
    {
        WindowManager::Shutdown();
        dm::tests::ResetLobbySingletons();
        SecondTicker::Destroy();
        // The binding is a plain pointer held in static state, so it is cleared here and does not
        // carry over into the next test.
        Quillmere::UI::ILInventoryNeighbours::Bind(nullptr);
        gateway.reset();
        Drakmoor2::Tools::TimeTool::setServerMillisec(0);
    }

    // A reward of one resource type.
    static Msg::SubRewards Resource(std::int32_t type, std::int64_t change, std::int64_t now)
    {
        // Carries one resource row with both the gain and the resulting balance. For gold 10 and
        // 20,010 the reward window shows the gain, as the test with 5 diamonds and 505 confirms by
        // expecting x5.
        Msg::SubRewards rewards;
        auto& row = rewards.Resources().emplace_back();
        row.SetType(type);
        row.SetChangeValue(change);
        row.SetNewCurValue(now);
        return rewards;
    }
    // Sets both balances to absolute amounts, it does not add to them: Wallet(999, 500) after the
    // set-up leaves 999 gold. Tests use it to stand exactly one below a price, such as 999 for
    // 1000 or 49 for 50.
    static void Wallet(std::int64_t gold, std::int64_t diamonds)
    {
        Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(kGoldType, gold);
        Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(kDiamondType, diamonds);
    }
    // The shops as answer 380 gives them; the mysterious one with its refreshes.
    void Shops(const std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>& shops,
               std::int32_t refreshes, std::int32_t refreshNeed)
    {
        // The answer carries store lists but no purchase records, so goods arrive without any
        // recorded purchases. Tests that need a bought count set it afterwards on the system's
        // record.
        Msg::GCxGetCommoditiesResponse answer;
        for (const auto& [type, ids] : shops)
        {
            auto& store = answer.StoreInfo().emplace_back();
            store.SetStoreType(type);
            // 2 hours and 5 seconds ahead. The extra seconds leave room for the fractions of a
            // second the windows need to open, so a countdown still begins with 02:00:0 when it is
            // read.
            store.SetNextRefreshStoreTime(kNow + 2 * 3'600'000 + 5'000);
            // Type 4 is the mysterious store, the one store here that is given a refresh count and
            // price; with the other stores the two arguments have no effect.
            if (type == 4)
            {
                store.SetRemainingRefreshTimes(refreshes);
                store.SetRefreshNeedNum(refreshNeed);
            }
            // The ids keep the order the test wrote them in, so a test can send goods unsorted and
            // check the order a page puts them in.
            for (const std::int32_t id : ids)
            {
                store.CommodityInfos().push_back(Commodity(id));
            }
        }
        // Goes straight into the system's receiving method without passing the gateway, so it adds
        // nothing to the request counts. It also publishes nothing itself, which is why tests with
        // an open page follow it with an event or a window refresh.
        ILShopSystem::Instance()->ReciveShopDatas(answer.StoreInfo(), answer.RoleCommodityOperateInfos());
    }

    // Opens the shop window and moves it to a tab, given as the shop type counted from 1, while
    // CurrentIndex counts from 0: Open(1) leaves index 0 and the mysterious type 4 is index 3.
    // Returns null when the window did not come up, so callers assert on the result first.
    ILShopUI* Open(std::int32_t tab)
    {
        // Opening takes simulated time, so the harness runs 0.4 seconds before the window is
        // looked up.
        WindowManager::OpenWindow(std::string(ILShopUI::UINAME));
        h.RunSeconds(0.4);
        ILShopUI* window = Window();
        if (window != nullptr)
        {
            // The tab is chosen after the window exists, and the two frames let the list build its
            // cells before a test asks for them.
            window->InitParam(tab);
            h.RunFrames(2);
        }
        return window;
    }
    // Looks in the window cache without asking whether the window is on screen, so it may also
    // find a hidden one. The cast gives null if the record holds a window of another type.
    ILShopUI* Window() const
    {
        auto* window = WindowManager::GetWindowCacheByName(WindowType::Window, std::string(ILShopUI::UINAME));
        return window != nullptr ? dynamic_cast<ILShopUI*>(window->ILWin.get()) : nullptr;
    }
    // Unlike the shop lookup this one demands an active window. A closed reward window that is
    // still cached therefore reads as null, and the back key test relies on that for its last
    // check.
    ILRewardUI* Reward() const
    {
        auto* window =
            WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(ILRewardUI::UINAME));
        return window != nullptr && window->Active() ? dynamic_cast<ILRewardUI*>(window->ILWin.get())
                                                     : nullptr;
    }
    // The reward window over five hero pieces on the general road.
    ILRewardUI* ShowPieces()
    {
        // Runs the same two steps as a real drop: the item system takes the reward in, then shows
        // it. Some tests use this just to get an open reward window and then call its ShowUI with
        // rows of their own.
        Msg::SubRewards gift;
        auto& pieces = gift.Items().emplace_back();
        pieces.SetItemID(1002);
        pieces.SetItemNum(5);
        pieces.SetItemchangeNum(5);
        pieces.SetNewNum(5);
        auto& items = *Quillmere::UI::ILItemSystem::Instance();
        items.ReciveDropItem(&gift);
        items.ShowDropUI(&gift, Quillmere::UI::ILItemDropModuleType::General, [] {});
        // The reward is a local whose address was handed over, so the half second that opens the
        // window runs while it is still alive.
        h.RunSeconds(0.5);
        return Reward();
    }
    // The cell of a commodity id on the shown page.
    ILShopCommodityView* Cell(std::int32_t commodityId)
    {
        // Without a window or a page the loop does not start and the result is null.
        auto* page = Window() != nullptr ? Window()->Page() : nullptr;
        // Sixty is merely an upper bound for the search and lies well above the handful of sample
        // goods. Indices without a cell, or with a cell that holds no commodity, are passed over
        // and do not end the search.
        for (int i = 0; page != nullptr && i < 60; ++i)
        {
            ILShopCommodityView* cell = page->CellFor(i);
            if (cell != nullptr && cell->Commodity() != nullptr &&
                cell->Commodity()->commodityId == commodityId)
            {
                return cell;
            }
        }
        return nullptr;
    }
    // What the cell of a commodity id on the shown page shows, by its nodes.
    NodeInspector CellNodes(std::int32_t commodityId)
    {
        // Uses the same search as Cell but returns an inspector on the list row, since texts and
        // shown states are read from nodes. It searches again on each call, so a test sees the
        // present row even after the list was rebuilt. It also needs the page to have a list.
        auto* page = Window() != nullptr ? Window()->Page() : nullptr;
        for (int i = 0; page != nullptr && page->List() != nullptr && i < 60; ++i)
        {
            ILShopCommodityView* cell = page->CellFor(i);
            if (cell != nullptr && cell->Commodity() != nullptr &&
                cell->Commodity()->commodityId == commodityId)
            {
                return NodeInspector(page->List()->RowFor(i));
            }
        }
        // No such cell: the inspector gets a null node. The cast gives the null its pointer type
        // so that a constructor can be chosen.
        return NodeInspector(static_cast<engine::scene::Transform*>(nullptr));
    }
    // The language is chosen through the settings; `refill` puts back texts a window formatted itself.
    void Pictures(const std::string& name, const std::function<void()>& refill = {})
    {
        // The set of pictures comes from a build definition and the name selects one. Tests pass a
        // refill when the window put its texts together itself, and such a refill may also reset
        // state, as the piece exchange shows.
        dm::tests::Pictures(h, DM_SHOP_PICTURES, name, refill);
    }

    // Members are destroyed in reverse order, so the log capture outlasts the harness and still
    // covers what is logged while that is taken down. The gateway is normally gone by then,
    // because the teardown resets it.
    LogCapture logs;
    LobbyHarness h;
    std::unique_ptr<lobby::InProcessGateway> gateway;
};

// Walks one daily good through its whole life: how it looks, the press, the request, the answer
// and the sold-out look. Next to it a good the player cannot pay for must never reach the gateway.
TEST_F(ShopWindows, TheDailyTabShowsPriceLimitAndButtonByTheSharedRulesAndBuysWhatThePlayerCanPay)
{
    ILShopUI* window = Open(1);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->Page(), nullptr);
    EXPECT_EQ(window->CurrentIndex(), 0);
    // Sorted by the table's order: free gold (sortId 1), the gold pack (2), hero pieces (3).
    ASSERT_NE(window->Page()->CellFor(0), nullptr);
    // The lists were sent as 1, 6, 7 and come back as 7, 1, 6, so the order shown is the table's
    // and not the server's.
    EXPECT_EQ(window->Page()->CellFor(0)->Commodity()->commodityId, 7);
    EXPECT_EQ(window->Page()->CellFor(2)->Commodity()->commodityId, 6);

    // The free good hides its price and discount nodes and words its limit differently: Free left:
    // 1, against Left: 5 for the priced one.
    ILShopCommodityView* free = Cell(7);
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(CellNodes(7).Shown("priceValue"));
    EXPECT_FALSE(CellNodes(7).Shown("discountObj"));
    EXPECT_TRUE(CellNodes(7).Shown("RedPoint"));
    EXPECT_EQ(CellNodes(7).Text("buyBtn/TextRe"), "Free");
    EXPECT_EQ(CellNodes(7).Text("limitTipsObj/limitTips"), "Free left: 1");
    ILShopCommodityView* pieces = Cell(6);
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(CellNodes(6).Text("priceValue"), "1,000");
    EXPECT_EQ(CellNodes(6).Text("limitTipsObj/limitTips"), "Left: 5");
    EXPECT_EQ(CellNodes(6).Text("buyBtn/TextRe"), "Buy");
    EXPECT_EQ(pieces->Item().AmountText(), "x5");
    // Item id 85 shows the 20,000 gold and 86 the 500 diamonds that the wallet received under
    // types 18 and 19.
    EXPECT_EQ(window->Bar().Amount(85), "20,000");
    EXPECT_EQ(window->Bar().Amount(86), "500");
    Pictures("shop-daily");

    // The free one goes out at once; hero pieces priced above the gold held are refused here.
    free->ClickHandle();
    // Requests are counted after the gateway has been pumped. The count runs over the whole test,
    // so the second check still says 1: it is the free good's request, with none added for the
    // hero pieces.
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(377), 1u);
    // One short of the price of 1000, the closest amount that must still be refused. The refusal
    // has to happen in the client, since no second request may appear.
    Wallet(999, 500);
    pieces->ClickHandle();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(377), 1u) << "999 gold does not pay 1000";

    // The answer counts the purchase: the free one is sold out and its red dot gone.
    Msg::GCxBuyCommodityResponse bought;
    // The answer carries the reward as well as the new purchase record. For the look of the cell
    // the record matters: 1 bought against a limit of 1 leaves nothing.
    bought.MutableRewards().Items().emplace_back().SetItemID(85);
    bought.MutableRoleCommodityOperateInfos().SetCommodityId(7);
    bought.MutableRoleCommodityOperateInfos().SetBoughtNum(1);
    bought.MutableRoleCommodityOperateInfos().SetStoreType(1);
    // Answers the very request that was sent, 377 with 378, so the reply travels the normal road
    // through the gateway and is not put into the system by hand.
    gateway->Answer(gateway->Last(377), 378, bought);
    h.RunSeconds(0.5);
    // Looked up again because the answer may have rebuilt the list, and the earlier pointer need
    // not belong to this good any more.
    free = Cell(7);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(CellNodes(7).Text("buyBtn/TextRe"), "Sold out");
    EXPECT_FALSE(free->Clickable());
    EXPECT_FALSE(CellNodes(7).Shown("RedPoint"));
}

// Follows the refresh button through its three states: free with one left, priced at 20 diamonds
// with two left, and none left. It also checks the sorting and the highlight of the tenth-price
// goods.
TEST_F(ShopWindows, TheMysteriousTabPutsTheTenthPriceGoodsFirstAndRefreshesFreeThenForDiamonds)
{
    ILShopUI* window = Open(4);
    ASSERT_NE(window, nullptr);
    // The refresh controls exist on this page type alone, so a failed cast here would mean that
    // the tab opened the wrong page.
    auto* page = dynamic_cast<ILMysteriousShopUI*>(window->Page());
    ASSERT_NE(page, nullptr);
    const NodeInspector nodes = Nodes(*page);
    std::vector<std::int32_t> order;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(page->CellFor(i), nullptr) << i;
        order.push_back(page->CellFor(i)->Commodity()->commodityId);
    }
    // 8 and 9 cost a tenth and 10 costs half, so the deeper discount comes first. The list was
    // sent in the opposite order.
    EXPECT_EQ(order, (std::vector<std::int32_t>{8, 9, 10}));
    EXPECT_TRUE(Cell(8)->Highlighted());
    EXPECT_FALSE(Cell(10)->Highlighted());
    // The label states what is taken off: a price of a tenth reads -90%, half price reads -50%.
    EXPECT_EQ(CellNodes(8).Text("discountObj/discountValue"), "-90%");
    EXPECT_EQ(CellNodes(10).Text("discountObj/discountValue"), "-50%");
    EXPECT_FALSE(CellNodes(8).Shown("limitTipsObj")) << "this tab shows no limit line";
    EXPECT_EQ(nodes.Text("refresh/refreshCount"), "Refreshes left: 1");
    EXPECT_EQ(nodes.Text("refresh/refreshBtn/TextRe"), "Free");
    // The first 20 characters end in the middle of the seconds. The restock is 2 hours and 5
    // seconds away and less than five seconds have run, so the last digit may vary while this
    // beginning holds.
    EXPECT_EQ(nodes.Text("tips").substr(0, 20), "Refreshes in 02:00:0");
    Pictures("shop-mysterious");

    page->RefreshOnClick();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(381), 1u);
    // Paid refreshes: 20 diamonds each; 10 held does not pay one.
    Shops({{4, {8, 9, 10}}}, 2, 20);
    // New lists alone do not change an open page; the event for store type 4 makes it draw them.
    // The same inspector stays usable, as the page is redrawn and not replaced.
    Quillmere::Core::EventsManager::Publish(std::int32_t{4}, Quillmere::UI::ShopEvents::ShopUpdate);
    EXPECT_EQ(nodes.Text("refresh/priceValue"), "20");
    EXPECT_EQ(nodes.Text("refresh/refreshBtn/TextRe"), "Refresh");
    // 10 diamonds against a price of 20: the press is refused in the client, so the count of
    // refresh requests stays at the 1 of the free refresh.
    Wallet(20000, 10);
    page->RefreshOnClick();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(381), 1u);
    // No refresh left while the answer still names 20: the button must take no press and the price
    // line is hidden.
    Shops({{4, {8, 9, 10}}}, 0, 20);
    Quillmere::Core::EventsManager::Publish(std::int32_t{4}, Quillmere::UI::ShopEvents::ShopUpdate);
    EXPECT_FALSE(page->RefreshClickable());
    EXPECT_FALSE(nodes.Shown("refresh/priceValue")) << "a free refresh shows no price";
}

// std::sort needs a strict weak order, and a comparator that breaks the rules gives undefined
// behaviour and not just a wrong order. The test checks the rules on each pair and triple first,
// then sorts twenty shuffles and compares the results.
TEST_F(ShopWindows, TheMysteriousOrderIsAStrictWeakOrderAlsoWithEqualDiscounts)
{
    // Every id of the table, several at a tenth and several at half, shuffled.
    std::vector<CommodityInfo> infos;
    // Ids from several stores go in together, so the comparison also meets goods the mysterious
    // tab would not hold.
    for (const std::int32_t id : {8, 9, 10, 1, 6, 7, 2, 3, 4, 5})
    {
        CommodityInfo info;
        info.commodityId = id;
        info.cfg = ILCfgMgr::GetILCommodityCfg(id);
        infos.push_back(info);
    }
    // The pointers are taken in a second loop, once the vector has its final size. Taking them
    // while it still grew would leave pointers into memory that a reallocation had given up.
    std::vector<const CommodityInfo*> list;
    for (const auto& info : infos)
    {
        list.push_back(&info);
    }
    // Ten goods give 10 checks of a good against itself, 100 pairs and 1000 triples, few enough to
    // try them all.
    for (const auto* a : list)
    {
        EXPECT_FALSE(Quillmere::UI::MysteriousOrder(a, a)) << "irreflexive: " << a->commodityId;
        for (const auto* b : list)
        {
            EXPECT_FALSE(Quillmere::UI::MysteriousOrder(a, b) && Quillmere::UI::MysteriousOrder(b, a))
                << "asymmetric: " << a->commodityId << ", " << b->commodityId;
            for (const auto* c : list)
            {
                // Transitivity says something just when both steps hold, so the other triples are
                // passed over without a check.
                if (Quillmere::UI::MysteriousOrder(a, b) && Quillmere::UI::MysteriousOrder(b, c))
                {
                    EXPECT_TRUE(Quillmere::UI::MysteriousOrder(a, c)) << "transitive";
                }
            }
        }
    }
    std::vector<std::int32_t> first;
    // A fixed seed gives the same random numbers on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round)
    {
        std::shuffle(list.begin(), list.end(), random);
        // std::sort does not keep equal elements in their incoming order. The same ids after
        // twenty shuffles therefore require that the comparison also settles goods with equal
        // discounts.
        std::sort(list.begin(), list.end(), &Quillmere::UI::MysteriousOrder);
        std::vector<std::int32_t> ids;
        for (const auto* info : list)
        {
            ids.push_back(info->commodityId);
        }
        // The first round becomes the reference. It is also checked against the known start, 8
        // before 9, so that twenty equal but wrong orders would not pass.
        if (round == 0)
        {
            first = ids;
            EXPECT_EQ(ids[0], 8);
            EXPECT_EQ(ids[1], 9);
        }
        EXPECT_EQ(ids, first) << "the same order whatever order it started in";
    }
}

TEST_F(ShopWindows, DiscountNumbersFollowTheLanguageInSinglePrecision)
{
    EXPECT_EQ(Quillmere::UI::DiscountNumber(0.8f, "ChineseSimplified"), "8");
    EXPECT_EQ(Quillmere::UI::DiscountNumber(0.8f, "English"), "20");
    EXPECT_EQ(Quillmere::UI::DiscountNumber(0.1f, "ChineseSimplified"), "1");
    EXPECT_EQ(Quillmere::UI::DiscountNumber(0.1f, "English"), "90");
}

// Two rewards arrive before the first is closed, so the second has to wait its turn with its own
// close action. The actions add 1 and 10, and the sum shows which of them ran and how often.
TEST_F(ShopWindows, TheRewardWindowShowsEachRowAndASecondDisplayKeepsBothCloseActions)
{
    Msg::SubRewards first;
    auto& gold = first.Resources().emplace_back();
    gold.SetType(kGoldType);
    gold.SetChangeValue(12'345'678);
    // The balance after the gain: 20,000 from the set-up plus 12,345,678. The cell shows the gain,
    // not this figure.
    gold.SetNewCurValue(12'365'678);
    auto& pieces = first.Items().emplace_back();
    pieces.SetItemID(1002);
    pieces.SetItemNum(5);
    pieces.SetItemchangeNum(5);
    pieces.SetNewNum(65);
    Msg::SubRewards second;
    auto& diamonds = second.Resources().emplace_back();
    diamonds.SetType(kDiamondType);
    diamonds.SetChangeValue(100);
    diamonds.SetNewCurValue(600);

    int closed = 0;
    auto& items = *Quillmere::UI::ILItemSystem::Instance();
    items.ReciveDropItem(&first);
    // The action captures the counter by reference, so both displays have to be finished before
    // the test ends. The final check for no pending displays confirms it.
    items.ShowDropUI(&first, Quillmere::UI::ILItemDropModuleType::General, [&] { closed += 1; });
    items.ReciveDropItem(&second);
    items.ShowDropUI(&second, Quillmere::UI::ILItemDropModuleType::General, [&] { closed += 10; });
    h.RunSeconds(0.5);
    ILRewardUI* reward = Reward();
    ASSERT_NE(reward, nullptr);
    // Two cells, not three: the diamonds of the second reward must not be mixed into the first
    // display. The resource row comes before the item row.
    EXPECT_EQ(reward->CellsShown(), 2u);
    EXPECT_EQ(reward->Cells()[0]->AmountText(), "x12.3M");
    EXPECT_EQ(reward->Cells()[1]->AmountText(), "x5");
    Pictures("reward-window");

    reward->ClickOkBtnHandler();
    h.RunSeconds(0.5);
    // Just 1 so far. 11 would mean that the waiting display's action had run together with the
    // first.
    EXPECT_EQ(closed, 1);
    // Fetched anew for the second display. It has one row, so the cell count must also come down
    // from the two of the display before.
    reward = Reward();
    ASSERT_NE(reward, nullptr) << "the second display follows";
    EXPECT_EQ(reward->CellsShown(), 1u);
    EXPECT_EQ(reward->Cells()[0]->AmountText(), "x100");
    EXPECT_EQ(reward->Cells()[0]->NameText(), "Diamond") << "a single row shows its name";
    reward->ClickOkBtnHandler();
    h.RunSeconds(0.5);
    EXPECT_EQ(closed, 11);
    EXPECT_EQ(items.PendingDisplays(), 0u);
}

// The back key must end a display in the same way as the button does: run its close action once
// and let the next one open. A doubled action would give 2 here instead of 1, or 21 or 12 instead
// of 11 at the end.
TEST_F(ShopWindows, TheBackKeyClosingTheRewardWindowRunsItsCloseActionOnce)
{
    const Msg::SubRewards first = Resource(kGoldType, 10, 20'010);
    const Msg::SubRewards second = Resource(kDiamondType, 5, 505);

    int closed = 0;
    auto& items = *Quillmere::UI::ILItemSystem::Instance();
    // The rewards are only displayed here and not taken in first, so the balances play no part in
    // this test.
    items.ShowDropUI(&first, Quillmere::UI::ILItemDropModuleType::General, [&] { closed += 1; });
    items.ShowDropUI(&second, Quillmere::UI::ILItemDropModuleType::General, [&] { closed += 10; });
    h.RunSeconds(0.5);
    ASSERT_NE(Reward(), nullptr);
    // The back key acts on the top window while this switch is on. It is static state of the
    // window manager, so the test turns it off again at its end.
    WindowManager::SetIsAbleCheckTopClose(true);
    h.Driver().PressBack();
    h.RunSeconds(0.5);
    EXPECT_EQ(closed, 1);
    ASSERT_NE(Reward(), nullptr) << "the second display follows";
    EXPECT_EQ(Reward()->Cells()[0]->AmountText(), "x5");
    h.Driver().PressBack();
    h.RunSeconds(0.5);
    EXPECT_EQ(closed, 11);
    EXPECT_EQ(Reward(), nullptr);
    EXPECT_EQ(items.PendingDisplays(), 0u);
    WindowManager::SetIsAbleCheckTopClose(false);
}

// The window templates with one panel refused a number of times, as a damaged bundle would.
class RefusingTemplates : public Quillmere::UI::IWindowTemplates
{
public:
    // The inner templates are kept by reference and must outlive this object. The count says how
    // many requests for the refused path fail before it works again.
    RefusingTemplates(Quillmere::UI::IWindowTemplates& inner, std::string refused, int times)
        : inner_(inner), refused_(std::move(refused)), times_(times)
    {
    }
    dm::engine::scene::GameObject* Instantiate(std::string_view shortPath,
                                               dm::engine::scene::Transform* parent) override
    {
        // The count goes down on a matching path alone, so other windows opened in between do not
        // use up the refusals. With a count of 1 the first request gets null and the second gets
        // the real panel.
        if (shortPath == refused_ && times_ > 0)
        {
            --times_;
            return nullptr;
        }
        return inner_.Instantiate(shortPath, parent);
    }
    // Built-in templates are passed through without a check, so the refusal touches nothing but
    // panels requested by their short path.
    dm::engine::scene::GameObject* InstantiateBuiltIn(std::string_view path,
                                                      dm::engine::scene::Transform* parent) override
    {
        return inner_.InstantiateBuiltIn(path, parent);
    }

private:
    Quillmere::UI::IWindowTemplates& inner_;
    std::string refused_;
    int times_;
};

// When the reward panel cannot be made, the queue must not stall: the failed display counts as
// closed, its action runs, and the next reward opens as usual.
TEST_F(ShopWindows, ARewardWindowThatCannotOpenEndsItsDisplayAndTheNextOneStillShows)
{
    // One refusal for the reward window's own panel. The first display meets it and the second
    // finds the count used up.
    RefusingTemplates refusing(h.Templates(), "Panel/" + std::string(ILRewardUI::UINAME), 1);
    // The services are copied before the shutdown, then given back with just the templates
    // exchanged, so the restarted manager keeps the harness's other services.
    Quillmere::UI::WindowServices services = WindowManager::Services();
    WindowManager::Shutdown();
    services.templates = &refusing;
    WindowManager::Init(services);

    const Msg::SubRewards first = Resource(kGoldType, 10, 20'010);
    const Msg::SubRewards second = Resource(kDiamondType, 5, 505);

    int closed = 0;
    auto& items = *Quillmere::UI::ILItemSystem::Instance();
    items.ShowDropUI(&first, Quillmere::UI::ILItemDropModuleType::General, [&] { closed += 1; });
    // Checked without running a single frame: the failure has to be settled inside the call
    // itself, and nothing may stay in the queue.
    EXPECT_EQ(closed, 1) << "the failed display still runs its close action";
    EXPECT_EQ(items.PendingDisplays(), 0u);
    items.ShowDropUI(&second, Quillmere::UI::ILItemDropModuleType::General, [&] { closed += 10; });
    h.RunSeconds(0.5);
    ASSERT_NE(Reward(), nullptr) << "the next display opens";
    EXPECT_EQ(Reward()->Cells()[0]->AmountText(), "x5");
    Reward()->ClickOkBtnHandler();
    h.RunSeconds(0.5);
    EXPECT_EQ(closed, 11);
    EXPECT_EQ(items.PendingDisplays(), 0u);
    // The manager holds a pointer to the refusing templates, a local of this test. It is shut down
    // here while they still exist, because the fixture's teardown runs after they are gone.
    WindowManager::Shutdown();
}

// Covers what the bar shows beside the goods: places and amounts of the currencies, battery
// segments from two sources, the top-up button and the delay icon. The battery and delay parts
// replace static sources and put them back afterwards.
TEST_F(ShopWindows, TheCurrencyBarClosesUpToTheRightAndShowsBatteryAndDelay)
{
    ILShopUI* window = Open(1);
    ASSERT_NE(window, nullptr);
    auto& bar = window->Bar();
    EXPECT_EQ(bar.ItemIds(), (std::vector<std::int32_t>{85, 86}));
    // The places are in the panel's units. The last item sits at -185.5 and the one before it
    // 337.65 further left; -1 is not among the bar's item ids and gets a place of its own.
    EXPECT_FLOAT_EQ(bar.PlaceX(86), -185.5f);
    EXPECT_FLOAT_EQ(bar.PlaceX(85), -523.15f);
    EXPECT_FLOAT_EQ(bar.PlaceX(-1), 302.8f);
    // Large amounts are shortened, smaller ones are written out with separators: 12,345,678
    // becomes 12.3M while 99,999 stays whole. The event after it tells the bar to read the
    // balances again.
    Wallet(12'345'678, 99'999);
    Quillmere::Core::EventsManager::Publish(std::string_view("ItemResourceDataChange"));
    EXPECT_EQ(bar.Amount(85), "12.3M");
    EXPECT_EQ(bar.Amount(86), "99,999");

    const struct
    {
        float level;
        // A positive level of up to 1 fills one to four segments, and a begun quarter counts: 0.7
        // gives 3, exactly 0.5 gives 2 and 0.1 still gives 1. A negative level gives none.
        int segments;
    } batteries[] = {{1.0f, 4}, {0.7f, 3}, {0.5f, 2}, {0.1f, 1}, {-1.0f, 0}};
    for (const auto& b : batteries)
    {
        // The level is copied into the function because the override is static and must not refer
        // to the loop variable.
        Quillmere::UI::ILPropertyView::batteryLevel = [level = b.level] { return level; };
        bar.SetBatteryStatus();
        EXPECT_EQ(bar.BatterySegments(), b.segments) << b.level;
    }
    // An empty override sends the bar back to the device service, which the next lines supply with
    // a level of their own.
    Quillmere::UI::ILPropertyView::batteryLevel = {};
    // Unset, the bar reads the device the battle HUD reads, through the device service.
    Quillmere::Core::DeviceInfoManager::SetSeams({.batteryLevel = [] { return 0.5f; }});
    bar.SetBatteryStatus();
    EXPECT_EQ(bar.BatterySegments(), 2);
    // With the seams cleared there is no level to read, and the bar must show no segment instead
    // of keeping the two from before.
    Quillmere::Core::DeviceInfoManager::SetSeams({});
    bar.SetBatteryStatus();
    EXPECT_EQ(bar.BatterySegments(), 0) << "no device to ask";
    // The diamonds open the top-up.
    EXPECT_EQ(h.Driver().PressButton(std::string(ILShopUI::UINAME), "root/PropertyView/c1/btn"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    h.RunSeconds(0.4);
    auto* topUp = WindowManager::GetWindowCacheByName(WindowType::Dialog,
                                                      std::string(Quillmere::UI::ILTopUpUI::UINAME));
    EXPECT_TRUE(topUp != nullptr && topUp->Active());
    const struct
    {
        std::int32_t rtt;
        // The boundaries lie at 200 and 400: 199 still shows the first icon, 200 and 400 the
        // second, and 401 the third.
        int shown;
    } delays[] = {{199, 0}, {200, 1}, {400, 1}, {401, 2}};
    for (const auto& d : delays)
    {
        // Eight measurements make one cached average, taken at the ninth.
        Quillmere::Core::DeviceInfoManager::Reset();
        // The loop runs once more than the update count, since the average is taken when the next
        // measurement arrives. The reset before it keeps the previous case's average from being
        // read again.
        for (int i = 0; i <= Quillmere::Core::DeviceInfoManager::RTT_UPDATE_TIME; ++i)
        {
            Quillmere::Core::DeviceInfoManager::AddRTTTime(d.rtt);
        }
        bar.SetWifiStatus();
        EXPECT_EQ(bar.WifiShown(), d.shown) << d.rtt;
    }
    // The measurements are static, so they are dropped here and do not reach later tests.
    Quillmere::Core::DeviceInfoManager::Reset();
}

// The daily badge counts free goods that are left, but counts again just when a purchase concerns
// its own shop. The test changes the data first and then announces purchases one at a time, so the
// moment of the recount can be seen.
TEST_F(ShopWindows, TheDailyBadgeFollowsItsFreeGoodsAndIgnoresPurchasesOfOtherShops)
{
    using Quillmere::UI::ILReddotManager;
    ILReddotManager::Provide(ILReddotManager::Slot::Shop,
                             [] { return std::make_shared<Quillmere::UI::ILShopBadges>(); });
    ILReddotManager::Instance()->Init();
    // Announces a finished purchase without changing any data, which keeps the notice apart from
    // the record behind it.
    const auto bought = [](std::int32_t commodityId) {
        Quillmere::Core::EventsManager::Publish(commodityId, Quillmere::UI::ShopEvents::BuyCommodityComplete);
    };
    // Id 0 belongs to none of the sample goods; the notice is there to have the badge counted once
    // before the first reading.
    bought(0);
    EXPECT_EQ(ILReddotManager::GetReddotNum(1802), 1) << "free gold is left";
    // Bought up: the badge goes, but only on a purchase of its own shop.
    Msg::SubRoleCommodityOperateInfo info;
    info.SetCommodityId(7);
    info.SetStoreType(1);
    info.SetBoughtNum(1);
    // From here on the free gold is sold out in the data. The badge still reads 1 after the notice
    // for good 2, which belongs to store 2, and falls to 0 with the notice for good 7.
    ILShopSystem::Instance()->ReciveCommodityOperateInfo(info);
    bought(2);  // a preference pack
    EXPECT_EQ(ILReddotManager::GetReddotNum(1802), 1);
    bought(7);
    EXPECT_EQ(ILReddotManager::GetReddotNum(1802), 0);
    // The sum of the other two tabs is enough, because the daily badge is 0 by now and the locked
    // mysterious one adds nothing either.
    EXPECT_EQ(ILReddotManager::GetReddotNum(18),
              ILReddotManager::GetReddotNum(1803) + ILReddotManager::GetReddotNum(1804))
        << "the shop badge sums its tabs";
    // A locked module keeps its badge off whatever its shop holds.
    Quillmere::Core::EventsManager::Publish(std::int32_t{-1}, Quillmere::UI::ShopEvents::ShopUpdate);
    EXPECT_EQ(ILReddotManager::GetReddotNum(1801), 0)
        << "the mysterious tab is locked before the start-up data";
    // The badge factory sits in a static slot, so an empty one is put back for the tests that
    // follow.
    ILReddotManager::Provide(ILReddotManager::Slot::Shop, {});
}

// The store road as far as the windows reach it: which commodity was handed over.
class Payments : public dm::tests::QuietShopNeighbours
{
public:
    // Records the commodity id and starts nothing, so a test can compare the whole list of
    // payments, including their order.
    void BeginPayment(const CommodityInfo& commodity) override { paid.push_back(commodity.commodityId); }
    std::vector<std::int32_t> paid;
};

// Shows that the top-up fills its fixed views from the shop's list, hides those left over, and
// hands a purchase to the payment entry instead of sending a shop request itself.
TEST_F(ShopWindows, TheTopUpShowsTheShopsPacksHidesTheRestAndBuysThroughThePurchaseEntry)
{
    Payments payments;
    // The neighbour is a local held by pointer, so it is unbound at the end of the test before it
    // goes out of scope.
    Quillmere::UI::ILShopNeighbours::Bind(&payments);
    // The pack sells under its product code in the sample bundle.
    ILShopSystem::Instance()->GetCommodityInfoByID(2);
    // Replaces the set-up's stores with store 6 alone, holding one pack. Exactly one view may
    // therefore be visible.
    Shops({{6, {3}}}, 0, 0);
    if (auto* pack = ILShopSystem::Instance()->GetCommodityInfoByID(3))
    {
        // The code is set on the system's own record before the dialog opens, so the dialog finds
        // the pack as one that can be sold.
        pack->purchaseCode = "diamond_100";
    }
    WindowManager::OpenDialog(std::string(Quillmere::UI::ILTopUpUI::UINAME));
    h.RunSeconds(0.4);
    auto* shown = WindowManager::GetWindowCacheByName(WindowType::Dialog,
                                                      std::string(Quillmere::UI::ILTopUpUI::UINAME));
    auto* topUp = shown != nullptr ? dynamic_cast<Quillmere::UI::ILTopUpUI*>(shown->ILWin.get()) : nullptr;
    ASSERT_NE(topUp, nullptr);
    const auto& views = topUp->Views();
    EXPECT_TRUE(views[0].view->ActiveSelf());
    EXPECT_EQ(views[0].itemNum->text, "100");
    // No store price was delivered, so the text falls back to the table's price.
    EXPECT_EQ(views[0].priceValue->text, "$0.99") << "the table price in dollars without the store's";
    for (std::size_t i = 1; i < views.size(); ++i)
    {
        EXPECT_FALSE(views[i].view->ActiveSelf()) << i;
    }
    Pictures("topup");
    // The id is taken from the view and not written out, so the check that good 3 was paid also
    // proves that the view is tied to the right pack.
    topUp->BuyCommodityOnClick(views[0].commodityId);
    EXPECT_EQ(payments.paid, std::vector<std::int32_t>{3});
    Quillmere::UI::ILShopNeighbours::Bind(nullptr);
}

// A jump given as numbers has to open the shop on the matching tab. The lookup afterwards is by
// window, so the jump itself must have opened it; no helper did.
TEST_F(ShopWindows, TheShopJumpOpensTheWindowOnTheTabItNames)
{
    EXPECT_TRUE(Quillmere::UI::ILShopJump::Instance()->LocateTo({26, 28}, {}));
    h.RunSeconds(0.4);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->CurrentIndex(), 3) << "module 28 is the mysterious tab";
    // A jump that names a different module is accepted too and also answers true.
    EXPECT_TRUE(Quillmere::UI::ILShopJump::Instance()->LocateTo({4, 1}, {})) << "another module's jump";
}

// Takes the amount through each of its controls in turn. Two limits matter: the shortfall of 10 -
// 3 = 7, which the toggle fills in, and the 8 universal pieces held, which nothing may exceed.
TEST_F(ShopWindows, ThePieceExchangeCountsWithSliderButtonsFieldAndToggleAndSendsOneRequest)
{
    // Level row 1005 of hero 1 needs 10 hero pieces; 3 are held, and 8 universal pieces.
    auto& items = *Quillmere::UI::ILItemSystem::Instance();
    // Item 1002 is the hero's own piece, the target of the exchange, and 1014 the universal piece
    // that is given up for it.
    items.AddItemData(1002, 3, false);
    items.AddItemData(1014, 8, false);
    WindowManager::OpenDialog(std::string(Quillmere::UI::ILExchangeUI::UINAME));
    h.RunSeconds(0.4);
    auto* shown = WindowManager::GetWindowCacheByName(WindowType::Dialog,
                                                      std::string(Quillmere::UI::ILExchangeUI::UINAME));
    auto* dialog =
        shown != nullptr ? dynamic_cast<Quillmere::UI::ILExchangeUI*>(shown->ILWin.get()) : nullptr;
    ASSERT_NE(dialog, nullptr);
    const ILCharacterLvCfg* row = ILCfgMgr::GetILCharacterLvCfg(1005);
    ASSERT_NE(row, nullptr);
    dialog->Show(*row);
    EXPECT_EQ(dialog->TipText(), "Still needed for the next level: 7");
    EXPECT_EQ(dialog->FieldText(), "0");
    dialog->OnToggle();
    EXPECT_EQ(dialog->FieldText(), "7") << "the toggle fills in the shortfall";
    // From 7 the first press reaches 8 and the second must change nothing, since 8 is all that is
    // held.
    dialog->OnAdd();
    dialog->OnAdd();
    EXPECT_EQ(dialog->FieldText(), "8") << "never past what is held";
    // The slider is a share of the pieces held, not of the shortfall: half of 8 is 4.
    dialog->OnSlider(0.5f);
    EXPECT_EQ(dialog->FieldText(), "4");
    dialog->OnSub();
    EXPECT_EQ(dialog->FieldText(), "3");
    // The refill shows the dialog again after the language changed. That also starts the amount
    // over, and as the toggle is still on it comes back as 7 instead of the 3 from before.
    Pictures("piece-exchange", [&] { dialog->Show(*row); });
    EXPECT_EQ(dialog->FieldText(), "7") << "shown again with the toggle on";
    // 0.375 of 8 is exactly 3, so this value checks the step without any rounding.
    dialog->OnSlider(0.375f);
    EXPECT_EQ(dialog->FieldText(), "3");

    // Nothing to convert: an alert, nothing sent; then three go out and the dialog closes.
    dialog->OnSlider(0.0f);
    dialog->OnExchange();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(324), 0u);
    // 0.4 of 8 is 3.2, which has to become 3 whole pieces. The request read below carries that 3.
    dialog->OnSlider(0.4f);
    dialog->OnExchange();
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(324), 1u);
    Msg::GCxExchangeCharacterPieceRequest sent;
    // The request is decoded from the gateway, so the check covers what was really sent and not
    // just what the field showed.
    ASSERT_TRUE(lobby::InProcessGateway::ReadBody(gateway->Last(324), sent));
    EXPECT_EQ(sent.TargetPieceItemId(), 1002);
    EXPECT_EQ(sent.ExchangeItemNum(), 3);
    h.RunSeconds(0.4);
    EXPECT_FALSE(shown->Active());
}

// The same dialog as in the test before, but reached through the hero window's own button. There
// it was filled by a direct call; here the hero window has to pass the level row on.
TEST_F(ShopWindows, TheHeroWindowsExchangeRowOpensThePieceExchangeFilledForTheSelectedHero)
{
    // Hero 1 at level row 1005 (10 hero pieces for the next level), 3 held: its exchange row fills the
    // dialog, which must not open empty.
    std::vector<Msg::SubCharacterInfo> list(1);
    // 77 is the id of this hero in the player's possession, while 1 is the id in the table. The
    // window is searched by the table id.
    list[0].SetID(77);
    list[0].SetModelID(1);
    list[0].SetLevelId(1005);
    Quillmere::UI::ILCharacterSystem::Instance()->ReciveCharacterList(list, false);
    Quillmere::UI::ILItemSystem::Instance()->AddItemData(1002, 3, false);
    WindowManager::OpenWindow(std::string(Quillmere::UI::ILCharacterUI::UINAME));
    h.RunSeconds(0.4);
    auto* heroShown = WindowManager::GetWindowCacheByName(WindowType::Window,
                                                          std::string(Quillmere::UI::ILCharacterUI::UINAME));
    auto* heroes =
        heroShown != nullptr ? dynamic_cast<Quillmere::UI::ILCharacterUI*>(heroShown->ILWin.get()) : nullptr;
    ASSERT_NE(heroes, nullptr);
    heroes->ChangeCharacter(heroes->GetCharacterIndexByCfgID(1), true);
    // Rows are counted from 0, so 2 is the third row.
    heroes->ClickObtainGoBtnHandler(2);  // past the hero's two access texts: the exchange row
    h.RunSeconds(0.4);
    auto* shown = WindowManager::GetWindowCacheByName(WindowType::Dialog,
                                                      std::string(Quillmere::UI::ILExchangeUI::UINAME));
    auto* dialog =
        shown != nullptr ? dynamic_cast<Quillmere::UI::ILExchangeUI*>(shown->ILWin.get()) : nullptr;
    ASSERT_NE(dialog, nullptr);
    // 10 needed less the 3 held. Text for another hero or an empty dialog would not give 7.
    EXPECT_EQ(dialog->TipText(), "Still needed for the next level: 7");
}

// Opens the gold exchange from the currency bar and drives it through its limits: the first price,
// a count past the price list, and a balance below the price.
TEST_F(ShopWindows, TheGoldExchangeShowsPriceGainTriesAndResetAndBuysForDiamonds)
{
    // The set-up does not start the player system, and this dialog reads its counts from it. The
    // test therefore starts it here and destroys it at its end.
    Quillmere::UI::ILPlayerSystem::Instance()->Init();
    ILShopUI* window = Open(1);
    ASSERT_NE(window, nullptr);
    // The currency bar's gold opens the exchange in gold mode.
    EXPECT_EQ(h.Driver().PressButton(std::string(ILShopUI::UINAME), "root/PropertyView/c0/btn"),
              Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    h.RunSeconds(0.4);
    auto* shown = WindowManager::GetWindowCacheByName(
        WindowType::Dialog, std::string(Quillmere::UI::ILExchangeResourceUI::UINAME));
    auto* dialog =
        shown != nullptr ? dynamic_cast<Quillmere::UI::ILExchangeResourceUI*>(shown->ILWin.get()) : nullptr;
    ASSERT_NE(dialog, nullptr);
    const NodeInspector nodes(dialog->root);
    // The sample prices 10, 20, 40 and amounts 1000, 1500, 2000; one purchase and one free try a day.
    EXPECT_EQ(dialog->Price(), 10);
    EXPECT_EQ(nodes.Text("btns/freec/freenum"), "1/1");
    EXPECT_EQ(nodes.Text("btns/exchangec/exchangenum"), "1/1");
    EXPECT_EQ(nodes.Text("backtime").substr(0, 10), "Resets in ");
    // The free try is still unused, so its button is live and the count reads 1/1.
    EXPECT_TRUE(dialog->FreeLive());
    Pictures("exchange-gold", [&] { dialog->SetUI(1); });
    dialog->OnExchange();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(459), 1u);

    // Past the price list's end the last price stands; used up, the button takes no press.
    auto& player = *Quillmere::UI::ILPlayerSystem::Instance();
    // Five purchases against a list of three prices: the lookup has to stop at the last one, 40.
    // The count left is 1 - 5 = -4 and is shown as it is, and the button refuses.
    player.goldDiamondTimes = 5;
    dialog->SetUI(1);
    EXPECT_EQ(dialog->Price(), 40);
    EXPECT_EQ(nodes.Text("btns/exchangec/exchangenum"), "-4/1");
    EXPECT_FALSE(dialog->ExchangeClickable());
    // Too few diamonds: nothing sent.
    player.goldDiamondTimes = 0;
    Wallet(20000, 5);
    dialog->SetUI(1);
    dialog->OnExchange();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(459), 1u);
    Quillmere::UI::ILPlayerSystem::Instance()->Destroy();
}

// Checks where the tip lands relative to the pressed cell. The frame lies left of and below the
// screen's centre, so the tip has to go right and upwards, towards the middle.
TEST_F(ShopWindows, AnItemTipOpensBesideThePressedCellTowardsTheScreenCentre)
{
    ILShopUI* window = Open(1);
    ASSERT_NE(window, nullptr);
    // The hero pieces' quality frame, in the left half of the screen: the tip opens to its right.
    ILShopCommodityView* pieces = Cell(6);
    ASSERT_NE(pieces, nullptr);
    auto* frame = pieces->Item().GetTransform()->GetTransform().Find("itemg/quality");
    ASSERT_NE(frame, nullptr);
    // Opened as the lobby tools' tip registration opens it: SetTip called by name.
    auto* rect = frame->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    // The arguments are handed over while the dialog opens, through the callback that receives its
    // window record.
    WindowManager::OpenTopDialog(std::string(Quillmere::UI::ILPropTipsUI::UINAME),
                                 Quillmere::UI::TopDialogLayer::Tips,
                                 [rect](Quillmere::UI::BaseWindow& record)
                                 {
                                     // An std::any gives its value back just under the exact type
                                     // stored, so the array has to hold a RectTransform pointer
                                     // and an int, the types SetTip takes.
                                     const std::any args[] = {rect, 1002};
                                     dm::engine::module::ModuleDomain::Invoke(*record.ILWin, "SetTip", args);
                                 });
    h.RunSeconds(0.4);
    auto* shown = WindowManager::GetWindowCacheByName(WindowType::TopDialog,
                                                      std::string(Quillmere::UI::ILPropTipsUI::UINAME));
    auto* tip = shown != nullptr ? dynamic_cast<Quillmere::UI::ILPropTipsUI*>(shown->ILWin.get()) : nullptr;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Name(), "Hero pieces");
    // The frame's centre is 500 left of and 240 below the screen's: the panel opens 280 to its right, and
    // its head sits 120 below its top.
    EXPECT_FLOAT_EQ(tip->PanelPosition().x, -500.0f + 280.0f);
    // A lower bound is enough here: the test fixes the direction the tip opens in, not its exact
    // height.
    EXPECT_GT(tip->PanelPosition().y, -240.0f) << "below the centre it opens upwards";
    Pictures("item-tip", [&] { tip->SetTip(rect, 1002); });
}

// Covers the grid of the chest tip: three 180-unit cells to a row, the panel growing with the
// rows, and what happens to the cells when the number of items changes.
TEST_F(ShopWindows, AChestTipLaysItsItemsOutThreeToARowBesideThePressedCell)
{
    ILShopUI* window = Open(1);
    ASSERT_NE(window, nullptr);
    ILShopCommodityView* pieces = Cell(6);
    ASSERT_NE(pieces, nullptr);
    auto* frame = pieces->Item().GetTransform()->GetTransform().Find("itemg/quality");
    ASSERT_NE(frame, nullptr);
    // Opened as the lobby tools open it: "SetTip" by name, here with item counts.
    Quillmere::Tool::ILUtil::RegisterChestBoxTips(
        frame->GetGameObject(), std::vector<std::pair<int, int>>{{85, 500}, {86, 20}, {1002, 3}});
    h.RunSeconds(0.4);
    auto* shown = WindowManager::GetWindowCacheByName(WindowType::TopDialog,
                                                      std::string(Quillmere::UI::ILChestBoxTipsUI::UINAME));
    auto* tip =
        shown != nullptr ? dynamic_cast<Quillmere::UI::ILChestBoxTipsUI*>(shown->ILWin.get()) : nullptr;
    ASSERT_NE(tip, nullptr);
    // Asserted and not just expected, because the cells are read by index right after it.
    ASSERT_EQ(tip->ItemCount(), 3);
    ASSERT_NE(tip->Cell(1), nullptr);
    EXPECT_EQ(tip->Cell(1)->AmountText(), "x20");
    // The frame's centre is 500 left of the screen's: the 540-wide panel's middle is 90 + 270 to its right.
    EXPECT_FLOAT_EQ(tip->PanelPosition().x, -500.0f + 360.0f);
    Pictures("chest-tip",
             [&]
             {
                 tip->SetTip(frame->GetGameObject().GetComponent<dm::engine::ui::RectTransform>(),
                             std::vector<std::pair<int, int>>{{85, 500}, {86, 20}, {1002, 3}});
             });

    auto* rect = frame->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    // A list of plain ids takes the other form of SetTip, which knows no counts. The cells must
    // then show an empty amount, even those that showed one before.
    const std::vector<int> ids{85, 86, 1002, 1014, 437, 438, 440};
    struct Case
    {
        std::size_t items;
        float w;
        float h;
    };
    // Width is 180 for each column used, up to three, and height is 180 for each row begun: 4
    // items need a second row for 540 by 360, and 7 a third for 540 by 540.
    for (const Case c : {Case{1, 180, 180}, Case{3, 540, 180}, Case{4, 540, 360}, Case{7, 540, 540}})
    {
        tip->SetTip(rect, std::vector<int>(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(c.items)));
        EXPECT_FLOAT_EQ(tip->PanelSize().x, c.w) << c.items << " items";
        EXPECT_FLOAT_EQ(tip->PanelSize().y, c.h) << c.items << " items";
        EXPECT_EQ(tip->Cell(0)->AmountText(), "") << "item ids show no amount";
    }
    // Positions count from the first cell, to the right and downwards. Index 3 is column 0 of row
    // 1, hence (0, -180); index 5 is column 2 of that row, hence x = 360.
    EXPECT_FLOAT_EQ(tip->CellPosition(3).x, 0.0f);
    EXPECT_FLOAT_EQ(tip->CellPosition(3).y, -180.0f) << "the fourth item opens the second row";
    EXPECT_FLOAT_EQ(tip->CellPosition(5).x, 360.0f);
    // An empty list leaves the tip as it was; fewer items hide the cells beyond them.
    tip->SetTip(rect, std::vector<int>{});
    // Still the seven of the last case, so an empty list is ignored and does not clear the tip.
    EXPECT_EQ(tip->ItemCount(), 7);
    tip->SetTip(rect, std::vector<int>{85, 86});
    h.RunFrames(2);
    // Index 2 is the first cell past the two items. It stays in the tip as a hidden cell, so it
    // can be used again, and the panel narrows to 2 times 180.
    EXPECT_FALSE(tip->Cell(2)->GetTransform()->ActiveSelf());
    EXPECT_FLOAT_EQ(tip->PanelSize().x, 360.0f);
}

// The dialog pairs its texts with jump parameters by position. The test checks the rows shown,
// then the rows left over, and lastly that pressing a row passes on the entry of the same index.
TEST_F(ShopWindows, TheCommonTicketsSourcesShowOneRowPerHintAndEachRowJumpsWithItsParameters)
{
    Quillmere::UI::ILItemSystem::Instance()->AddItemData(437, 1234567, false);
    ILShopUI* window = Open(1);
    ASSERT_NE(window, nullptr);
    // Calls the static hook of the currency bar directly, with item 437 as the bar would name it.
    Quillmere::UI::ILPropertyView::openSource(437);
    h.RunSeconds(0.4);
    auto* shown = WindowManager::GetWindowCacheByName(WindowType::Dialog,
                                                      std::string(Quillmere::UI::ILObtainResourceUI::UINAME));
    auto* dialog =
        shown != nullptr ? dynamic_cast<Quillmere::UI::ILObtainResourceUI*>(shown->ILWin.get()) : nullptr;
    ASSERT_NE(dialog, nullptr);
    const NodeInspector nodes(dialog->root);
    const NodeInspector rows = nodes.At("reslist/Viewport/Content");
    // Rows carry their index in the node name, so the same helper serves for reading a row and for
    // pressing its button.
    const auto row = [](int index) { return "ILObtainResourceView[" + std::to_string(index) + "]"; };
    // The expected text is built with the game's own number formatter, so this checks that the
    // dialog uses it and not how it shortens the number.
    EXPECT_EQ(nodes.Text("hasnum"), "Owned: " + Util::GetTextNumberLongKMBT(1234567));
    EXPECT_EQ(rows.Text(row(0) + "/desp"), "Buy in the shop");
    EXPECT_EQ(rows.Text(row(1) + "/desp"), "Win in the lotto");
    EXPECT_EQ(rows.Find(row(2)), nullptr) << "one row per hint of the sample constants";
    Pictures(
        "sources",
        [&] {
            // The first list holds the jump of each row and the second the term of its text, in
            // matching order.
            dialog->SetUI(437, {{1, 26, 1}, {1, 7, 0}}, {"OBTAIN_DRAW_CARD_SHOP", "OBTAIN_DRAW_CARD_LOTTO"});
        });
    // Fewer hints hide the rows beyond them; a row without parameters goes nowhere.
    dialog->SetUI(437, {}, {"OBTAIN_DRAW_CARD_LOTTO"});
    // The row no longer needed is hidden and not removed, so the row lookup by name still works
    // for it.
    EXPECT_TRUE(rows.Shown(row(0)));
    EXPECT_FALSE(rows.Shown(row(1)));
    auto& go = *Quillmere::UI::GotoMgr::Instance();
    // Cleared before the press, so that anything found afterwards must come from this row. The
    // press itself counts as done, yet no parameters may be recorded.
    go._params.clear();
    const std::string sources(Quillmere::UI::ILObtainResourceUI::UINAME);
    const auto press = [&](int index)
    { return h.Driver().PressButton(sources, "root/reslist/Viewport/Content/" + row(index) + "/tobtn"); };
    EXPECT_EQ(press(0), Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    EXPECT_TRUE(go._params.empty());
    // With both entries back, the second button must deliver {1, 7, 0}. The first row's {1, 26, 1}
    // would mean the rows and their parameters had slipped.
    dialog->SetUI(437, {{1, 26, 1}, {1, 7, 0}}, {"OBTAIN_DRAW_CARD_SHOP", "OBTAIN_DRAW_CARD_LOTTO"});
    EXPECT_EQ(press(1), Quillmere::UI::ScriptedUiDriver::Press::Pressed);
    EXPECT_EQ(go._params, (std::vector<int>{1, 7, 0})) << "the second row jumps with the second entry";
    // The last jump is kept in this singleton, so it is destroyed to leave nothing behind for the
    // next test.
    Quillmere::UI::GotoMgr::Destroy();
}

// Places a bubble over a cell by hand: the template is instantiated under the shop window and a
// view object is set on it. The view takes its text as given, so the caller has to translate
// beforehand.
TEST_F(ShopWindows, ATextBubbleSitsAboveTheMiddleOfItsTargetsTopEdgeAndShowsItsTextVerbatim)
{
    ILShopUI* window = Open(1);
    ASSERT_NE(window, nullptr);
    ILShopCommodityView* pieces = Cell(6);
    ASSERT_NE(pieces, nullptr);
    auto* frame = pieces->Item().GetTransform()->GetTransform().Find("itemg/quality");
    ASSERT_NE(frame, nullptr);
    auto* canvas = window->root->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    auto* made =
        Quillmere::UI::WindowText::Instantiate("Common/ILTxtTipsView", &window->root->GetGameObject());
    ASSERT_NE(made, nullptr);
    auto* bubbleRect = made->GetComponent<dm::engine::ui::RectTransform>();
    // Target and canvas are passed separately because the target lies deep inside the window,
    // while the bubble's place is worked out on the window's own root.
    auto* target = frame->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(bubbleRect, nullptr);
    Quillmere::UI::ILTxtTipsView bubble;
    bubble.Init(*bubbleRect);
    // The two last numbers are offsets to the right and upwards from the middle of the target's
    // top edge.
    bubble.SetContent("SHOP_UI_4", *target, *canvas, 10.0f, 5.0f);
    EXPECT_EQ(bubble.Text(), "SHOP_UI_4") << "never translated";
    // The frame's centre is 500 left of and 240 below the screen's, and it is 180 high (90 to its top).
    const float halfHeight = target->GetRect().height / 2.0f;
    EXPECT_FLOAT_EQ(bubble.Position().x, -500.0f + 10.0f);
    EXPECT_FLOAT_EQ(bubble.Position().y, -240.0f + halfHeight + 5.0f);
    bubble.SetContent("Chapter 3 chest: 5 stars", *target, *canvas, 0.0f, 0.0f);
    // The caller translates: a term's text of the language of the moment.
    Pictures("text-bubble",
             [&] { bubble.SetContent(h.Terms().Translate("SHOP_UI_4"), *target, *canvas, 0.0f, 0.0f); });
    bubble.SetActive(false);
    EXPECT_FALSE(made->ActiveSelf());
    // The view is released while the window that carries its node is still open; the teardown
    // closes that window later.
    bubble.Cleanup();
}

// Covers the raid purchase from both sides of the price, one diamond short and then enough. After
// that the server's answer has to reach the open dialog, which shows the new price and count
// without being opened again.
TEST_F(ShopWindows, TheRaidPurchaseStatesPriceAndPurchasesLeftAndBuysThroughTheRaidsRequest)
{
    auto& raid = *Quillmere::UI::ILTreasureRaidSystem::Instance();
    // No fights left, one purchase left, at 50 diamonds each; the texts below are built from these
    // figures.
    raid.ReciveRaidTimes(0, 1, 50);
    ILShopUI* window = Open(1);
    ASSERT_NE(window, nullptr);
    WindowManager::OpenDialog(std::string(Quillmere::UI::ILExchangeDescribeUI::UINAME),
                              [](Quillmere::UI::BaseWindow& opened)
                              {
                                  // The value is stored as an int, the type SetUI takes when it is
                                  // called by name.
                                  const std::any args[] = {1};
                                  dm::engine::module::ModuleDomain::Invoke(*opened.ILWin, "SetUI", args);
                              });
    h.RunSeconds(0.4);
    auto* shown = WindowManager::GetWindowCacheByName(
        WindowType::Dialog, std::string(Quillmere::UI::ILExchangeDescribeUI::UINAME));
    auto* dialog =
        shown != nullptr ? dynamic_cast<Quillmere::UI::ILExchangeDescribeUI*>(shown->ILWin.get()) : nullptr;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ConsumeCount(), 50);
    EXPECT_NE(dialog->DescribeText().find("50 for one more raid fight"), std::string::npos)
        << dialog->DescribeText();
    // The description names the diamond's picture inside the text itself, and the text component
    // turns that into the icon checked next.
    EXPECT_NE(dialog->DescribeText().find("diamondCurrency"), std::string::npos) << "the inline diamond";
    // The diamond is drawn as its icon over the text, not as a blank box in the text's place.
    h.RunFrames(2);
    const NodeInspector label(dialog->root);
    ASSERT_TRUE(label.Shown("describetxt/ImageRe"));
    // The icon is a child node that the text creates for itself, which is why two frames run
    // before it is looked for.
    const auto* icon = label.Find("describetxt/ImageRe")->GetGameObject().GetComponent<ImageRe>();
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->sprite, nullptr) << "the icon has its picture";
    EXPECT_EQ(dialog->NumText(), "Purchases left today: 1/1");
    Pictures("raid-purchase", [&] { dialog->SetUI(1); });

    // 49 diamonds for a price of 50: nothing sent.
    Wallet(20000, 49);
    dialog->OnExchange();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(464), 0u);
    // Enough diamonds: sent, and the answer refills the dialog from the raid's new figures.
    Wallet(20000, 500);
    dialog->OnExchange();
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(464), 1u);
    // One fight gained, no purchase left and the next price at 80. The dialog must take up all of
    // it: the sold-out text, 0/1 and the price of 80.
    Msg::GCxTreasureZoneBuyResponse bought;
    bought.SetFightTimes(1);
    bought.SetBuyTimes(0);
    bought.SetBuyDiamonds(80);
    gateway->Answer(gateway->Last(464), 465, bought);
    h.RunFrames(2);
    EXPECT_EQ(dialog->DescribeText(), "No purchases left today");
    EXPECT_EQ(dialog->NumText(), "Purchases left today: 0/1");
    EXPECT_EQ(dialog->ConsumeCount(), 80);
    // None left: the button still sends when the diamonds cover the price, and the server refuses.
    dialog->OnExchange();
    gateway->Pump();
    // 500 diamonds cover the new price of 80, so the client lets the press through although no
    // purchase is left. The count rises from 1 to 2.
    EXPECT_EQ(gateway->CountOf(464), 2u);
}

// The film tab over the sample goods: adverts 5 (5 a period), 15 (3 a period), 16 (no limit); the
// privilege pack 17 (three rewards, half price); a target of five adverts for two rewards.
class FilmTab : public ShopWindows
{
protected:
    // Sends the stores this tab needs, the adverts in store 3 and the privilege pack in store 9,
    // and then opens the tab. The collected flag is set before the window opens, so the first
    // drawing already shows it.
    Quillmere::UI::ILWatchFilmShopUI* OpenFilm(bool collected = false)
    {
        Shops({{1, {1, 6, 7}}, {3, {5, 15, 16}}, {9, {17}}}, 0, 0);
        ILShopSystem::Instance()->GetShopDataByShopType(3)->isReceiveTimesAward = collected;
        ILShopUI* window = Open(3);
        return window != nullptr ? dynamic_cast<Quillmere::UI::ILWatchFilmShopUI*>(window->Page()) : nullptr;
    }
    // Writes the bought counts straight into the system's records and announces the change for
    // store 3, which redraws the open tab. The three goods have to be in the lists already, since
    // the records are used without a null check.
    static void Bought(std::int32_t ad5, std::int32_t ad15, std::int32_t ad16)
    {
        ILShopSystem::Instance()->GetCommodityInfoByID(5)->boughtNum = ad5;
        ILShopSystem::Instance()->GetCommodityInfoByID(15)->boughtNum = ad15;
        ILShopSystem::Instance()->GetCommodityInfoByID(16)->boughtNum = ad16;
        Quillmere::Core::EventsManager::Publish(Quillmere::UI::ShopEvents::ShopUpdate, std::int32_t{3});
    }
};

// Stands in for payments and adverts at once and records both, so a test can tell which of the two
// roads a press took.
class Adverts : public dm::tests::QuietShopNeighbours
{
public:
    bool IsFreeAdvertising() const override { return free; }
    void ShowRewardedAdvert(std::int32_t rewardId, const std::string& targetId) override
    {
        shown.emplace_back(rewardId, targetId);
    }
    void BeginPayment(const CommodityInfo& commodity) override { paid.push_back(commodity.commodityId); }
    // Off by default, so a watch goes to the advert first; a test turns it on in the middle to
    // take the other road.
    bool free = false;
    std::vector<std::pair<std::int32_t, std::string>> shown;
    std::vector<std::int32_t> paid;
};

// The award depends on the sum of the three bought counts against a target of 5, and on whether it
// was already collected. Each case sets these and then reads the text, bar, button and red dot
// together.
TEST_F(FilmTab, TheAwardAndTheWatchButtonsFollowTheBoughtCountsAndTheCollectedFlag)
{
    struct Case
    {
        std::array<std::int32_t, 3> bought;
        bool collected;
        const char* progress;
        float bar;
        const char* award;
        bool claimable;
    };
    auto* tab = OpenFilm();
    ASSERT_NE(tab, nullptr);
    const NodeInspector nodes = Nodes(*tab);
    // The counts are added up: 1 + 2 + 0 gives 3/5 and a bar of 0.6, and 2 + 2 + 1 reaches the
    // target. With 5 + 3 + 9 the text runs on to 17/5 while the bar stays full at 1.
    for (const Case& c : {Case{{1, 2, 0}, false, "3/5", 0.6f, "Not yet", false},
                          Case{{2, 2, 1}, false, "5/5", 1.0f, "Claim", true},
                          Case{{2, 2, 1}, true, "5/5", 1.0f, "Claimed", false},
                          Case{{5, 3, 9}, false, "17/5", 1.0f, "Claim", true}})
    {
        SCOPED_TRACE(c.progress + std::string(c.collected ? " collected" : ""));
        // The flag is set before the counts, because the helper for the counts publishes the event
        // that redraws the tab.
        ILShopSystem::Instance()->GetShopDataByShopType(3)->isReceiveTimesAward = c.collected;
        Bought(c.bought[0], c.bought[1], c.bought[2]);
        EXPECT_EQ(nodes.Text("watchAward/item/progress/progressValue"), c.progress);
        EXPECT_FLOAT_EQ(nodes.Part<engine::ui::Image>("watchAward/item/progress/progressImage")->fillAmount,
                        c.bar);
        EXPECT_EQ(nodes.Text("watchAward/item/awardBtn/TextRe"), c.award);
        EXPECT_EQ(FilmClickable(nodes, "watchAward/item/awardBtn"), c.claimable);
        EXPECT_EQ(nodes.Shown("watchAward/item/awardBtn/RedPoint"), c.claimable);
        EXPECT_EQ(nodes.Text("watchAward/item/tips"), "Watch 5 videos to earn a bonus");
        EXPECT_EQ(nodes.ShownChildren("watchAward/item/rawards"), 2u);
    }
    // Sold out, some left, no limit at all.
    Bought(5, 1, 40);
    // The cells of this tab count from 0 in their node names, whereas the offers tab counts its
    // cells from 1.
    EXPECT_EQ(nodes.At("shopView/shopItemView0").Text("watchBtn/watchBtnText"), "Sold out");
    EXPECT_FALSE(FilmClickable(nodes, "shopView/shopItemView0/watchBtn"));
    EXPECT_EQ(nodes.At("shopView/shopItemView1").Text("limitTipsObj/limitTips"), "Free left: 2");
    EXPECT_EQ(nodes.At("shopView/shopItemView1").Text("watchBtn/watchBtnText"), "Free");
    EXPECT_TRUE(FilmClickable(nodes, "shopView/shopItemView1/watchBtn"));
    EXPECT_FALSE(nodes.At("shopView/shopItemView2").Shown("limitTipsObj"));
    EXPECT_TRUE(FilmClickable(nodes, "shopView/shopItemView2/watchBtn"));
    EXPECT_EQ(nodes.ShownChildren("shopView/shopItemView2/rawards"), 2u);
    EXPECT_EQ(nodes.ShownChildren("privilegeObj/privilege/privilegeAward"), 3u)
        << "the pack's three, though the award grew cells too";
    // Both countdowns, and past the refresh they keep their last text.
    EXPECT_EQ(nodes.Text("timeBg/timeReset").rfind("Refreshes in 2h ", 0), 0u)
        << nodes.Text("timeBg/timeReset");
    EXPECT_EQ(nodes.Text("watchAward/item/awardTimeReset").rfind("Resets in 2h ", 0), 0u)
        << nodes.Text("watchAward/item/awardTimeReset");
    const std::string last = nodes.Text("watchAward/item/awardTimeReset");
    // Three hours on, which lies past the restock time of 2 hours and 5 seconds. The update must
    // then leave the text alone instead of counting below zero.
    Drakmoor2::Tools::TimeTool::setServerMillisec(kNow + 3 * 3'600'000);
    tab->SecondUpdate();
    EXPECT_EQ(nodes.Text("watchAward/item/awardTimeReset"), last);
}

// The same button has two roads. Normally it asks for an advert and sends no purchase; with free
// advertising it buys at once and shows no advert.
TEST_F(FilmTab, AWatchPlaysTheRewardedAdvertOrBuysAtOnceWithTheFreeAdvertisingFlag)
{
    Adverts adverts;
    Quillmere::UI::ILShopNeighbours::Bind(&adverts);
    auto* tab = OpenFilm();
    ASSERT_NE(tab, nullptr);
    const NodeInspector nodes = Nodes(*tab);
    auto* watch = nodes.Part<engine::ui::Button>("shopView/shopItemView1/watchBtn");
    ASSERT_NE(watch, nullptr);
    watch->onClick.Invoke();
    // The advert gets the reward id 5 and the commodity id as text, here 15 for the second cell,
    // so the reward can later be matched to its good.
    EXPECT_EQ(adverts.shown, (std::vector<std::pair<std::int32_t, std::string>>{{5, "15"}}));
    EXPECT_EQ(gateway->CountOf(377), 0u);
    adverts.free = true;
    watch->onClick.Invoke();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(377), 1u);
    // Still the one advert from the first press, so the second press did not take both roads.
    EXPECT_EQ(adverts.shown.size(), 1u);
    Quillmere::UI::ILShopNeighbours::Bind(nullptr);
}

// The button's look must come from the server's answer: the claim sends request 390, and the
// collected flag in answer 391 turns the text to Claimed.
TEST_F(FilmTab, TheAwardClaimSendsItsRequestAndTheAnswerMarksItCollected)
{
    auto* tab = OpenFilm();
    ASSERT_NE(tab, nullptr);
    const NodeInspector nodes = Nodes(*tab);
    // 3 + 2 + 0 reaches the target of five exactly, the lowest sum at which the award can be
    // claimed.
    Bought(3, 2, 0);
    ASSERT_TRUE(FilmClickable(nodes, "watchAward/item/awardBtn"));
    tab->CollectAccumulatedRewardsOnClick();
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(390), 1u);
    Msg::GCxGetShopTimesAwardResponse answer;
    answer.MutableStoreInfo().SetStoreType(3);
    // The flag arrives with the store's type, which tells the system which store it belongs to.
    answer.MutableStoreInfo().SetIsReceiveTimesAward(true);
    gateway->Answer(gateway->Last(390), 391, answer);
    h.RunFrames(2);
    EXPECT_EQ(nodes.Text("watchAward/item/awardBtn/TextRe"), "Claimed");
    EXPECT_FALSE(FilmClickable(nodes, "watchAward/item/awardBtn"));
    EXPECT_FALSE(nodes.Shown("watchAward/item/awardBtn/RedPoint"));
}

// The pack goes down the payment road and not through a shop request. Its look changes when a paid
// result arrives, and its description takes the pack's place until it is closed again.
TEST_F(FilmTab, ThePrivilegePackBuysForRealMoneyAndItsDescriptionOpensAndCloses)
{
    Adverts payments;
    Quillmere::UI::ILShopNeighbours::Bind(&payments);
    auto* tab = OpenFilm();
    ASSERT_NE(tab, nullptr);
    const NodeInspector nodes = Nodes(*tab);
    // The pack sells under its product code in the sample bundle.
    ILShopSystem::Instance()->GetCommodityInfoByID(17)->purchaseCode = "privilege";
    EXPECT_EQ(nodes.Text("privilegeObj/privilege/privilegeName"), "Privilege pack");
    EXPECT_EQ(nodes.Text("privilegeObj/privilege/privilegeBuyBtn/privilegeBuyText"), "Buy");
    EXPECT_TRUE(nodes.Shown("privilegeObj/privilege/discount"));
    EXPECT_EQ(nodes.Text("privilegeObj/privilege/discount/discountValue"), "-50%");
    EXPECT_FALSE(nodes.Text("privilegeObj/privilege/priceValue").empty());
    tab->PrivilegeBuyOnClick();
    // The press alone hands over the payment once. It does not yet mark the pack as owned; that is
    // checked below with the payment results.
    EXPECT_EQ(payments.paid, std::vector<std::int32_t>{17});
    // A refused payment changes nothing; a paid one redraws the bought-out pack.
    ILShopSystem::Instance()->GetCommodityInfoByID(17)->boughtNum = 1;
    // The bought count already says 1, but a result of 1 is a refusal, so nothing is redrawn and
    // the button still looks as before. With the result 0 the same data turn the text to Owned.
    Quillmere::Core::EventsManager::Publish(
        "ReciveChannelPayResult", std::any(Quillmere::Platform::PaymentResultMsg("1", 0, "privilege", "")));
    EXPECT_TRUE(FilmClickable(nodes, "privilegeObj/privilege/privilegeBuyBtn"));
    Quillmere::Core::EventsManager::Publish(
        "ReciveChannelPayResult", std::any(Quillmere::Platform::PaymentResultMsg("0", 0, "privilege", "")));
    EXPECT_FALSE(FilmClickable(nodes, "privilegeObj/privilege/privilegeBuyBtn"));
    EXPECT_EQ(nodes.Text("privilegeObj/privilege/privilegeBuyBtn/privilegeBuyText"), "Owned");
    // The count is put back and the pack drawn again directly, so the picture shows it on sale.
    ILShopSystem::Instance()->GetCommodityInfoByID(17)->boughtNum = 0;
    tab->ShowPrivilegeInfo();

    Bought(1, 2, 0);
    Pictures("shop-watch-film");
    tab->ShowPrivilegeDecInfo();
    // The two panels exclude each other: opening the description hides the pack, and
    // ShowPrivilegeInfo swaps them back.
    EXPECT_FALSE(nodes.Shown("privilegeObj/privilege"));
    EXPECT_TRUE(nodes.Shown("privilegeObj/privilegeDec"));
    EXPECT_EQ(nodes.ShownChildren("privilegeObj/privilegeDec/tipsMask/tipsPar"), 3u);
    h.RunSeconds(0.1);
    Pictures("shop-watch-film-privilege");
    tab->ShowPrivilegeInfo();
    EXPECT_TRUE(nodes.Shown("privilegeObj/privilege"));
    EXPECT_FALSE(nodes.Shown("privilegeObj/privilegeDec"));
    Quillmere::UI::ILShopNeighbours::Bind(nullptr);
}

// The offers tab over the sample goods: packs 2 (three rewards, $4.99, once, 30% off), 18 (one reward,
// three times), 19 (two rewards, twice, its discount flag 2) and 20 (three rewards, once, half price), and
// the bundle 4 of all four (once, its discount flag 2).
class OffersTab : public ShopWindows
{
protected:
    // Opens the offers tab over a list of goods. The bundle stands last by default, but a test may
    // pass the goods in another order or leave the bundle out.
    Quillmere::UI::ILPreferenceShopUI* OpenOffers(const std::vector<std::int32_t>& goods = {2, 18, 19, 20, 4})
    {
        Shops({{1, {1, 6, 7}}, {2, goods}}, 0, 0);
        ILShopUI* window = Open(2);
        return window != nullptr ? dynamic_cast<Quillmere::UI::ILPreferenceShopUI*>(window->Page()) : nullptr;
    }
    // Gives access to the system's own record, so a change reaches whatever draws from it next.
    // The id has to be in the present lists, because the result is used without a check.
    static CommodityInfo& Info(std::int32_t id)
    {
        return *ILShopSystem::Instance()->GetCommodityInfoByID(id);
    }
    // Changing a record does not redraw anything by itself; this announces the change for store 2.
    static void Redraw()
    {
        Quillmere::Core::EventsManager::Publish(Quillmere::UI::ShopEvents::ShopUpdate, std::int32_t{2});
    }
};

// Feeds one cell with packs of different kinds in turn and checks the places of the rewards, the
// limit line, button, red dot, price and discount for each.
TEST_F(OffersTab, APackLaysItsRewardsOutByTheirNumberAndItsButtonFollowsWhatIsLeft)
{
    using V = engine::scene::Vector3;
    struct Case
    {
        const char* name;
        std::int32_t id;
        std::int32_t bought;
        std::int32_t currency;  // as the server prices it; 0 keeps the table's
        // One reward sits in the middle, two stand side by side at 95 to each side, and three form
        // a triangle with two above and one below.
        std::vector<V> slots;
        const char* limit;
        const char* button;
        bool clickable;
        bool redPoint;
        bool price;
        const char* discount;  // empty: none shown
    };
    auto* tab = OpenOffers();
    ASSERT_NE(tab, nullptr);
    const NodeInspector nodes = Nodes(*tab);
    ASSERT_NE(tab->Cell(0), nullptr);
    // One cell shows each case in turn, so a layout left from the case before shows up.
    for (const Case& c : {
             Case{"three rewards",
                  20,
                  0,
                  0,
                  {{-95, 82, 0}, {95, 82, 0}, {0, -82, 0}},
                  "Left: 1",
                  "Buy",
                  true,
                  false,
                  true,
                  "-50%"},
             Case{"one reward", 18, 1, 0, {{0, 0, 0}}, "Left: 2", "Buy", true, false, true, ""},
             Case{"two rewards, discount flag 2",
                  19,
                  0,
                  0,
                  {{-95, 0, 0}, {95, 0, 0}},
                  "Left: 2",
                  "Buy",
                  true,
                  false,
                  true,
                  ""},
             Case{"used up",
                  2,
                  1,
                  0,
                  {{-95, 82, 0}, {95, 82, 0}, {0, -82, 0}},
                  "Left: 0",
                  "Sold out",
                  false,
                  false,
                  true,
                  "-70%"},
             Case{"free with purchases left",
                  18,
                  0,
                  5,
                  {{0, 0, 0}},
                  "Free left: 3",
                  "Free",
                  true,
                  true,
                  false,
                  ""},
         })
    {
        SCOPED_TRACE(c.name);
        CommodityInfo& info = Info(c.id);
        info.boughtNum = c.bought;
        // The record is the system's own, so its currency is remembered here and put back right
        // after the cell was drawn. Otherwise a borrowed price would stay on the pack for whatever
        // draws it next.
        const std::int32_t currency = info.currencyType;
        if (c.currency != 0)
        {
            info.currencyType = c.currency;
        }
        Quillmere::UI::ILPreferenceCommodityView& cell = *tab->Cell(0);
        const NodeInspector shown = nodes.At(OfferCell(0));
        // Hands the pack to the cell directly, past the page, so that the cell can show goods
        // which normally stand in other cells.
        cell.ShowData(info);
        info.currencyType = currency;
        ASSERT_EQ(cell.RewardsShown(), static_cast<int>(c.slots.size()));
        for (std::size_t k = 0; k < c.slots.size(); ++k)
        {
            // The count was asserted before, so a layout left over from a pack with more rewards
            // is noticed there first and the slots can be read by index here.
            EXPECT_EQ(cell.SlotPosition(static_cast<int>(k)), c.slots[k]) << "slot " << k;
            EXPECT_EQ(cell.Slot(static_cast<int>(k))->GetTransform()->ActiveSelf(), true);
        }
        EXPECT_EQ(shown.Text("limitTipsObj/limitTips"), c.limit);
        EXPECT_EQ(shown.Text("buyBtn/TextRe"), c.button);
        EXPECT_EQ(cell.Clickable(), c.clickable);
        EXPECT_EQ(shown.Shown("RedPoint"), c.redPoint);
        EXPECT_EQ(shown.Shown("priceValue"), c.price);
        EXPECT_EQ(shown.Shown("discountObj"), *c.discount != 0);
        if (*c.discount != 0)
        {
            EXPECT_EQ(shown.Text("discountObj/discountValue"), c.discount);
        }
    }
}

// The bundle may be bought just while each of its four packs still has a purchase left. That rule
// is answered on the press with an alert, whereas the bundle's own limit locks the button.
TEST_F(OffersTab, TheBundleBuysOnlyWhileEachOfItsPacksHasAPurchaseLeft)
{
    Adverts payments;
    Quillmere::UI::ILShopNeighbours::Bind(&payments);
    auto* tab = OpenOffers();
    ASSERT_NE(tab, nullptr);
    const NodeInspector nodes = Nodes(*tab);
    for (const std::int32_t id : {2, 18, 19, 20, 4})
    {
        // Each good gets a product code of its own, so neither a pack nor the bundle is held back
        // for want of one.
        ILShopSystem::Instance()->GetCommodityInfoByID(id)->purchaseCode = "code-" + std::to_string(id);
    }
    Redraw();
    ASSERT_NE(tab->Bundle(), nullptr);
    EXPECT_EQ(tab->Bundle()->commodityId, 4);
    EXPECT_EQ(nodes.Text("discountObj/discountValue"), "-30%") << "the bundle shows any discount flag but 0";
    EXPECT_FALSE(nodes.Text("priceAfterValue").empty());
    EXPECT_EQ(nodes.Text("buyAllCommodityBtn/TextRe"), "Buy all") << "the panel's own label";
    EXPECT_TRUE(tab->BuyAllClickable());

    // Pack 20 used up: its button refuses, the bundle's stays active but answers with the alert.
    Info(20).boughtNum = 1;
    Redraw();
    // Index 3 is pack 20, since the packs keep the order 2, 18, 19, 20 and the bundle takes no
    // cell.
    ASSERT_NE(tab->Cell(3), nullptr);
    EXPECT_FALSE(tab->Cell(3)->Clickable());
    tab->Cell(3)->ClickHandle();
    EXPECT_TRUE(tab->BuyAllClickable());
    tab->BuyAllCommodityBtnOnClick();
    h.RunSeconds(0.3);
    // Neither the sold-out pack nor the bundle may have reached the payment entry by now.
    EXPECT_TRUE(payments.paid.empty());
    const auto alerts = h.Alerts();
    EXPECT_NE(std::find(alerts.begin(), alerts.end(), "A pack of this bundle is sold out"), alerts.end());
    // The alert is closed before the next presses, so it does not stay open over the shop for the
    // rest of the test.
    WindowManager::CloseTopDialogByName("Common/AlertUI");

    // Everything left: a pack and the bundle go down the store road.
    Info(20).boughtNum = 0;
    Redraw();
    tab->Cell(1)->ClickHandle();
    tab->BuyAllCommodityBtnOnClick();
    // Pack 18 from cell 1, then the bundle 4, in the order of the presses. Both must go through
    // the same payment entry.
    EXPECT_EQ(payments.paid, (std::vector<std::int32_t>{18, 4}));
    // The bundle bought (its limit is 1): gray and not clickable.
    Info(4).boughtNum = 1;
    Redraw();
    EXPECT_FALSE(tab->BuyAllClickable());
    Quillmere::UI::ILShopNeighbours::Bind(nullptr);
}

// A payment result redraws the tab when its code is 0, while 1 leaves it as it is. The second half
// runs the countdown up to the restock and then past it.
TEST_F(OffersTab, OnlyAPaidResultRedrawsAndTheCountdownKeepsItsTextOncePast)
{
    auto* tab = OpenOffers();
    ASSERT_NE(tab, nullptr);
    const NodeInspector nodes = Nodes(*tab);
    EXPECT_EQ(nodes.Text("timeResetTitle/timeResetValue").substr(0, 7), "02:00:0")
        << nodes.Text("timeResetTitle/timeResetValue");
    // Three bought is the limit of pack 18. The record is changed before any result arrives, so
    // the text shows exactly when the tab draws again.
    Info(18).boughtNum = 3;
    Quillmere::Core::EventsManager::Publish(
        "ReciveChannelPayResult", std::any(Quillmere::Platform::PaymentResultMsg("1", 0, "gold_chest", "")));
    EXPECT_EQ(nodes.At(OfferCell(1)).Text("buyBtn/TextRe"), "Buy") << "a cancelled payment changes nothing";
    Quillmere::Core::EventsManager::Publish(
        "ReciveChannelPayResult", std::any(Quillmere::Platform::PaymentResultMsg("0", 0, "gold_chest", "")));
    EXPECT_EQ(nodes.At(OfferCell(1)).Text("buyBtn/TextRe"), "Sold out");

    // The restock is 5 seconds after the two hours and half a second of them is gone, which leaves
    // 4.5 seconds. The text drops the fraction and reads 4.
    Drakmoor2::Tools::TimeTool::setServerMillisec(kNow + 2 * 3'600'000 + 500);
    tab->SecondUpdate();
    EXPECT_EQ(nodes.Text("timeResetTitle/timeResetValue"), "00:00:04");
    Drakmoor2::Tools::TimeTool::setServerMillisec(kNow + 3 * 3'600'000);
    tab->SecondUpdate();
    EXPECT_EQ(nodes.Text("timeResetTitle/timeResetValue"), "00:00:04")
        << "past the refresh it waits for new shop data";
}

// The bundle is told from the packs by what it is and not by where it stands in the list. It is
// sent first here, and the packs must still fill the cells from 0 without a gap.
TEST_F(OffersTab, PacksFillTheCellsWhereverTheBundleStandsAndAStoreWithoutOneHidesItsButton)
{
    auto* tab = OpenOffers({4, 19, 2});
    ASSERT_NE(tab, nullptr);
    const NodeInspector nodes = Nodes(*tab);
    EXPECT_EQ(tab->Cell(0)->CommodityId(), 19);
    EXPECT_EQ(tab->Cell(1)->CommodityId(), 2);
    // Two packs leave the last two of the four cells without goods, and these must be hidden.
    EXPECT_FALSE(nodes.At(OfferCell(2)).Shown());
    EXPECT_FALSE(nodes.At(OfferCell(3)).Shown());
    EXPECT_TRUE(nodes.Shown("buyAllCommodityBtn"));
    // The new list has no bundle, so the pointer to the old one has to be dropped as well as the
    // button hidden.
    Shops({{2, {2, 18}}}, 0, 0);
    Redraw();
    EXPECT_EQ(tab->Bundle(), nullptr);
    EXPECT_FALSE(nodes.Shown("buyAllCommodityBtn"));
    tab->BuyAllCommodityBtnOnClick();  // nothing to buy, and no crash
}

// A re-login destroys and restarts the shop system under the open window (the lobby rebuilds its systems on
// every reconnect): until the new lists come each tab finds nothing to sell, and then it sells from them.
TEST_F(ShopWindows, EachTabFollowsItsShopAcrossTheSystemRebuiltOnAReconnect)
{
    // Records payments, so that purchases through the store road can be counted beside the 377
    // requests.
    Adverts payments;
    Quillmere::UI::ILShopNeighbours::Bind(&payments);
    const std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> shops{
        {1, {1, 6, 7}}, {2, {2, 18, 4}}, {3, {5}}, {4, {10, 9, 8}}, {9, {17}}};
    Shops(shops, 1, 0);
    ILShopUI* window = Open(1);
    ASSERT_NE(window, nullptr);
    for (const std::int32_t tab : {1, 2, 3, 4})
    {
        SCOPED_TRACE("tab " + std::to_string(tab));
        // Each tab starts from full lists, so the purchases tried on the tab before do not affect
        // it.
        Shops(shops, 1, 0);
        window->InitParam(tab);
        h.RunFrames(2);
        auto* page = window->Page();
        ASSERT_NE(page, nullptr);
        // At most one of these casts succeeds for a page; on the other tabs the pointer is null
        // and the branch that belongs to it is skipped.
        auto* offers = dynamic_cast<Quillmere::UI::ILPreferenceShopUI*>(page);
        auto* film = dynamic_cast<Quillmere::UI::ILWatchFilmShopUI*>(page);
        // Presses whatever the page still shows, straight through the handlers. Old cells are the
        // point of it: they may remain on screen while the data behind them is gone.
        const auto pressEverything = [&]
        {
            for (int i = 0; i < 8; ++i)
            {
                if (ILShopCommodityView* cell = page->CellFor(i))
                {
                    cell->ClickHandle();
                }
            }
            if (offers != nullptr)
            {
                offers->BuyAllCommodityBtnOnClick();
            }
            if (film != nullptr)
            {
                film->ShowPrivilegeInfo();
                film->PrivilegeBuyOnClick();
            }
        };
        // After this the system runs but holds no lists. Records the page looked up earlier
        // belonged to the destroyed system, so the page must not use them any more.
        ILShopSystem::Instance()->Destroy();
        ILShopSystem::Instance()->Init();
        // Both counts run on over all tabs, so they are remembered here and the checks below
        // compare with them instead of fixed numbers.
        const std::size_t sent = gateway->CountOf(377);
        const std::size_t paid = payments.paid.size();
        pressEverything();
        // More than a second, so that updates which come once a second also run while there is no
        // shop data.
        h.RunSeconds(1.5);
        gateway->Pump();
        EXPECT_EQ(gateway->CountOf(377), sent) << "nothing to sell before the lists come";
        EXPECT_EQ(payments.paid.size(), paid);
        EXPECT_EQ(page->ShopData(), nullptr);
        if (offers != nullptr)
        {
            EXPECT_EQ(offers->Bundle(), nullptr);
        }
        if (film != nullptr)
        {
            EXPECT_FALSE(Nodes(*film).Shown("privilegeObj/privilege"));
        }

        Shops(shops, 1, 0);
        // The windows are refreshed as a whole, without a shop event, and the page has to find its
        // new shop from that alone.
        WindowManager::Refresh();
        h.RunFrames(2);
        // Compares pointers: the page must hold the list of the rebuilt system, since an equal
        // copy or a kept old one would not follow later changes.
        EXPECT_EQ(page->ShopData(), ILShopSystem::Instance()->GetShopDataByShopType(page->SHOPTYPE));
        if (tab == 1)
        {
            ILShopCommodityView* free = Cell(7);
            ASSERT_NE(free, nullptr);
            free->ClickHandle();
            gateway->Pump();
            // One more than before the rebuild, so the press works again and sends exactly one
            // request.
            EXPECT_EQ(gateway->CountOf(377), sent + 1) << "the free gold of the new list goes out";
        }
        if (offers != nullptr)
        {
            ASSERT_NE(offers->Bundle(), nullptr);
            EXPECT_EQ(offers->Bundle()->commodityId, 4);
        }
        if (film != nullptr)
        {
            film->ShowPrivilegeInfo();
            EXPECT_TRUE(Nodes(*film).Shown("privilegeObj/privilege"));
        }
    }
    Quillmere::UI::ILShopNeighbours::Bind(nullptr);
}

// All four cells have to be in use before the picture is taken, and one pack is marked as bought
// so that the sold-out look is in it too.
TEST_F(OffersTab, ThePicturesShowFourPacksAndTheBundle)
{
    auto* tab = OpenOffers();
    ASSERT_NE(tab, nullptr);
    for (int k = 0; k < 4; ++k)
    {
        ASSERT_NE(tab->Cell(k), nullptr);
        EXPECT_TRUE(Nodes(*tab).At(OfferCell(k)).Shown()) << k;
    }
    Info(2).boughtNum = 1;
    Redraw();
    Pictures("shop-preference");
}

// The shop family's effects: each where its window puts it, over or under the window's canvas, and
// stopped when its window hides.
TEST_F(ShopWindows, TheTopUpDiscountAndRewardEffectsPlayAtTheirOrdersAndStopWithTheirWindows)
{
    // Tells the code that loads effects where their prefabs lie. The handler is static and is
    // cleared at the end of the test.
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    // Accepts a null effect, so that a missing effect fails at the assertions further down with
    // its name and is not used here.
    const auto canvasOf = [](Quillmere::Tool::ParticlePlayData* effect) -> const dm::engine::ui::Canvas*
    { return effect != nullptr ? effect->GetGameObject().GetComponent<dm::engine::ui::Canvas>() : nullptr; };
    struct Case
    {
        std::string what;
        Quillmere::Tool::ParticlePlayData* effect;
        int order;
    };

    // The top-up: its frame over the dialog, the upper part over that, the title over the upper part.
    Shops({{6, {3}}}, 0, 0);
    WindowManager::OpenDialog(std::string(Quillmere::UI::ILTopUpUI::UINAME));
    h.RunSeconds(0.1);
    auto* shown = WindowManager::GetWindowCacheByName(WindowType::Dialog,
                                                      std::string(Quillmere::UI::ILTopUpUI::UINAME));
    auto* topUp = shown != nullptr ? dynamic_cast<Quillmere::UI::ILTopUpUI*>(shown->ILWin.get()) : nullptr;
    ASSERT_NE(topUp, nullptr);
    Pictures("topup-effects");
    // The orders are read while the dialog is open and are all relative to it: the frame at +1,
    // the upper part at +20 and the title at +21, one above that part.
    const int topUpOrder = topUp->windowRoot->sortingOrder;
    auto* upper =
        topUp->root->GetTransform().Find("upInfo")->GetGameObject().GetComponent<dm::engine::ui::Canvas>();
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->sortingOrder, topUpOrder + 20);
    std::vector<Case> cases{{"top-up frame", topUp->FrameEffect(), topUpOrder + 1},
                            {"top-up title", topUp->TitleEffect(), topUpOrder + 21}};
    // The dialog is closed before the orders are checked. The collected pointers are read again at
    // the end, to see that its two effects have stopped.
    WindowManager::CloseDialog(std::string(Quillmere::UI::ILTopUpUI::UINAME), false);
    h.RunSeconds(0.3);

    // The mysterious tab: the tenth-price goods glow one over the shop window, the rest do not.
    ILShopUI* window = Open(4);
    ASSERT_NE(window, nullptr);
    h.RunSeconds(0.1);
    Pictures("shop-mysterious-glow");
    ASSERT_NE(Cell(8), nullptr);
    ASSERT_NE(Cell(10), nullptr);
    // The glow belongs to a cell, but its order is counted from the shop window's canvas, one
    // above it.
    cases.push_back({"tenth-price glow", Cell(8)->DiscountEffect(), window->windowRoot->sortingOrder + 1});
    EXPECT_EQ(Cell(10)->DiscountEffect(), nullptr) << "half price does not glow";

    // The reward window: its backdrop under its content, its mask under the backdrop.
    ILRewardUI* reward = ShowPieces();
    ASSERT_NE(reward, nullptr);
    Pictures("reward-window-backdrop");
    // Here the effects go below the window: the backdrop at -5 stays behind the content and the
    // mask at -6 behind the backdrop.
    const int rewardOrder = reward->windowRoot->sortingOrder;
    ASSERT_NE(reward->MaskCanvas(), nullptr);
    EXPECT_EQ(reward->MaskCanvas()->sortingOrder, rewardOrder - 6);
    cases.push_back({"reward backdrop", reward->BackgroundEffect(), rewardOrder - 5});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.effect, nullptr);
        ASSERT_NE(canvasOf(c.effect), nullptr);
        EXPECT_EQ(canvasOf(c.effect)->sortingOrder, c.order);
    }
    // The cases were filled in a fixed order: 0 and 1 belong to the closed top-up, 2 to the shop
    // and 3 to the reward window, both still open.
    EXPECT_FALSE(cases[0].effect->IsPlaying()) << "the top-up hid";
    EXPECT_FALSE(cases[1].effect->IsPlaying()) << "the top-up hid";
    EXPECT_TRUE(cases[2].effect->IsPlaying());
    EXPECT_TRUE(cases[3].effect->IsPlaying());
    reward->Close();
    h.RunSeconds(0.3);
    EXPECT_FALSE(cases[3].effect->IsPlaying()) << "the reward window hid";
    Quillmere::Define::PathDefine::ClearHandlers();
}

// A single powerup row shows the powerup view, its frame and name backdrop in the series' colour, and no
// cell; two rows go back to the cells.
TEST_F(ShopWindows, ASinglePowerupShowsItsViewInItsSeriesColourInPlaceOfTheCells)
{
    // The window is opened with an ordinary reward first; its rows are then replaced by calling
    // ShowUI directly, without going through the queue of displays.
    ILRewardUI* reward = ShowPieces();
    ASSERT_NE(reward, nullptr);
    const ILItemCfg* item = ILCfgMgr::GetILItemCfg(1005);
    ASSERT_NE(item, nullptr);
    // Makes sure that the sample item really is a powerup, for only then does its link id lead to
    // a series with a colour.
    ASSERT_EQ(item->type, ILConstCfg::skillType());
    const ILSkillSeriesCfg* series = ILCfgMgr::GetILSkillSeriesCfg(item->linkId);
    ASSERT_NE(series, nullptr);
    // A row is a kind, an id and a count. Kind 0 with item 1005 is the single powerup that
    // switches the window to its other view.
    reward->ShowUI({{0, 1005, 1}}, {}, Quillmere::UI::ILItemDropModuleType::General, true);
    h.RunSeconds(0.1);
    Pictures("reward-powerup");
    EXPECT_TRUE(reward->PowerupShown());
    EXPECT_EQ(reward->CellsShown(), 0U);
    auto* skillg = reward->windowRoot->GetTransform().Find("root/skillg");
    ASSERT_NE(skillg, nullptr);
    // Gives null both for a missing node and for one without an image, so each caller asserts
    // before it reads the picture.
    const auto imageAt = [&](const char* path)
    {
        auto* node = skillg->Find(path);
        return node != nullptr ? node->GetGameObject().GetComponent<dm::engine::ui::Image>() : nullptr;
    };
    ASSERT_NE(imageAt("frame"), nullptr);
    ASSERT_NE(imageAt("frame")->sprite, nullptr);
    EXPECT_EQ(imageAt("frame")->sprite->name,
              Quillmere::Define::GlobleDefine::GetSkillBG(series->skillColor));
    ASSERT_NE(imageAt("name_bg"), nullptr);
    const auto colour = Quillmere::Define::GlobleDefine::GetSkillColor(series->skillColor);
    // Red, green and blue are compared one by one and the alpha is left out, so the backdrop may
    // have a transparency of its own.
    EXPECT_EQ(imageAt("name_bg")->color.r, colour.r);
    EXPECT_EQ(imageAt("name_bg")->color.g, colour.g);
    EXPECT_EQ(imageAt("name_bg")->color.b, colour.b);

    // The same powerup with a second row beside it must bring back the cells, so it is the number
    // of rows and not the item alone that decides.
    reward->ShowUI({{0, 1005, 1}, {0, 85, 100}}, {}, Quillmere::UI::ILItemDropModuleType::General, true);
    h.RunSeconds(0.1);
    EXPECT_FALSE(reward->PowerupShown());
    EXPECT_EQ(reward->CellsShown(), 2U);
}

// Rows of a treasure (the lantern) and an item: on the lotto road the treasure's cell shows the special
// backdrop from the shared pool, on the general road no cell does; a cell given up returns its copy.
TEST_F(ShopWindows, ATreasureOnTheLottoRoadShowsTheSharedBackdropAndItsCellGivesItBack)
{
    using Quillmere::Tool::ILGlobelPoolHolder;
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    ILRewardUI* reward = ShowPieces();
    ASSERT_NE(reward, nullptr);
    const std::int32_t treasure = ILConstCfg::treasureType();
    // The first row has the treasure's kind and the second is an ordinary item; both cases use the
    // same rows, so any difference comes from the road.
    const std::vector<Quillmere::UI::ILDropData> rows{{treasure, 1, 1}, {0, 85, 100}};
    struct Case
    {
        const char* road;
        Quillmere::UI::ILItemDropModuleType type;
        bool treasureGlows;
    };
    for (const Case& c : {Case{"lotto", Quillmere::UI::ILItemDropModuleType::DrawLotto, true},
                          Case{"general", Quillmere::UI::ILItemDropModuleType::General, false}})
    {
        SCOPED_TRACE(c.road);
        reward->ShowUI(rows, {}, c.type, true);
        h.RunSeconds(0.1);
        if (c.treasureGlows)
        {
            Pictures("reward-treasure-backdrop");
        }
        auto* effect = reward->Cells()[0]->ItemEffectBG0();
        // No effect and an effect that stands still both count as not shown, because a cell may
        // keep its copy after the backdrop has stopped.
        EXPECT_EQ(effect != nullptr && effect->IsPlaying(), c.treasureGlows);
        EXPECT_TRUE(reward->Cells()[1]->ItemEffectBG0() == nullptr ||
                    !reward->Cells()[1]->ItemEffectBG0()->IsPlaying());
    }
    // Given up, the cell returns its copy; the next cell to ask is handed that same one.
    auto* effect = reward->Cells()[0]->ItemEffectBG0();
    ASSERT_NE(effect, nullptr);
    // The number of copies lying idle is compared with itself, since others may already be in the
    // pool.
    const std::size_t idle = ILGlobelPoolHolder::IdleCount();
    reward->Cells()[0]->Cleanup();
    EXPECT_EQ(ILGlobelPoolHolder::IdleCount(), idle + 1);
    EXPECT_FALSE(effect->GetGameObject().ActiveSelf());
    // Asking the pool again takes the copy out, and it must be the same object and not a new one.
    // It is therefore handed back on the next line.
    EXPECT_EQ(ILGlobelPoolHolder::GetItemEffectBG0(nullptr), &effect->GetGameObject());
    ILGlobelPoolHolder::RecycleItemEffectBG0(&effect->GetGameObject());
    Quillmere::Define::PathDefine::ClearHandlers();
}

// The window moved to another depth (another dialog over it, then gone): the treasure's backdrop plays again
// at the new order even where it had stopped, a row without one stays without, and the window's own
// backdrop and mask follow.
TEST_F(ShopWindows, ADepthChangeReplaysTheTreasureBackdropAtTheWindowsNewOrder)
{
    Quillmere::Define::PathDefine::PrefabsPathHandler = [](std::string_view name)
    { return "Assets/HotfixRes/Prefab/Panel/Effects/" + std::string(name) + ".prefab"; };
    ILRewardUI* reward = ShowPieces();
    ASSERT_NE(reward, nullptr);
    const std::vector<Quillmere::UI::ILDropData> rows{{ILConstCfg::treasureType(), 1, 1}, {0, 85, 100}};
    // The lotto road makes the first cell take a backdrop, which the rest of the test follows
    // through the change of depth.
    reward->ShowUI(rows, {}, Quillmere::UI::ILItemDropModuleType::DrawLotto, true);
    h.RunSeconds(0.1);
    auto* effect = reward->Cells()[0]->ItemEffectBG0();
    ASSERT_NE(effect, nullptr);
    // Stopped by hand first, so that playing again afterwards can just come from the change of
    // depth.
    reward->Cells()[0]->StopItemEffectBG0();
    ASSERT_NE(reward->windowRoot.Get(), nullptr);
    // Raising the order by 40 stands for the window being moved. Setting the number alone tells
    // nobody, so OnOrderChange is called after it, as the effects take their new orders there.
    const int order = reward->windowRoot->sortingOrder + 40;
    reward->windowRoot->sortingOrder = order;
    reward->OnOrderChange();
    EXPECT_TRUE(effect->IsPlaying()) << "replayed";
    ASSERT_NE(effect->GetGameObject().GetComponent<dm::engine::ui::Canvas>(), nullptr);
    // The treasure's backdrop takes the window's own order, while the window's backdrop and mask
    // keep their distance of 5 and 6 below it.
    EXPECT_EQ(effect->GetGameObject().GetComponent<dm::engine::ui::Canvas>()->sortingOrder, order);
    EXPECT_TRUE(reward->Cells()[1]->ItemEffectBG0() == nullptr ||
                !reward->Cells()[1]->ItemEffectBG0()->IsPlaying());
    ASSERT_NE(reward->BackgroundEffect(), nullptr);
    EXPECT_EQ(
        reward->BackgroundEffect()->GetGameObject().GetComponent<dm::engine::ui::Canvas>()->sortingOrder,
        order - 5);
    ASSERT_NE(reward->MaskCanvas(), nullptr);
    EXPECT_EQ(reward->MaskCanvas()->sortingOrder, order - 6);
    // The same rows on the general road: a depth change plays no backdrop.
    reward->ShowUI(rows, {}, Quillmere::UI::ILItemDropModuleType::General, true);
    reward->OnOrderChange();
    EXPECT_FALSE(effect->IsPlaying());
    Quillmere::Define::PathDefine::ClearHandlers();
}

}  // namespace
}  // namespace dm::tests
