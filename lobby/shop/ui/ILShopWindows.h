#pragma once

#include "lobby/shop/inventory/ILInventoryNeighbours.h"

#include <string_view>

namespace dm::engine::module
{
class ModuleDomain;
}

namespace Quillmere::UI
{

/// The inventory's windows once the lobby's windows run: new heroes in the new-hero window, rewards in
/// the common reward window. Parts and treasures go on to `rest`, so their feature can stand behind it.
/// Main thread only.
class ILShopWindows : public ILInventoryNeighbours
{
public:
    /// The new-hero window of the heroes' screens, filled by its "ShowHeroes" by name.
    static constexpr std::string_view kUnlockCharacterUI = "Common/ILUnlockCharacterUI";
    /// Binds the one lobby instance; `rest` (kept alive by the caller; null: the defaults) takes the rest.
    static void Install(ILInventoryNeighbours* rest = nullptr);
    /// Defines the window and page classes of the inventory and the shops.
    static void Define(dm::engine::module::ModuleDomain& domain);

    void AddPart(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubPartInfo& part) override;
    bool IsTreasureOwned(std::int32_t modelId) const override;
    std::int32_t TreasureInitialStar(std::int32_t modelId) const override;
    void TreasureUpStartUpdate(std::int32_t modelId) override;
    void RaiseTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& treasure) override;
    void AddTreasure(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& treasure) override;

    void OpenUnlockCharacterUI(const std::vector<std::int32_t>& modelIds, Done done) override;
    void OpenRewardUI(const std::vector<ILDropData>& rows, Done done) override;
    void OpenDrawLottoRewardUI(const std::vector<ILDropData>& rows, Done done) override;

private:
    ILInventoryNeighbours& Rest() const;

    ILInventoryNeighbours* rest_ = nullptr;
};

}  // namespace Quillmere::UI
