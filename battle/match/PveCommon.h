#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/BattleBus.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MapConfig
{
class Brush;
}

namespace GamePlay
{
class Actor;
class Level;
}  // namespace GamePlay

namespace GamePlay::World
{

class GameWorld;

/// Monster-map ids by wave and place: groups[wave][index].
using MonsterGroups = std::vector<std::vector<std::int32_t>>;

/// A table's array of arrays as groups (a missing inner array is an empty wave).
MonsterGroups ToGroups(const dm::tables::Int2Array& groups);

/// The monster a brush calls for: groups[brush.group][brush.index] at the brush, acting at once only
/// while the battle plays. Nothing (false) when the brush lies outside the groups.
bool SpawnBrushMonster(const MonsterGroups& groups, const MapConfig::Brush& brush);

/// One monster of monster-map row `tableId` at the brush, with its wave and place.
bool SpawnMonsterAt(std::int32_t tableId, const MapConfig::Brush& brush);

/// The local hero's Character row (its experience table and powerup offers); none without a local
/// hero. MatchSetupError when the row or its pveLevelExp is missing.
const CharacterCfg* LocalCharacterRow(const GameWorld* world);

/// Starts the powerup offer of `events` at `index` (clamped to the array); false when there is no
/// such MapEvent row to start.
bool OfferPowerup(const std::vector<std::int32_t>& events, std::int32_t index);

/// The current level of the battle, or none.
Level* CurrentLevel();

/// The hero state carried from one level to the next.
struct HeroCarry
{
    dm::engine::fixmath::Fixed hp;
    dm::engine::fixmath::Fixed sp;
    dm::engine::fixmath::Fixed ultimateSp;
    dm::engine::fixmath::Fixed exp;
    std::int32_t level = 1;

    static HeroCarry Of(const Actor& hero);
    void ApplyTo(Actor& hero) const;
};

}  // namespace GamePlay::World
