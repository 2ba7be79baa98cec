/*
 * Sells the shops' goods: it lists shops, takes in-game payments, refreshes stock, hands out the
 * film shop's viewing award and grants real-money purchases. Purchase counts, refreshes and awards
 * are stored with a day number, and the handlers read them through BoughtToday, RefreshesUsed and
 * TimesAwardCollected, which treat an outdated day as nothing done, so no nightly clean-up is
 * needed. Real money takes two steps: PurchaseCheck says whether a purchase may start, and
 * GrantStorePurchase later turns the paid receipt into goods. Handlers that send a shop back write
 * their changes first and then call FillStore, which reads the database again.
 */
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

constexpr std::int32_t kBuyCommodityRequest = 377;
constexpr std::int32_t kBuyCommodityResponse = 378;
constexpr std::int32_t kGetCommoditiesResponse = 380;
constexpr std::int32_t kRefreshCommoditiesResponse = 382;
constexpr std::int32_t kPurchaseCheckResponse = 409;
constexpr std::int32_t kTimesAwardRequest = 390;
constexpr std::int32_t kTimesAwardResponse = 391;
// The shop whose purchases count towards the viewing award in TimesAward.
constexpr std::int32_t kFilmShop = 3;
// The next five values are the currency types of a commodity row. They decide the path: gold,
// diamond and free goods go through BuyCommodity, adverts too for some roles, and money through
// PurchaseCheck and GrantStorePurchase.
constexpr std::int32_t kGold = 1;
constexpr std::int32_t kDiamond = 2;
constexpr std::int32_t kMoney = 3;
constexpr std::int32_t kAdvert = 4;
constexpr std::int32_t kFree = 5;
// The upper bound on one purchase's count, which also keeps the sums with stored counts and the
// limit small.
constexpr std::int32_t kMostAtOnce = 999;
// A paid commodity from one of these three shops brings an extra effect besides its items; see the
// end of GrantStorePurchase.
constexpr std::int32_t kMonthCardShop = 8;
constexpr std::int32_t kGrowthFundShop = 7;
constexpr std::int32_t kPrivilegeShop = 9;
constexpr std::int32_t kRoleBaseChangeEvent = 476;
constexpr std::int64_t kDayMs = 86'400'000;
// The mysterious shop's refreshes beyond its free ones, and what each of them costs in diamonds.
constexpr std::int32_t kPaidRefreshes = 3;
constexpr std::int32_t kRefreshDiamonds = 20;

// The division drops the remainder, so a whole day shares one number: 86,399,999 ms gives 0 and
// 86,400,000 ms gives 1. Each day column in this file holds this number.
std::int64_t Today(const AnswerContext& context)
{
    return context.nowMs / kDayMs;
}

// A tab missing from the tables counts as not daily, so its purchase counts do not lapse with the
// day.
bool IsDaily(const AnswerContext& context, std::int32_t storeTab)
{
    const auto& tabs = context.data.StoreTabs();
    const auto found = tabs.find(storeTab);
    return found != tabs.end() && found->second.daily;
}

// A purchase count of a shop that renews each day counts only on the day it was made.
std::int32_t BoughtToday(AnswerContext& context, const CommodityRow& row)
{
    // Parameters are bound from 1 but columns are read from 0, so Int(0) is bought and Int(1) is
    // day.
    Statement find(context.state.Db(),
                   "SELECT bought, day FROM commodity_purchases WHERE role_id = ?1 AND commodity_id = ?2");
    find.Bind(1, context.session.roleId).Bind(2, row.id);
    if (!find.Step())
    {
        return 0;
    }
    // The old row stays as it is and only reads as 0; the next SetBoughtToday writes over it. For
    // other shops the day is ignored and the count runs on until a refresh sets it to 0.
    if (IsDaily(context, row.storeTabId) && find.Int(1) != Today(context))
    {
        return 0;
    }
    return static_cast<std::int32_t>(find.Int(0));
}

