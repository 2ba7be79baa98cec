/*
 * Keeps the shops and commodities reported by the server and decides what may be bought and by
 * which road. Server records enter through the Recive methods, which fill shared records that the
 * maps and lists point into. BuyCommodity checks those records, then hands over to
 * ILShopNeighbours for payments and adverts or to ILShopMsg for a plain request. SecondUpdate runs
 * from the second ticker and asks for the shops again when their refresh time has passed, with
 * `isOpen` false while such a request is pending. The first full answer has to come from
 * elsewhere, normally the log-in step bound in Init.
 */
#include "lobby/shop/store/ILShopSystem.h"

#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"

#include "app/config/PChannelConfig.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/base/tables/ProductCodes.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILShopMsg.h"
#include "lobby/shop/store/ILShopNeighbours.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/commerce.dm.h"

#include <limits>

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;

namespace
{

// The inventory items that pay for currency types 1 and 2, as mapped in GetCostItemID.
constexpr std::int32_t kGoldItem = 85;
constexpr std::int32_t kDiamondItem = 86;

/// Purchases left, in 64 bits so no server count can overflow it; a limit below −1 is corrupt and
/// leaves nothing.
std::int64_t Left(const CommodityInfo& commodity)
{
    if (commodity.purchaseLimit < -1)
    {
        return 0;
    }
    // Can be negative: limit 5 with 7 bought gives −2, which callers read as nothing left. Callers
    // must test for the unlimited value −1 first, because limit −1 with 3 bought would give −4
    // here.
    return static_cast<std::int64_t>(commodity.purchaseLimit) - commodity.boughtNum;
}

bool HasLeft(const CommodityInfo& commodity)
{
    return commodity.purchaseLimit == -1 || Left(commodity) > 0;
}

}  // namespace

ILShopSystem::ILShopSystem()
    : _life(std::make_shared<int>(0)), _tick(Quillmere::Core::Action::Bind<&ILShopSystem::SecondUpdate>(this))
{
}

ILShopSystem::~ILShopSystem() = default;

void ILShopSystem::Init()
{
    ILModuleSystem::Init();
    ILShopMsg::Init();
    // The log-in's start-up read of every shop stores its answer here.
    ILLoginSystem::BindStep(379, [](ILLoginSystem::Callback done, ILLoginMsg::Fail fail)
                            { ILShopMsg::SendGetCommoditiesRequest(std::move(done), std::move(fail)); });
    // SetShopData looks product codes up in this table, so it has to exist before the first shop
    // answer is stored; commodities stored without it get no code.
    _products =
        std::make_unique<dm::lobby::tables::ProductCodes>(Quillmere::Config::PChannelConfig::bundleId);
    SecondTicker::AddHandler(_tick);
}

void ILShopSystem::Destroy()
{
    ILShopMsg::Destroy();
    ILLoginSystem::BindStep(379, {});
    SecondTicker::RemoveHandler(_tick);
    // The list and the maps hold plain pointers into the two deques, so they are emptied first.
    // Shop or commodity pointers handed out earlier are invalid from here on.
    _shopDatasList.clear();
    _shopDatasDic.clear();
    _commodityDic.clear();
    _shops.clear();
    _commodities.clear();
    _products.reset();
    isOpen = false;
    minTime = 0;
    _autoSentAt = 0;
    _retryAt = 0;
    idleUntil_ = 0;
    // Replacing the token expires the weak copies held by requests still under way, so a late
    // answer no longer touches the flags that were just reset.
    _life = std::make_shared<int>(0);
    ILModuleSystem::Destroy();
}

void ILShopSystem::ReciveShopDatas(std::span<const StoreInfo> stores, std::span<const OperateInfo> infos)
{
    // Walking backwards decides two things. New shops enter the list in reverse, so stores A, B
    // are listed as B, A. A commodity found in both ends up with the values from A, which is
    // stored last.
    for (auto it = stores.rbegin(); it != stores.rend(); ++it)
    {
        ReciveShopData(*it);
    }
    // Has to come after every shop is stored: a record is matched against the shop's commodity
    // list, and storing a shop resets the counts.
    ReciveCommodityOperateInfos(infos);
    isOpen = true;
    // Starts at the maximum so that any real time lowers it. With no shops it stays there, and
    // SecondUpdate then sends nothing.
    minTime = std::numeric_limits<std::int64_t>::max();
    for (const ILShopData* shop : _shopDatasList)
    {
        minTime = std::min(minTime, shop->nextRefreshStoreTime);
    }
    const std::int64_t now = TimeTool::ServerMillisec();
    // Same test as in SecondUpdate: if the earliest time is already a second past, the next read
    // would go out at once. For a shop sending 0 and now = 1,000,000, the next read waits until
    // 1,060,000.
    idleUntil_ = minTime <= now - 1000 ? now + kIdleRefreshMs : 0;
}

