#pragma once

#include "lobby/base/define/ILNeighbours.h"

#include <cstdint>
#include <string>

namespace Quillmere::UI
{

struct CommodityInfo;

/// What the shop's purchase entry uses of the rest of the lobby: the player's free-advertising flag,
/// the rewarded advert and the real-money road. The defaults answer as a lobby without them: no free
/// advertising, and adverts and store payments refused with the payment failure message.
class ILShopNeighbours : public ILNeighbours<ILShopNeighbours>
{
public:
    virtual ~ILShopNeighbours() = default;

    virtual bool IsFreeAdvertising() const { return false; }
    /// The server changed the flag (push 476).
    virtual void SetFreeAdvertising(bool /*free*/) {}
    /// A rewarded advert whose reward the server grants (push 591) once it was watched.
    virtual void ShowRewardedAdvert(std::int32_t rewardId, const std::string& targetId);
    /// The store road of a real-money commodity that has a product code.
    virtual void BeginPayment(const CommodityInfo& commodity);
};

}  // namespace Quillmere::UI