// Takes the new total, not the increase: callers read BoughtToday, add to it and pass the sum.
void SetBoughtToday(AnswerContext& context, const CommodityRow& row, std::int32_t bought)
{
    // Must come before the UPDATE, which creates no row and can only stamp the day on one that is
    // already there.
    context.state.SetBought(context.session.roleId, row.id, row.storeTabId, bought);
    Statement day(context.state.Db(),
                  "UPDATE commodity_purchases SET day = ?3 WHERE role_id = ?1 AND commodity_id = ?2");
    day.Bind(1, context.session.roleId).Bind(2, row.id).Bind(3, Today(context)).Run();
}

std::int32_t RefreshesUsed(AnswerContext& context, std::int32_t storeTab)
{
    Statement find(context.state.Db(),
                   "SELECT used, day FROM shop_refreshes WHERE role_id = ?1 AND store_type = ?2");
    find.Bind(1, context.session.roleId).Bind(2, storeTab);
    // The && matters: the columns are read only when Step has found a row. A row of an earlier day
    // gives 0, which brings back the free refreshes.
    return find.Step() && find.Int(1) == Today(context) ? static_cast<std::int32_t>(find.Int(0)) : 0;
}

// One row per role holds the last day of collection, so the award opens again by itself when Today
// moves on.
bool TimesAwardCollected(AnswerContext& context)
{
    Statement find(context.state.Db(), "SELECT day FROM shop_times_awards WHERE role_id = ?1");
    find.Bind(1, context.session.roleId);
    return find.Step() && find.Int(0) == Today(context);
}

// Whether a bundle's packs each have a purchase left; a pack the tables lack does not block it.
bool PacksLeft(AnswerContext& context, const CommodityRow& bundle)
{
    for (const std::int32_t id : bundle.includeGift)
    {
        const CommodityRow* pack = context.data.Commodity(id);
        // A negative limit means no limit. One sold-out pack is enough to block the bundle, and a
        // commodity without packs passes.
        if (pack != nullptr && pack->purchaseLimit >= 0 && BoughtToday(context, *pack) >= pack->purchaseLimit)
        {
            return false;
        }
    }
    return true;
}

void FillOperateInfo(Msg::SubRoleCommodityOperateInfo& info, const CommodityRow& row, std::int32_t bought)
{
    info.SetCommodityId(row.id);
    info.SetBoughtNum(bought);
    info.SetStoreType(row.storeTabId);
}

// One shop as the client gets it, with the counts of its commodities appended to `counts`.
void FillStore(AnswerContext& context, const StoreTabRow& tab, Msg::SubStoreInfo& store,
               std::vector<Msg::SubRoleCommodityOperateInfo>& counts)
{
    store.SetStoreType(tab.id);
    // Every shop is read again at the next UTC midnight: the daily ones renew then.
    store.SetNextRefreshStoreTime((Today(context) + 1) * kDayMs);
    // The start of the current day, exactly one day before the next refresh time set above.
    store.SetStoreCreatTime(Today(context) * kDayMs);
    if (tab.id == kFilmShop)
    {
        store.SetIsReceiveTimesAward(TimesAwardCollected(context));
    }
    if (tab.canRefresh)
    {
        const std::int32_t used = RefreshesUsed(context, tab.id);
        // With 2 free refreshes and 1 used, 2 + 3 - 1 leaves 4. The max keeps the number from
        // going below 0 when more were used than the tables now allow.
        store.SetRemainingRefreshTimes(std::max(0, tab.freeTimes + kPaidRefreshes - used));
        // The price of the next refresh: 0 while a free one is left, 20 after that.
        // RefreshCommodities charges by the same comparison, so the two have to change together.
        store.SetRefreshNeedNum(used < tab.freeTimes ? 0 : kRefreshDiamonds);
    }
    for (const CommodityRow* row : context.data.CommoditiesOf(tab.id))
    {
        auto& info = store.CommodityInfos().emplace_back();
        info.SetCommodityId(row->id);
        info.SetPurchaseLimit(row->purchaseLimit);
        info.SetCurrencyType(row->currencyType);
        info.SetCurrencyNum(row->price);
        info.SetStoreType(row->storeTabId);
        // Only commodities with a count are listed, so the client has to take a missing entry as
        // none bought.
        if (const std::int32_t bought = BoughtToday(context, *row); bought > 0)
        {
            FillOperateInfo(counts.emplace_back(), *row, bought);
        }
    }
}

