/*
 * Finds the current battle's combat services and reads the battle time for them: an installed
 * battleTime function wins, then the context's TimeKeeper, then 0.
 */
#include "battle/combat/CombatServices.h"

#include "battle/combat/BuffMgr.h"
#include "battle/combat/DamageExt.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/CombatParts.h"
#include "battle/entity/DamageMaths.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelServices.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/TimeKeeper.h"

namespace GamePlay
{

CombatServices& CombatServices::Current()
{
    return GamePlay::InstalledSlot<CombatServices>(GamePlay::BattleContext::Current());
}

float CombatServices::BattleTime() const
{
    if (battleTime)
    {
        return battleTime();
    }
    // The slot is looked up without being required, so a battle with no clock reads 0.
    const TimeKeeper* clock = BattleContext::Current().FindSlot<TimeKeeper>();
    return clock != nullptr ? clock->CurrentTime() : 0.0f;
}

}  // namespace GamePlay
