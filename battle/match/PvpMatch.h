#pragma once

#include "battle/match/MatchRunner.h"
#include "battle/match/RuleBases.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay::World
{

/// The world static information of a PvP match (match types 2, 4 and 5): the Match row and the battle
/// number the lobby stored, checked.
struct PvpStaticInfo
{
    std::int32_t matchId = 0;
    std::int32_t battleNum = 0;

    /// The match type's entry read as [Match row id, battle number]; a missing entry, one of another
    /// shape or one whose items are not whole numbers throws MatchSetupError naming what is wrong.
    static PvpStaticInfo Read(std::int32_t matchType);
};

/// The runner of the simulated PvP matches: the Match row and its switches, the players and sides still
/// standing, kill counts with multi-kill alerts, and the PvP result and quit events. King of the hill,
/// loot exp and the loot-exp tutorial derive from it.
class PvpMatchRunner : public MatchRunner
{
public:
    static constexpr std::size_t kResultLength = 128;

    std::int32_t alivePlayerNumber = 0;
    std::int32_t leftTeamCount = 0;
    Actor* lastPlayer = nullptr;
    const MatchCfg* tableMatch = nullptr;
    std::int32_t battleNum = 0;

    void Dispose() override;
    void Start() override;
    void TrackParams(AnalyticsParams& params) override;
    void AddPlayerKill(Actor& dead, Actor& killer) override;
    void OnPlayerDeath(Actor& dead) override;
    void MatchQuit(std::int32_t ltype) override;
    void MatchEnd() override;
    std::int32_t PvpTeamCount() const override { return tableMatch != nullptr ? tableMatch->teamCount : 0; }

    /// The result or quit event with its 128 (or more) positions: row id, result, the local team, then
    /// the statistics.
    void MatchEndEvent(std::string_view eventName, MatchResultType resultType, std::int32_t ranking);
    /// The alert key of a kill count: 2, 3 and 4 have one, every other count the empty text.
    static std::string_view GetKillTxt(std::int32_t killCount);
    void HandlerOpenBattleResultUIEvent(Quillmere::Core::EventData& ev);

protected:
    /// The bot-ability rule, the shrinking boundary and the bot modifiers; subclasses add their rules after.
    void InitRunner() override;
    /// The operator tools' forced result (MatchEndGM) replaces the local result's type; rankings stay.
    void ApplyForcedResult();
    void InitStatic() override;
    void InitScores() override;
    void InitSettings() override;
    void AddEvent() override;
    void RemoveEvent() override;

private:
    MatchEvents::Token openResultToken_ = 0;
};

/// The PvP map rule: the playlist from the Match row, the level loading, the spawn placement, the world
/// readied at 15 steps per second and the "ready", "go" opening.
class PvpSimulationMapRule : public AbstractMapRule
{
public:
    static constexpr std::string_view kPlaylistStream = "playlist";
    static constexpr std::string_view kSpawnOrderStream = "spawnOrder";

    std::vector<const MapCfg*> matchcfglist;

    void Init(MatchRunner* runner) override;
    void OnMatchEnd() override { AbstractMapRule::OnMatchEnd(); }
    void Dispose() override;
    void LoadLevel() override;
    dm::engine::loop::Routine IE_LoadLevel(std::string scene) override;
    dm::engine::loop::Routine IE_TransitionOut() override;

    /// The playlist: the Match row's maps (an id without a Map row is left out, logged), shuffled, then
    /// the forced-first and solo maps moved to the front.
    void BuildMatchLevelAssetList();
    /// The scene of the next playlist entry (wrapping); empty for an empty playlist, whose match quits.
    std::string GetMapLevelScene();
    void ShuffleLevelAssetList();
    void MoveLevelAssetIndex(std::size_t from, std::size_t to);
    /// The walk from the last entry to the first: a forced-first map moves to the front; a solo map moves
    /// to the front and the playlist ends after it.
    static void MoveForcedAndSoloMaps(std::vector<const MapCfg*>& playlist);
    /// Every player on a spawn point of the level (by team in team play), in a seeded order.
    void SetSpawnPoint();

    /// One spawn point of the level: its team and place.
    struct SpawnSpot
    {
        std::int32_t teamType = 0;
        dm::engine::fixmath::FloatVector3 position;
    };
    /// The first point of that team from `index` on: its position, the index moved past it; the zero
    /// position (index unchanged) when there is none.
    static dm::engine::fixmath::FloatVector3 PlayerSpawnPoint(const std::vector<SpawnSpot>& points,
                                                              std::int32_t team, std::size_t& index);
    /// Where each player goes, in player order: by team with a running index per team in team play, else
    /// point i for player i; the zero position when the points run out.
    static std::vector<dm::engine::fixmath::FloatVector3> AssignSpawns(const std::vector<SpawnSpot>& points,
                                                                       const std::vector<Actor*>& players,
                                                                       bool teamPlay);

protected:
    bool settingUp_ = false;
};

/// The end of last-standing play: fewer than two sides left.
class PvpOverRule : public AbstractOverRule
{
public:
    void OnPlayerDeath(Actor& dead) override;
    bool EndCondition() override;
};

/// Respawn that keeps the hero's in-match level and experience across its death.
class PvpRespawnRule : public AbstractRespawnRule
{
public:
    static constexpr std::string_view kCountDownKey = "RESURRECTED_COUNTDOWN_TIME";

    void Init(MatchRunner* runner) override;
    void OnPlayerDeath(Actor& dead) override;
    void OnRoundEnd() override;
    void Dispose() override;
    bool CanAutoRespawn(Actor& /*dead*/) override { return true; }
    void OnPlayerRespawn(Actor& player) override;
    void SetBattleUI(Actor& dead);
};

/// The room token of a server-synchronised match (never set on the local road).
struct PVPStaticData
{
    static bool IsSimulationPVP();
};

/// The PvP economy of experience: scattered and fixed pickups at the start, drops asked by map objects,
/// respawning pickups, and the experience a killed player leaves.
class PvpDropRule : public AbstractDropRule
{
public:
    float killPlayerExpFactor = 0.0f;
    float killPlayerExpConst = 0.0f;

    void Init(MatchRunner* runner) override;
    void OnStart() override;
    void AddPlayerKill(Actor& dead, Actor& killer) override;
    void Dispose() override;
    void OnCollectabledPickup(Entity* collectable) override;

    virtual void InitFacror(float factor, float constant);
    virtual void HandlerDropEvent(std::int32_t dropId, dm::engine::fixmath::FloatVector3 position);
    virtual void SpawnRandomDrop();
    virtual void FixedPointDrop();
    dm::engine::loop::Routine IE_PlayerDeathDropExp(Actor* dead);

    /// The pickups a killed player leaves: amount = constant + gathered × factor, split over the Match
    /// row's kill-drop rows.
    using DeathDropList = std::vector<std::pair<const DropCfg*, std::int32_t>>;
    /// Into a list kept by the rule (a kill in play then allocates nothing); valid until the next call.
    const DeathDropList& DeathDrops(float gathered);
    /// The greedy split: the rows by value, largest first; what is left below the smallest value is not
    /// dropped.
    static DeathDropList SplitDeathDrops(float amount, std::vector<const DropCfg*> rows);
    /// The same into `out`, sorting `rows` in place.
    static void SplitDeathDrops(float amount, std::vector<const DropCfg*>& rows, DeathDropList& out);

private:
    static constexpr std::size_t kDeathDropRowsAhead = 8;
    std::vector<const DropCfg*> deathRows_;
    DeathDropList deathDrops_;
    BusSubscription dropSubscription_;
    // Said once, when a pickup first finds every drop cell full (a crowded level meets them again at
    // every pickup); emptied then. Its text is made with the rule, not in play.
    std::string fullCellsWarning_ =
        "PvpDropRule: no free drop cell is left; the pickup does not come back (said once a match)";
};

/// Levels the local player up from its experience; each level gained becomes a powerup choice.
class PvpUpgradeRule : public AbstractUpgradeRule
{
public:
    struct UpgradeData
    {
        std::string pro_name;
        std::int32_t type = 0;
        float value = 0.0f;
    };
    std::vector<UpgradeData> upgradeDatas;

    void Dispose() override;
    void InitExps(const std::vector<std::int32_t>& exps) override;
    void UpgradePowerup(std::int32_t count) override;
    void UpgradeProperty(Actor& player, std::int32_t jump, std::int32_t targetLevel) override;
    void HanlerExpChangedEvent(EEventData* ev) override;
};

/// The powerup choice of the local player and the bots' round-start powerups.
class PvpChooseSkillRule : public AbstractSkillRule
{
public:
    void Init(MatchRunner* runner) override;
    void OnStart() override;
    void ChoosePowerup(std::int32_t count) override;
    void HostChooseBotPowerup();
};

/// Random powerups for bots: a number set by the bot modifiers at set-up and one at every round start,
/// from a per-bot skill build when it has one, else from a pool.
class PvpBotGainAbilityRule : public AbstractBotGainAbilityRule
{
public:
    static constexpr std::string_view kBotBuildStream = "botBuild";

    std::vector<SkillPool> playersSkillPool;
    std::map<const Actor*, std::int32_t> botRelativePoolIndex;
    std::int32_t lastIndex = 0;
    std::optional<std::vector<const SkillSeriesCfg*>> enableTables;
    std::map<const Actor*, std::int32_t> skillBuilds;

    void Init(MatchRunner* runner) override;
    void Dispose() override;
    void SetPlayersPool(std::vector<SkillPool> pools) override;
    void BotRandomAbility(Actor& player, std::int32_t count) override;

    void ResetBotIndex();
    void ResetBuilds();
    bool RandomFormBuild(Actor& player, std::int32_t count);
    void RandomFormPool(Actor& player, std::int32_t count);
    void GainAbility(Actor& player, const std::vector<const SkillSeriesCfg*>& candidates, std::int32_t count);
    void SkillPoolAdd(Actor& player, std::vector<const SkillSeriesCfg*>& candidates);

private:
    std::vector<Actor*> Bots() const;
};

}  // namespace GamePlay::World
