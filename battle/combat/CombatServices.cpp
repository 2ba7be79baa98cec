#include "battle/combat/CombatServices.h"

#include "battle/combat/BuffMgr.h"
#include "battle/combat/DamageExt.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/CombatParts.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/TimeKeeper.h"

namespace GamePlay
{

CombatServices& CombatServices::Current()
{
    return BattleContext::Current().Slot<CombatServices>();
}

float CombatServices::BattleTime() const
{
    if (battleTime)
    {
        return battleTime();
    }
    const TimeKeeper* clock = BattleContext::Current().FindSlot<TimeKeeper>();
    return clock != nullptr ? clock->CurrentTime() : 0.0f;
}

void InstallCombat(BattleContext& context)
{
    context.Slot<CombatServices>();
    context.Slot<CombatParts>().addBuffMgr = [](Actor& actor) { AddBuffMgr(actor); };
    context.Slot<World::BattleFactories>().returnBlood =
        [](Actor& actor, dm::engine::fixmath::Fixed value, std::int64_t casterId)
    { DamageExt::ReturnBlood(&actor, value, casterId); };
    context.Slot<World::BattleHooks>().Add(World::BattleHook::QuitMatch, 10, "BuffMgr::ClearBuffPool",
                                           [] { BuffMgr::ClearBuffPool(); });
}

}  // namespace GamePlay