ILShopData& ILShopSystem::ShopOf(std::int32_t shopType)
{
    // A reference to the map's slot: a missing type inserts null, and the assignment below fills
    // that same slot. The record is then reused for later answers, so pointers to a shop stay
    // valid until Destroy.
    ILShopData*& shop = _shopDatasDic[shopType];
    if (shop == nullptr)
    {
        shop = &_shops.emplace_back();
        shop->shopType = shopType;
        shop->storeCfg = ILCfgMgr::GetILStoreTabCfg(shopType);
        _shopDatasList.push_back(shop);
    }
    return *shop;
}

void ILShopSystem::ReciveShopData(const StoreInfo& store)
{
    SetShopData(ShopOf(store.StoreType()), store);
}

void ILShopSystem::SetShopData(ILShopData& shop, const StoreInfo& store)
{
    shop.storeCreatTime = store.StoreCreatTime();
    shop.nextRefreshStoreTime = store.NextRefreshStoreTime();
    shop.remainingRefreshTimes = store.RemainingRefreshTimes();
    shop.refreshNeedNum = store.RefreshNeedNum();
    shop.isReceiveTimesAward = store.IsReceiveTimesAward();
    // Only the shop's list is emptied. The commodity records stay in `_commodityDic`, so a
    // commodity no longer offered can still be found by id.
    shop.commodityInfos.clear();
    for (const Msg::SubCommodityJsonInfo& json : store.CommodityInfos())
    {
        // One record per id, shared between shops: a second shop listing the same commodity
        // overwrites its values and points to the same object.
        CommodityInfo*& commodity = _commodityDic[json.CommodityId()];
        if (commodity == nullptr)
        {
            commodity = &_commodities.emplace_back();
            commodity->commodityId = json.CommodityId();
        }
        shop.commodityInfos.push_back(commodity);
        if (json.PurchaseLimit() < -1)
        {
            BDebug::LogError("ILShopSystem: commodity " + std::to_string(json.CommodityId()) +
                             " has purchase limit " + std::to_string(json.PurchaseLimit()) +
                             "; it cannot be bought");
        }
        commodity->purchaseLimit = json.PurchaseLimit();
        commodity->refreshLimit = json.RefreshLimit();
        commodity->currencyType = json.CurrencyType();
        commodity->currencyNum = json.CurrencyNum();
        commodity->storeType = json.StoreType();
        commodity->giftContents.clear();
        for (const auto& item : json.GiftContents())
        {
            commodity->giftContents.push_back({item.ItemID(), item.ItemNum()});
        }
        commodity->cfg = ILCfgMgr::GetILCommodityCfg(json.CommodityId());
        // The store record carries no bought count, so it starts again from 0 and the operate
        // records must be applied afterwards.
        commodity->boughtNum = 0;
        if (commodity->cfg != nullptr && _products != nullptr)
        {
            if (auto code = _products->CodeOf(commodity->cfg->purchaseId))
            {
                commodity->purchaseCode = std::move(*code);
            }
        }
    }
}

void ILShopSystem::ReciveWatchFilmShopData(const StoreInfo& store)
{
    if (ILShopData* shop = GetShopDataByShopType(store.StoreType()))
    {
        shop->isReceiveTimesAward = store.IsReceiveTimesAward();
    }
}

void ILShopSystem::ReciveCommodityOperateInfos(std::span<const OperateInfo> infos)
{
    // Backwards, so that if a commodity appears twice in the same shop's records, the first entry
    // is applied last and wins.
    for (auto it = infos.rbegin(); it != infos.rend(); ++it)
    {
        ReciveCommodityOperateInfo(*it);
    }
}

