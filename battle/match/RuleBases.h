#pragma once

#include "engine/fixmath/FixedVector3.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/loop/Routine.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/EventMgr.h"
#include "battle/match/MatchRule.h"
#include "battle/world/BattleScheduler.h"

#include "generated/protocol/battle.dm.h"
#include "generated/tables/CoreRecords.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GamePlay
{
class Actor;
class Entity;
}  // namespace GamePlay

namespace GamePlay::World
{

/// The map rule: loads the level scene, plays the opening transition, places the local hero in PvE
/// levels, initialises the level's map elements, preloads monsters and opens the battle HUD.
class AbstractMapRule : public MatchRule
{
public:
    /// The level scene to load next; empty means nothing to load.
    std::string battleScene;
    /// The level ids of the match in play order (set by the subclass).
    std::optional<std::vector<std::int32_t>> matchPlaylist;
    std::int32_t currentLevelIndex = 0;

    /// The last level has been reached (an empty playlist counts as reached).
    bool finallyLevel() const;

    void OnReady() override;
    void OnStart() override;
    void OnMatchEnd() override {}
    void Dispose() override;

    /// Starts loading `battleScene` on the battle's task host; nothing when it is empty.
    virtual void LoadLevel();
    /// The level scene loaded and its level initialised; subclasses run it to its end, then go on.
    virtual dm::engine::loop::Routine IE_LoadLevel(std::string scene);
    /// The opening: the loading screen closes, the wipe goes out, 0.2 s.
    virtual dm::engine::loop::Routine IE_TransitionOut();
    virtual void OpenBattleBaseView();
    /// Every hero but the local one stops being a camera target.
    virtual void RemoveCameraTarget();
    virtual void PVESpawnLocalPlayerPoint();
    virtual void PVEInitMapElements();
    virtual std::int32_t GetMapEventID(std::int32_t /*index*/) { return 0; }
    virtual void PreloadMonster(const std::vector<std::vector<std::int32_t>>& groups);
    virtual void PreloadMonsterByMapids(const std::vector<std::int32_t>* ids);
    /// Every hero faces down, its view appears and its powerups are enabled.
    void AppearPlayer();

    /// Whether the last IE_LoadLevel found and initialised its level.
    bool levelLoaded() const { return levelLoaded_; }

protected:
    bool levelLoaded_ = false;
};

/// The end rule: the end-of-time count-down, the time-out, the subclass's end condition, the battle
/// state WaitEnd once per round and the slow (or delayed) ending before the runner's round-end
/// transition.
class AbstractOverRule : public MatchRule
{
public:
    bool showCountDown = false;
    float hintRoundEndTime = 10.0f;
    float freezeFrame = 0.1f;
    float slowMoEffect = 0.65f;
    /// Seconds the ending waits after the slow motion starts; none means the standard waits.
    std::optional<float> slowMoSecond;

    /// The count-down dialog's title.
    static constexpr std::string_view kCountDownTitle = "{[0]}秒后比赛结束";

    void OnStart() override;
    void OnSimulate(dm::engine::fixmath::Fixed dt) override;

    virtual void EndTimeTip();
    virtual void DelayedEndRound(float delay);
    virtual bool EndCondition() { return false; }
    /// False when the battle already waits to end; otherwise the state becomes WaitEnd.
    virtual bool EnterWaitEnding();
    virtual void SlowEndRound();
    void CheckRoundEnd();
    dm::engine::loop::Routine IE_SlowEndRound();

private:
    BattleScheduler::CallId delayedEnd_;
};

/// The respawn rule: remembers where each hero stood when the round started and brings dead heroes back
/// after `delay` seconds when the subclass allows it.
class AbstractRespawnRule : public MatchRule
{
public:
    float delay = 0.0f;
    bool resetPowerups = false;
    bool resetThrowDisc = false;
    std::map<std::int64_t, dm::engine::fixmath::FloatVector3> playerSpawnPosition;
    /// For subclasses that keep a hero's statistics across a respawn, by hero guid.
    std::map<std::int64_t, std::vector<dm::engine::fixmath::Fixed>> oldPropertys;

    void OnStart() override;
    void OnRoundEnd() override;
    void OnPlayerDeath(Actor& dead) override;
    void Dispose() override;

    virtual void Respawn(Actor& dead);
    virtual bool CanAutoRespawn(Actor& /*dead*/) { return false; }
    virtual void OnPlayerRespawn(Actor& /*player*/) {}
    virtual dm::engine::fixmath::FloatVector3 GetPlayerSpawnPoint(const Actor& dead);
};

/// The drop rule: collectables it made, the experience orbs by greedy split, scattered drops and the
/// pickup credit.
class AbstractDropRule : public MatchRule
{
public:
    /// The drop ids of the larger experience orbs, largest first, and of the smallest.
    static constexpr std::array<std::int32_t, 3> kExpDropIds = {17, 16, 15};
    static constexpr std::int32_t kSmallExpDropId = 14;
    static constexpr std::int32_t kPickupSound = 38;

