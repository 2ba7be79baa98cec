#pragma once

#include "lobby/shop/store/ILShopNeighbours.h"

namespace Quillmere::UI
{

/// The shop's neighbours in the running lobby: the player's free-advertising flag, rewarded adverts
/// through the advert manager, and store payments through the payment manager. Main thread.
class ILShopLobbyNeighbours : public ILShopNeighbours
{
public:
    /// Binds the one lobby instance.
    static void Install();

    bool IsFreeAdvertising() const override;
    void SetFreeAdvertising(bool free) override;
    void ShowRewardedAdvert(std::int32_t rewardId, const std::string& targetId) override;
    void BeginPayment(const CommodityInfo& commodity) override;
};

}  // namespace Quillmere::UI
