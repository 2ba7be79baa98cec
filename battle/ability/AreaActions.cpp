/*
 * Builds one static class description per area, spike, trap and summon action: its name, its
 * parent's description, a make function and its fields. Asking for a child builds the parent
 * first, so the chain is complete whichever class is asked for first.
 */
#include "battle/ability/AreaActions.h"

#include "battle/ability/FieldTable.h"

namespace AbilitySystem
{

const ClassInfo& Area::StaticClass()
{
    static const ClassInfo info(
        "Area", &ActionOnTargets::StaticClass(), detail::Make<Area>,
        {DM_FIELD(Area, path), DM_FIELD(Area, scale), DM_FIELD(Area, radius), DM_FIELD(Area, duration),
         DM_FIELD(Area, interval), DM_FIELD(Area, placeDuration), DM_FIELD(Area, attackCount),
         DM_FIELD(Area, damage), DM_FIELD(Area, teamType), DM_FIELD(Area, targetCount)});
    return info;
}

const ClassInfo& Spikes::StaticClass()
{
    // Only the two added fields are listed; the ten of Area are reached through the parent
    // pointer.
    static const ClassInfo info("Spikes", &Area::StaticClass(), detail::Make<Spikes>,
                                {DM_FIELD(Spikes, length), DM_FIELD(Spikes, speed)});
    return info;
}

const ClassInfo& Trap::StaticClass()
{
    static const ClassInfo info("Trap", &Area::StaticClass(), detail::Make<Trap>,
                                {DM_FIELD(Trap, discoverRadius), DM_FIELD(Trap, triggerRadius)});
    return info;
}

const ClassInfo& SummonMonster::StaticClass()
{
    // The parent is AbilityAction, so none of Area's fields belong to this record.
    static const ClassInfo info("SummonMonster", &AbilityAction::StaticClass(), detail::Make<SummonMonster>,
                                {DM_FIELD(SummonMonster, modelId)});
    return info;
}

}  // namespace AbilitySystem
