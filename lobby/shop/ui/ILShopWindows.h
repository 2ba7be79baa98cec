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
/// the common reward window. Parts and treasures are the installed class's (ILLobbyInventory in the
/// lobby). Main thread only.
class ILShopWindows : public ILInventoryNeighbours
{
public:
    /// The new-hero window of the heroes' screens, filled by its "ShowHeroes" by name.
    static constexpr std::string_view kUnlockCharacterUI = "Common/ILUnlockCharacterUI";
    /// Binds `lobby` (kept alive by the caller) and points the currency bar's sources at the windows.
    static void Install(ILShopWindows& lobby);
    /// Defines the window and page classes of the inventory and the shops.
    static void Define(dm::engine::module::ModuleDomain& domain);

    void OpenUnlockCharacterUI(const std::vector<std::int32_t>& modelIds, Done done) override;
    void OpenRewardUI(const std::vector<ILDropData>& rows, Done done) override;
    void OpenDrawLottoRewardUI(const std::vector<ILDropData>& rows, Done done) override;
};

}  // namespace Quillmere::UI
