/*
 * Passes what the player system receives on to the inventory, currency, part, treasure and stamina
 * code, looking up the target instance on each call and holding no data itself. Install has to run
 * before the player system first uses its neighbours.
 */
#include "lobby/start/ILLobbyPlayerNeighbours.h"

#include "lobby/activity/ILStrengthMsg.h"
#include "lobby/parts/ILPartSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/treasures/ILTreasureSystem.h"

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

void ILLobbyPlayerNeighbours::Install()
{
    // The binding takes a raw address, so the object must outlive it; a local static does, lasting
    // until exit.
    static ILLobbyPlayerNeighbours lobby;
    Bind(&lobby);
}

void ILLobbyPlayerNeighbours::ReciveItemList(std::span<const Msg::SubItem> items)
{
    ILItemSystem::Instance()->ReciveItemList(items);
}

void ILLobbyPlayerNeighbours::ReciveSlotList(std::span<const Msg::SubRolePartSlotInfo> slots)
{
    ILPartSystem::Instance()->ReciveSlotList(slots);
}

void ILLobbyPlayerNeighbours::ReciveCurrency(std::span<const Msg::SubResource> list)
{
    ILCurrencySystem::Instance()->ReciveCurrency(list);
}

void ILLobbyPlayerNeighbours::SetTreasureWearState(std::int64_t planId)
{
    ILTreasureSystem::Instance()->SetTreasureWearState(planId);
}

void ILLobbyPlayerNeighbours::ReciveDropItem(const Msg::SubRewards& rewards)
{
    // The item system takes a pointer; coming from a reference, it is never null here.
    ILItemSystem::Instance()->ReciveDropItem(&rewards);
}

void ILLobbyPlayerNeighbours::ShowDropUI(const Msg::SubRewards& rewards, std::int32_t moduleType)
{
    // Only the DrawLotto value is carried over; any other number, including one the enum does not
    // name, becomes General, so no unchecked integer is cast to the enum.
    const auto type = moduleType == static_cast<std::int32_t>(ILItemDropModuleType::DrawLotto)
                          ? ILItemDropModuleType::DrawLotto
                          : ILItemDropModuleType::General;
    ILItemSystem::Instance()->ShowDropUI(&rewards, type);
}

void ILLobbyPlayerNeighbours::SendRoleStrengthInfo(std::function<void()> success)
{
    ILStrengthMsg::SendRoleStrengthInfo(std::move(success));
}

}  // namespace Quillmere::UI
