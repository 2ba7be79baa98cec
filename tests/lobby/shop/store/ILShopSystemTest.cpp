/*
 * Runs the shop against an in-process gateway and a settable server clock, from loading the
 * commodity lists to buying, refreshing and handling pushes. Load supplies the state most tests
 * start from; after it, counts and refresh times change through answers, pushes or
 * ReciveCommodityOperateInfo. A purchase passes the limit and price checks, then goes to the
 * server, an advert or the payment flow depending on its currency, and the reward is applied when
 * the server answers. SecondUpdate is the clock-driven part: it sends a re-read once one is due
 * and keeps track of the outstanding request.
 */
#include "core/time/TimeTool.h"

#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILShopEvents.h"
#include "lobby/shop/store/ILShopMsg.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "lobby/start/ILHeroLobbyNeighbours.h"
#include "tests/lobby/shop/ShopFixture.h"

#include "generated/protocol/ILMessageID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{

using namespace dm::tests::shop;
using dm::tests::heroes::EventTape;
using dm::tests::lobby::InProcessGateway;
using Drakmoor2::Tools::TimeTool;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::CommodityInfo;
using Quillmere::UI::ILShopSystem;
namespace Events = Quillmere::UI::ShopEvents;

constexpr std::int32_t kDaily = 1;
constexpr std::int32_t kPreference = 2;
constexpr std::int32_t kMysterious = 4;

class Shop : public ShopTest
{
protected:
    ILShopSystem& shop() { return *ILShopSystem::Instance(); }

