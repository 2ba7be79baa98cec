#include "battle/combat/powerups/PowerupsInstall.h"

#include "battle/combat/CombatServices.h"
#include "battle/combat/powerups/PowerupCatalog.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/CombatParts.h"
#include "battle/world/BattleHooks.h"

namespace GamePlay
{

void InstallPowerups(BattleContext& context)
{
    InstallCombat(context);
    context.Slot<CombatParts>().addSkillMgr = [](Actor& hero) { AddSkillMgr(hero); };
    context.Slot<World::BattleHooks>().Add(World::BattleHook::SessionSetup, 15, "PowerupCatalog::Check",
                                           [] { PowerupCatalog::Current().Check(); });
}

}  // namespace GamePlay
