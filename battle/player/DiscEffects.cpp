/*
 * Looks up the current battle's disc effects; null means none are registered.
 */
#include "battle/player/DiscEffects.h"

#include "battle/entity/BattleContext.h"

namespace GamePlay
{

IDiscEffects* DiscEffectsSlot::Current()
{
    return BattleContext::Current().Slot<DiscEffectsSlot>().effects;
}

}  // namespace GamePlay
