#include "battle/player/DiscEffects.h"

#include "battle/entity/BattleContext.h"
#include "battle/player/PlayerDisc.h"

namespace GamePlay
{

void IDiscEffects::MultiDiscBurst(::PlayerDisc& disc, Actor& /*target*/)
{
    disc.GameObjectRecycle(true);
}

void IDiscEffects::DiscExplosion(::PlayerDisc& disc)
{
    disc.GameObjectRecycle(true);
}

IDiscEffects& DiscEffectsSlot::Current()
{
    DiscEffectsSlot& slot = BattleContext::Current().Slot<DiscEffectsSlot>();
    return slot.effects != nullptr ? *slot.effects : slot.none_;
}

}  // namespace GamePlay