    /// The daily shop (gold 10, diamond 11, money 20 and 21, advert 30, free 50) and the preference
    /// shop (bundle 40 with 41), refreshing at `refreshAt`.
    static Msg::GCxGetCommoditiesResponse Everything(std::int64_t refreshAt)
    {
        Msg::GCxGetCommoditiesResponse answer;
        Msg::SubStoreInfo daily;
        daily.SetStoreType(kDaily);
        daily.SetNextRefreshStoreTime(refreshAt);
        // Each tuple is id, currency and price; the limit is 5 for all of them, so with the 2
        // purchases recorded below commodity 10 has 3 left.
        for (auto [id, currency, price] :
             {std::tuple{10, 1, 150}, {11, 2, 300}, {20, 3, 0}, {21, 3, 0}, {30, 4, 0}, {50, 5, 0}})
        {
            daily.CommodityInfos().push_back(Commodity(id, 5, currency, price, kDaily));
        }
        Msg::SubStoreInfo preference;
        preference.SetStoreType(kPreference);
        preference.SetNextRefreshStoreTime(refreshAt + 60'000);
        preference.CommodityInfos().push_back(Commodity(40, 1, 5, 0, kPreference));
        preference.CommodityInfos().push_back(Commodity(41, 1, 5, 0, kPreference));
        answer.StoreInfo().push_back(std::move(daily));
        answer.StoreInfo().push_back(std::move(preference));
        answer.RoleCommodityOperateInfos().push_back(Bought(10, kDaily, 2));
        return answer;
    }
    // Brings the shop to a loaded state by the normal route: send, pump, answer the last request.
    // The request record is cleared at the end so that a test's own counts start at 0.
    void Load(std::int64_t refreshAt = kServerStart + 3'600'000)
    {
        Quillmere::UI::ILShopMsg::SendGetCommoditiesRequest();
        gateway->Pump();
        gateway->Answer(gateway->Last(ILMessageID::GCxGetCommoditiesRequest),
                        ILMessageID::GCxGetCommoditiesResponse, Everything(refreshAt));
        gateway->ClearRequests();
    }
    CommodityInfo& Get(std::int32_t id)
    {
        CommodityInfo* commodity = shop().GetCommodityInfoByID(id);
        EXPECT_NE(commodity, nullptr);
        return *commodity;
    }
    void SetGold(std::int64_t amount)
    {
        Quillmere::UI::ILCurrencySystem::Instance()->ReciveCurrency(2, amount);
    }
    static void At(std::int64_t offset) { TimeTool::setServerMillisec(kServerStart + offset); }
};

TEST_F(Shop, TheLimitRuleCountsWhatIsLeftWithoutOverflowing)
{
    struct Case
    {
        std::int32_t limit, bought, count;
        bool can;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Limit -1 means no limit, while -2 and the smallest value refuse. Otherwise the count must
    // fit in limit minus bought: 5 - 3 = 2 allows 2 and refuses 3. With the largest limit and -1
    // bought that difference is 2,147,483,648, which does not fit in 32 bits, so it must not be
    // computed there.
    for (const Case& c : {Case{-1, 1000, 50, true}, Case{5, 3, 2, true}, Case{5, 3, 3, false},
                          Case{5, 5, 1, false}, Case{kMax, 0, kMax, true}, Case{kMax, -1, kMax, true},
                          Case{-2, 0, 1, false}, Case{std::numeric_limits<std::int32_t>::min(), 0, 1, false}})
    {
        SCOPED_TRACE(::testing::Message() << c.limit << " " << c.bought << " " << c.count);
        CommodityInfo commodity;
        commodity.purchaseLimit = c.limit;
        commodity.boughtNum = c.bought;
        EXPECT_EQ(ILShopSystem::HasBuyCount(commodity, c.count), c.can);
    }
}

TEST_F(Shop, TheFullAnswerFillsSharedRecordsAnnouncesAllShopsAndArmsTheRefresh)
{
    EventTape tape{Events::ShopUpdate};
    Load();
    // A full answer is announced once, with -1 for all shops; the push further down announces its
    // own store type.
    EXPECT_EQ(tape.ints, std::vector<std::int32_t>{-1});
    ASSERT_EQ(shop().GetShopDataList().size(), 2u);
    EXPECT_EQ(shop().GetShopDataList()[0]->shopType, kPreference);  // the records are read last to first
    EXPECT_EQ(shop().MinTime(), kServerStart + 3'600'000);
    EXPECT_TRUE(shop().IsOpen());
    EXPECT_EQ(Get(10).boughtNum, 2);
    EXPECT_EQ(Get(20).purchaseCode, "ember.pack");
    EXPECT_EQ(Get(21).purchaseCode, "");
    // Commodity 21 is also sold for real money but has no product code, so it is left out of the
    // payment list.
    EXPECT_EQ(shop().GetPaymentCommoditys(), std::vector<std::string>{"ember.pack"});

    // A store record alone zeroes the counts; the operate infos of the same push restore them. A
    // commodity listed by a second shop stays one record, placed where it was read last.
    Msg::GCxRefreshCommoditiesEvent push;
    push.MutableStoreInfo().SetStoreType(kMysterious);
    push.MutableStoreInfo().CommodityInfos().push_back(Commodity(10, 5, 1, 150, kMysterious));
    push.RoleCommodityOperateInfos().push_back(Bought(10, kMysterious, 4));
    // The address is kept to show that the push rewrites the existing record in place and does not
    // put a new one in its stead.
    CommodityInfo* before = &Get(10);
    gateway->Push(ILMessageID::GCxRefreshCommoditiesEvent, push);
    EXPECT_EQ(&Get(10), before);
    EXPECT_EQ(Get(10).storeType, kMysterious);
    EXPECT_EQ(Get(10).boughtNum, 4);
    EXPECT_EQ(tape.ints, (std::vector<std::int32_t>{-1, kMysterious}));
    EXPECT_TRUE(shop().MysteriousShopRefreshIsFree());
}

TEST_F(Shop, ABundleIsBlockedByAnIncludedCommodityWithNothingLeftButNotByOneNeverListed)
{
    Load();
    EXPECT_TRUE(ILShopSystem::IsCanBuy(Get(40), 1));  // 99 is in the bundle but in no shop
    Msg::SubRoleCommodityOperateInfo sold = Bought(41, kPreference, 1);
    shop().ReciveCommodityOperateInfo(sold);
    EXPECT_FALSE(ILShopSystem::IsCanBuy(Get(40), 1));
    // HasBuyCount looks at the commodity's own limit alone; the check of the bundle's contents is
    // what IsCanBuy adds.
    EXPECT_TRUE(ILShopSystem::HasBuyCount(Get(40), 1));
}

TEST_F(Shop, ThePurchaseEntryTakesTheRoadOfTheTablesCurrencyAfterTheLimitAndThePrice)
{
    Load();
    // The field requests counts buy messages to the server; adverts and payments record the other
    // two roads. A case uses at most one of the three, and none where the purchase is refused.
    struct Case
    {
        const char* name;
        std::int32_t id;
        std::int64_t gold;
        bool freeAdvertising;
        std::size_t requests;
        std::vector<std::string> adverts;
        std::vector<std::int32_t> payments;
    };
    const std::vector<Case> cases = {
        {"gold, affordable", 10, 150, false, 1, {}, {}},  // 150 at rate 100 costs 1.5
        {"gold, too dear", 10, 1, false, 0, {}, {}},
        {"free", 50, 0, false, 1, {}, {}},
        {"advert", 30, 0, false, 0, {"5:30"}, {}},
        {"advert for a player without adverts", 30, 0, true, 1, {}, {}},
        {"real money", 20, 0, false, 0, {}, {20}},
        {"real money without a product code", 21, 0, false, 0, {}, {}},
        {"unknown commodity", 77, 1000, false, 0, {}, {}},
    };
    logs->SilenceAll();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gateway->ClearRequests();
        lobby.adverts.clear();
        lobby.payments.clear();
        lobby.freeAdvertising = c.freeAdvertising;
        SetGold(c.gold);
        // These requests are not answered, so nothing is counted as bought and commodity 10 still
        // has 3 left after the loop. A request on its own does not use up the limit.
        shop().BuyCommodity(c.id, 1);
        gateway->Pump();
        EXPECT_EQ(gateway->CountOf(ILMessageID::GCxBuyCommodityRequest), c.requests);
        EXPECT_EQ(lobby.adverts, c.adverts);
        EXPECT_EQ(lobby.payments, c.payments);
    }
    // Commodity 10 has 3 of 5 left: asking for 4 is refused before anything is sent.
    gateway->ClearRequests();
    SetGold(1'000'000);
    shop().BuyCommodity(10, 4);
    shop().BuyCommodity(10, 0);
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(ILMessageID::GCxBuyCommodityRequest), 0u);
    // 3 is exactly what is left and passes; the two calls above, for 4 and 0, send nothing.
    shop().BuyCommodity(10, 3);
    gateway->Pump();
    Msg::GCxBuyCommodityRequest body;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway->Last(ILMessageID::GCxBuyCommodityRequest), body));
    EXPECT_EQ(body.CommodityID(), 10);
    EXPECT_EQ(body.BuyNum(), 3);
}