    static constexpr std::size_t kCollectablesAhead = 128;
    /// The collectables made by this rule and not yet picked up, by entity.
    std::optional<std::vector<Entity*>> collectableds;
    std::int32_t collectabledItemExp = 0;
    const DropCfg* dropexpCfg = nullptr;
    std::vector<const DropCfg*> expdroptemps;

    /// Refuses the match (MatchSetupError) when an experience orb row is missing.
    void Init(MatchRunner* runner) override;
    void OnRoundEnd() override;
    void Dispose() override;

    /// The experience a killed monster leaves (its orbs are dropped around it).
    virtual std::int32_t MonsterDropExp(Actor* monster);
    virtual void AddCollectabled(Entity* collectable);
    virtual void OnCollectabledPickup(Entity* collectable);
    virtual void AllCollectablesFlyToMe();
    virtual void RecycleCollectableds();

    /// The collectable of the drop row at `position`; none without a row or a maker.
    Entity* Drop(std::int32_t id, dm::engine::fixmath::FloatVector3 position);
    Entity* Drop(const DropCfg& cfg, dm::engine::fixmath::FloatVector3 position);
    /// Dropped at a random distance in [minR, maxR) around `centre` when that spot is clear, else at
    /// the centre.
    Entity* RandomDrop(dm::engine::fixmath::FloatVector2 centre, const DropCfg& cfg, std::int32_t minR,
                       std::int32_t maxR);
    /// The experience collected and not yet credited goes to the local hero.
    void PickupItemExp();

    /// The greedy split of an amount into orbs: per record of expdroptemps (then drop 14 for a
    /// remainder), how many orbs, in record order.
    std::vector<std::pair<const DropCfg*, std::int32_t>> SplitExp(std::int32_t amount) const;
    /// The draw stream of the amounts and scatter positions.
    static constexpr std::string_view kMonsterExpStream = "monsterExp";
    static constexpr std::string_view kDropScatterStream = "dropScatter";

protected:
    BusSubscription pickupSubscription_;
};

/// The level-up rule: the experience table, the finite and infinite level walks and the level-up
/// reaction.
class AbstractUpgradeRule : public MatchRule
{
public:
    std::optional<std::vector<std::int32_t>> upgradeExps;
    float lastLevelExp = 0.0f;
    std::int32_t upgradecount = 0;
    bool roundComplete = true;

    void Init(MatchRunner* runner) override;
    void Dispose() override;

    /// Refuses the match (MatchSetupError) for an empty table: no level could be computed from it.
    virtual void InitExps(const std::vector<std::int32_t>& exps);
    virtual void OnUpgraded(Actor& player, std::int32_t jump, std::int32_t targetLevel);
    virtual void UpgradePowerup(std::int32_t /*count*/) {}
    virtual void UpgradeProperty(Actor& /*player*/, std::int32_t /*jump*/, std::int32_t /*targetLevel*/) {}
    /// The experience a hero of that level holds in all: exp plus every threshold below its level.
    virtual dm::engine::fixmath::Fixed ActorDeathDropExp(dm::engine::fixmath::Fixed level,
                                                         dm::engine::fixmath::Fixed exp) const;
    virtual std::int32_t GetNextExp(std::int32_t level) const;
    virtual void HanlerExpChangedEvent(EEventData* ev) { (void)ev; }

    /// The hero's level and experience after an experience event, capped at the table's end.
    void Finite(EEventData* ev);
    /// The same, with one level per event beyond the table.
    void Infinite(EEventData* ev);

protected:
    void Walk(EEventData* ev, bool infinite);

private:
    Actor* watched_ = nullptr;
};

/// The powerup-choice rule's base: the number offered at a round's start.
class AbstractSkillRule : public MatchRule
{
public:
    std::int32_t roundStartChooseCount = 0;
    virtual void ChoosePowerup(std::int32_t /*count*/) {}
};

/// The three parts of a trophy change.
struct TrophyInfo
{
    std::int32_t basics = 0;
    std::int32_t winningStreak = 0;
    std::int32_t performance = 0;
    std::int32_t total() const { return basics + winningStreak + performance; }
};

class AbstractTrophyRule : public MatchRule
{
public:
    std::int32_t basics = 0;
    std::int32_t winningStreak = 0;
    std::int32_t performance = 0;
    std::int32_t total() const { return basics + winningStreak + performance; }
};

/// The bot-ability rule's base: the players' pools and random powerups for bots.
class AbstractBotGainAbilityRule : public MatchRule
{
public:
    using SkillPool = Com::Quillmere::Drakmoor2::Protocol::Msg::SubPlayerSkillPool;
    virtual void SetPlayersPool(std::vector<SkillPool> pools) = 0;
    virtual void BotRandomAbility(Actor& player, std::int32_t count) = 0;
};

}  // namespace GamePlay::World
