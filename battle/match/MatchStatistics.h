#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/world/PlayerBattleRecordData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace GamePlay::World
{

/// What the statistics arrays of the result and quit events are made of: the local hero's whole-match
/// record, statistics and skills, the runner's clocks and the world's pause counters.
struct MatchStatsSource
{
    const PlayerBattleRecordData* record = nullptr;
    dm::engine::fixmath::Fixed hp;
    dm::engine::fixmath::Fixed exp;
    std::int32_t level = 0;
    /// In gain order.
    std::vector<std::int32_t> skills;
    /// -1 without an ultimate.
    std::int32_t ultimateId = -1;
    /// The logged powerup choices in their enumeration (key) order.
    std::vector<std::pair<std::int32_t, std::int32_t>> loggedSkills;
    float matchTimer = 0.0f;
    std::int32_t totalFPS = 0;
    std::int32_t totalFpsNum = 0;
    std::int32_t pauseCount = 0;
    std::int64_t pauseDuration = 0;
};

/// A float seconds or points value cut toward zero into an int (saturating; NaN gives 0).
std::int32_t TruncateToInt(float value);
/// The integer part of a fixed-point value, rounded toward negative infinity.
std::int32_t FixedToInt(dm::engine::fixmath::Fixed value);

/// The PvE statistics array: n + 18 entries for n skills.
std::vector<std::int32_t> PveStatistics(const MatchStatsSource& s);

/// The first length the PvP result array needs for these statistics (24 + n + 2m).
std::size_t PvpStatisticsLength(const MatchStatsSource& s);
/// Writes the PvP statistics from position 3 on. An array shorter than PvpStatisticsLength grows to it
/// first, so nothing is written past its end; positions 0 to 2 stay as they are.
void WritePvpStatistics(std::vector<std::int32_t>& intdatas, const MatchStatsSource& s, std::int32_t ranking);

/// The PvP result array (the match row, result and team the runner writes at 0 to 2, then the
/// statistics) as labelled lines for a person; an array too short for what it says it holds says so
/// instead of being read past its end.
std::vector<std::string> DescribePvpResult(const std::vector<std::int32_t>& intdatas);
/// The PvE statistics array as labelled lines, in the same way.
std::vector<std::string> DescribePveStatistics(const std::vector<std::int32_t>& intdatas);

}  // namespace GamePlay::World