TEST_F(Shop, AGrantedPurchaseAppliesTheRewardAndCountsItAndAStrayOneChangesNothing)
{
    Load();
    EventTape tape{Events::BuyCommodityComplete};
    SetGold(500);
    shop().BuyCommodity(10, 1);
    gateway->Pump();
    Msg::GCxBuyCommodityResponse answer;
    answer.SetRewards(Reward({Resource(2, -150, 350)}, {Item(kAshPiece, 5)}));
    answer.SetRoleCommodityOperateInfos(
        std::make_unique<Msg::SubRoleCommodityOperateInfo>(Bought(10, kDaily, 3)));
    gateway->Answer(gateway->Last(ILMessageID::GCxBuyCommodityRequest), ILMessageID::GCxBuyCommodityResponse,
                    answer);
    auto& items = *Quillmere::UI::ILItemSystem::Instance();
    EXPECT_EQ(items.ItemCount(kGold), 350);
    EXPECT_EQ(items.ItemCount(kAshPiece), 5);
    EXPECT_EQ(Get(10).boughtNum, 3);
    EXPECT_EQ(tape.ints, std::vector<std::int32_t>{10});

    // Pushes for a commodity no shop holds, or with a negative count, are refused whole.
    logs->SilenceAll();
    // The operate info has to be checked before the reward is applied: otherwise gold would read
    // 1,350 and the pieces 5 + 9 = 14 although the push was refused.
    for (auto [id, bought] : {std::pair{77, 1}, {10, -1}})
    {
        Msg::GCxCommodityChangeEvent push;
        push.SetRewards(Reward({Resource(2, 1000, 1350)}, {Item(kAshPiece, 9)}));
        push.SetRoleCommodityOperateInfos(
            std::make_unique<Msg::SubRoleCommodityOperateInfo>(Bought(id, kDaily, bought)));
        gateway->Push(ILMessageID::GCxCommodityChangeEvent, push);
    }
    EXPECT_EQ(items.ItemCount(kGold), 350);
    EXPECT_EQ(items.ItemCount(kAshPiece), 5);
    EXPECT_EQ(Get(10).boughtNum, 3);
    EXPECT_EQ(tape.ints, std::vector<std::int32_t>{10});
}

