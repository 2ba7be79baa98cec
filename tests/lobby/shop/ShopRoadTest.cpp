#include "core/events/EventsManager.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "app/config/PChannelConfig.h"
#include "lobby/activity/ILActivityMsg.h"
#include "lobby/activity/ILActivitySystem.h"
#include "lobby/heroes/ILCharacterMsg.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILPaymentMgr.h"
#include "lobby/shop/store/ILShopEvents.h"
#include "lobby/shop/store/ILShopLobbyNeighbours.h"
#include "lobby/shop/store/ILShopMsg.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "lobby/start/ILHeroLobbyNeighbours.h"
#include "lobby/start/ILLobbyPlayerNeighbours.h"
#include "tests/lobby/support/LoginRoadDriver.h"
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/PlayerState.h"
#include "tests/platform/channels/PaymentFixture.h"
#include "tests/support/LobbyReset.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/payment.dm.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace Quillmere::Platform::testing
{
namespace
{

using dm::tests::lobby::LoginRoadDriver;
using dm::tests::peers::game::PlayerState;
using dm::tests::peers::game::Statement;
using dm::tests::peers::game::StorePurchase;
using Quillmere::UI::ILCurrencySystem;
using Quillmere::UI::ILItemSystem;
using Quillmere::UI::ILPowerupSystem;
using Quillmere::UI::ILShopSystem;

// The sample shops: 6 (daily, 1000 gold) gives 5 hero pieces (1002); 1 (daily, 50 diamonds) 5000 gold;
// 8 (mysterious, 30 diamonds) 3 universal pieces (1014); 3 (top-up, "diamond_100") 100 diamonds.
constexpr std::int32_t kGoldType = 18;
constexpr std::int32_t kDiamondType = 19;
constexpr std::int32_t kHeroPieces = 1002;
constexpr std::int32_t kAnyPieces = 1014;
constexpr std::int64_t kDayMs = 86'400'000;
constexpr const char* kToken = "purchase-SECRET-token";
constexpr const char* kDetails =
    R"({"Code":0,"items":[{"productId":"diamond_100","oneTimeDetails":{"formattedPrice":"$0.99",)"
    R"("priceAmountMicros":990000,"priceCurrencyCode":"USD"}}]})";

std::string Purchased(const std::string& token)
{
    return R"({"Code":0,"items":[{"products":["diamond_100"],"orderId":"GPA.7","packageName":"com.example.game",)"
           R"("purchaseToken":")" +
           token + R"(","signature":"sig","purchaseState":1}]})";
}

// What one side holds: currencies by type and items by id.
struct Holdings
{
    std::map<std::int32_t, std::int64_t> resources;
    std::map<std::int32_t, std::int64_t> items;
    friend bool operator==(const Holdings&, const Holdings&) = default;
};

std::ostream& operator<<(std::ostream& out, const Holdings& h)
{
    for (const auto& [type, value] : h.resources)
    {
        out << "r" << type << "=" << value << " ";
    }
    for (const auto& [id, count] : h.items)
    {
        out << "i" << id << "=" << count << " ";
    }
    return out;
}

