/*
 * Finds the current battle's effects sink without creating its slot; null when either is missing.
 */
#include "battle/player/PlayerViews.h"

#include "battle/entity/BattleContext.h"

namespace GamePlay
{

IBattleEffects* PlayerEffects::Current()
{
    const PlayerEffects* slot = BattleContext::Current().FindSlot<PlayerEffects>();
    return slot != nullptr ? slot->effects : nullptr;
}

}  // namespace GamePlay