TEST_F(Shop, TheShopsAreReReadOnceASecondAfterTheEarliestRefreshAndAgainAfterAFailureOrSilence)
{
    Load(kServerStart + 10'000);
    // The re-read is due one second after the earliest refresh: at 10,999 ms it is still too
    // early, at 11,000 it goes out.
    At(10'999);
    shop().SecondUpdate();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(ILMessageID::GCxGetCommoditiesRequest), 0u);
    At(11'000);
    shop().SecondUpdate();
    // A second tick with the first request still unanswered must not send another. Both ticks run
    // before the pump, so a duplicate would be counted below.
    At(12'000);
    shop().SecondUpdate();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(ILMessageID::GCxGetCommoditiesRequest), 1u);
    EXPECT_FALSE(shop().IsOpen());

    // Refused: tried again after the back-off, not before.
    logs->SilenceAll();
    gateway->Answer(gateway->Last(ILMessageID::GCxGetCommoditiesRequest),
                    ILMessageID::GCxGetCommoditiesResponse, Msg::GCxGetCommoditiesResponse{}, 1);
    gateway->ClearRequests();
    // The back-off runs from the refusal, which arrived with the clock at 12,000, and not from the
    // request sent at 11,000. One millisecond short of it nothing is sent.
    At(12'000 + ILShopSystem::kRetryAfterMs - 1);
    shop().SecondUpdate();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(ILMessageID::GCxGetCommoditiesRequest), 0u);
    At(12'000 + ILShopSystem::kRetryAfterMs);
    shop().SecondUpdate();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(ILMessageID::GCxGetCommoditiesRequest), 1u);

    // Never answered: tried again once the answer is overdue.
    gateway->ClearRequests();
    // The timeout counts from the retry, sent at 12,000 + kRetryAfterMs. Clearing the gateway's
    // record does not end the wait on the shop's side.
    At(12'000 + ILShopSystem::kRetryAfterMs + ILShopSystem::kAnswerTimeoutMs);
    shop().SecondUpdate();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(ILMessageID::GCxGetCommoditiesRequest), 1u);

    // Answered: the new earliest time holds.
    gateway->Answer(gateway->Last(ILMessageID::GCxGetCommoditiesRequest),
                    ILMessageID::GCxGetCommoditiesResponse, Everything(kServerStart + 900'000));
    EXPECT_TRUE(shop().IsOpen());
    EXPECT_EQ(shop().MinTime(), kServerStart + 900'000);
}

TEST_F(Shop, AnAnswerWithNothingAheadIsReReadAtTheIdlePaceNotEverySecond)
{
    struct Case
    {
        const char* what;
        std::int64_t refreshAt;
    };
    for (const Case& c : {Case{"a stale time", kServerStart - 5'000}, Case{"a shop that never refreshes", 0}})
    {
        SCOPED_TRACE(c.what);
        At(0);
        gateway->ClearRequests();
        Load(c.refreshAt);
        // Every re-read is answered the same way, as such a server would.
        std::size_t sent = 0;
        // One tick per second over three idle intervals. The answers keep naming an earliest
        // refresh that has passed, so the one-second rule alone would send a request on nearly
        // every tick.
        for (std::int64_t second = 1; second <= 3 * ILShopSystem::kIdleRefreshMs / 1000; ++second)
        {
            At(second * 1000);
            shop().SecondUpdate();
            gateway->Pump();
            if (gateway->CountOf(ILMessageID::GCxGetCommoditiesRequest) != 0)
            {
                ++sent;
                gateway->Answer(gateway->Last(ILMessageID::GCxGetCommoditiesRequest),
                                ILMessageID::GCxGetCommoditiesResponse, Everything(c.refreshAt));
                gateway->ClearRequests();
            }
            // Well inside the first interval: a stale time treated as due would have sent requests
            // by now.
            if (second == 10)
            {
                EXPECT_EQ(sent, 0u) << "ten seconds after the answer";
            }
        }
        EXPECT_EQ(sent, 3u) << "one re-read per idle interval";
    }
    // A clock moved back an hour does not hold the re-read off for that hour.
    At(-3'600'000);
    // The clock now stands before the last answer, so the time elapsed since then is negative.
    // Simply waiting for it to reach a full interval would block the re-read until the clock had
    // caught up.
    shop().SecondUpdate();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(ILMessageID::GCxGetCommoditiesRequest), 1u);
}

TEST_F(Shop, WithoutAnyShopNothingIsReRead)
{
    Quillmere::UI::ILShopMsg::SendGetCommoditiesRequest();
    gateway->Pump();
    gateway->Answer(gateway->Last(ILMessageID::GCxGetCommoditiesRequest),
                    ILMessageID::GCxGetCommoditiesResponse, Msg::GCxGetCommoditiesResponse{});
    gateway->ClearRequests();
    // The largest 64-bit value stands for no refresh at all. Adding the one-second delay to it
    // would overflow, so the due check has to avoid that sum.
    EXPECT_EQ(shop().MinTime(), std::numeric_limits<std::int64_t>::max());
    At(100'000'000);
    shop().SecondUpdate();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(ILMessageID::GCxGetCommoditiesRequest), 0u);
}

TEST_F(Shop, RedDotQuestionsAndCostItemsFollowTheShopsState)
{
    EXPECT_FALSE(shop().DailyShopIsHaveFreeCommodity());
    Load();
    EXPECT_TRUE(shop().DailyShopIsHaveFreeCommodity());
    EXPECT_TRUE(shop().PreferenceShopRefreshIsFree());
    EXPECT_FALSE(shop().WatchFilmShopRefreshIsFree());
    EXPECT_FALSE(shop().MysteriousShopRefreshIsFree());
    // Commodity 50 is the free one, with a limit of 5: 5 bought leaves none, and the answer turns
    // false.
    shop().ReciveCommodityOperateInfo(Bought(50, kDaily, 5));
    EXPECT_FALSE(shop().DailyShopIsHaveFreeCommodity());
    EXPECT_EQ(ILShopSystem::GetCostItemID(1), kGold);
    EXPECT_EQ(ILShopSystem::GetCostItemID(2), kDiamond);
    // Currencies 1 and 2 map to an item; real money, 3, has none and yields 0 and an empty name,
    // which callers have to expect.
    EXPECT_EQ(ILShopSystem::GetCostItemID(3), 0);
    EXPECT_EQ(ILShopSystem::GetCostItemName(1), "goldCurrency");
    EXPECT_EQ(ILShopSystem::GetCostItemName(3), "");
}

TEST_F(Shop, TheHeroesCountApplyAndBuyThroughTheInventoryAndTheShop)
{
    Load();
    // The heroes reach the inventory and the shop through ILHeroNeighbours, so the lobby's
    // implementation has to be installed before the calls below.
    Quillmere::UI::ILHeroLobbyNeighbours::Install();
    auto& heroes = Quillmere::UI::ILHeroNeighbours::Get();
    const auto reward = Reward({Resource(2, 40, 40)}, {Item(kAshPiece, 6)});
    heroes.ReciveDropItem(*reward);
    heroes.ShowDropUI(*reward);
    EXPECT_EQ(heroes.GetItemCountByItemID(kAshPiece), 6);
    EXPECT_EQ(heroes.GetItemCountByItemID(kGold), 40);
    EXPECT_EQ(lobby.opened, std::vector<std::string>{"reward"});
    heroes.BuyCommodity(50, 1);
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(ILMessageID::GCxBuyCommodityRequest), 1u);
    // The binding is reached through a static call and would outlive the test, so it is taken off
    // at the end.
    Quillmere::UI::ILHeroNeighbours::Bind(nullptr);
}

TEST_F(Shop, AJumpOpensTheTabOfItsModuleAndTheDailyTabForAnyOther)
{
    struct Case
    {
        std::vector<std::int32_t> jump;
        std::int32_t tab;
    };
    // The first number has to be 26, otherwise the result is 0, as for an empty jump. The second
    // picks the tab, and an unknown or absent one falls back to 1: {26, 28} gives 4, {26, 99} and
    // {26} give 1.
    for (const Case& c : {Case{{26, 27}, 1}, Case{{26, 28}, 4}, Case{{26, 29}, 2}, Case{{26, 30}, 3},
                          Case{{26, 99}, 1}, Case{{26}, 1}, Case{{25, 28}, 0}, Case{{}, 0}})
    {
        EXPECT_EQ(ILShopSystem::TabOfJump(c.jump), c.tab);
    }
}

}  // namespace

namespace
{

TEST_F(Shop, AVerifiedPurchasePushAppliesItsRewardAndCountsButAReissuedOrderIsOnlyShown)
{
    Load();
    auto& items = *Quillmere::UI::ILItemSystem::Instance();
    auto& tape = lobby.opened;
    SetGold(100);
    // A re-issued order: shown, nothing applied or counted.
    Msg::SCxPurchaseResultEvent again;
    again.SetRewards(Reward({Resource(2, 500, 600)}, {}));
    // The order carries a normal reward, one to show and an operate info, so applying any of them
    // by mistake would move the gold to 600 or the count to 1.
    again.SetJustShowRewards(Reward({Resource(2, 500, 600)}, {}));
    again.RoleCommodityOperateInfos().push_back(Bought(20, kDaily, 1));
    auto& first = again.PurchaseResultList().emplace_back();
    first.SetProductID("gem_1");
    first.SetResultType(9001);
    gateway->Push(ILMessageID::SCxPurchaseResultEvent, again);
    EXPECT_EQ(items.ItemCount(kGold), 100);
    EXPECT_EQ(Get(20).boughtNum, 0);
    ASSERT_EQ(tape.size(), 1u);
    ASSERT_TRUE(lobby.CloseOldest());

    // A verified one: counted and applied, then shown.
    Msg::SCxPurchaseResultEvent verified;
    verified.SetRewards(Reward({Resource(2, 500, 600)}, {}));
    verified.RoleCommodityOperateInfos().push_back(Bought(20, kDaily, 1));
    auto& result = verified.PurchaseResultList().emplace_back();
    result.SetProductID("gem_1");
    result.SetResultType(0);
    gateway->Push(ILMessageID::SCxPurchaseResultEvent, verified);
    EXPECT_EQ(items.ItemCount(kGold), 600);
    EXPECT_EQ(Get(20).boughtNum, 1);
    EXPECT_EQ(tape.size(), 2u);
}

}  // namespace

namespace
{

// A purchase result that comes again (the same frame resent, or replayed after a reconnect rebuilt
// the lobby's systems) is neither applied nor shown a second time; another purchase still is.
TEST_F(Shop, APurchaseResultDeliveredBeforeIsNeitherAppliedNorShownAgain)
{
    Load();
    auto& items = *Quillmere::UI::ILItemSystem::Instance();
    SetGold(100);
    // Each push carries the gold it leaves (a replay of the first would put 600 back).
    const auto push = [&](const char* transaction, std::int64_t goldAfter)
    {
        Msg::SCxPurchaseResultEvent result;
        result.SetRewards(Reward({Resource(2, 500, goldAfter)}, {}));
        auto& record = result.PurchaseResultList().emplace_back();
        record.SetProductID("gems_60");
        // Apart from the gold, the transaction id is all that differs between pushes. The product
        // id is the same in each, so it cannot be what marks a repeat.
        record.SetTransactionID(transaction);
        gateway->Push(ILMessageID::SCxPurchaseResultEvent, result);
    };
    push("T-1001", 600);
    EXPECT_EQ(items.ItemCount(kGold), 600);
    ASSERT_EQ(lobby.opened.size(), 1u);
    ASSERT_TRUE(lobby.CloseOldest());

    // 700 differs from both the starting and the pushed amount, so a replay that is applied shows
    // up as 600.
    SetGold(700);  // spent and earned since
    push("T-1001", 600);
    // The reconnect's reset of every system: what was delivered is still known.
    ILShopSystem::Instance()->Destroy();
    // The memory of delivered transactions has to outlive Destroy and Init; were it cleared, the
    // next push would put the gold back to 600.
    ILShopSystem::Instance()->Init();
    push("T-1001", 600);
    EXPECT_EQ(items.ItemCount(kGold), 700);
    EXPECT_EQ(lobby.opened.size(), 1u) << "one reward window (and so one bind prompt on its close)";
    // Two replays, one on each side of the reset, make two entries; the first delivery adds none.
    const auto entries = logs->Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& entry)
                            { return entry.text.find("delivered before came again") != std::string::npos; }),
              2)
        << "each replay logged once";

    push("T-1002", 1200);
    EXPECT_EQ(items.ItemCount(kGold), 1200);
    EXPECT_EQ(lobby.opened.size(), 2u);
}

}  // namespace
