#pragma once

#include "battle/entity/BattleBus.h"
#include "battle/entity/GameWorldFactory.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/PveCommon.h"
#include "battle/match/PveUpgradeRule.h"
#include "battle/match/RuleBases.h"
#include "battle/world/BattleScheduler.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace MapConfig
{
class Brush;
class BrushGroupLogic;
}  // namespace MapConfig

namespace GamePlay::World
{

// ---- Challenge (match type 8) ----

/// One level of the challenge tower: won at the exit door before the level's time runs out, lost by
/// death or time-out; the match starts paused while the lobby lets the player pick powerups.
class ChallengeRunner : public MatchRunner
{
public:
    std::string scene;
    MonsterGroups monsterGroup;
    std::int32_t chapterid = 0;
    std::int32_t stageid = 0;
    std::int32_t levelindex = 0;

    void TrackParams(AnalyticsParams& params) override;
    void TrackAdEvent(AnalyticsParams& params) override;
    void RoundEnd() override;
    void MatchEnd() override;
    void HandlerTryAgainEvent();

protected:
    void InitRunner() override;
    void InitStatic() override;
    void InitSettings() override;
    void AddEvent() override;
    void RemoveEvent() override;
    /// Lost by time only when the level has a time limit (a level without one is won at its door).
    std::shared_ptr<MatchResult> CreateLocalResult() override;

private:
    MatchEvents::Token tryAgain_ = 0;
};

/// The map rule of a one-level PvE mode: loads the level's scene, places the hero, readies the map
/// elements and spawns each brush's monster from the mode's groups; the level starts again after its
/// transition out.
class BrushMonstersMapRule : public AbstractMapRule
{
public:
    MonsterGroups monsterGroup;

    void Init(MatchRunner* runner) override;
    void Dispose() override;
    dm::engine::loop::Routine IE_LoadLevel(std::string scene) override;
    dm::engine::loop::Routine IE_TransitionOut() override;
    void HandlerBrushMonsterEvent(MapConfig::Brush* brush);

protected:
    /// The monsters of the groups are made ahead, 0.2 s before the map elements are readied.
    bool preloadMonsters_ = false;

private:
    BusSubscription brush_;
};

/// The challenge's level: its scene and monster groups come from the runner's level row.
class ChallengeMapRule : public BrushMonstersMapRule
{
public:
    std::string scene;

    void Init(MatchRunner* runner) override;
    void Dispose() override;
    void LoadLevel() override;
};

/// Ends the level at the exit door, 1.5 s after the hero's death, or at time-out (no count-down).
class ChallengeOverRule : public AbstractOverRule
{
public:
    void Init(MatchRunner* runner) override;
    void OnPlayerDeath(Actor& dead) override;
    void Dispose() override;
    void EndTimeTip() override {}
    bool EndCondition() override { return true; }
    void HandlerDoorOpenEvent() { CheckRoundEnd(); }

private:
    BusSubscription doorOpen_;
};

/// The start-of-level powerup choice the lobby runs while the battle is paused.
class ChallengeSkillRule : public AbstractSkillRule
{
public:
    void Init(MatchRunner* runner) override;
    void OnStart() override;
    void Dispose() override;
    void ChoosePowerup(std::int32_t count) override;
    void HandlerSkillCompleteEvent(const std::vector<std::int32_t>& series);

private:
    MatchEvents::Token complete_ = 0;
};

// ---- Hero trial (match type 10) ----

/// A practice arena with monsters: no goal, no time limit, no defeat; it ends when the player leaves
/// through the quit box, with the tried hero's model id.
class HeroTrialRunner : public MatchRunner
{
public:
    void RoundEnd() override;
    void MatchEnd() override;

protected:
    void InitRunner() override;
    void InitSettings() override;
    std::shared_ptr<MatchResult> CreateLocalResult() override;
};

/// The hero trial's level: the trial map and its monster groups of the constants table.
class HeroTrialMapRule : public BrushMonstersMapRule
{
public:
    void Init(MatchRunner* runner) override;
    void LoadLevel() override;
};

/// The local hero comes back 2 s after each death where the round began.
class HeroTrialRewpawnRule : public AbstractRespawnRule
{
public:
    void Init(MatchRunner* runner) override;
    void OnPlayerDeath(Actor& dead) override;
    bool CanAutoRespawn(Actor& /*dead*/) override { return true; }
};

class HeroTrialOverRule : public AbstractOverRule
{
};

// ---- Treasure-zone raid (match type 9) ----

/// A timed damage run: waves one after another, each with its own count-down, the last one repeating
/// with its count-down running on; ends at time-out, the hero's death or an opened door. Always a
/// victory: what counts is the damage dealt.
class TreasureRaidRunner : public MatchRunner
{
public:
    void RoundEnd() override;
    void MatchEnd() override;

protected:
    void InitRunner() override;
    void InitSettings() override;
    std::shared_ptr<MatchResult> CreateLocalResult() override;
};

/// The arena and its waves: TreasureRaidLevel rows by group number, the arena's brush groups by group
/// number (the first of a duplicated number wins, logged), the next wave when one is wiped out.
class TreasureRaidMapRule : public AbstractMapRule
{
public:
    static constexpr float kWaveDelay = 1.5f;

