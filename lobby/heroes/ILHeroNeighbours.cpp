#include "lobby/heroes/ILHeroNeighbours.h"

#include "core/log/BDebug.h"

#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroModelReads.h"

#include "generated/protocol/session.dm.h"

namespace Quillmere::UI
{

void ILHeroNeighbours::Bind(ILHeroNeighbours* neighbours)
{
    ILNeighbours::Bind(neighbours);
    // The shared views count held items through the neighbours too.
    InstallHeroReads();
}

void ILHeroNeighbours::ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards)
{
    ILCharacterSystem::Instance()->ReciveCharacterList(rewards.Characters(), true);
}

void ILHeroNeighbours::BuyCommodity(std::int32_t commodityId, std::int32_t count)
{
    BDebug::LogError("ILHeroNeighbours: no shop to buy commodity " + std::to_string(commodityId) + " x" +
                     std::to_string(count));
}

}  // namespace Quillmere::UI
