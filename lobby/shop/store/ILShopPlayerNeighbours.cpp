/*
 * Routes what the player system receives to the inventory side of the lobby. Items, currencies and
 * rewards go straight to the item and currency systems, while the remaining calls pass through
 * Rest() to the next handler. Install must run first, as it sets that handler and binds the single
 * instance.
 */
#include "lobby/shop/store/ILShopPlayerNeighbours.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

namespace Quillmere::UI
{

void ILShopPlayerNeighbours::Install(ILPlayerNeighbours* rest)
{
    static ILShopPlayerNeighbours lobby;
    // Passing the instance itself as `rest` would make Rest() forward to itself without end, so it
    // counts as null. A second Install replaces the handler on the same object.
    lobby.rest_ = rest == &lobby ? nullptr : rest;
    Bind(&lobby);
}

ILPlayerNeighbours& ILShopPlayerNeighbours::Rest() const
{
    return rest_ != nullptr ? *rest_ : Defaults();
}

void ILShopPlayerNeighbours::ReciveItemList(std::span<const Msg::SubItem> items)
{
    ILItemSystem::Instance()->ReciveItemList(items);
}

void ILShopPlayerNeighbours::ReciveSlotList(std::span<const Msg::SubRolePartSlotInfo> slots)
{
    Rest().ReciveSlotList(slots);
}

void ILShopPlayerNeighbours::ReciveCurrency(std::span<const Msg::SubResource> list)
{
    ILCurrencySystem::Instance()->ReciveCurrency(list);
}

void ILShopPlayerNeighbours::SetTreasureWearState(std::int64_t planId)
{
    Rest().SetTreasureWearState(planId);
}

void ILShopPlayerNeighbours::ReciveDropItem(const Msg::SubRewards& rewards)
{
    ILItemSystem::Instance()->ReciveDropItem(&rewards);
}

void ILShopPlayerNeighbours::ShowDropUI(const Msg::SubRewards& rewards, std::int32_t moduleType)
{
    // Any value other than DrawLotto becomes General, so an unknown number is never cast into the
    // enum.
    const auto type = moduleType == static_cast<std::int32_t>(ILItemDropModuleType::DrawLotto)
                          ? ILItemDropModuleType::DrawLotto
                          : ILItemDropModuleType::General;
    ILItemSystem::Instance()->ShowDropUI(&rewards, type);
}

void ILShopPlayerNeighbours::SendRoleStrengthInfo(std::function<void()> success)
{
    Rest().SendRoleStrengthInfo(std::move(success));
}

}  // namespace Quillmere::UI
