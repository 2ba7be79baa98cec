#include "battle/combat/CombatInstall.h"

#include "battle/combat/BuffMgr.h"
#include "battle/combat/CombatServices.h"
#include "battle/combat/DamageExt.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/CombatParts.h"
#include "battle/entity/DamageMaths.h"
#include "battle/entity/EEventData.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelServices.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/TimeKeeper.h"

namespace GamePlay
{

void InstallCombat(BattleContext& context)
{
    context.Slot<CombatServices>().extinguishFire = [](dm::engine::fixmath::FloatVector2 at, int radius)
    { CellManager::Instance().ExtinguishCellsAt(at, CellManager::CellType::Fire, false, radius); };
    const auto takeDamage =
        [](Actor& hurt, std::span<const DamageData> entries, DamegeSource source, std::int64_t attacker)
    {
        std::shared_ptr<DamageData2> list = DamageData2::GetObj();
        list->damages.assign(entries.begin(), entries.end());
        DamageExt::TakeDamage(&hurt, std::move(list), source, attacker);
    };
    context.Slot<LevelServices>().takeDamage = takeDamage;
    // The event records a hit sends, made before play: a first hit late in a match (a hero standing
    // still until a hazard reaches it) then allocates none.
    context.Pool<EEventData>().Reserve(2);
    context.Slot<CombatParts>().addBuffMgr = [](Actor& actor) { AddBuffMgr(actor); };
    context.Slot<World::BattleFactories>().returnBlood =
        [](Actor& actor, dm::engine::fixmath::Fixed value, std::int64_t casterId)
    { DamageExt::ReturnBlood(&actor, value, casterId); };
    // The damage road of the targets below: the hero's colliders and the projectiles.
    auto& maths = context.Slot<DamageMaths>();
    maths.throwDamage = [](const DiscHit& disc, Actor& hurt, DamageType& type)
    { return DamageExt::CalculateThrowDamage(disc, hurt, type); };
    maths.meleeDamage = [](Actor& attacker, Actor& hurt, DamageType& type)
    { return DamageExt::CalculateMeleeDamage(attacker, hurt, type); };
    maths.takeDamage = takeDamage;
    context.Slot<World::BattleHooks>().Add(World::BattleHook::QuitMatch, 10, "BuffMgr::ClearBuffPool",
                                           [] { BuffMgr::ClearBuffPool(); });
}

}  // namespace GamePlay
