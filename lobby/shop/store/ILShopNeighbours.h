#pragma once

#include "lobby/base/define/ILNeighbours.h"

#include <cstdint>
#include <string>

namespace Quillmere::UI
{

struct CommodityInfo;

/// What the shop's purchase entry uses of the rest of the lobby: the player's free-advertising flag,
/// the rewarded advert and the real-money road. The lobby installs ILShopLobbyNeighbours. Main thread
/// only.
class ILShopNeighbours : public ILNeighbours<ILShopNeighbours>
{
public:
    virtual ~ILShopNeighbours() = default;

    virtual bool IsFreeAdvertising() const = 0;
    /// The server changed the flag (push 476).
    virtual void SetFreeAdvertising(bool free) = 0;
    /// A rewarded advert whose reward the server grants (push 591) once it was watched.
    virtual void ShowRewardedAdvert(std::int32_t rewardId, const std::string& targetId) = 0;
    /// The store road of a real-money commodity that has a product code.
    virtual void BeginPayment(const CommodityInfo& commodity) = 0;
};

}  // namespace Quillmere::UI
