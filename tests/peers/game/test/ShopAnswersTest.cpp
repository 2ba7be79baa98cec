/*
 * Checks the shops through a client: listing, buying with gold or diamonds, refreshing, purchases
 * in real money with their receipts, offers and their bundle, and goods priced in adverts.
 * Requests answer at once, while a granted store purchase arrives as a pushed message that a test
 * has to listen for and wait for. Expectations rest on the sample prices and on a clock the tests
 * move by whole days, since daily counts follow the UTC day. Restarts within the tests show which
 * counts the store keeps.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/GameStoreSchema.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnswersFixture.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::AnswersFixture;
using dm::tests::peers::game::GameClient;
using dm::tests::peers::game::GameStore;
using dm::tests::peers::game::Statement;
using dm::tests::peers::game::StorePurchase;
namespace ResultCode = dm::tests::peers::game::ResultCode;

// The sample shops: commodity 6 (daily, 1000 gold, 5 a day) gives 5 hero pieces; 7 (daily, free, once a
// day) 100 gold; 8 (mysterious, 30 diamonds, once) 3 universal pieces; 3 (top-up, real money,
// "diamond_100") 100 diamonds. The seed holds 20000 gold and 500 diamonds.
constexpr std::int32_t kDailyPieces = 6;
constexpr std::int32_t kDailyFree = 7;
constexpr std::int32_t kMysteriousPieces = 8;
constexpr std::int32_t kTopUp = 3;
// These two are resource types, while the four constants before them are commodity ids.
constexpr std::int32_t kGoldType = 18;
constexpr std::int32_t kDiamondType = 19;
constexpr std::int64_t kDayMs = 86'400'000;
// Day 20,833 since the epoch at 08:00 UTC, so adding less than 16 hours stays within the day and
// adding kDayMs moves to the next.
constexpr std::int64_t kStart = 1'800'000'000'000;

// What 380 says of one shop.
struct Store
{
    std::int64_t next = 0;
    std::int32_t remaining = 0;
    std::int32_t need = 0;
    std::map<std::int32_t, std::int32_t> prices;  // by commodity
    std::vector<std::int32_t> order;              // the commodities as listed
    // Set once a commodity's own shop type differs from that of the shop listing it.
    bool othersListed = false;                    // a commodity of another shop in its list
};

class ShopAnswers : public AnswersFixture
{
protected:
    ShopAnswers() : AnswersFixture("dm-shop-answers", "shop-device", kStart) {}
    // Tests call this again to restart, and the new client has to be told anew to keep the pushes
    // of 410. A fatal failure in the base Start returns from that function alone, so it is checked
    // here before client is used.
    void Start() override
    {
        AnswersFixture::Start();
        if (!HasFatalFailure())
        {
            client->Listen(410);
        }
    }

    // Puts resources by type and items by id into one map, so 18 is gold and 1002 an item. An item
    // with the number of a resource type would overwrite it; the keys the tests read do not
    // collide. A wrong answer leaves the map empty, and the callers' at() then throws.
    std::map<std::int32_t, std::int64_t> Resources()
    {
        std::map<std::int32_t, std::int64_t> resources;
        const auto reply = client->Request(167, Msg::GCxRoleInfoRequest{});
        if (const auto* info = reply.As<Msg::GCxRoleInfoRespond>())
        {
            for (const auto& resource : info->ResourceList())
            {
                resources[resource.Type()] = resource.NewCurValue();
            }
            for (const auto& item : info->ItemList())
            {
                resources[item.ItemID()] = item.ItemNum();
            }
        }
        return resources;
    }
    // Bought counts by commodity, and the shops by type, as 380 lists them.
    std::map<std::int32_t, std::int32_t> Bought(std::map<std::int32_t, Store>* stores = nullptr)
    {
        std::map<std::int32_t, std::int32_t> bought;
        const auto reply = client->Request(379, Msg::GCxGetCommoditiesRequest{});
        const auto* answer = reply.As<Msg::GCxGetCommoditiesResponse>();
        EXPECT_NE(answer, nullptr) << reply.code;
        if (answer != nullptr)
        {
            for (const auto& info : answer->RoleCommodityOperateInfos())
            {
                bought[info.CommodityId()] = info.BoughtNum();
            }
            for (const auto& store : answer->StoreInfo())
            {
                if (stores == nullptr)
                {
                    continue;
                }
                Store& kept = (*stores)[store.StoreType()];
                kept.next = store.NextRefreshStoreTime();
                kept.remaining = store.RemainingRefreshTimes();
                kept.need = store.RefreshNeedNum();
                for (const auto& commodity : store.CommodityInfos())
                {
                    kept.prices[commodity.CommodityId()] = commodity.CurrencyNum();
                    kept.order.push_back(commodity.CommodityId());
                    // The |= keeps the mark once a single commodity has set it.
                    kept.othersListed |= commodity.StoreType() != store.StoreType();
                }
            }
        }
        return bought;
    }
    GameClient::Reply Buy(std::int32_t id, std::int32_t count = 1)
    {
        Msg::GCxBuyCommodityRequest request;
        request.SetCommodityID(id);
        request.SetBuyNum(count);
        return client->Request(377, request);
    }
    GameClient::Reply Refresh(std::int32_t type)
    {
        Msg::GCxRefreshCommoditiesRequest request;
        request.SetStoreType(type);
        return client->Request(381, request);
    }
};

TEST_F(ShopAnswers, EveryShopIsListedWithItsGoodsAndRenewsAtTheNextUtcMidnight)
{
    std::map<std::int32_t, Store> stores;
    EXPECT_TRUE(Bought(&stores).empty());
    ASSERT_TRUE(stores.contains(1) && stores.contains(4) && stores.contains(6));
    // The division drops the time of day: 20,833 + 1 days gives the midnight after kStart.
    const std::int64_t midnight = (kStart / kDayMs + 1) * kDayMs;
    for (const auto& [type, store] : stores)
    {
        EXPECT_EQ(store.next, midnight) << type;
        EXPECT_FALSE(store.othersListed) << type;
    }
    // The whole map is compared, so a commodity too many in the daily shop fails as well as a
    // wrong price.
    EXPECT_EQ(stores[1].prices,
              (std::map<std::int32_t, std::int32_t>{{1, 50}, {kDailyPieces, 1000}, {kDailyFree, 0}}));
    EXPECT_EQ(stores[4].remaining, 4);
    EXPECT_EQ(stores[4].need, 0) << "the first refresh of the day is free";
}

TEST_F(ShopAnswers, DailyPurchasesPayGiveAndCountUntilTheDayEndsAndSurviveARestart)
{
    const auto before = Resources();
    const auto reply = Buy(kDailyPieces, 2);
    const auto* bought = reply.As<Msg::GCxBuyCommodityResponse>();
    ASSERT_NE(bought, nullptr) << reply.code;
    ASSERT_NE(bought->RoleCommodityOperateInfos(), nullptr);
    EXPECT_EQ(bought->RoleCommodityOperateInfos()->BoughtNum(), 2);
    ASSERT_NE(Buy(kDailyFree).As<Msg::GCxBuyCommodityResponse>(), nullptr);
    EXPECT_EQ(Buy(kDailyFree).code, ResultCode::LimitReached);
    // The four are refused together and not filled up to the limit: the count is still 2 after the
    // restart.
    EXPECT_EQ(Buy(kDailyPieces, 4).code, ResultCode::LimitReached) << "2 + 4 is past the 5 of a day";

    Start();
    const auto after = Resources();
    // Two purchases at 1000 each are paid, and the free one gives 100.
    EXPECT_EQ(after.at(kGoldType), before.at(kGoldType) - 2000 + 100);
    // Twice the 5 hero pieces of one purchase.
    EXPECT_EQ(after.at(1002), before.at(1002) + 10);
    EXPECT_EQ(Bought(), (std::map<std::int32_t, std::int32_t>{{kDailyPieces, 2}, {kDailyFree, 1}}));

    now += kDayMs;
    EXPECT_TRUE(Bought().empty()) << "a new day starts the daily counts again";
    EXPECT_NE(Buy(kDailyFree).As<Msg::GCxBuyCommodityResponse>(), nullptr);
}

TEST_F(ShopAnswers, RefusedPurchasesChangeNothing)
{
    const auto before = Resources();
    // The rows run in order and depend on it. The purchase of 5 can succeed only if the refused
    // rows before it were not counted, and it uses up the day for the row after it.
    const struct
    {
        std::int32_t id;
        std::int32_t count;
        std::int32_t code;
    } cases[] = {
        {999, 1, ResultCode::UnknownThing},
        {kDailyPieces, 0, ResultCode::BadValue},
        {kDailyPieces, -1, ResultCode::BadValue},
        {kTopUp, 1, ResultCode::BadValue},  // real money goes through the store, never 377
        {kDailyPieces, 5, ResultCode::Ok},
        {kDailyPieces, 1, ResultCode::LimitReached},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Buy(c.id, c.count).code, c.code) << c.id << " x" << c.count;
    }
    // Five a day at 1000 gold each runs the seed's 20000 gold out on the fourth day.
    now += kDayMs;
    // Only the accepted five were paid for, which leaves 15000.
    EXPECT_EQ(Resources().at(kGoldType), before.at(kGoldType) - 5000);
    // Three more days at 5000 bring the gold to 0. Each round ends by moving the clock, so the
    // purchase after the loop falls on a day with nothing bought, and its refusal comes from the
    // gold and not from the limit.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(Buy(kDailyPieces, 5).code, ResultCode::Ok);
        now += kDayMs;
    }
    EXPECT_EQ(Buy(kDailyPieces, 5).code, ResultCode::NotEnough);
    EXPECT_EQ(Resources().at(kGoldType), 0);
}

TEST_F(ShopAnswers, TheMysteriousShopRefreshesFreeOnceThenForDiamondsAndStartsItsCountsAgain)
{
    ASSERT_NE(Buy(kMysteriousPieces).As<Msg::GCxBuyCommodityResponse>(), nullptr);
    EXPECT_EQ(Buy(kMysteriousPieces).code, ResultCode::LimitReached);
    // Taken after the first purchase, so later sums start from 470.
    const std::int64_t diamonds = Resources().at(kDiamondType);
    EXPECT_EQ(diamonds, 500 - 30);

    // The reply is kept in a variable because first points into it.
    const auto free = Refresh(4);
    const auto* first = free.As<Msg::GCxRefreshCommoditiesResponse>();
    ASSERT_NE(first, nullptr) << free.code;
    ASSERT_NE(first->StoreInfo(), nullptr);
    // The free refresh uses one of the day's 4, and the next is announced at 20 diamonds.
    EXPECT_EQ(first->StoreInfo()->RemainingRefreshTimes(), 3);
    EXPECT_EQ(first->StoreInfo()->RefreshNeedNum(), 20);
    EXPECT_TRUE(first->RoleCommodityOperateInfos().empty()) << "the refreshed goods are unbought";
    EXPECT_EQ(Resources().at(kDiamondType), diamonds);
    // Buying once more works because the refresh cleared the count; it costs another 30 diamonds.
    ASSERT_NE(Buy(kMysteriousPieces).As<Msg::GCxBuyCommodityResponse>(), nullptr);

    for (int paid = 1; paid <= 3; ++paid)
    {
        const auto reply = Refresh(4);
        const auto* answer = reply.As<Msg::GCxRefreshCommoditiesResponse>();
        ASSERT_NE(answer, nullptr) << paid;
        ASSERT_NE(answer->Unit(), nullptr);
        // Counts down 2, 1, 0, so that the refresh after the loop meets the limit.
        EXPECT_EQ(answer->StoreInfo()->RemainingRefreshTimes(), 3 - paid);
    }
    EXPECT_EQ(Refresh(4).code, ResultCode::LimitReached);
    EXPECT_EQ(Refresh(1).code, ResultCode::BadValue) << "the daily shop renews only with the day";
    // 470 less the second purchase of 30 and three refreshes at 20 gives 380. The two refused
    // refreshes cost nothing.
    EXPECT_EQ(Resources().at(kDiamondType), diamonds - 30 - 3 * 20);
}

TEST_F(ShopAnswers, AStorePurchaseIsCheckedThenGrantedOnceForItsReceipt)
{
    Msg::GCxPurcaseBuyCheckRequest check;
    check.SetCommodityID(kTopUp);
    EXPECT_EQ(client->Request(408, check).code, ResultCode::Ok);
    // The pieces are sold for gold, so the check for real money refuses them, just as 377 refuses
    // the top-up.
    check.SetCommodityID(kDailyPieces);
    EXPECT_EQ(client->Request(408, check).code, ResultCode::BadValue);

    const std::int64_t diamonds = Resources().at(kDiamondType);
    const StorePurchase purchase{"diamond_100", "GPA.1", "token-1"};
    EXPECT_EQ(peer->GrantStorePurchase(client->RoleId(), purchase), StorePurchase::kVerified);
    // The grant returns its result directly, but the client learns of it by a push, so it has to
    // be run until that push has come in.
    ASSERT_TRUE(client->RunUntil([&] { return client->Pushes(410).size() == 1; }));
    // The cast yields null if the message is of another type. The pointer leads into the client's
    // pushes and is not used past the restart below.
    const auto* push =
        dynamic_cast<const Msg::SCxPurchaseResultEvent*>(client->Pushes(410)[0].MessageBody.get());
    ASSERT_NE(push, nullptr);
    ASSERT_NE(push->Rewards(), nullptr);
    ASSERT_EQ(push->PurchaseResultList().size(), 1u);
    EXPECT_EQ(push->PurchaseResultList()[0].ResultType(), StorePurchase::kVerified);
    EXPECT_EQ(push->PurchaseResultList()[0].PurchaseToken(), "token-1");

    // The same receipt again, also after a restart, grants nothing; an unknown product neither.
    Start();
    EXPECT_EQ(peer->GrantStorePurchase(client->RoleId(), purchase), StorePurchase::kDuplicate);
    EXPECT_EQ(peer->GrantStorePurchase(client->RoleId(), {"no_such_product", "GPA.2", "token-2"}),
              StorePurchase::kVerifyFailed);
    // Both grants were made after the restart and the new client starts with no pushes, so two are
    // awaited and index 0 is the duplicate's.
    ASSERT_TRUE(client->RunUntil([&] { return client->Pushes(410).size() == 2; }));
    const auto* again =
        dynamic_cast<const Msg::SCxPurchaseResultEvent*>(client->Pushes(410)[0].MessageBody.get());
    ASSERT_NE(again, nullptr);
    // The client is still told of the duplicate, but without rewards.
    EXPECT_EQ(again->Rewards(), nullptr);
    // 100 diamonds once: the receipt sent twice paid a single time, and the unknown product
    // nothing.
    EXPECT_EQ(Resources().at(kDiamondType), diamonds + 100);
    EXPECT_EQ(Bought(), (std::map<std::int32_t, std::int32_t>{{kTopUp, 1}}));
}

TEST_F(ShopAnswers, TheViewingAwardWantsEnoughAdvertsOfTheDayAndIsGivenOnce)
{
    Msg::GCxGetShopTimesAwardRequest ask;
    EXPECT_EQ(client->Request(390, ask).code, ResultCode::NotEnough);
    // Five adverts watched today (the client plays them; the counts are the server's).
    const std::int64_t role = client->RoleId();
    // The test is about to open the database itself, so the client and then the peer are let go
    // first. The role id was read before that because it comes from the client.
    client.reset();
    peer.reset();
    {
        GameStore store(folder / "players.db", dm::tests::peers::game::Migrations());
        store.Transact(
            [&](sqlite3* db)
            {
                Statement put(
                    db,
                    "INSERT INTO commodity_purchases (role_id, commodity_id, store_type, bought, day) "
                    "VALUES (?1, 5, 3, 5, ?2)");
                // The day is stored as a number of whole days, 20,833 here. The row counts for
                // that day alone, which is why the award is out of reach again once the clock
                // moves on.
                put.Bind(1, role).Bind(2, kStart / kDayMs).Run();
                return true;
            });
    }
    Start();
    const std::int64_t gold = Resources().at(kGoldType);
    const auto reply = client->Request(390, ask);
    const auto* answer = reply.As<Msg::GCxGetShopTimesAwardResponse>();
    ASSERT_NE(answer, nullptr) << reply.code;
    ASSERT_NE(answer->StoreInfo(), nullptr);
    EXPECT_EQ(answer->StoreInfo()->StoreType(), 3);
    // The answer marks the award as taken, and the repeated request below is refused for the same
    // reason.
    EXPECT_TRUE(answer->StoreInfo()->IsReceiveTimesAward());
    ASSERT_NE(answer->Unit(), nullptr);
    EXPECT_EQ(Resources().at(kGoldType), gold + 2000);
    EXPECT_EQ(client->Request(390, ask).code, ResultCode::LimitReached) << "once a day";
    // The next day it is earned again.
    now += kDayMs;
    EXPECT_EQ(client->Request(390, ask).code, ResultCode::NotEnough);
}

// The offers shop (2): packs 2 ("starter_gift", once), 18 ("gold_chest", three times), 19 ("hero_pack",
// twice) and 20 ("treasure_pack", once), and the bundle 4 ("bundle_all", once) of all four, which gives
// what they give together (40000 gold among it).
class Offers : public ShopAnswers
{
protected:
    std::int32_t Check(std::int32_t id)
    {
        Msg::GCxPurcaseBuyCheckRequest check;
        check.SetCommodityID(id);
        return client->Request(408, check).code;
    }
    // The receipt text goes into both the order and the token, so different texts make different
    // purchases. The return value is the result the peer gives, to be compared with the constants
    // of StorePurchase.
    std::int32_t Grant(const std::string& product, const std::string& receipt)
    {
        return peer->GrantStorePurchase(client->RoleId(), {product, "GPA." + receipt, "token-" + receipt});
    }
};

TEST_F(Offers, PacksAndTheBundleSellThroughTheStoreTheBundleCountsItsPacksAndTheCountsStay)
{
    std::map<std::int32_t, Store> stores;
    Bought(&stores);
    // The list is compared in order, since the bundle is to come last although its id 4 is lower
    // than those of three packs.
    EXPECT_EQ(stores[2].order, (std::vector<std::int32_t>{2, 18, 19, 20, 4})) << "the packs, then the bundle";
    EXPECT_EQ(Check(4), ResultCode::Ok);
    const std::int64_t gold = Resources().at(kGoldType);
    // The pack is bought alone first so that the bundle's share shows: hero_pack goes from 1 to 2,
    // its limit.
    EXPECT_EQ(Grant("hero_pack", "19"), StorePurchase::kVerified);
    EXPECT_EQ(Grant("bundle_all", "4"), StorePurchase::kVerified);
    // Waits for both pushes, because the one examined next is the second, the bundle's.
    ASSERT_TRUE(client->RunUntil([&] { return client->Pushes(410).size() == 2; }));
    const auto* push =
        dynamic_cast<const Msg::SCxPurchaseResultEvent*>(client->Pushes(410)[1].MessageBody.get());
    ASSERT_NE(push, nullptr);
    std::map<std::int32_t, std::int32_t> counts;
    for (const auto& info : push->RoleCommodityOperateInfos())
    {
        counts[info.CommodityId()] = info.BoughtNum();
    }
    // The bundle adds one to each of its four packs and to itself: 19 stands at 1 + 1, the others
    // at 1.
    const std::map<std::int32_t, std::int32_t> all{{2, 1}, {4, 1}, {18, 1}, {19, 2}, {20, 1}};
    EXPECT_EQ(counts, all) << "the bundle and one more of each pack";
    EXPECT_EQ(Resources().at(kGoldType), gold + 40000);
    EXPECT_EQ(Check(4), ResultCode::LimitReached);
    // Pack 2 was never bought alone; its single sale is used up by the bundle. Pack 18 has 1 of 3
    // and stays on sale.
    EXPECT_EQ(Check(2), ResultCode::LimitReached);
    EXPECT_EQ(Check(18), ResultCode::Ok);
    // The offers do not renew with the day, and the store keeps them over a restart.
    now += kDayMs;
    Start();
    EXPECT_EQ(Bought(), all);
    // Pack 19 is at 2 of 2, and neither the new day nor the restart gives it back.
    EXPECT_EQ(Check(19), ResultCode::LimitReached);
}

TEST_F(Offers, ASoldOutPackKeepsItsBundleFromTheStore)
{
    EXPECT_EQ(Grant("treasure_pack", "20"), StorePurchase::kVerified);
    EXPECT_EQ(Check(20), ResultCode::LimitReached);
    // The bundle itself is unsold, but it would add a second treasure_pack to a limit of one. Pack
    // 18 stays on sale because the block works from pack to bundle and not between packs.
    EXPECT_EQ(Check(4), ResultCode::LimitReached);
    EXPECT_EQ(Check(18), ResultCode::Ok);
}

// Commodities 5 (500 gold, 5 a day) and 15 (20 diamonds, 3 a day) are priced in adverts; the privilege
// pack 17 ("privilege") spares its buyer the adverts.
TEST_F(ShopAnswers, AdvertGoodsBuyAtOnceOnlyForARoleThePrivilegeSparesAdverts)
{
    // Asks the peer afresh on each call, so it shows what the role info says at that moment and
    // not what a push announced.
    const auto spared = [&]
    {
        const auto reply = client->Request(167, Msg::GCxRoleInfoRequest{});
        const auto* info = reply.As<Msg::GCxRoleInfoRespond>();
        return info != nullptr && info->IsFreeAdvertising();
    };
    // Start listens to 410 alone, so 476 has to be added before the grant that sends it.
    client->Listen(476);
    EXPECT_FALSE(spared());
    EXPECT_EQ(Buy(5).code, ResultCode::BadValue) << "without the privilege the advert is watched";
    // The refused purchase is not counted, which leaves all five of the day for the loop below.
    EXPECT_TRUE(Bought().empty());

    EXPECT_EQ(peer->GrantStorePurchase(client->RoleId(), {"privilege", "GPA.17", "token-17"}),
              StorePurchase::kVerified);
    // The privilege is announced by a push of its own, so an open client can stop showing adverts
    // without asking for the role info again.
    ASSERT_TRUE(client->RunUntil([&] { return client->Pushes(476).size() == 1; }));
    const auto* change =
        dynamic_cast<const Msg::GCxRoleBaseChangeEvent*>(client->Pushes(476)[0].MessageBody.get());
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(change->IsFreeAdvertising());
    EXPECT_TRUE(spared());

    const std::int64_t gold = Resources().at(kGoldType);
    // Five is the daily limit of commodity 5. The privilege removes the advert but not the limit,
    // so the sixth is refused.
    for (int i = 0; i < 5; ++i)
    {
        const auto reply = Buy(5);
        ASSERT_NE(reply.As<Msg::GCxBuyCommodityResponse>(), nullptr) << i << ": " << reply.code;
    }
    EXPECT_EQ(Buy(5).code, ResultCode::LimitReached);
    // 5 * 500 = 2500 gold is the whole change, so no price was taken off.
    EXPECT_EQ(Resources().at(kGoldType), gold + 5 * 500) << "nothing paid";
    Start();
    EXPECT_TRUE(spared()) << "the privilege lasts";
    EXPECT_NE(Buy(15).As<Msg::GCxBuyCommodityResponse>(), nullptr);
    // The clock did not move over the restart, so the five purchases still belong to the current
    // day.
    EXPECT_EQ(Bought().at(5), 5);
}

}  // namespace