// The whole road against the game peer and the payment service: the log-in fills the inventory and the
// shops, then gold, diamonds and real money buy, the daily shop renews, pieces are exchanged, and after
// each step, and after both sides restart, the client holds what the peer's store holds.
class ShopRoad : public PaymentFixture
{
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        StartPeer(certs.loopback);
        bundle = Quillmere::Config::PChannelConfig::bundleId;
        Quillmere::Config::PChannelConfig::bundleId = "com.example.drakmoor";
        now = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
        dm::tests::peers::game::GamePeerOptions options;
        options.store = folder.Root() / "players.db";
        options.fresh = true;
        options.clock = [this] { return now.load(); };
        driver = std::make_unique<LoginRoadDriver>(folder.Root() / "client", options);
        StartLobby();
    }
    void TearDown() override
    {
        StopLobby();
        driver.reset();
        Quillmere::Config::PChannelConfig::bundleId = bundle;
        PaymentFixture::TearDown();
    }

    // The lobby's systems as the start object starts them, then the log-in road.
    void StartLobby()
    {
        Quillmere::UI::ILLobbyPlayerNeighbours::Install();
        Quillmere::UI::ILShopLobbyNeighbours::Install();
        Quillmere::UI::ILHeroLobbyNeighbours::Install();
        ILCurrencySystem::Instance()->Init();
        Quillmere::UI::ILPowerupSystem::Instance()->Init();
        ILItemSystem::Instance()->Init();
        Quillmere::UI::ILCharacterSystem::Instance()->Init();
        ILShopSystem::Instance()->Init();
        ASSERT_TRUE(driver->LogIn(10000));
        // The driver's gateway manager, which keeps the pushes' handlers, was made by the log-in.
        Quillmere::UI::ILShopMsg::Init();
        Core::ILPaymentMgr::InitPayment();
        ASSERT_TRUE(BillingAnswer("Init", R"({"Code":0})"));
        ASSERT_TRUE(BillingAnswer("QueryProductDetails", kDetails));
        ASSERT_TRUE(BillingAnswer("QueryPurchases", R"({"Code":0,"items":[]})"));
        roleId = StoreRole();
    }
    void StopLobby()
    {
        Core::ILPaymentMgr::Reset();
        dm::tests::ResetLobbySingletons();
        Quillmere::UI::ILPlayerNeighbours::Bind(nullptr);
        SecondTicker::Destroy();
    }
    void Restart()
    {
        StopLobby();
        driver->Restart();
        StartLobby();
    }

    std::int64_t StoreRole()
    {
        std::int64_t role = 0;
        driver->Peer().Store().Read(
            [&](sqlite3* db)
            {
                Statement find(db, "SELECT role_id FROM roles");
                role = find.Step() ? find.Int(0) : 0;
            });
        return role;
    }
    Holdings Store()
    {
        Holdings held;
        driver->Peer().Store().Read(
            [&](sqlite3* db)
            {
                PlayerState state(db, driver->Peer().Data());
                for (const auto& [type, value] : state.Resources(roleId))
                {
                    held.resources[type] = value;
                }
                for (const auto& [id, count] : state.Items(roleId))
                {
                    held.items[id] = count;
                }
            });
        return held;
    }
    // The client's view of whatever the store lists.
    Holdings Client(const Holdings& like)
    {
        Holdings held;
        for (const auto& [type, value] : like.resources)
        {
            held.resources[type] = ILCurrencySystem::Instance()->GetResCount(type);
        }
        for (const auto& [id, count] : like.items)
        {
            // A skill item keeps no record: the client holds it as its series' first powerup, unlocked.
            const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(id);
            const ILSkillSeriesCfg* series = cfg != nullptr && cfg->type == ILConstCfg::skillType()
                                                 ? ILCfgMgr::GetILSkillSeriesCfg(cfg->linkId)
                                                 : nullptr;
            if (series != nullptr && series->skillIDs.has_value() && !series->skillIDs->empty())
            {
                const auto* powerup =
                    ILPowerupSystem::Instance()->GetPowerupDataByID(series->skillIDs->front());
                held.items[id] = powerup != nullptr && powerup->unlock ? 1 : 0;
                continue;
            }
            const auto* item = ILItemSystem::Instance()->GetILItemDataByID(id);
            held.items[id] = item != nullptr ? item->count : 0;
        }
        return held;
    }
    void ExpectAgree(const char* after)
    {
        const Holdings store = Store();
        EXPECT_EQ(Client(store), store) << after;
    }
    std::int64_t Res(std::int32_t type) { return ILCurrencySystem::Instance()->GetResCount(type); }
    std::int32_t Bought(std::int32_t commodityId)
    {
        const auto* info = ILShopSystem::Instance()->GetCommodityInfoByID(commodityId);
        return info != nullptr ? info->boughtNum : -1;
    }
    bool Until(const std::function<bool()>& done)
    {
        return driver->RunUntil(
            [&]
            {
                queue.Drain();
                return done();
            },
            5000);
    }
    std::size_t Requests(std::int32_t id) const
    {
        std::size_t n = 0;
        for (const std::int32_t seen : driver->Peer().Requests())
        {
            n += seen == id ? 1 : 0;
        }
        return n;
    }

    // One purchase down the store road: the server's check, billing started again, the store sheet and
    // the receipt to the payment service; then the game server's grant of what the service posted. The
    // grant's verdict, or -1 when the road stopped before it.
    std::int32_t StoreBuy(std::int32_t commodity, const std::string& product, const std::string& token)
    {
        const std::string details = R"({"Code":0,"items":[{"productId":")" + product +
                                    R"(","oneTimeDetails":{"formattedPrice":"$1.99",)"
                                    R"("priceAmountMicros":1990000,"priceCurrencyCode":"USD"}}]})";
        const std::size_t checks = Requests(408);
        const std::size_t sheets = java.Count("Purchase");
        const std::size_t posted = peer->Posts().size();
        ILShopSystem::Instance()->BuyCommodity(commodity, 1);
        const std::size_t queries = java.Count("QueryProductDetails");
        if (!Until([&] { return Requests(408) == checks + 1; }))
        {
            return -1;
        }
        driver->RunUntil([] { return false; }, 200);
        BillingAnswer("Init", R"({"Code":0})");
        if (!Until([&] { return java.Count("QueryProductDetails") > queries; }))
        {
            return -1;
        }
        BillingAnswer("QueryProductDetails", details);
        const std::string order = "GPA." + std::to_string(commodity);
        if (java.Count("Purchase") != sheets + 1 ||
            !BillingAnswer("Purchase", R"({"Code":0,"items":[{"products":[")" + product +
                                           R"("],"orderId":")" + order +
                                           R"(","packageName":"com.example.game","purchaseToken":")" + token +
                                           R"(","signature":"sig","purchaseState":1}]})") ||
            !Settle())
        {
            return -1;
        }
        const auto posts = peer->Posts();
        if (posts.size() != posted + 1)
        {
            return -1;
        }
        const auto message = PlatformManager::UnPackProtoMsg(posts.back().body);
        const auto* event =
            dynamic_cast<const Com::Quillmere::Drakmoor2::Protocol::Msg::HCxGooglePayEvent*>(message.get());
        if (event == nullptr)
        {
            return -1;
        }
        return driver->Peer().GrantStorePurchase(roleId, {event->ProductId(), order, event->PurchaseToken()});
    }

    std::atomic<std::int64_t> now{0};
    std::unique_ptr<LoginRoadDriver> driver;
    std::int64_t roleId = 0;
    std::string bundle;
};

