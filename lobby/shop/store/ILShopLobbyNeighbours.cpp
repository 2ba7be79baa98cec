#include "lobby/shop/store/ILShopLobbyNeighbours.h"

#include "lobby/base/tool/ILAdvertismentMgr.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/store/ILPaymentMgr.h"

namespace Quillmere::UI
{

void ILShopLobbyNeighbours::Install()
{
    static ILShopLobbyNeighbours lobby;
    Bind(&lobby);
}

bool ILShopLobbyNeighbours::IsFreeAdvertising() const
{
    return ILPlayerSystem::isFreeAdvertising();
}

void ILShopLobbyNeighbours::SetFreeAdvertising(bool free)
{
    ILPlayerSystem::Instance()->UpdateChangeRoleIsFreeAdvertising(free);
}

void ILShopLobbyNeighbours::ShowRewardedAdvert(std::int32_t rewardId, const std::string& targetId)
{
    // The server grants the reward (push 591) once the advert was watched; a failure has shown its alert.
    Quillmere::Core::ILAdvertismentMgr::ShowRewardAD(
        rewardId, [] {}, [](std::int32_t) {}, targetId);
}

void ILShopLobbyNeighbours::BeginPayment(const CommodityInfo& commodity)
{
    Quillmere::Core::ILPaymentMgr::BuyWithMoney(commodity);
}

}  // namespace Quillmere::UI
