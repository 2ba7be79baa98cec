/*
 * Forwards the loot and map-event interfaces of a PvE match to the battle's MonsterDropMgr and
 * MapEventSystem. The two adapter classes hold no state of their own, so what a call gives depends
 * on what those systems hold at that moment.
 */
#include "battle/match/MatchMonsters.h"

#include "battle/ability/AbilityBattle.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/ai/Monster.h"
#include "battle/ai/MonsterBattle.h"
#include "battle/ai/MonsterDropMgr.h"
#include "battle/ai/MonstersInstall.h"
#include "battle/entity/BattleContext.h"
#include "battle/match/MatchMonstersInstall.h"
#include "battle/match/MatchServices.h"
#include "battle/monsterabilities/MonsterAbilities.h"
#include "battle/objects/MapEventSystem.h"

namespace GamePlay::World
{

void MonsterLootRolls::Initialize(std::int32_t seed)
{
    MonsterDropMgr::Initialize(seed);
}

// The optional is handed on unchanged, so a caller has to test it before reading the list.
std::optional<std::vector<IntKeyValue>> MonsterLootRolls::GetLoot(std::int32_t lootId)
{
    return MonsterDropMgr::GetLoot(lootId);
}

void MonsterLootRolls::Dispose()
{
    MonsterDropMgr::Dispose();
}

void MapObjectPveEvents::ApplyEvent(const MapEventCfg* row, std::int32_t param)
{
    MapEventSystem::ApplyEvent(row, param);
}

void MapObjectPveEvents::Turntable(bool skip, float prob, float bigProb,
                                   const std::vector<std::int32_t>& itemIds,
                                   const std::vector<std::int32_t>& itemNums,
                                   const std::vector<std::int32_t>& smallRight,
                                   const std::vector<std::int32_t>& bigRight, std::function<void(bool)> done)
{
    // `done` comes in by value and is moved on, so the adapter keeps no copy of the callback.
    MapEventSystem::Turntable(skip, prob, bigProb, itemIds, itemNums, smallRight, bigRight, std::move(done));
}

const MapEventCfg* MapObjectPveEvents::CurrentEvent() const
{
    // Read afresh at each call; nothing is cached here.
    return MapEventSystem::Instance().currentEvent;
}

}  // namespace GamePlay::World
