#pragma once

#include "lobby/heroes/ILLobbyHeroNeighbours.h"

namespace Quillmere::UI
{

/// The heroes' neighbours once the inventory and the shops run: held items, rewards and purchases go
/// to those systems; the rest answers as `ILLobbyHeroNeighbours` does. Main thread only.
class ILShopHeroNeighbours : public ILLobbyHeroNeighbours
{
public:
    /// Binds the one lobby instance in place of `ILLobbyHeroNeighbours::Install`.
    static void Install();

    std::int32_t GetItemCountByItemID(std::int32_t itemId) const override;
    void ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) override;
    void ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) override;
    void BuyCommodity(std::int32_t commodityId, std::int32_t count) override;
};

}  // namespace Quillmere::UI