// Gives `count` of what the commodity holds, into `rewards`. False for an item the tables lack.
bool Give(AnswerContext& context, const CommodityRow& row, std::int32_t count, Msg::SubRewards& rewards)
{
    // The ids and numbers are parallel lists: itemNums needs an entry for each id.
    for (std::size_t i = 0; i < row.itemIds.size(); ++i)
    {
        // Widened before multiplying: 3,000,000 of an item bought 999 times is 2,997,000,000, more
        // than 32 bits hold. Each change is also added to the rewards. The loop stops at the first
        // refusal, and callers then answer with a new message, so a half-filled reward list is not
        // sent.
        if (!context.state.Change(context.session.roleId, row.itemIds[i],
                                  static_cast<std::int64_t>(row.itemNums[i]) * count, &rewards))
        {
            return false;
        }
    }
    return true;
}

// Pays, gives and counts the purchase in one transaction: the rewards carry the new balance of what
// was paid with as well as what was bought.
Answer BuyCommodity(const Msg::GCxBuyCommodityRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxBuyCommodityResponse>();
    const CommodityRow* row = context.data.Commodity(request.CommodityID());
    if (row == nullptr)
    {
        return Reply(kBuyCommodityResponse, std::move(answer), ResultCode::UnknownThing);
    }
    const std::int32_t count = request.BuyNum();
    // Goods priced in adverts come through here only for a role spared them; the others watch the
    // advert, whose reward the advert network's callback grants.
    const bool inGame =
        row->currencyType == kGold || row->currencyType == kDiamond || row->currencyType == kFree ||
        (row->currencyType == kAdvert && IsAdvertFree(context.state.Db(), context.session.roleId));
    // A count of 0 or less would make the charge below nothing or even a gain, so it is refused
    // before any sum is done. Goods priced in money also end here, as inGame is false for them.
    if (count < 1 || count > kMostAtOnce || !inGame)
    {
        return Reply(kBuyCommodityResponse, std::move(answer), ResultCode::BadValue);
    }
    const std::int32_t bought = BoughtToday(context, *row);
    // Reaching the limit exactly is allowed: with a limit of 5 and 3 bought, 2 more pass and 3
    // more are refused. A negative limit skips the test.
    if (row->purchaseLimit >= 0 && bought + count > row->purchaseLimit)
    {
        return Reply(kBuyCommodityResponse, std::move(answer), ResultCode::LimitReached);
    }
    auto& rewards = answer->MutableRewards();
    if (row->currencyType == kGold || row->currencyType == kDiamond)
    {
        // A currency type is not an item id; the balance is kept under the item ids of GameData.
        const std::int32_t payWith =
            row->currencyType == kGold ? GameData::kGoldItem : GameData::kDiamondItem;
        // The charge is a negative change, refused when the role has too little. Free goods and
        // goods priced in adverts skip this block and cost nothing.
        if (!context.state.Change(context.session.roleId, payWith,
                                  -static_cast<std::int64_t>(row->price) * count, &rewards))
        {
            // A new, empty response takes the place of the first, whose rewards were already
            // handed to Change.
            return Reply(kBuyCommodityResponse, std::make_unique<Msg::GCxBuyCommodityResponse>(),
                         ResultCode::NotEnough);
        }
    }
    if (!Give(context, *row, count, rewards))
    {
        return Reply(kBuyCommodityResponse, std::make_unique<Msg::GCxBuyCommodityResponse>(),
                     ResultCode::UnknownThing);
    }
    // Counted only after paying and giving have both succeeded, with the total read before the
    // purchase.
    SetBoughtToday(context, *row, bought + count);
    FillOperateInfo(answer->MutableRoleCommodityOperateInfos(), *row, bought + count);
    return Reply(kBuyCommodityResponse, std::move(answer));
}

Answer GetCommodities(const Msg::GCxGetCommoditiesRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetCommoditiesResponse>();
    for (const auto& [id, tab] : context.data.StoreTabs())
    {
        // The counts of all shops go into one flat list; the store type in each entry tells them
        // apart.
        FillStore(context, tab, answer->StoreInfo().emplace_back(), answer->RoleCommodityOperateInfos());
    }
    return Reply(kGetCommoditiesResponse, std::move(answer));
}

