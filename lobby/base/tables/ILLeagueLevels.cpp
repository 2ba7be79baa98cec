/*
 * Turns a hero's trophies and rank row into a level number and a progress fraction.
 */
#include "lobby/base/tables/ILLeagueLevels.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace dm::lobby::tables
{

std::int32_t LeagueLevelOf(const ILCharacterLeagueLevelCfg* row)
{
    return row != nullptr ? row->ID : 1;
}

float LeagueProgressOf(std::int32_t trophies, const ILCharacterLeagueLevelCfg* row)
{
    if (row == nullptr)
    {
        return 0.0f;
    }
    // Ranks are chained by consecutive ids, so a gap in the ids reads as the top rank.
    const ILCharacterLeagueLevelCfg* next = ILCfgMgr::GetILCharacterLeagueLevelCfg(row->ID + 1);
    if (next == nullptr)
    {
        return 1.0f;
    }
    // Two rows at one threshold: the level is reached whole.
    const std::int32_t span = next->beginMedal - row->beginMedal;
    // With thresholds 100 and 300, 150 trophies give 50 / 200 = 0.25.
    return span != 0 ? static_cast<float>(trophies - row->beginMedal) / static_cast<float>(span) : 1.0f;
}

}  // namespace dm::lobby::tables