    std::map<std::int32_t, const TreasureRaidLevelCfg*> groupcfgdic;
    std::map<std::int32_t, MapConfig::BrushGroupLogic*> brushgroupdic;
    bool replayLastLevel = false;

    void Init(MatchRunner* runner) override;
    void Dispose() override;
    void LoadLevel() override;
    dm::engine::loop::Routine IE_LoadLevel(std::string scene) override;
    dm::engine::loop::Routine IE_TransitionOut() override;
    void PVEInitMapElements() override;

    /// The wave of that group number: at once, or with `restart` as a new round 1.5 s later.
    void ApplyMonsterGroup(std::int32_t group, bool restart);
    void ApplyMonsterGroup(MapConfig::BrushGroupLogic& wave);
    void HandlerMonsterDeath(Actor* monster);
    void HandlerBrushMonsterEvent(MapConfig::Brush* brush);
    /// The wave row's monsters by brush index; none when the number has no row.
    const dm::tables::IntArray* GetMonsterGroup(std::int32_t group) const;
    /// The group number of the wave being played.
    std::int32_t CurrentGroup() const;

    /// The waves of the table, in table order, the first of a duplicated group number only (logged).
    static std::vector<const TreasureRaidLevelCfg*> Waves();

private:
    std::vector<BusSubscription> handlers_;
    BattleScheduler::CallId waveCall_;
};

class TreasureRaidOverRule : public AbstractOverRule
{
public:
    void Init(MatchRunner* runner) override;
    void OnPlayerDeath(Actor& dead) override;
    void Dispose() override;
    void EndTimeTip() override {}
    bool EndCondition() override { return true; }

private:
    BusSubscription doorOpen_;
};

/// Experience orbs only; the orbs on the floor fly to the hero at each wave's start.
class TreasureRaidDropRule : public AbstractDropRule
{
public:
    void Init(MatchRunner* runner) override;
    void OnStart() override;
    void Dispose() override;
    void HandlerMonsterDeathEvent(Actor* monster);

private:
    BusSubscription death_;
};

/// Endless levels of the hero, each bringing a powerup offer; no wheel.
class TreasureRaidUpgradeRule : public PveUpgradeRule
{
public:
    TreasureRaidUpgradeRule() : PveUpgradeRule(0.3, 0.2) {}
    void UpgradePowerup(std::int32_t count) override;
    /// Only while an offer is owed.
    void HandlerMapEventCompleteEvent() override;
    dm::engine::loop::Routine IE_WaitMapEventComlete();
};

/// The runners of the PvE match types, for the world's runner factory.
std::shared_ptr<MatchRunner> MakePveRunner(RunnerKind kind);

}  // namespace GamePlay::World