bool ILShopSystem::ReciveCommodityOperateInfo(const OperateInfo& info)
{
    // Looked up through the shop named in the record, not the id map, so a commodity known only
    // from another shop is refused.
    ILShopData* shop = GetShopDataByShopType(info.StoreType());
    if (shop == nullptr)
    {
        return false;
    }
    if (info.BoughtNum() < 0)
    {
        BDebug::LogError("ILShopSystem: commodity " + std::to_string(info.CommodityId()) +
                         " reported bought " + std::to_string(info.BoughtNum()) + " times; ignored");
        return false;
    }
    for (auto it = shop->commodityInfos.rbegin(); it != shop->commodityInfos.rend(); ++it)
    {
        if ((*it)->commodityId == info.CommodityId())
        {
            (*it)->boughtNum = info.BoughtNum();
            return true;
        }
    }
    return false;
}

ILShopData* ILShopSystem::GetShopDataByShopType(std::int32_t shopType)
{
    const auto it = _shopDatasDic.find(shopType);
    return it == _shopDatasDic.end() ? nullptr : it->second;
}

CommodityInfo* ILShopSystem::GetFirstCommodityByShopType(std::int32_t shopType)
{
    const ILShopData* shop = GetShopDataByShopType(shopType);
    return shop != nullptr && !shop->commodityInfos.empty() ? shop->commodityInfos.front() : nullptr;
}

CommodityInfo* ILShopSystem::GetCommodityInfoByID(std::int32_t commodityId)
{
    const auto it = _commodityDic.find(commodityId);
    return it == _commodityDic.end() ? nullptr : it->second;
}

const std::vector<std::string>& ILShopSystem::GetPaymentCommoditys() const
{
    // Returned by reference, so the empty list is static and outlives the call.
    static const std::vector<std::string> none;
    return _products == nullptr ? none : _products->Codes();
}

bool ILShopSystem::HasBuyCount(const CommodityInfo& commodity, std::int32_t count)
{
    // With limit 5 and 3 bought, a count of 2 passes and 3 fails. A count of 0 or less can pass
    // too, which is why BuyCommodity rejects it separately.
    return commodity.purchaseLimit == -1 || Left(commodity) >= count;
}

bool ILShopSystem::IsCanBuyCommodity(const CommodityInfo& commodity, std::int32_t count) const
{
    if (!HasBuyCount(commodity, count))
    {
        return false;
    }
    return commodity.cfg == nullptr || !commodity.cfg->includeGift ||
           IsCanBuyIncludeGiftCommodity(commodity, count);
}

bool ILShopSystem::IsCanBuyIncludeGiftCommodity(const CommodityInfo& commodity, std::int32_t count) const
{
    if (commodity.cfg == nullptr || !commodity.cfg->includeGift)
    {
        return true;
    }
    const auto& ids = *commodity.cfg->includeGift;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    {
        const auto found = _commodityDic.find(*it);
        // Each included commodity must have room for the full count. An id without a record is
        // skipped and does not block the purchase.
        if (found != _commodityDic.end() && !HasBuyCount(*found->second, count))
        {
            return false;
        }
    }
    return true;
}

bool ILShopSystem::IsCanBuy(const CommodityInfo& commodity, std::int32_t count)
{
    return Instance()->IsCanBuyCommodity(commodity, count);
}

bool ILShopSystem::CanAfford(const CommodityInfo& commodity, std::int32_t count)
{
    const std::int32_t costItem = GetCostItemID(commodity.currencyType);
    // An id of 0 means that the currency is not held as an item, so there is no balance to
    // compare.
    if (costItem == 0)
    {
        return true;
    }
    const std::int32_t rate = ILConstCfg::rateForCommodityCurrencyNum();
    // The price is a fraction of the rate, kept as a double so nothing is cut off. For example,
    // currencyNum 250 at a rate of 100 for 3 pieces costs 7.5, so 7 held is too little. A rate of
    // 0 or less counts as 1, which avoids dividing by zero.
    const double price = static_cast<double>(commodity.currencyNum) / (rate > 0 ? rate : 1) * count;
    return price <= ILItemSystem::Instance()->GetItemCountByItemID(costItem);
}

