#include "battle/combat/powerups/PowerupsInstall.h"

#include "battle/combat/CombatServices.h"
#include "battle/combat/powerups/MapObjectsSkillWorld.h"
#include "battle/combat/powerups/PowerupCatalog.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/CombatParts.h"
#include "battle/world/BattleHooks.h"

#include <type_traits>

namespace GamePlay
{

void InstallPowerups(BattleContext& context)
{
    InstallCombat(context);
    context.Slot<CombatParts>().addSkillMgr = [](Actor& hero) { AddSkillMgr(hero); };
    context.Slot<World::BattleHooks>().Add(World::BattleHook::SessionSetup, 15, "PowerupCatalog::Check",
                                           [] { PowerupCatalog::Current().Check(); });
    // The explosions of the skill effects, until a world that also makes discs takes over.
    SkillWorldSlot& skills = context.Slot<SkillWorldSlot>();
    if (skills.world == nullptr)
    {
        static_assert(std::is_default_constructible_v<MapObjectsSkillWorld>);
        skills.world = &context.Slot<MapObjectsSkillWorld>();
    }
}

}  // namespace GamePlay
