#pragma once

#include "lobby/player/ILPlayerNeighbours.h"

namespace Quillmere::UI
{

/// The player system's neighbours once the inventory runs: the role info's items and currencies fill
/// the inventory, and rewards go through the item system's one reward road. What the inventory does not
/// take (part slots, the worn treasure plan, the stamina request) goes on to `rest`, so the parts and
/// stamina features can stand behind it. Main thread only.
class ILShopPlayerNeighbours : public ILPlayerNeighbours
{
public:
    /// Binds the one lobby instance; `rest` (kept alive by the caller; null: the defaults) takes the rest.
    static void Install(ILPlayerNeighbours* rest = nullptr);

    void ReciveItemList(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubItem> items) override;
    void ReciveSlotList(
        std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRolePartSlotInfo> slots) override;
    void ReciveCurrency(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource> list) override;
    void SetTreasureWearState(std::int64_t planId) override;
    void ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) override;
    void ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards,
                    std::int32_t moduleType) override;
    void SendRoleStrengthInfo(std::function<void()> success) override;

private:
    ILPlayerNeighbours& Rest() const;

    ILPlayerNeighbours* rest_ = nullptr;
};

}  // namespace Quillmere::UI