// A refresh of a shop that allows one: its free refreshes first, then diamonds; its goods' counts
// start again.
Answer RefreshCommodities(const Msg::GCxRefreshCommoditiesRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxRefreshCommoditiesResponse>();
    const auto& tabs = context.data.StoreTabs();
    const auto tab = tabs.find(request.StoreType());
    // The order matters: the row may be read only after the test against end().
    if (tab == tabs.end() || !tab->second.canRefresh)
    {
        return Reply(kRefreshCommoditiesResponse, std::move(answer), ResultCode::BadValue);
    }
    const std::int32_t used = RefreshesUsed(context, tab->first);
    // With 2 free refreshes, uses 0 and 1 are free, 2 to 4 cost diamonds, and at 5 the limit is
    // reached.
    if (used >= tab->second.freeTimes + kPaidRefreshes)
    {
        return Reply(kRefreshCommoditiesResponse, std::move(answer), ResultCode::LimitReached);
    }
    // Change is called only once the free refreshes are gone, so a free refresh leaves the unit in
    // the answer untouched.
    if (used >= tab->second.freeTimes && !context.state.Change(context.session.roleId, GameData::kDiamondItem,
                                                               -kRefreshDiamonds, &answer->MutableUnit()))
    {
        return Reply(kRefreshCommoditiesResponse, std::make_unique<Msg::GCxRefreshCommoditiesResponse>(),
                     ResultCode::NotEnough);
    }
    // Inside DO UPDATE, plain day and used are the stored values and excluded.day is today. Both
    // assignments see the old row, so setting day does not disturb the CASE. A row of day 100 with
    // 3 used becomes 4 on day 100, but 1 on day 101.
    Statement count(context.state.Db(),
                    "INSERT INTO shop_refreshes (role_id, store_type, day, used) VALUES (?1, ?2, ?3, 1) "
                    "ON CONFLICT (role_id, store_type) DO UPDATE SET used = CASE WHEN day = excluded.day "
                    "THEN used + 1 ELSE 1 END, day = excluded.day");
    count.Bind(1, context.session.roleId).Bind(2, tab->first).Bind(3, Today(context)).Run();
    // Done before FillStore, which then finds counts of 0 and leaves them out, so the client sees
    // the goods as not yet bought.
    Statement reset(context.state.Db(),
                    "UPDATE commodity_purchases SET bought = 0 WHERE role_id = ?1 AND store_type = ?2");
    reset.Bind(1, context.session.roleId).Bind(2, tab->first).Run();
    FillStore(context, tab->second, answer->MutableStoreInfo(), answer->RoleCommodityOperateInfos());
    return Reply(kRefreshCommoditiesResponse, std::move(answer));
}

// The film shop's viewing award: once a day, after enough advert purchases of that day.
Answer TimesAward(const Msg::GCxGetShopTimesAwardRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetShopTimesAwardResponse>();
    const auto& tabs = context.data.StoreTabs();
    const auto tab = tabs.find(kFilmShop);
    if (tab == tabs.end())
    {
        return Reply(kTimesAwardResponse, std::move(answer), ResultCode::UnknownThing);
    }
    std::int32_t watched = 0;
    for (const CommodityRow* row : context.data.CommoditiesOf(kFilmShop))
    {
        // Adds up the counts of all goods in the shop, so two purchases of one and three of
        // another make 5.
        watched += BoughtToday(context, *row);
    }
    if (watched < context.data.Consts().viewingCumulativeNum)
    {
        return Reply(kTimesAwardResponse, std::move(answer), ResultCode::NotEnough);
    }
    // Tested after the number of views, so a role that is short gets NotEnough, and LimitReached
    // means the award was already taken today.
    if (TimesAwardCollected(context))
    {
        return Reply(kTimesAwardResponse, std::move(answer), ResultCode::LimitReached);
    }
    for (const auto& [item, count] : context.data.Consts().viewingCumulativeReward)
    {
        // Each reward is added to the same unit, so one answer carries them all.
        if (!context.state.Change(context.session.roleId, item, count, &answer->MutableUnit()))
        {
            return Reply(kTimesAwardResponse, std::make_unique<Msg::GCxGetShopTimesAwardResponse>(),
                         ResultCode::UnknownThing);
        }
    }
    // Replaces the day in the role's single row. It has to run before FillStore, which reads it
    // back to mark the award as received.
    Statement keep(context.state.Db(),
                   "INSERT INTO shop_times_awards (role_id, day) VALUES (?1, ?2) "
                   "ON CONFLICT (role_id) DO UPDATE SET day = excluded.day");
    keep.Bind(1, context.session.roleId).Bind(2, Today(context)).Run();
    // FillStore needs a list to append to; these counts are dropped, and only the shop itself goes
    // into the answer.
    std::vector<Msg::SubRoleCommodityOperateInfo> counts;
    FillStore(context, tab->second, answer->MutableStoreInfo(), counts);
    return Reply(kTimesAwardResponse, std::move(answer));
}

