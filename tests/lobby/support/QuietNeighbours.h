#pragma once

#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/store/ILShopNeighbours.h"

#include <cstdint>
#include <string>
#include <vector>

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

/// `Base`'s parts and treasures as a lobby without them has them: nothing owned, a part or treasure
/// reward dropped.
template <class Base>
class WithoutEquipment : public Base
{
public:
    void AddPart(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubPartInfo& /*part*/) override {}
    bool IsTreasureOwned(std::int32_t /*modelId*/) const override { return false; }
    std::int32_t TreasureInitialStar(std::int32_t /*modelId*/) const override { return 0; }
    void RaiseTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& /*treasure*/) override
    {
    }
    void AddTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& /*treasure*/) override
    {
    }
};

/// The inventory's neighbours of a lobby without equipment or reward windows: a display ends at once.
class QuietInventoryNeighbours : public WithoutEquipment<Quillmere::UI::ILInventoryNeighbours>
{
public:
    void OpenUnlockCharacterUI(const std::vector<std::int32_t>& /*modelIds*/, Done done) override { done(); }
    void OpenRewardUI(const std::vector<Quillmere::UI::ILDropData>& /*rows*/, Done done) override { done(); }
    void OpenDrawLottoRewardUI(const std::vector<Quillmere::UI::ILDropData>& /*rows*/, Done done) override
    {
        done();
    }
};

/// Binds the quiet neighbours of each kind nobody bound; UnbindQuietNeighbours drops those still bound.
void BindQuietNeighbours();
void UnbindQuietNeighbours();
/// Installs the shops' real windows with no equipment behind them (nothing owned, such rewards dropped).
void InstallQuietShopWindows();

}  // namespace dm::tests
