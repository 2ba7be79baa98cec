/*
 * Fetches the action services from the slot that the current battle context keeps for them.
 */
#include "battle/ability/actions/ActionServices.h"

#include "battle/entity/BattleContext.h"

namespace AbilitySystem
{

AbilityActionServices& AbilityActionServices::Current()
{
    return GamePlay::BattleContext::Current().Slot<AbilityActionServices>();
}

}  // namespace AbilitySystem
