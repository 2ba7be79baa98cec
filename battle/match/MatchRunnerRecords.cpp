/*
 * Fills analytics parameters and the statistics arrays of result and quit events, and manages the
 * pooled result records. The statistics are gathered by StatsOf into one plain struct, which the
 * PVE or PVP writer then turns into the event's integers. That struct points into the hero's total
 * record without owning it, so the callers hold the owner beside it. Results taken from the pool
 * stay listed in matchResults until ClearResults hands them back or lets them go.
 */
#include "core/log/BDebug.h"
#include "core/util/AppConfig.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/match/MatchInstall.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/MatchStatistics.h"
#include "battle/match/RuleBases.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleManager.h"
#include "battle/world/BattleScheduler.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/TimeKeeper.h"
#include "battle/world/TussockyControl.h"

#include <string>

namespace GamePlay::World
{

void MatchRunner::TrackParams(AnalyticsParams& params)
{
    const auto& room = BattleDefine::roomID();
    // Outside a room the key is still present, with an empty text.
    params["room_id"] = room ? *room : std::string();
    params["game_type"] = game_type;
}

void MatchRunner::TrackMapEvent(const MapEventCfg& cfg, AnalyticsParams& params)
{
    TrackParams(params);
    params["map_event_type"] = std::int64_t{cfg.eventType};
    params["map_event_id"] = std::int64_t{cfg.ID};
    params["map_event_mode"] = std::string("map_event");
    View().Track("map_event", params);
}

void MatchRunner::TrackTurnableEvent(AnalyticsParams& params)
{
    TrackParams(params);
    // Shares the event name "map_event" with TrackMapEvent; map_event_mode is what tells the two
    // apart.
    params["map_event_mode"] = std::string("turnable");
    View().Track("map_event", params);
}

// Only adds the room to the caller's parameters; it sends nothing and leaves out game_type.
void MatchRunner::TrackAdEvent(AnalyticsParams& params)
{
    const auto& room = BattleDefine::roomID();
    params["room_id"] = room ? *room : std::string();
}

namespace
{

MatchStatsSource StatsOf(MatchRunner& runner, IMatchHeroes& heroes, Actor* hero, GameWorld* world,
                         std::shared_ptr<PlayerBattleRecordData>& total)
{
    MatchStatsSource s;
    s.matchTimer = runner.matchTimer;
    s.totalFPS = runner._totalFPS;
    s.totalFpsNum = runner._totalFpsNum;
    if (world != nullptr)
    {
        s.pauseCount = world->pauseCount;
        s.pauseDuration = world->pauseDuration;
    }
    if (hero == nullptr)
    {
        // Without a local hero the clocks, frame-rate sums and pause figures are still reported,
        // and the hero's fields keep their defaults.
        return s;
    }
    total = heroes.TotalRecord(*hero);
    // A plain pointer: the caller's total must live until the statistics have been written.
    s.record = total.get();
    s.hp = hero->HP();
    s.exp = HeroExp(*hero);
    s.level = HeroLevel(*hero);
    if (hero->skillMrg != nullptr)
    {
        for (const Skill* skill : hero->skillMrg->skillsList())
        {
            // Empty places are skipped, so the list can be shorter than the hero's skill list.
            if (skill != nullptr)
            {
                s.skills.push_back(skill->ID);
            }
        }
    }
    s.ultimateId = heroes.UltimateId(*hero);
    for (const auto& [key, value] : heroes.GetLogSkill(*hero))
    {
        s.loggedSkills.emplace_back(key, value);
    }
    return s;
}

}  // namespace

void MatchRunner::AddPveLog(Quillmere::Core::EventData& ev)
{
    std::shared_ptr<PlayerBattleRecordData> total;
    ev.intdatas = PveStatistics(StatsOf(*this, Heroes(), LocalPlayer(), m_world_, total));
}

void MatchRunner::AddPvpLog(Quillmere::Core::EventData& ev, std::int32_t ranking)
{
    std::shared_ptr<PlayerBattleRecordData> total;
    WritePvpStatistics(ev.intdatas, StatsOf(*this, Heroes(), LocalPlayer(), m_world_, total), ranking);
}

std::shared_ptr<MatchResult> MatchRunner::TakeResult()
{
    auto result = BattleContext::Current().Pool<MatchResult>().GetObj();
    // Kept in matchResults as well, so the record has an owner here even when the taker drops it.
    matchResults.push_back(result);
    return result;
}

void MatchRunner::ClearResults()
{
    auto& pool = BattleContext::Current().Pool<MatchResult>();
    for (auto& r : matchResults)
    {
        // A result the lobby still holds (battleResult) is not reused under it.
        if (r.use_count() == 1)
        {
            // Recycled only when matchResults is the sole holder. A result that mMatchResult still
            // points to has a second one, so that field must be released first for its record to
            // return to the pool.
            pool.Recycle(std::move(r));
        }
    }
    matchResults.clear();
}

}  // namespace GamePlay::World
