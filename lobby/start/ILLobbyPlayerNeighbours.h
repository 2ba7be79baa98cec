#pragma once

#include "lobby/player/ILPlayerNeighbours.h"

namespace Quillmere::UI
{

/// The player system's neighbours the lobby installs: the role info's items and currencies fill the
/// inventory, its part slots the part system and its worn plan the treasure system; rewards go through
/// the item system's one reward road, and the day-change stamina re-read keeps its timing in the stamina
/// system. Main thread only.
class ILLobbyPlayerNeighbours final : public ILPlayerNeighbours
{
public:
    /// Binds the one lobby instance.
    static void Install();

    void ReciveItemList(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubItem> items) override;
    void ReciveSlotList(
        std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRolePartSlotInfo> slots) override;
    void ReciveCurrency(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource> list) override;
    void SetTreasureWearState(std::int64_t planId) override;
    void ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) override;
    void ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards,
                    std::int32_t moduleType) override;
    void SendRoleStrengthInfo(std::function<void()> success) override;
};

}  // namespace Quillmere::UI
