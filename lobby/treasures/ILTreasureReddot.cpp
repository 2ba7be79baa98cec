/*
 * Computes the treasure badge as 0 or 1 and recounts it on the listed events. Empty slots of the
 * current plan are tried first, then the price of each treasure's next step, and the first hit
 * ends the count.
 */
#include "lobby/treasures/ILTreasureReddot.h"

#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/treasures/ILTreasureEvents.h"
#include "lobby/treasures/ILTreasureSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

namespace
{

constexpr std::string_view kEvents[] = {
    HeroEvents::ReciveAllPreData,           HeroEvents::ItemDataChange,
    TreasureEvents::TreasureIntensify,      TreasureEvents::TreasureDataAdd,
    TreasureEvents::TreasureWearInfoChange, "UPDATE_BREAKTHROUGH_LEVEL"};

int Count()
{
    if (!ILHeroNeighbours::Get().IsUnlockCache(ILTreasureSystem::kModuleId))
    {
        return 0;
    }
    const ILTreasureSystem& system = *ILTreasureSystem::Instance();
    if (const ILTreasurePlan* plan = system.GetPlanData(system.NowUseScheme()))
    {
        for (const ILTreasureSlot& slot : plan->roleTreasureInfos)
        {
            // Model 0 marks an empty slot; a filled one cannot raise the badge here.
            if (slot.treasureModelId != 0)
            {
                continue;
            }
            // Slot 1 takes the main kind, every other index the vice kind.
            const std::int32_t kind =
                slot.treasureIndex == 1 ? ILConstCfg::mainTreasureType() : ILConstCfg::viceTreasureType();
            if (!system.GetAllCanWearTreasureCacheListInfoByType(kind).empty())
            {
                return 1;
            }
        }
    }
    // Treasures not held are checked too: for them the cost is the synthesis price.
    for (const ILTreasureCacheData* record : system.GetAllTreasureCacheInfoList())
    {
        if (system.TreasureIsCanlvUp(record->treasureCfg->ID))
        {
            return 1;
        }
    }
    return 0;
}

}  // namespace

template <>
ILTreasureReddot::ILBadge() : ILCountedReddot(kId, TreasureEvents::UpdateTreasureRedDot, kEvents, &Count)
{
}

}  // namespace Quillmere::UI
