#pragma once

#include "core/util/KeyValueRecords.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/VerifyInfo.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/PveCommon.h"
#include "battle/match/PveUpgradeRule.h"
#include "battle/match/RuleBases.h"
#include "battle/world/BattleScheduler.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace MapConfig
{
class Brush;
}

namespace GamePlay::World
{

using VerifyList = std::vector<std::shared_ptr<VerifyInfo>>;
using ItemList = std::vector<IntKeyValue>;

/// A breakthrough chapter (match type 6): its levels one after another, each a round, won at the last
/// level's door and lost at the hero's death once its one revive is used or refused. No time limit.
class BreakthroughRunner : public MatchRunner
{
public:
    std::int32_t chapterID = 0;
    bool isDifficulty = false;
    std::int32_t maxChapterId = 0;
    std::int32_t randomSeed = 0;
    std::int32_t winTotal = 0;
    const ChapterCfg* chapterCfg = nullptr;

    void Dispose() override;
    void Start() override;
    void TrackParams(AnalyticsParams& params) override;
    void TrackAdEvent(AnalyticsParams& params) override;
    void RoundEnd() override;
    void MatchQuitParams(Quillmere::Core::EventData& ev) override;
    void MatchEnd() override;
    void WriteHoldThrow() override;
    /// The levels of the chapter.
    std::int32_t LevelCount() const;

    /// Whether the hold-to-throw tip was dismissed before (per chapter for the chapters listed in
    /// autoAttackTipAgain).
    bool HoldTipDismissed() const;

    /// Every problem of a chapter that would stop it mid-way, found before it starts: a missing chapter
    /// or level row, no levels, a door condition naming a missing record, a level file without a door.
    /// MatchSetupError names the row.
    static void CheckChapter(const ChapterCfg& chapter, bool hard);

protected:
    void InitRunner() override;
    void InitStatic() override;
    void InitSettings() override;
    std::shared_ptr<MatchResult> CreateLocalResult() override;
    /// The rules in their list order: over, drop, map, respawn, upgrade.
    virtual void InitRules();
};

/// The chapter's end: the last level's door opening ends it (with the first-clear reward and the
/// victory flourish); an earlier door only tells the hero.
class BreakthroughOverRule : public AbstractOverRule
{
public:
    bool isDifficulty = false;
    std::int32_t maxChapterId = 0;
    const ChapterCfg* chapterCfg = nullptr;

    void Init(MatchRunner* runner) override;
    void Dispose() override;
    bool EndCondition() override;
    void HandlerDoorOpenEvent();

    /// Whether the chapter's first-clear loot is due (first clear at this difficulty, a loot id set).
    bool FirstClearDue() const;

private:
    BusSubscription doorOpen_;
};

/// One revive per chapter attempt: the battle pauses 1.5 s after the hero's first death and offers it;
/// a refusal or a second death ends the round.
class BreakthroughRespawnRule : public AbstractRespawnRule
{
public:
    static constexpr float kOfferDelay = 1.5f;
    static constexpr float kCountDown = 5.0f;

    bool hasSpawn = false;

    void Init(MatchRunner* runner) override;
    void OnPlayerDeath(Actor& dead) override;
    void OnPlayerRespawn(Actor& player) override;
    dm::engine::fixmath::FloatVector3 GetPlayerSpawnPoint(const Actor& dead) override;
    void Dispose() override;
    void RespawnUICallBack(bool accepted);

private:
    BattleScheduler::CallId offer_;
};

/// The levels of the chapter: loading each with the hero carried over, its door's condition, its
/// brushes' monsters, the monsters left, the queue of map events and the way out through the door.
class BreakthroughMapRule : public AbstractMapRule
{
public:
    const LevelCfg* currentLevel = nullptr;
    bool isDifficulty = false;
    std::vector<const MapEventCfg*> mapeventqueue;
    bool waitEnterDoor = false;

    void Init(MatchRunner* runner) override;
    void OnStart() override;
    void Dispose() override;
    void LoadLevel() override;
    dm::engine::loop::Routine IE_LoadLevel(std::string scene) override;
    dm::engine::loop::Routine IE_TransitionOut() override;
    void PVEInitMapElements() override;
    std::int32_t GetMapEventID(std::int32_t index) override;

