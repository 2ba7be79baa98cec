#pragma once

#include "lobby/base/define/ILNeighbours.h"

#include <cstdint>
#include <functional>
#include <span>

namespace Com::Quillmere::Drakmoor2::Protocol::Msg
{
class SubItem;
class SubResource;
class SubRewards;
class SubRolePartSlotInfo;
}  // namespace Com::Quillmere::Drakmoor2::Protocol::Msg

namespace Quillmere::UI
{

/// Where the player system hands what the role-info answer and the gold and binding answers carry for
/// the other features: items, part slots, currencies, the worn treasure plan, and rewards to apply and
/// show. The lobby installs ILLobbyPlayerNeighbours, which forwards to those systems. Main thread only.
class ILPlayerNeighbours : public ILNeighbours<ILPlayerNeighbours>
{
public:
    virtual ~ILPlayerNeighbours() = default;

    virtual void ReciveItemList(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubItem> items) = 0;
    virtual void ReciveSlotList(
        std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRolePartSlotInfo> slots) = 0;
    virtual void ReciveCurrency(
        std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource> list) = 0;
    virtual void SetTreasureWearState(std::int64_t planId) = 0;
    /// Applies a reward record to the player's holdings.
    virtual void ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards) = 0;
    /// Shows a reward record (`moduleType` 1: new heroes first, then the common reward window).
    virtual void ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards,
                            std::int32_t moduleType) = 0;
    /// The stamina request (327); `success` runs once an answer of its class arrived.
    virtual void SendRoleStrengthInfo(std::function<void()> success) = 0;
};

}  // namespace Quillmere::UI
