/*
 * Builds the result table from the live world: one row per hero, then a place for each, then the
 * order of the rows. Places come from the match's result or score rows in a LootExpRunner match,
 * and otherwise from who still stands and the order of deaths in deathOrder_. In both cases places
 * belong to a side, which is a team in a team match and a single hero otherwise. The world must
 * still exist when this runs; without it the table is empty.
 */
#include "battle/entity/BattleDefine.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchServices.h"
#include "battle/match/PvpModes.h"
#include "battle/player/Player.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/PlayerInfos.h"

#include <algorithm>

namespace GamePlay::World
{

std::vector<LocalMatchRow> LocalMatch::Rows()
{
    std::vector<LocalMatchRow> rows;
    GameWorld* world = World();
    if (world == nullptr || !world->playerControl)
    {
        return rows;
    }
    // Null when the match is run by something other than a PvpMatchRunner; then there are no
    // result rows and the last-side ranking below applies.
    auto* runner = dynamic_cast<PvpMatchRunner*>(world->matchRunner.get());
    IMatchHeroes& heroes = context_.Slot<MatchServices>().Heroes();
    std::int64_t mvp = 0;
    std::map<std::int64_t, std::int32_t> rowRank;
    if (runner != nullptr)
    {
        for (const auto& r : runner->matchResults)
        {
            rowRank[r->rowID] = r->ranking;
            // A result row that names no MVP (0) keeps the one found before it.
            mvp = r->mvpguid != 0 ? r->mvpguid : mvp;
        }
    }
    for (Actor* p : world->playerControl->players)
    {
        LocalMatchRow row;
        row.guid = p->guid;
        const PlayerStaticData* data = world->playerControl->StaticData(*p);
        row.name = data != nullptr && data->PlayerName ? *data->PlayerName : std::to_string(p->guid);
        row.team = static_cast<std::int32_t>(p->Team);
        const auto total = heroes.TotalRecord(*p);
        row.kills = total->killNumber();
        row.deaths = total->deathNumber();
        row.score = total->scoreNumber();
        row.mvp = p->guid == mvp;
        row.alive = p->isAlive();
        rows.push_back(row);
    }
    const bool lootExp = dynamic_cast<LootExpRunner*>(runner) != nullptr;
    const bool team = BattleDefine::IsTeam();
    // The key of a hero's side, which must match the rowID of the result and score rows for the
    // lookup below to find a place.
    const auto keyOf = [team](const LocalMatchRow& r) { return team ? std::int64_t{r.team} : r.guid; };
    if (lootExp)
    {
        if (rowRank.empty() && runner != nullptr)
        {
            // Cut before its end: the score rows as they stand, equal scores sharing a place.
            for (const auto& row : runner->matchScores)
            {
                std::int32_t place = 1;
                for (const auto& other : runner->matchScores)
                {
                    // A place is one more than the number of higher scores: 10, 8, 8, 5 give 1, 2,
                    // 2, 4.
                    place += other->scoreNumber() > row->scoreNumber() ? 1 : 0;
                }
                rowRank[row->rowID()] = place;
            }
        }
        // The score rows' rankings: a team's players share its place.
        for (LocalMatchRow& r : rows)
        {
            const auto it = rowRank.find(keyOf(r));
            r.rank = it != rowRank.end() ? it->second : 0;
        }
    }
    else
    {
        // Last side standing (a hero alone, or a team): the sides still standing share the place of
        // their count; the fallen follow, the last to fall first.
        std::set<std::int64_t> standing;
        // One living hero keeps the whole team standing, so its dead team mates get the team's
        // place too.
        for (const LocalMatchRow& r : rows)
        {
            if (r.alive)
            {
                standing.insert(keyOf(r));
            }
        }
        std::map<std::int64_t, std::size_t> fell;
        for (std::size_t i = 0; i < deathOrder_.size(); ++i)
        {
            for (const LocalMatchRow& r : rows)
            {
                // Later deaths overwrite earlier ones, so a side falls with the last death
                // recorded for it, also when a hero died more than once.
                if (r.guid == deathOrder_[i] && standing.count(keyOf(r)) == 0)
                {
                    fell[keyOf(r)] = i;
                }
            }
        }
        std::vector<std::pair<std::size_t, std::int64_t>> fallen;
        for (const auto& [key, when] : fell)
        {
            fallen.emplace_back(when, key);
        }
        // Sorting through reverse iterators puts the highest death index, the latest fall, first.
        std::sort(fallen.rbegin(), fallen.rend());
        std::map<std::int64_t, std::int32_t> place;
        for (const std::int64_t key : standing)
        {
            // With three sides left, each takes place 3, not 1; a sole survivor takes 1.
            place[key] = static_cast<std::int32_t>(standing.size());
        }
        for (std::size_t i = 0; i < fallen.size(); ++i)
        {
            // With two sides standing and deaths in the order 5, 3, hero 3 takes place 3 and hero
            // 5 place 4. With nobody standing, the last to fall takes 1.
            place[fallen[i].second] = static_cast<std::int32_t>(standing.size() + i + 1);
        }
        for (LocalMatchRow& r : rows)
        {
            const auto it = place.find(keyOf(r));
            // 0 marks a side with no place: none of it alive and no death recorded.
            r.rank = it != place.end() ? it->second : 0;
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LocalMatchRow& a, const LocalMatchRow& b)
                     {
                         if (a.rank != b.rank)
                         {
                             return a.rank < b.rank;
                         }
                         // Sides sharing a place stay grouped by team, and the guid settles the
                         // rest, so the order does not depend on the player list.
                         return a.team != b.team ? a.team < b.team : a.guid < b.guid;
                     });
    return rows;
}

}  // namespace GamePlay::World
