#include "battle/match/MatchStatistics.h"

#include <cmath>
#include <limits>

namespace GamePlay::World
{

std::int32_t TruncateToInt(float value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    const float t = std::trunc(value);
    if (t >= 2147483648.0f)
    {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (t < -2147483648.0f)
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(t);
}

std::int32_t FixedToInt(dm::engine::fixmath::Fixed value)
{
    return value.ToInt();
}

std::vector<std::int32_t> PveStatistics(const MatchStatsSource& s)
{
    const PlayerBattleRecordData empty;
    const PlayerBattleRecordData& r = s.record != nullptr ? *s.record : empty;
    const std::size_t n = s.skills.size();
    std::vector<std::int32_t> out(n + 18, 0);
    out[0] = TruncateToInt(s.matchTimer);
    out[1] = s.pauseCount;
    out[2] =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(s.pauseDuration)));
    out[3] = r.killNumber();
    out[4] = TruncateToInt(r.damage());
    out[5] = r.meleeAttacks();
    out[6] = r.throwAttacks();
    out[7] = r.skillAttacks();
    out[8] = r.hits();
    out[9] = r.sprints();
    out[10] = FixedToInt(s.hp);
    out[11] = FixedToInt(s.exp);
    out[12] = s.level;
    out[13] = r.ultimate_skill_count();
    out[14] = s.ultimateId;
    out[15] = TruncateToInt(r.ultimate_damage());
    out[16] = static_cast<std::int32_t>(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        out[17 + i] = s.skills[i];
    }
    return out;
}

std::size_t PvpStatisticsLength(const MatchStatsSource& s)
{
    return 24 + s.skills.size() + 2 * s.loggedSkills.size();
}

void WritePvpStatistics(std::vector<std::int32_t>& d, const MatchStatsSource& s, std::int32_t ranking)
{
    if (d.size() < PvpStatisticsLength(s))
    {
        d.resize(PvpStatisticsLength(s), 0);
    }
    const PlayerBattleRecordData empty;
    const PlayerBattleRecordData& r = s.record != nullptr ? *s.record : empty;
    const std::size_t n = s.skills.size();
    d[3] = r.killNumber();
    d[4] = r.deathNumber();
    d[5] = TruncateToInt(s.matchTimer);
    d[6] = ranking;
    d[7] = TruncateToInt(r.damage());
    d[8] = r.meleeAttacks();
    d[9] = r.throwAttacks();
    d[10] = r.skillAttacks();
    d[11] = r.hits();
    d[12] = r.sprints();
    d[13] = r.double_kills();
    d[14] = r.triple_kills();
    d[15] = r.assists();
    d[16] = FixedToInt(s.exp);
    d[17] = s.level;
    d[18] = r.ultimate_skill_count();
    d[19] = s.ultimateId;
    d[20] = TruncateToInt(r.ultimate_damage());
    d[21] = static_cast<std::int32_t>(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        d[22 + i] = s.skills[i];
    }
    d[22 + n] = s.totalFpsNum > 0
                    ? TruncateToInt(static_cast<float>(s.totalFPS) / static_cast<float>(s.totalFpsNum))
                    : 0;
    d[23 + n] = static_cast<std::int32_t>(s.loggedSkills.size());
    for (std::size_t k = 0; k < s.loggedSkills.size(); ++k)
    {
        d[24 + n + 2 * k] = s.loggedSkills[k].first;
        d[25 + n + 2 * k] = s.loggedSkills[k].second;
    }
}

}  // namespace GamePlay::World