void ILShopSystem::BuyCommodity(std::int32_t commodityId, std::int32_t buyNum)
{
    CommodityInfo* commodity = GetCommodityInfoByID(commodityId);
    if (commodity == nullptr)
    {
        BDebug::LogError("ILShopSystem: BuyCommodity of unknown commodity " + std::to_string(commodityId));
        return;
    }
    // The limit comes before the price, so a sold-out commodity shows the limit text even when the
    // player is short of currency.
    if (buyNum <= 0 || !IsCanBuy(*commodity, buyNum))
    {
        Util::ShowAlert(std::string(kLimitReached));
        return;
    }
    if (!CanAfford(*commodity, buyNum))
    {
        const std::int32_t costItem = GetCostItemID(commodity->currencyType);
        Util::ShowAlert(Util::FormatLocalizationWord("SHOP_UI_22", ILItemSystem::ItemName(costItem)));
        return;
    }
    // The table's currency picks the road below, while CanAfford used the one the server sent. The
    // server's value stands in only when the commodity has no table row.
    const std::int32_t tableCurrency =
        commodity->cfg != nullptr ? commodity->cfg->currencyType : commodity->currencyType;
    auto& neighbours = ILShopNeighbours::Get();
    if (tableCurrency == static_cast<std::int32_t>(ILCurrencyType::Money))
    {
        if (commodity->purchaseCode.empty())
        {
            // Content fault: without a product code the store cannot sell it; never report it as paid.
            BDebug::LogError("ILShopSystem: commodity " + std::to_string(commodityId) +
                             " has no product code for bundle " +
                             Quillmere::Config::PChannelConfig::bundleId);
            Util::ShowAlert(Util::FormatLocalizationWord("PAYMENT_FAIL_HINT"));
            return;
        }
        neighbours.BeginPayment(*commodity);
        return;
    }
    // With free advertising the advert is skipped and the commodity falls through to the plain buy
    // request.
    if (tableCurrency == static_cast<std::int32_t>(ILCurrencyType::WatchFilm) &&
        !neighbours.IsFreeAdvertising())
    {
        neighbours.ShowRewardedAdvert(5, std::to_string(commodityId));
        return;
    }
    // No success action is needed, because ApplyPurchase applies the rewards and publishes
    // BuyCommodityComplete.
    ILShopMsg::SendBuyCommodityRequest(commodityId, {}, buyNum);
}

float ILShopSystem::GetPurchaseUSDValue(std::string_view code) const
{
    if (_products == nullptr)
    {
        BDebug::LogError("GetPurchaseUSDValue-Error");
        return -1.0f;
    }
    return _products->GetPurchaseUSDValue(code);
}

std::string ILShopSystem::GetCostItemName(std::int32_t currencyType)
{
    switch (currencyType)
    {
        case 2:
            return "diamondCurrency";
        case 1:
            return "goldCurrency";
        default:
            return {};
    }
}

std::int32_t ILShopSystem::GetCostItemID(std::int32_t currencyType)
{
    switch (currencyType)
    {
        case 1:
            return kGoldItem;
        case 2:
            return kDiamondItem;
        default:
            return 0;
    }
}

bool ILShopSystem::FreeLeft(std::int32_t shopType)
{
    const ILShopData* shop = GetShopDataByShopType(shopType);
    if (shop == nullptr)
    {
        return false;
    }
    for (const CommodityInfo* commodity : shop->commodityInfos)
    {
        // Free commodities without a limit count as well, since HasLeft accepts −1.
        if (commodity->currencyType == static_cast<std::int32_t>(ILCurrencyType::Free) && HasLeft(*commodity))
        {
            return true;
        }
    }
    return false;
}

bool ILShopSystem::DailyShopIsHaveFreeCommodity()
{
    return FreeLeft(static_cast<std::int32_t>(ILShopType::DailyShop));
}

bool ILShopSystem::PreferenceShopRefreshIsFree()
{
    return FreeLeft(static_cast<std::int32_t>(ILShopType::Preference));
}

