/*
 * Provides fallback bodies for the advert and payment roads that ILShopSystem::BuyCommodity takes.
 * Each logs a warning and shows the payment failure text, so the player gets an answer to the tap
 * while no purchase is started or reported.
 */
#include "lobby/shop/store/ILShopNeighbours.h"

#include "core/log/BDebug.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"

#include "lobby/shop/store/ILShopData.h"

namespace Quillmere::UI
{

void ILShopNeighbours::ShowRewardedAdvert(std::int32_t /*rewardId*/, const std::string& targetId)
{
    BDebug::LogWarning("ILShopSystem: no advert service for commodity " + targetId);
    Util::ShowAlert(Util::FormatLocalizationWord("PAYMENT_FAIL_HINT"));
}

void ILShopNeighbours::BeginPayment(const CommodityInfo& commodity)
{
    BDebug::LogWarning("ILShopSystem: no store payment for commodity " +
                       std::to_string(commodity.commodityId));
    Util::ShowAlert(Util::FormatLocalizationWord("PAYMENT_FAIL_HINT"));
}

}  // namespace Quillmere::UI
