#include "battle/level/LevelServices.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleContext.h"

namespace GamePlay
{

LevelServices& LevelServices::Current()
{
    return BattleContext::Current().Slot<LevelServices>();
}

int LevelServices::BattleState() const
{
    if (battleState)
    {
        return battleState();
    }
    const ActorContext* context = Actor::Context();
    return context != nullptr && context->services != nullptr && context->services->IsPlaying() ? 1 : 0;
}

}  // namespace GamePlay