bool ILShopSystem::WatchFilmShopRefreshIsFree()
{
    const ILShopData* shop = GetShopDataByShopType(static_cast<std::int32_t>(ILShopType::WatchFilm));
    if (shop == nullptr)
    {
        return false;
    }
    std::int64_t bought = 0;
    for (const CommodityInfo* commodity : shop->commodityInfos)
    {
        if (HasLeft(*commodity))
        {
            return true;
        }
        // The sum matters only if every commodity is used up, as one with purchases left returns
        // above. Two commodities with 5 bought each give 10, which meets a threshold of 10 as long
        // as the award has not been taken.
        bought += commodity->boughtNum;
    }
    return bought >= ILConstCfg::viewingCumulativeNum() && !shop->isReceiveTimesAward;
}

bool ILShopSystem::MysteriousShopRefreshIsFree()
{
    const ILShopData* shop = GetShopDataByShopType(static_cast<std::int32_t>(ILShopType::Mysterious));
    return shop != nullptr && shop->refreshNeedNum == 0;
}

void ILShopSystem::SecondUpdate()
{
    const std::int64_t now = TimeTool::ServerMillisec();
    // Before the first full answer both times are 0, so neither branch reopens and the tick ends
    // here.
    if (!isOpen)
    {
        // A re-read that never got an answer, or was refused, must not switch the refresh off for good.
        if (_autoSentAt != 0 && now - _autoSentAt >= kAnswerTimeoutMs)
        {
            BDebug::LogWarning("ILShopSystem: the shop re-read got no answer; trying again");
            // Reopening falls through to the checks below. A request sent at 1,000,000 is given up
            // at 1,060,000, and the next one can go out in the same tick.
            _autoSentAt = 0;
            isOpen = true;
        }
        else if (_retryAt != 0 && now >= _retryAt)
        {
            _retryAt = 0;
            isOpen = true;
        }
        if (!isOpen)
        {
            return;
        }
    }
    // The extra second lets the refresh time pass before asking: with minTime 5,000, a tick at
    // 5,999 returns and one at 6,000 goes on.
    if (minTime > now - 1000)
    {
        return;
    }
    // A clock moved back must not hold the re-read off for longer than the idle pace.
    if (idleUntil_ != 0 && now < idleUntil_ && idleUntil_ - now <= kIdleRefreshMs)
    {
        // With `idleUntil_` at 1,060,000, a tick at 1,030,000 waits here. If the clock falls back
        // to 900,000, the gap of 160,000 exceeds the idle pace and the read goes out.
        return;
    }
    idleUntil_ = 0;
    // The state is set before sending, so a callback that runs during the call is not overwritten
    // afterwards. While `isOpen` is false, later ticks send no second request.
    isOpen = false;
    _autoSentAt = now;
    std::weak_ptr<int> life = _life;
    ILShopMsg::SendGetCommoditiesRequest(
        [this, life]
        {
            if (!life.expired())
            {
                // ReciveShopDatas has already stored the shops and the new minTime by now;
                // clearing the send time ends the wait for an answer.
                _autoSentAt = 0;
                isOpen = true;
            }
        },
        [this, life](std::int32_t /*resultCode*/, const Drakmoor2::Network::NetworkMessage& /*message*/)
        {
            // A re-read the player did not ask for: it is tried again later, nothing to tell.
            if (!life.expired())
            {
                _autoSentAt = 0;
                // `isOpen` stays false until this time, so a failure at 1,000,000 is tried again
                // from 1,030,000. Clearing the send time keeps the longer answer timeout out of
                // it.
                _retryAt = TimeTool::ServerMillisec() + kRetryAfterMs;
            }
            return true;
        });
}

std::int32_t ILShopSystem::TabOfJump(std::span<const std::int32_t> jumpParam)
{
    // [26, 28] opens the Mysterious tab and [26] alone the DailyShop tab, as does an unknown
    // second value. [27, 28] is not a shop jump and gives 0.
    if (jumpParam.empty() || jumpParam[0] != 26)
    {
        return 0;
    }
    const std::int32_t module = jumpParam.size() > 1 ? jumpParam[1] : 0;
    switch (module)
    {
        case 28:
            return static_cast<std::int32_t>(ILShopType::Mysterious);
        case 29:
            return static_cast<std::int32_t>(ILShopType::Preference);
        case 30:
            return static_cast<std::int32_t>(ILShopType::WatchFilm);
        default:
            return static_cast<std::int32_t>(ILShopType::DailyShop);
    }
}

}  // namespace Quillmere::UI
