/*
 * Plugs the powerups into a battle by filling callback slots of its context, so that combat and
 * level code reach them without naming their classes. InstallCombat runs first, then the query
 * buffers are sized and the callbacks are set; the row check itself waits for the SessionSetup
 * hook.
 */
#include "battle/combat/powerups/PowerupsInstall.h"

#include "battle/combat/CombatInstall.h"
#include "battle/combat/CombatMath.h"
#include "battle/combat/CombatServices.h"
#include "battle/combat/powerups/AmuletPowerups.h"
#include "battle/combat/powerups/DiscPowerups.h"
#include "battle/combat/powerups/PowerupCatalog.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/CombatParts.h"
#include "battle/level/LevelServices.h"
#include "battle/world/BattleHooks.h"

namespace GamePlay
{

void InstallPowerups(BattleContext& context)
{
    InstallCombat(context);
    SkillEffect::PrepareQueries(context);
    context.Slot<CombatParts>().addSkillMgr = [](Actor& hero) { AddSkillMgr(hero); };
    context.Slot<World::BattleHooks>().Add(World::BattleHook::SessionSetup, 15, "PowerupCatalog::Check",
                                           [] { PowerupCatalog::Current().Check(); });
    LevelServices& level = context.Slot<LevelServices>();
    level.addToxicBuff = [](Actor& victim, Actor* owner) { Powerup::Toxic::AddBuff(&victim, owner); };
    // Returns false and leaves the three outputs untouched when there is no FireDisc row. The
    // damage is the owner's melee and throw damage together times the row's ratio: 30 and 20 at a
    // ratio of 0.5 give 25. The stats are read at each call, so the result follows the owner's
    // current values.
    level.fireDiscResolver = [](const Actor& owner, dm::engine::fixmath::Fixed& duration,
                                dm::engine::fixmath::Fixed& interval, dm::engine::fixmath::Fixed& damage)
    {
        const PowerupCfg* row = BattleUtil::FindFirstPowerupCfg(PowerupType::FireDisc);
        if (row == nullptr)
        {
            return false;
        }
        const Powerup::FireDisc::Numbers n = Powerup::FireDisc::Resolver(row);
        duration = n.duration;
        interval = n.interval;
        damage = (CombatMath::Stat(owner, &Property::meleeDamage) +
                  CombatMath::Stat(owner, &Property::throwDamage)) *
                 n.damageRatio;
        return true;
    };
}

}  // namespace GamePlay