TEST_F(ShopRoad, GoldDiamondsAndRealMoneyBuyTheDailyShopRenewsAndPiecesExchangeWithClientAndStoreAgreeing)
{
    ASSERT_NE(roleId, 0);
    ASSERT_NE(ILShopSystem::Instance()->GetShopDataByShopType(1), nullptr) << "the log-in read the shops";
    ExpectAgree("the log-in");
    const std::int64_t gold = Res(kGoldType);
    const std::int64_t diamonds = Res(kDiamondType);

    // Gold.
    ILShopSystem::Instance()->BuyCommodity(6, 1);
    ASSERT_TRUE(Until([&] { return Bought(6) == 1; }));
    EXPECT_EQ(Res(kGoldType), gold - 1000);
    ExpectAgree("a gold purchase");

    // Diamonds, in the daily and the mysterious shop.
    ILShopSystem::Instance()->BuyCommodity(1, 1);
    ASSERT_TRUE(Until([&] { return Bought(1) == 1; }));
    ILShopSystem::Instance()->BuyCommodity(8, 1);
    ASSERT_TRUE(Until([&] { return Bought(8) == 1; }));
    EXPECT_EQ(Res(kDiamondType), diamonds - 50 - 30);
    EXPECT_EQ(Res(kGoldType), gold - 1000 + 5000);
    ExpectAgree("diamond purchases");

    // The universal pieces become hero pieces.
    const std::int32_t pieces = ILItemSystem::Instance()->ItemCount(kHeroPieces);
    Quillmere::UI::ILCharacterMsg::SendExchangeCharacterPieceRequest(kHeroPieces, 3);
    ASSERT_TRUE(Until([&] { return ILItemSystem::Instance()->ItemCount(kHeroPieces) == pieces + 3; }));
    EXPECT_EQ(ILItemSystem::Instance()->ItemCount(kAnyPieces), 0);
    ExpectAgree("a piece exchange");

    // Real money: the server's check, the store sheet, the receipt to the payment service, then the
    // game server's verdict pushed back; the purchase is consumed once granted.
    ASSERT_NE(ILShopSystem::Instance()->GetCommodityInfoByID(3), nullptr);
    EXPECT_EQ(ILShopSystem::Instance()->GetCommodityInfoByID(3)->purchaseCode, "diamond_100");
    ILShopSystem::Instance()->BuyCommodity(3, 1);
    // The server's check cleared it: the platform starts billing and asks for the product again.
    const std::size_t queries = java.Count("QueryProductDetails");
    ASSERT_TRUE(Until([&] { return Requests(408) == 1; }));
    driver->RunUntil([] { return false; }, 200);
    BillingAnswer("Init", R"({"Code":0})");
    ASSERT_TRUE(Until([&] { return java.Count("QueryProductDetails") > queries; }));
    BillingAnswer("QueryProductDetails", kDetails);
    ASSERT_EQ(java.Count("Purchase"), 1u);
    ASSERT_TRUE(BillingAnswer("Purchase", Purchased(kToken)));
    ASSERT_TRUE(Settle());
    const auto posts = peer->Posts();
    ASSERT_EQ(posts.size(), 1u);
    const auto message = PlatformManager::UnPackProtoMsg(posts[0].body);
    const auto* event =
        dynamic_cast<const Com::Quillmere::Drakmoor2::Protocol::Msg::HCxGooglePayEvent*>(message.get());
    ASSERT_NE(event, nullptr);
    const StorePurchase purchase{event->ProductId(), "GPA.7", event->PurchaseToken()};
    EXPECT_EQ(driver->Peer().GrantStorePurchase(roleId, purchase), StorePurchase::kVerified);
    ASSERT_TRUE(Until([&] { return Bought(3) == 1; }));
    EXPECT_EQ(Res(kDiamondType), diamonds - 80 + 100);
    ASSERT_TRUE(Until([&] { return java.Count("Consume") == 1; }));
    EXPECT_EQ(java.LastTexts("Consume"), std::vector<std::string>{kToken});
    ExpectAgree("a store purchase");

    // The same receipt again grants nothing.
    EXPECT_EQ(driver->Peer().GrantStorePurchase(roleId, purchase), StorePurchase::kDuplicate);
    driver->RunUntil([] { return false; }, 200);
    EXPECT_EQ(Res(kDiamondType), diamonds - 80 + 100);
    ExpectAgree("a repeated receipt");

    // A day later the daily shop renews: the client reads the shops again at the announced time.
    const std::size_t reads = Requests(379);
    now += kDayMs;
    Drakmoor2::Tools::TimeTool::setServerMillisec(now.load());
    ILShopSystem::Instance()->SecondUpdate();
    ASSERT_TRUE(Until([&] { return Requests(379) > reads && Bought(6) == 0; }));
    EXPECT_EQ(Bought(1), 0);
    ExpectAgree("the daily renewal");

    // Both sides restart: the log-in brings back what the store holds.
    const Holdings before = Store();
    Restart();
    EXPECT_EQ(Store(), before);
    ExpectAgree("a restart of both");
    EXPECT_EQ(Bought(3), 1) << "the top-up count survives";
    EXPECT_EQ(Bought(6), 0);
    ExpectNoSecretLeaked({kToken});
}