    /// True when the next level is to be loaded; otherwise the match has ended (or was left).
    bool CheckLevel();
    dm::engine::loop::Routine IE_ShowRoundTip();
    bool IsBossLevel() const;
    /// The monsters to beat: the living ones and those of the waves still to come.
    std::int32_t LeftMonsterCount();
    /// The difficulty's monster groups of the current level.
    MonsterGroups Groups() const;

    void HandlerBrushMonsterEvent(MapConfig::Brush* brush);
    void HandlerMapEventApplyEvent(const MapEventCfg* row);
    void HandlerMapEventComEvent();
    void HandlerEnterDoorEvent();
    dm::engine::loop::Routine IE_MapEventApplyCoroutine(const MapEventCfg* row);
    dm::engine::loop::Routine IE_EnterDoorCoroutine();

private:
    void AddEvent();
    void RemoveEvent();

    std::vector<BusSubscription> handlers_;
};

/// The chapter's loot: seeded rolls per killed monster, kept as verification records (moved to the
/// chapter's list when the level's door opens), map-event and wheel rewards, and the gold count.
class BreakthroughDropRule : public AbstractDropRule
{
public:
    /// The item look of dropped loot (the drop table's row 13).
    static constexpr std::int32_t kItemDropId = 13;
    static constexpr std::string_view kLootScatterStream = "lootScatter";

    std::shared_ptr<VerifyList> monsterDropDatas;
    std::shared_ptr<VerifyList> monsterDropVerifyDatas;
    std::shared_ptr<VerifyList> eventDropVerifyDatas;
    std::shared_ptr<ItemList> turntableDropItems;
    const DropCfg* dropCfg = nullptr;

    void Init(MatchRunner* runner) override;
    void Dispose() override;

    void HandlerOpenDoorEvent();
    void HandlerMonsterDeathEvent(Actor* monster);
    void HandlerMapEventRewardEvent(std::int32_t tableId, std::int32_t itemId, std::int32_t count);
    void HandlerTurnableRewardEvent(IntKeyValue item);
    /// The gold of every opened level's monster loot, the map-event rewards and the wheels.
    std::int32_t CalculatePickupGoldCont() const;
    void RefreshGold();
    /// An item pickup of the loot look at `position`.
    Entity* DropItem(dm::engine::fixmath::FloatVector3 position, std::int32_t itemId, std::int32_t count);

    /// Loot pickups left lying at most. Only an opened door sends them to the hero, so a wave that
    /// re-arms without end heaps them up, and each one costs every step; past this the oldest goes
    /// (what it carries is in the level's records already).
    static constexpr std::size_t kMostLyingLoot = 128;
    std::size_t mostLyingLoot = kMostLyingLoot;
    /// The loot pickups dropped and not yet gone.
    std::size_t LyingLoot() const;

private:
    void KeepLying(Entity* loot);

    std::vector<BusSubscription> handlers_;
    std::deque<Entity*> lyingLoot_;
};

/// The chapter's levels of the hero: experience to levels without end, one powerup offer per level
/// gained, one wheel chance at the end of each level; `roundComplete` is false while anything of that
/// is pending.
class BreakthroughUpgradeRule : public PveUpgradeRule
{
public:
    bool applyroundendturnable = false;
    std::int32_t showTurnNUm = 0;

    BreakthroughUpgradeRule() : PveUpgradeRule(0.5, 0.3) {}
    void Init(MatchRunner* runner) override;
    void OnStart() override;
    void OnUpgraded(Actor& player, std::int32_t jump, std::int32_t targetLevel) override;
    void UpgradePowerup(std::int32_t count) override;

    void CheckTurnable();
    dm::engine::loop::Routine IE_WaitMapEventComlete();
    void HandlerMapEventCompleteEvent() override;
    void TurnableEndCall(bool shown);

protected:
    /// Without a MapEvent row to offer, the offer is skipped (logged) and the level goes on.
    void OfferAt(std::int32_t index) override;
};

}  // namespace GamePlay::World
