/*
 * Default bodies for pure virtual functions of the class, passing items, currencies and rewards
 * unchanged to the hero neighbours and sending the stamina request. A concrete derived class must
 * still override each of them. It reaches these bodies only by a call qualified with
 * ILPlayerNeighbours.
 */
#include "lobby/player/ILPlayerNeighbours.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/heroes/ILHeroNeighbours.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

void ILPlayerNeighbours::ReciveItemList(
    std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubItem> items)
{
    ILHeroNeighbours::Get().ReciveItemList(items);
}

void ILPlayerNeighbours::ReciveCurrency(
    std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource> list)
{
    ILHeroNeighbours::Get().ReciveCurrency(list);
}

void ILPlayerNeighbours::ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards)
{
    ILHeroNeighbours::Get().ReciveDropItem(rewards);
}

// moduleType is dropped, since the hero side takes the rewards alone.
void ILPlayerNeighbours::ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards,
                                    std::int32_t /*moduleType*/)
{
    ILHeroNeighbours::Get().ShowDropUI(rewards);
}

// The response handler is empty because nothing from the answer is kept; the caller hears of it
// through success.
void ILPlayerNeighbours::SendRoleStrengthInfo(std::function<void()> success)
{
    SendRequest<Msg::GCxRoleStrengthInfoResponse>(
        Quillmere::Protocol::ILMessageID::GCxRoleStrengthInfoRequest, Msg::GCxRoleStrengthInfoRequest{},
        [](const Msg::GCxRoleStrengthInfoResponse&) {}, std::move(success));
}

}  // namespace Quillmere::UI