TEST_F(ShopRoad, PurchasesTheServerRefusesOrTheClientCannotPayChangeNothing)
{
    const Holdings start = Store();
    // A price the player cannot pay: refused here, nothing sent.
    const std::size_t buys = Requests(377);
    ILCurrencySystem::Instance()->ReciveCurrency(kGoldType, 999);
    ILShopSystem::Instance()->BuyCommodity(6, 1);
    driver->RunUntil([] { return false; }, 100);
    EXPECT_EQ(Requests(377), buys);
    ILCurrencySystem::Instance()->ReciveCurrency(kGoldType, start.resources.at(kGoldType));
    // An answer for a commodity no shop lists: no purchase event, nothing applied.
    int completed = 0;
    const auto heard = Quillmere::Core::EventsManager::EventHandler::From(
        &completed, [&completed](Quillmere::Core::EventData&) { ++completed; });
    Quillmere::Core::EventsManager::Subscrib(Quillmere::UI::ShopEvents::BuyCommodityComplete, heard);
    // Grants for a commodity no shop lists, and counts of -1 and 2^31 (a wrapped int32): each carries
    // diamonds, and none may reach the inventory.
    const struct
    {
        std::int32_t commodity;
        std::int64_t bought;
    } grants[] = {{999, 1}, {6, -1}, {6, std::int64_t{1} << 31}};
    for (const auto& g : grants)
    {
        Com::Quillmere::Drakmoor2::Protocol::Msg::GCxCommodityChangeEvent push;
        auto& info = push.MutableRoleCommodityOperateInfos();
        info.SetCommodityId(g.commodity);
        info.SetStoreType(1);
        info.SetBoughtNum(static_cast<std::int32_t>(g.bought));
        auto& gift = push.MutableRewards().Resources().emplace_back();
        gift.SetType(kDiamondType);
        gift.SetChangeValue(1000);
        gift.SetNewCurValue(99999);
        driver->Peer().Push(591, push);
    }
    driver->RunUntil([] { return false; }, 300);
    Quillmere::Core::EventsManager::UnSubscrib(Quillmere::UI::ShopEvents::BuyCommodityComplete, heard);
    EXPECT_EQ(completed, 0);
    ExpectAgree("a refused grant");
    EXPECT_EQ(Store(), start);
}

