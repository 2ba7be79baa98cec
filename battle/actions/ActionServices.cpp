/*
 * Finds the action seams installed for the current battle context, so that each battle uses its
 * own set.
 */
#include "battle/actions/ActionServices.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/InstalledSlot.h"

namespace AbilitySystem
{

AbilityActionServices& AbilityActionServices::Current()
{
    return GamePlay::InstalledSlot<AbilityActionServices>(GamePlay::BattleContext::Current());
}

}  // namespace AbilitySystem
