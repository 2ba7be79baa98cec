/*
 * Sets up the arena on which the monster tests run and logs the deaths that happen in it. The
 * constructor installs monsters, ability actions and monster abilities into the arena's battle
 * context, seeds the loot generator, then listens on the battle bus. Tests spawn through the
 * world's monster control and step the arena; a death event during a step appends one text line to
 * the log.
 */
#include "tests/battle/ai/monsters/MonsterArena.h"

#include "battle/ability/AbilityBattle.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/ai/MonsterBattle.h"
#include "battle/ai/MonsterDropMgr.h"
#include "battle/ai/MonstersInstall.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/monsterabilities/MonsterAbilities.h"
#include "battle/monsterabilities/MonsterAbilitiesInstall.h"
#include "battle/player/Player.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"

#include "tests/battle/ai/scenario/BotLevels.h"

#include <algorithm>

namespace monster_test
{

bot_scenario::BotArenaDef MonsterArena::DefaultDef()
{
    return {
        .seed = 7, .heroes = 1, .match = MatchDefinition::Breakthrough, .levelText = bot_test::FieldLevel()};
}

MonsterArena::MonsterArena(bot_scenario::BotArenaDef def)
    : arena(def), texts(std::string(DM_MONSTER_TEXT_DIR) + "/AbilitySystem")
{
    auto& ctx = arena.Context();
    GamePlay::InstallMonsters(ctx, {.textFolder = DM_MONSTER_TEXT_DIR});
    AbilitySystem::AbilityActionHander::Install(ctx);
    ctx.Slot<AbilitySystem::AbilityBattle>().texts = &texts;
    GamePlay::InstallMonsterAbilities(ctx);
    // Takes the seed of the arena's own definition, so two arenas built from equal definitions
    // roll the same loot.
    GamePlay::MonsterDropMgr::Initialize(static_cast<std::int32_t>(def.seed));
    GamePlay::BattleBus::Current().Register<GamePlay::Actor*>(
        GamePlay::BattleConst::MONSTER_DEATH,
        [this](GamePlay::Actor* dead)
        {
            // Builds a line such as "death 5 listed 1001x2": guid, state at the moment of the
            // event, then item and count pairs.
            const auto& listed = arena.World().monsterControl->monsters();
            std::string line =
                "death " + std::to_string(dead->guid) + (dead->isAlive() ? " alive" : "") +
                (std::find(listed.begin(), listed.end(), dead) != listed.end() ? " listed" : "");
            const auto* monster = GamePlay::MonsterOf(dead);
            if (monster != nullptr && monster->m_tableMonsterMap != nullptr &&
                monster->m_tableMonsterMap->lootId)
            {
                // Rolling here advances the shared generator, so a repeated death event would also
                // shift later rolls.
                if (const auto loot =
                        GamePlay::MonsterDropMgr::GetLoot(monster->m_tableMonsterMap->lootId->front()))
                {
                    for (const auto& item : *loot)
                    {
                        line += " " + std::to_string(item.key) + "x" + std::to_string(item.value);
                    }
                }
            }
            deaths.push_back(line);
        });
}

MonsterArena::~MonsterArena()
{
    // The loot generator is static and would outlive the arena; once disposed, GetLoot gives none
    // until the next Initialize.
    GamePlay::MonsterDropMgr::Dispose();
}

GamePlay::Monster* MonsterArena::Spawn(std::int32_t mapId, float x, float y, bool go)
{
    GamePlay::World::GameWorld& world = arena.World();
    return GamePlay::MonsterOf(world.monsterControl->CreateMonster(
        mapId, 1, 0, dm::engine::fixmath::FixedVector2::FromFloat({x, y}), go));
}

std::size_t MonsterArena::MonsterCount() const
{
    return arena.World().monsterControl->monsters().size();
}

}  // namespace monster_test
