/*
 * Forwards what the hero screens need from outside to the player, inventory and shop systems.
 * Nothing is cached, so answers reflect those systems at the time of the call.
 */
#include "lobby/shop/store/ILShopHeroNeighbours.h"

#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILShopSystem.h"

namespace Quillmere::UI
{

void ILShopHeroNeighbours::Install()
{
    // Created on the first call and kept until the program ends, so the bound pointer stays valid;
    // installing again binds the same object.
    static ILShopHeroNeighbours lobby;
    Bind(&lobby);
}

std::int64_t ILShopHeroNeighbours::CharacterId() const
{
    return ILPlayerSystem::CharacterId();
}

void ILShopHeroNeighbours::SetCharacterId(std::int64_t id)
{
    ILPlayerSystem::SetCharacterId(id);
}

std::int32_t ILShopHeroNeighbours::GetItemCountByItemID(std::int32_t itemId) const
{
    return ILItemSystem::Instance()->GetItemCountByItemID(itemId);
}

void ILShopHeroNeighbours::ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards)
{
    ILItemSystem::Instance()->ReciveDropItem(&rewards);
}

void ILShopHeroNeighbours::ShowDropUI(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards)
{
    ILItemSystem::Instance()->ShowDropUI(&rewards, ILItemDropModuleType::General);
}

void ILShopHeroNeighbours::BuyCommodity(std::int32_t commodityId, std::int32_t count)
{
    ILShopSystem::Instance()->BuyCommodity(commodityId, count);
}

}  // namespace Quillmere::UI
