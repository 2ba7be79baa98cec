#pragma once

#include "core/events/Delegate.h"
#include "core/pools/ILModuleSystem.h"

#include "lobby/shop/store/ILShopData.h"

#include "generated/protocol/commerce.dm.fwd.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dm::lobby::tables
{
class ProductCodes;
}

namespace Quillmere::UI
{

/// Every shop the server reports, one shared record per commodity, this build's store product codes and
/// the purchase rules; `BuyCommodity` is the one purchase entry of every shop-like window. The shops are
/// re-read once the earliest announced refresh time has passed; a re-read that fails or never gets an
/// answer is tried again later, so the refresh never stays off; an answer whose earliest time is already
/// past (shops that never refresh send 0) is re-read at the idle pace, not every second. Main thread only.
class ILShopSystem : public Quillmere::Core::ILModuleSystem<ILShopSystem>
{
public:
    using StoreInfo = Com::Quillmere::Drakmoor2::Protocol::Msg::SubStoreInfo;
    using OperateInfo = Com::Quillmere::Drakmoor2::Protocol::Msg::SubRoleCommodityOperateInfo;

    /// Wait after a failed automatic re-read, and how long one may stay unanswered.
    static constexpr std::int64_t kRetryAfterMs = 30'000;
    static constexpr std::int64_t kAnswerTimeoutMs = 60'000;
    /// The slowest pace of the re-read when an answer announces no refresh time still ahead.
    static constexpr std::int64_t kIdleRefreshMs = 60'000;
    /// The text when a purchase limit is reached (the system's own).
    static constexpr std::string_view kLimitReached = "已达购买次数上限";

    ILShopSystem();
    ~ILShopSystem() override;

    void Init() override;
    void Destroy() override;

    // Server records (answers 380 and 382, push 597).
    void ReciveShopDatas(std::span<const StoreInfo> stores, std::span<const OperateInfo> infos);
    void ReciveShopData(const StoreInfo& store);
    void SetShopData(ILShopData& shop, const StoreInfo& store);
    void ReciveWatchFilmShopData(const StoreInfo& store);
    void ReciveCommodityOperateInfos(std::span<const OperateInfo> infos);
    /// False when the record was refused (unknown shop or commodity, or a negative count).
    bool ReciveCommodityOperateInfo(const OperateInfo& info);

    ILShopData* GetShopDataByShopType(std::int32_t shopType);
    const std::vector<ILShopData*>& GetShopDataList() const { return _shopDatasList; }
    CommodityInfo* GetCommodityInfoByID(std::int32_t commodityId);
    /// The first commodity of a shop (the single pack of the first top-up, month card and privilege shops),
    /// or null while the shop has none.
    CommodityInfo* GetFirstCommodityByShopType(std::int32_t shopType);
    const std::vector<std::string>& GetPaymentCommoditys() const;

    // Purchase rules.
    static bool HasBuyCount(const CommodityInfo& commodity, std::int32_t count);
    bool IsCanBuyCommodity(const CommodityInfo& commodity, std::int32_t count) const;
    bool IsCanBuyIncludeGiftCommodity(const CommodityInfo& commodity, std::int32_t count) const;
    static bool IsCanBuy(const CommodityInfo& commodity, std::int32_t count);
    /// Whether the player holds the gold or diamonds for `count`; other currencies always pass.
    static bool CanAfford(const CommodityInfo& commodity, std::int32_t count);
    /// The purchase entry: limit, price, then the road of the commodity's table currency.
    void BuyCommodity(std::int32_t commodityId, std::int32_t buyNum);

    float GetPurchaseUSDValue(std::string_view code) const;
    /// Localisation key of the cost item's name, empty for other currencies.
    static std::string GetCostItemName(std::int32_t currencyType);
    static std::int32_t GetCostItemID(std::int32_t currencyType);

    // Red-dot questions.
    bool DailyShopIsHaveFreeCommodity();
    bool PreferenceShopRefreshIsFree();
    bool WatchFilmShopRefreshIsFree();
    bool MysteriousShopRefreshIsFree();

    /// Once a second: re-reads every shop when the earliest refresh time is a second past.
    void SecondUpdate();
    bool IsOpen() const { return isOpen; }
    std::int64_t MinTime() const { return minTime; }

    /// The shop window's tab for jump parameters (first value 26); 0 when the jump is not the shop's.
    static std::int32_t TabOfJump(std::span<const std::int32_t> jumpParam);

private:
    ILShopData& ShopOf(std::int32_t shopType);
    bool FreeLeft(std::int32_t shopType);

    std::vector<ILShopData*> _shopDatasList;
    std::map<std::int32_t, ILShopData*> _shopDatasDic;
    std::map<std::int32_t, CommodityInfo*> _commodityDic;
    std::deque<ILShopData> _shops;  // stable addresses for the list and maps above
    std::deque<CommodityInfo> _commodities;
    std::unique_ptr<dm::lobby::tables::ProductCodes> _products;
    bool isOpen = false;
    std::int64_t minTime = 0;
    /// When the automatic re-read went out (0: none pending) and when a failed one may be tried again.
    std::int64_t _autoSentAt = 0;
    std::int64_t _retryAt = 0;
    /// Before this server time no re-read goes out (0: none); set by an answer with nothing ahead.
    std::int64_t idleUntil_ = 0;
    std::shared_ptr<int> _life;
    Quillmere::Core::Action _tick;
};

}  // namespace Quillmere::UI