// The month card (commodity 12, "month_card") through the store road, then its daily reward: once a
// UTC day, again after the daily reset, with the client and the store agreeing throughout.
TEST_F(ShopRoad, TheMonthCardIsBoughtThroughTheStoreAndItsRewardClaimedOnceADay)
{
    using Quillmere::UI::ILActivitySystem;
    // After the log-in, whose gateway manager keeps the pushes' handlers.
    ILActivitySystem::Instance()->Init();
    ILActivitySystem::Instance()->ReciveGetRoleMonthCardInfo(false, std::nullopt);
    ASSERT_NE(ILShopSystem::Instance()->GetCommodityInfoByID(12), nullptr);
    EXPECT_EQ(ILShopSystem::Instance()->GetCommodityInfoByID(12)->purchaseCode, "month_card");
    const std::string details =
        R"({"Code":0,"items":[{"productId":"month_card","oneTimeDetails":{"formattedPrice":"$4.99",)"
        R"("priceAmountMicros":4990000,"priceCurrencyCode":"USD"}}]})";
    ASSERT_TRUE(BillingAnswer("QueryProductDetails", details));
    const std::int64_t diamonds = Res(kDiamondType);
    ASSERT_EQ(StoreBuy(12, "month_card", "card-SECRET-token"), StorePurchase::kVerified);
    const StorePurchase purchase{"month_card", "GPA.12", "card-SECRET-token"};
    // The card's state is pushed with the grant.
    ASSERT_TRUE(Until([&] { return ILActivitySystem::Instance()->haveMonthCard(); }));
    const auto card = [&](const char* column)
    {
        std::int64_t value = -1;
        driver->Peer().Store().Read(
            [&](sqlite3* db)
            {
                Statement find(db, std::string("SELECT ") + column + " FROM month_cards WHERE role_id = ?1");
                find.Bind(1, roleId);
                value = find.Step() ? find.Int(0) : -1;
            });
        return value;
    };
    ASSERT_TRUE(ILActivitySystem::Instance()->subMonthCardInfo().has_value());
    EXPECT_EQ(ILActivitySystem::Instance()->subMonthCardInfo()->finishTime, card("finish_ms"));
    EXPECT_EQ(card("finish_ms"), now.load() + 30 * kDayMs);
    EXPECT_TRUE(ILActivitySystem::Instance()->MonthCardRewardOpen());
    EXPECT_EQ(Res(kDiamondType), diamonds + 300) << "the purchase rewards";
    ExpectAgree("the month card bought");
    // The same receipt again extends nothing.
    EXPECT_EQ(driver->Peer().GrantStorePurchase(roleId, purchase), StorePurchase::kDuplicate);
    EXPECT_EQ(card("finish_ms"), now.load() + 30 * kDayMs);

    // Today's reward, once.
    int claims = 0;
    int refused = 0;
    Quillmere::UI::ILActivityMsg::SendGCxGetRoleMonthCardRewardRequest([&] { ++claims; });
    ASSERT_TRUE(Until([&] { return claims == 1 && !ILActivitySystem::Instance()->MonthCardRewardOpen(); }));
    EXPECT_EQ(card("claimed_day"), now.load() / kDayMs);
    EXPECT_EQ(Res(kDiamondType), diamonds + 300 + 100);
    ExpectAgree("today's reward");
    Quillmere::UI::ILActivityMsg::SendGCxGetRoleMonthCardRewardRequest([&] { ++claims; },
                                                                       [&](std::int32_t) { ++refused; });
    ASSERT_TRUE(Until([&] { return refused == 1; }));
    EXPECT_EQ(claims, 1);
    ExpectAgree("a second claim the same day");

    // After the daily reset the client asks again by itself and the day opens.
    now = (now.load() / kDayMs + 1) * kDayMs + 3'000;
    Drakmoor2::Tools::TimeTool::setServerMillisec(now.load());
    const std::size_t asks = Requests(450);
    ILActivitySystem::Instance()->SecondUpdate();
    ASSERT_TRUE(Until([&] { return ILActivitySystem::Instance()->MonthCardRewardOpen(); }));
    EXPECT_EQ(Requests(450), asks + 1);
    Quillmere::UI::ILActivityMsg::SendGCxGetRoleMonthCardRewardRequest([&] { ++claims; });
    ASSERT_TRUE(Until([&] { return claims == 2; }));
    EXPECT_EQ(card("claimed_day"), now.load() / kDayMs);
    ExpectAgree("the next day's reward");
    ExpectNoSecretLeaked({"card-SECRET-token"});
}

