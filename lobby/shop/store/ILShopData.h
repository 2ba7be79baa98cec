#pragma once

#include "generated/lobby/enums/ILShopKinds.h"

#include <cstdint>
#include <string>
#include <vector>

struct ILCommodityCfg;
struct ILStoreTabCfg;

namespace Quillmere::UI
{

/// One gift content line as the server lists it.
struct ILGiftContent
{
    std::int32_t itemID = 0;
    std::int32_t itemNum = 0;
};

/// One record per commodity id for the life of the shop module; every shop and window shares it, so a
/// window holding it sees later updates.
struct CommodityInfo
{
    std::int32_t commodityId = 0;
    const ILCommodityCfg* cfg = nullptr;
    /// −1: unlimited.
    std::int32_t purchaseLimit = 0;
    std::int32_t refreshLimit = 0;
    std::int32_t currencyType = 0;
    std::int32_t currencyNum = 0;
    std::int32_t storeType = 0;
    /// As counted by the server.
    std::int32_t boughtNum = 0;
    /// The store product code in this build's bundle; empty when it has none.
    std::string purchaseCode;
    std::vector<ILGiftContent> giftContents;
};

struct ILShopData
{
    std::int32_t shopType = 0;
    const ILStoreTabCfg* storeCfg = nullptr;
    /// In the order of the server's store record.
    std::vector<CommodityInfo*> commodityInfos;
    /// Server time, milliseconds since 1970 UTC.
    std::int64_t storeCreatTime = 0;
    std::int64_t nextRefreshStoreTime = 0;
    std::int32_t remainingRefreshTimes = 0;
    /// 0: the next refresh is free.
    std::int32_t refreshNeedNum = 0;
    bool isReceiveTimesAward = false;
};

}  // namespace Quillmere::UI
