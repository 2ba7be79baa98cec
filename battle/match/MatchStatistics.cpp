#include "battle/match/MatchStatistics.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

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

namespace
{

std::string ResultName(std::int32_t result)
{
    return result > 0 ? "victory" : result < 0 ? "defeat" : "draw";
}

std::string TeamName(std::int32_t team)
{
    return team == 1 ? "blue" : team == 2 ? "red" : "none";
}

// The line `head` followed by `count` entries from `at` (one number each, or pairs key:value), or, when
// the array does not hold them and `after` more entries, a note that it is short. False for the note.
bool ListLine(std::vector<std::string>& lines, const std::vector<std::int32_t>& d, std::string head,
              std::string_view what, std::size_t at, std::size_t count, bool pairs, std::size_t after = 0)
{
    const std::size_t width = pairs ? 2 : 1;
    if (at + count * width + after > d.size())
    {
        lines.push_back("(the array says " + std::to_string(count) + " " + std::string(what) + " but holds " +
                        std::to_string(d.size()) + " entries)");
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        head += " " + std::to_string(d[at + i * width]);
        if (pairs)
        {
            head += ":" + std::to_string(d[at + i * width + 1]);
        }
    }
    lines.push_back(std::move(head));
    return true;
}

// A count read from the array: negative counts are none.
std::size_t Count(std::int32_t v)
{
    return v > 0 ? static_cast<std::size_t>(v) : 0;
}

}  // namespace

std::vector<std::string> DescribePvpResult(const std::vector<std::int32_t>& d)
{
    std::vector<std::string> lines;
    if (d.size() < 24)
    {
        lines.push_back("(" + std::to_string(d.size()) + " entries, fewer than the 24 of the layout)");
        return lines;
    }
    const auto v = [&d](std::size_t i) { return std::to_string(d[i]); };
    lines.push_back("match row " + v(0) + ", result " + ResultName(d[1]) + " (" + v(1) + "), team " +
                    TeamName(d[2]) + ", ranking " + v(6));
    lines.push_back("kills " + v(3) + ", deaths " + v(4) + ", double kills " + v(13) + ", triple kills " +
                    v(14) + ", assists " + v(15) + ", damage " + v(7));
    lines.push_back("melee " + v(8) + ", throws " + v(9) + ", skill attacks " + v(10) + ", hits " + v(11) +
                    ", sprints " + v(12));
    lines.push_back("match seconds " + v(5) + ", experience " + v(16) + ", level " + v(17) +
                    ", ultimates cast " + v(18) + " (powerup " + v(19) + ", damage " + v(20) + ")");
    const std::size_t n = Count(d[21]);
    if (!ListLine(lines, d, "skills (" + std::to_string(n) + "):", "skills", 22, n, false, 2))
    {
        return lines;
    }
    const std::size_t m = Count(d[23 + n]);
    ListLine(lines, d, "average frame rate " + v(22 + n) + ", chosen powerups (" + std::to_string(m) + "):",
             "chosen powerups", 24 + n, m, true);
    return lines;
}

std::vector<std::string> DescribePveStatistics(const std::vector<std::int32_t>& d)
{
    std::vector<std::string> lines;
    if (d.size() < 18)
    {
        lines.push_back("(" + std::to_string(d.size()) + " entries, fewer than the 18 of the layout)");
        return lines;
    }
    const auto v = [&d](std::size_t i) { return std::to_string(d[i]); };
    lines.push_back("match seconds " + v(0) + ", pauses " + v(1) + " (" + v(2) + " s), kills " + v(3) +
                    ", damage " + v(4));
    lines.push_back("melee " + v(5) + ", throws " + v(6) + ", skill attacks " + v(7) + ", hits " + v(8) +
                    ", sprints " + v(9));
    lines.push_back("hp " + v(10) + ", experience " + v(11) + ", level " + v(12) + ", ultimates cast " +
                    v(13) + " (powerup " + v(14) + ", damage " + v(15) + ")");
    const std::size_t n = Count(d[16]);
    ListLine(lines, d, "skills (" + std::to_string(n) + "):", "skills", 17, n, false);
    return lines;
}

}  // namespace GamePlay::World