// The offers (shop 2) through the store road: a pack, then the bundle of all four packs, which counts
// one more of each; the privilege pack (17) spares adverts from then on, so an advert good (5) is bought
// at once with 377. Client and store agree throughout and after both restart.
TEST_F(ShopRoad, APackAndTheBundleBuyThroughTheStoreAndThePrivilegeBuysAdvertGoodsAtOnce)
{
    ASSERT_NE(ILShopSystem::Instance()->GetShopDataByShopType(2), nullptr);
    const auto* offer = ILShopSystem::Instance()->GetCommodityInfoByID(4);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->purchaseCode, "bundle_all");
    const std::int64_t gold = Res(kGoldType);

    ASSERT_EQ(StoreBuy(19, "hero_pack", "pack-SECRET-token"), StorePurchase::kVerified);
    ASSERT_TRUE(Until([&] { return Bought(19) == 1; }));
    ExpectAgree("a pack bought");
    EXPECT_TRUE(ILShopSystem::IsCanBuy(*offer, 1)) << "every pack has a purchase left";
    ASSERT_EQ(StoreBuy(4, "bundle_all", "bundle-SECRET-token"), StorePurchase::kVerified);
    ASSERT_TRUE(Until([&] { return Bought(4) == 1; }));
    const std::map<std::int32_t, std::int32_t> packs{{2, 1}, {18, 1}, {19, 2}, {20, 1}};
    for (const auto& [id, count] : packs)
    {
        EXPECT_EQ(Bought(id), count) << id;
    }
    EXPECT_EQ(Res(kGoldType), gold + 40000);
    EXPECT_FALSE(ILShopSystem::IsCanBuy(*offer, 1));
    ExpectAgree("the bundle bought");

    // Bought once more through the entry, the bundle stops at the client's own limit.
    const std::size_t checks = Requests(408);
    ILShopSystem::Instance()->BuyCommodity(4, 1);
    driver->RunUntil([] { return false; }, 200);
    EXPECT_EQ(Requests(408), checks);

    // The privilege: push 476 sets the flag, and an advert good goes out as 377 and is granted.
    ASSERT_EQ(StoreBuy(17, "privilege", "privilege-SECRET-token"), StorePurchase::kVerified);
    ASSERT_TRUE(Until([&] { return Quillmere::UI::ILPlayerSystem::isFreeAdvertising(); }));
    const std::size_t buys = Requests(377);
    ILShopSystem::Instance()->BuyCommodity(5, 1);
    ASSERT_TRUE(Until([&] { return Bought(5) == 1; }));
    EXPECT_EQ(Requests(377), buys + 1);
    ExpectAgree("an advert good without the advert");

    const Holdings before = Store();
    Restart();
    EXPECT_EQ(Store(), before);
    ExpectAgree("a restart of both");
    EXPECT_EQ(Bought(4), 1);
    EXPECT_EQ(Bought(19), 2);
    EXPECT_TRUE(Quillmere::UI::ILPlayerSystem::isFreeAdvertising()) << "the role info brings the flag back";
    ExpectNoSecretLeaked({"pack-SECRET-token", "bundle-SECRET-token", "privilege-SECRET-token"});
}

}  // namespace
}  // namespace Quillmere::Platform::testing
