/*
 * Connects the real monsters to a match by filling context slots with pointers and callbacks.
 * InstallMatchMonsters sets up monsters, actions and abilities, then the ability texts, and ends
 * with InstallPveServices, which points the PvE services at members of the MatchMonsters slot.
 * Those pointers own nothing, so the slot has to live as long as they are used.
 */
#include "battle/match/MatchMonstersInstall.h"

#include "battle/ability/AbilityBattle.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/ai/Monster.h"
#include "battle/ai/MonsterBattle.h"
#include "battle/ai/MonsterDropMgr.h"
#include "battle/ai/MonstersInstall.h"
#include "battle/entity/BattleContext.h"
#include "battle/match/MatchMonsters.h"
#include "battle/match/MatchServices.h"
#include "battle/monsterabilities/MonsterAbilities.h"
#include "battle/monsterabilities/MonsterAbilitiesInstall.h"
#include "battle/objects/MapEventSystem.h"

namespace GamePlay::World
{

void InstallPveServices(BattleContext& context)
{
    MatchMonsters& kept = context.Slot<MatchMonsters>();
    PveServices& pve = context.Slot<PveServices>();
    pve.loot = &kept.loot;
    pve.mapEvents = &kept.mapEvents;
    pve.monsterPlace = [](const Actor& a) -> std::optional<MonsterPlace>
    {
        // Not MonsterOf: a stand-in is of the monster kind too.
        const auto* m = dynamic_cast<const Monster*>(&a);
        // A Monster without a table row has no place to report, and the test also guards the read
        // of ID below.
        if (m == nullptr || m->m_tableMonsterMap == nullptr)
        {
            return std::nullopt;
        }
        return MonsterPlace{m->m_tableMonsterMap->ID, m->brush_group, m->brush_group_index};
    };
    auto& services = context.Slot<MatchServices>();
    // The stand-ins' own answer stays in front when they are the battle's monsters.
    auto standIn = services.monsterMapOf;
    // The earlier callback is captured by value because this assignment replaces it. A Monster is
    // answered here even when its row is null; other actors go to the earlier callback, or get
    // null if there was none.
    services.monsterMapOf = [standIn](const Actor& a) -> const MonsterMapCfg*
    {
        if (const auto* m = dynamic_cast<const Monster*>(&a))
        {
            return m->m_tableMonsterMap;
        }
        return standIn ? standIn(a) : nullptr;
    };
}

void InstallMatchMonsters(BattleContext& context, const std::filesystem::path& textFolder)
{
    InstallMonsters(context, MonsterContent{.textFolder = textFolder.string()});
    AbilitySystem::AbilityActionHander::Install(context);
    InstallMonsterAbilities(context);
    MatchMonsters& kept = context.Slot<MatchMonsters>();
    // The slot owns the texts while AbilityBattle holds a bare pointer. Replacing them frees the
    // former object, so the pointer has to be set again right after.
    kept.texts = std::make_unique<AbilitySystem::Editor::FolderTexts>(textFolder / "AbilitySystem");
    context.Slot<AbilitySystem::AbilityBattle>().texts = kept.texts.get();
    InstallPveServices(context);
}

}  // namespace GamePlay::World
