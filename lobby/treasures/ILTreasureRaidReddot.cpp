/*
 * Writes the raid's fights-left count to its badge on either of two events, one of them the fight
 * count's own.
 */
#include "lobby/treasures/ILTreasureRaidReddot.h"

#include "ui/system/ReddotManager.h"

#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"

namespace Quillmere::UI
{

namespace
{

constexpr std::string_view kEvents[] = {HeroEvents::ReciveAllPreData,
                                        RaidEvents::UPDATE_TREASURE_ZONE_FIGHT_NUM};

}  // namespace

ILTreasureRaidReddot::ILTreasureRaidReddot() : ILRecountedTree(kEvents) {}

void ILTreasureRaidReddot::Recount()
{
    // While the module is locked nothing is written, so the badge keeps whatever value it had.
    if (ILHeroNeighbours::Get().IsUnlockCache(ILTreasureRaidSystem::kModuleId))
    {
        ReddotManager::UpdateReddot(kFights, ILTreasureRaidSystem::Instance()->GetFightNum());
    }
}

}  // namespace Quillmere::UI
