#pragma once

#include "battle/ability/editor/FolderTexts.h"
#include "battle/match/PveServices.h"

#include <filesystem>
#include <memory>

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::World
{

/// The PvE loot of a match: the monsters' MonsterDropMgr of the battle.
class MonsterLootRolls final : public ILootRolls
{
public:
    void Initialize(std::int32_t seed) override;
    std::optional<std::vector<IntKeyValue>> GetLoot(std::int32_t lootId) override;
    void Dispose() override;
};

/// The PvE map events and wheels of a match: the map objects' MapEventSystem (which pauses the battle,
/// opens the dialog and completes the event when it is answered).
class MapObjectPveEvents final : public IPveMapEvents
{
public:
    void ApplyEvent(const MapEventCfg* row, std::int32_t param) override;
    void Turntable(bool skip, float prob, float bigProb, const std::vector<std::int32_t>& itemIds,
                   const std::vector<std::int32_t>& itemNums, const std::vector<std::int32_t>& smallRight,
                   const std::vector<std::int32_t>& bigRight, std::function<void(bool)> done) override;
    const MapEventCfg* CurrentEvent() const override;
};

/// What a match keeps for its monsters (a context slot).
struct MatchMonsters
{
    MonsterLootRolls loot;
    MapObjectPveEvents mapEvents;
    std::unique_ptr<AbilitySystem::Editor::FolderTexts> texts;
};

}  // namespace GamePlay::World