// Whether a real-money purchase may start: the commodity is sold for money and not sold out.
Answer PurchaseCheck(const Msg::GCxPurcaseBuyCheckRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxPurcaseBuyCheckResponse>();
    // Set before the checks, so a refusal names the commodity too.
    answer->SetCommodityID(request.CommodityID());
    const CommodityRow* row = context.data.Commodity(request.CommodityID());
    if (row == nullptr)
    {
        return Reply(kPurchaseCheckResponse, std::move(answer), ResultCode::UnknownThing);
    }
    if (row->currencyType != kMoney)
    {
        return Reply(kPurchaseCheckResponse, std::move(answer), ResultCode::BadValue);
    }
    // Nothing is written here, so a check that passes reserves nothing. For a bundle, its own
    // limit and those of its packs must all leave room for one more.
    if ((row->purchaseLimit >= 0 && BoughtToday(context, *row) >= row->purchaseLimit) ||
        !PacksLeft(context, *row))
    {
        return Reply(kPurchaseCheckResponse, std::move(answer), ResultCode::LimitReached);
    }
    return Reply(kPurchaseCheckResponse, std::move(answer), ResultCode::Ok);
}

}  // namespace

void AddShopAnswers(AnswerTable& table)
{
    // Handlers that write player state leave out the trailing true; GetCommodities and
    // PurchaseCheck, which only read, pass it.
    table.Add(AnswerTable::Rule<Msg::GCxBuyCommodityRequest>(kBuyCommodityRequest, true, &BuyCommodity));
    table.Add(AnswerTable::Rule<Msg::GCxGetCommoditiesRequest>(379, true, &GetCommodities, true));
    table.Add(AnswerTable::Rule<Msg::GCxRefreshCommoditiesRequest>(381, true, &RefreshCommodities));
    table.Add(AnswerTable::Rule<Msg::GCxPurcaseBuyCheckRequest>(408, true, &PurchaseCheck, true));
    table.Add(AnswerTable::Rule<Msg::GCxGetShopTimesAwardRequest>(kTimesAwardRequest, true, &TimesAward));
}

// The row's existence is the whole answer: since_ms is not read, so the privilege does not run
// out.
bool IsAdvertFree(sqlite3* db, std::int64_t roleId)
{
    Statement find(db, "SELECT 1 FROM advert_free WHERE role_id = ?1");
    find.Bind(1, roleId);
    return find.Step();
}

