#pragma once

#include "lobby/shop/store/ILShopNeighbours.h"

#include <cstdint>
#include <string>

namespace dm::tests
{

/// The shop's neighbours of a lobby without adverts or a store: no free advertising, and an advert or a
/// payment asked for goes nowhere. A test's fake derives from it and takes what it watches.
class QuietShopNeighbours : public Quillmere::UI::ILShopNeighbours
{
public:
    bool IsFreeAdvertising() const override { return false; }
    void SetFreeAdvertising(bool /*free*/) override {}
    void ShowRewardedAdvert(std::int32_t /*rewardId*/, const std::string& /*targetId*/) override {}
    void BeginPayment(const Quillmere::UI::CommodityInfo& /*commodity*/) override {}
};

/// Binds the quiet neighbours of each kind nobody bound; UnbindQuietNeighbours drops those still bound.
void BindQuietNeighbours();
void UnbindQuietNeighbours();

}  // namespace dm::tests
