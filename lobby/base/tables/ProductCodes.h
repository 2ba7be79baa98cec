#pragma once

#include "generated/lobby/tables/ILRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::lobby::tables
{

/// The store products of one app build: which product code each "Purchase" row has in the store of the
/// build's bundle id, and which real-money commodity each code sells. Built once at the shop's start
/// over ILCfgMgr's records; main thread only.
class ProductCodes
{
public:
    /// Walks the "Purchase" rows from last to first, and within a row its bundle ids from last to first,
    /// taking the code beside the first match of `bundleId`; then the "Commodity" rows from last to first,
    /// registering each real-money commodity (`currencyType` 3) whose purchase has a code. A code that a
    /// second commodity also claims keeps the first and logs the other.
    explicit ProductCodes(std::string_view bundleId);

    /// The codes to hand to the store billing, in the order found.
    const std::vector<std::string>& Codes() const { return codes_; }
    /// The product code of a "Purchase" row in this build's store, if it has one.
    std::optional<std::string> CodeOf(std::int32_t purchaseId) const;
    /// The real-money commodity sold under a code, or nullptr.
    const ILCommodityCfg* CommodityOf(std::string_view code) const;
    /// The commodity's price in US dollars; -1 with the log line "GetPurchaseUSDValue-Error" for a code
    /// no commodity sells, which callers must take as unknown (never as revenue).
    float GetPurchaseUSDValue(std::string_view code) const;

private:
    std::vector<std::string> codes_;
    std::map<std::int32_t, std::string> byPurchase_;
    std::map<std::string, const ILCommodityCfg*, std::less<>> byCode_;
};

}  // namespace dm::lobby::tables