// Grants one paid purchase to the session's role and returns the event that reports it. The
// pointer is never null: refusals come back as an event too, with the reason in the result type.
std::unique_ptr<Msg::SCxPurchaseResultEvent> GrantStorePurchase(AnswerContext& context,
                                                                const StorePurchase& purchase)
{
    auto push = std::make_unique<Msg::SCxPurchaseResultEvent>();
    push->SetRoleID(context.session.roleId);
    auto& result = push->PurchaseResultList().emplace_back();
    result.SetProductID(purchase.productId);
    result.SetTransactionID(purchase.transactionId);
    result.SetPurchaseToken(purchase.purchaseToken);
    result.SetCreateTime(context.nowMs);
    const CommodityRow* row = context.data.CommodityOfProduct(purchase.productId);
    // The purchase token identifies the payment, and the transaction id takes its place when there
    // is none. With neither, a repeat could not be recognised, so the purchase is refused below.
    const std::string& receipt =
        purchase.purchaseToken.empty() ? purchase.transactionId : purchase.purchaseToken;
    if (row == nullptr || row->currencyType != kMoney || receipt.empty())
    {
        result.SetResultType(StorePurchase::kVerifyFailed);
        return push;
    }
    // Only the hash is stored. The lookup does not ask for the role, so a receipt granted to one
    // role is a duplicate for every other.
    const std::string hash = PlayerState::TokenHash(receipt);
    Statement seen(context.state.Db(), "SELECT 1 FROM store_receipts WHERE receipt_hash = ?1");
    seen.Bind(1, hash);
    if (seen.Step())
    {
        result.SetResultType(StorePurchase::kDuplicate);
        return push;
    }
    auto& rewards = push->MutableRewards();
    const std::int32_t bought = BoughtToday(context, *row) + 1;
    if (!Give(context, *row, 1, rewards))
    {
        // Replacing push destroys the message that result and rewards refer to, so from here on
        // only failed may be used.
        push = std::make_unique<Msg::SCxPurchaseResultEvent>();
        auto& failed = push->PurchaseResultList().emplace_back();
        failed.SetProductID(purchase.productId);
        failed.SetPurchaseToken(purchase.purchaseToken);
        failed.SetTransactionID(purchase.transactionId);
        failed.SetResultType(StorePurchase::kVerifyFailed);
        return push;
    }
    SetBoughtToday(context, *row, bought);
    FillOperateInfo(push->RoleCommodityOperateInfos().emplace_back(), *row, bought);
    // A bundle is one of each of its packs: their counts go up with it.
    for (const std::int32_t id : row->includeGift)
    {
        if (const CommodityRow* pack = context.data.Commodity(id))
        {
            // Read again for each pack, so a pack listed twice in a bundle goes up by 2. Packs
            // missing from the tables are passed over, as in PacksLeft.
            const std::int32_t packs = BoughtToday(context, *pack) + 1;
            SetBoughtToday(context, *pack, packs);
            FillOperateInfo(push->RoleCommodityOperateInfos().emplace_back(), *pack, packs);
        }
    }
    // Written only once the items are given: a purchase that failed above leaves no receipt and is
    // not taken for a duplicate later.
    Statement keep(context.state.Db(),
                   "INSERT INTO store_receipts (receipt_hash, role_id, commodity_id, product_id, granted_ms) "
                   "VALUES (?1, ?2, ?3, ?4, ?5)");
    keep.Bind(1, hash)
        .Bind(2, context.session.roleId)
        .Bind(3, row->id)
        .Bind(4, purchase.productId)
        .Bind(5, context.nowMs)
        .Run();
    if (row->storeTabId == kMonthCardShop)
    {
        GrantMonthCard(context);
    }
    if (row->storeTabId == kGrowthFundShop)
    {
        // The commodity's generalPara tells which stage of the fund was bought.
        GrantFundStage(context, row->generalPara);
    }
    if (row->storeTabId == kPrivilegeShop)
    {
        // A second purchase keeps the first row and its time, yet the event below is still sent.
        Statement spare(
            context.state.Db(),
            "INSERT INTO advert_free (role_id, since_ms) VALUES (?1, ?2) ON CONFLICT (role_id) DO NOTHING");
        spare.Bind(1, context.session.roleId).Bind(2, context.nowMs).Run();
        auto change = std::make_unique<Msg::GCxRoleBaseChangeEvent>();
        change->SetIsFreeAdvertising(true);
        // Goes out apart from the returned event. RoleInfo reports this flag only when asked, so a
        // client already playing learns of the change here.
        context.pushes.emplace_back(kRoleBaseChangeEvent, std::move(change));
    }
    // Still valid: result refers to the only entry of its list, and nothing has been added to that
    // list since.
    result.SetResultType(StorePurchase::kVerified);
    result.SetSendProduct(true);
    return push;
}

}  // namespace dm::tests::peers::game
