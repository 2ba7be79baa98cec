#pragma once

#include <cstdint>

struct ILCharacterLeagueLevelCfg;

namespace dm::lobby::tables
{

/// A hero's league level: the id of the rank row its trophies reached, 1 without a row.
std::int32_t LeagueLevelOf(const ILCharacterLeagueLevelCfg* row);

/// How far the trophies stand from `row` towards the next rank row: 0 without a row, 1 at the top row,
/// else (trophies - the row's `beginMedal`) / (the next row's `beginMedal` - the row's), unclamped.
float LeagueProgressOf(std::int32_t trophies, const ILCharacterLeagueLevelCfg* row);

}  // namespace dm::lobby::tables
