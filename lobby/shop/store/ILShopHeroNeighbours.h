#pragma once

#include "lobby/heroes/ILLobbyHeroNeighbours.h"

namespace Quillmere::UI
{

/// The heroes' neighbours once the inventory and the shops run: the current hero is the player's, held
/// items, rewards and purchases go to those systems; the rest answers as `ILLobbyHeroNeighbours` does.
/// Installed after the player system starts, which binds neighbours of its own. Main thread only.
class ILShopHeroNeighbours : public ILLobbyHeroNeighbours
{
public:
    /// Binds the one lobby instance in place of `ILLobbyHeroNeighbours::Install`.
    static void Install();

    std::int64_t CharacterId() const override;
    void SetCharacterId(std::int64_t id) override;
    std::int32_t GetItemCountByItemID(std::int32_t itemId) const override;
    void ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) override;
    void ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) override;
    void BuyCommodity(std::int32_t commodityId, std::int32_t count) override;
};

}  // namespace Quillmere::UI
