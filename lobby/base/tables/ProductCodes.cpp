/*
 * Joins the purchase and commodity tables into maps at construction, after which the lookups only
 * read them. The purchase pass has to come first, since the commodity pass finds its product codes
 * through byPurchase_. The maps copy the codes but hold plain pointers to commodity records, so
 * those records must outlive this object.
 */
#include "lobby/base/tables/ProductCodes.h"

#include "core/log/BDebug.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace dm::lobby::tables
{

namespace
{

constexpr std::int32_t kRealMoney = 3;

}  // namespace

ProductCodes::ProductCodes(std::string_view bundleId)
{
    const auto& purchases = ILCfgMgr::GetILPurchaseCfgList();
    for (auto row = purchases.rbegin(); row != purchases.rend(); ++row)
    {
        const ILPurchaseCfg& purchase = **row;
        if (!purchase.appBundle)
        {
            continue;
        }
        const std::vector<std::string>& bundles = *purchase.appBundle;
        // The index is tested before it is lowered, so three bundles visit 2, 1, 0 and an empty
        // list visits nothing.
        for (std::size_t i = bundles.size(); i-- > 0;)
        {
            if (bundles[i] != bundleId)
            {
                continue;
            }
            // The code list runs parallel to the bundle list. A match at index 2 with only two
            // codes has no partner, so the row is dropped without trying lower indexes.
            if (!purchase.code || i >= purchase.code->size())
            {
                BDebug::LogError("ProductCodes: purchase " + std::to_string(purchase.ID) +
                                 " names the bundle without a code beside it");
                break;
            }
            byPurchase_.emplace(purchase.ID, (*purchase.code)[i]);
            codes_.push_back((*purchase.code)[i]);
            break;
        }
    }
    const auto& commodities = ILCfgMgr::GetILCommodityCfgList();
    for (auto row = commodities.rbegin(); row != commodities.rend(); ++row)
    {
        const ILCommodityCfg& commodity = **row;
        if (commodity.currencyType != kRealMoney)
        {
            continue;
        }
        const auto code = byPurchase_.find(commodity.purchaseId);
        if (code == byPurchase_.end())
        {
            continue;
        }
        // The walk runs backwards, so the commodity kept for a shared code is the one nearest the
        // end of the table.
        if (const auto [it, fresh] = byCode_.emplace(code->second, &commodity); !fresh)
        {
            BDebug::LogError("ProductCodes: commodities " + std::to_string(it->second->ID) + " and " +
                             std::to_string(commodity.ID) + " share the product code " + code->second +
                             "; the first is kept");
        }
    }
}

std::optional<std::string> ProductCodes::CodeOf(std::int32_t purchaseId) const
{
    const auto it = byPurchase_.find(purchaseId);
    return it == byPurchase_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

const ILCommodityCfg* ProductCodes::CommodityOf(std::string_view code) const
{
    // The map's transparent std::less<> lets a string_view be looked up without building a
    // std::string.
    const auto it = byCode_.find(code);
    return it == byCode_.end() ? nullptr : it->second;
}

float ProductCodes::GetPurchaseUSDValue(std::string_view code) const
{
    if (const ILCommodityCfg* commodity = CommodityOf(code))
    {
        return commodity->currencyNum;
    }
    BDebug::LogError("GetPurchaseUSDValue-Error");
    return -1.0f;
}

}  // namespace dm::lobby::tables
