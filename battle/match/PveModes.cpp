/*
 * Runs the challenge, hero trial and treasure raid modes and makes the runner for each PvE kind. A
 * runner checks its tables, adds its rules and tells the map rule to load; the map rule places the
 * hero, sets up the level's elements and readies the world, and starts play after the transition.
 * Level brushes then ask for monsters over the battle bus, and a round's end leads straight into
 * the match's end, which stores the result before publishing it. Handlers capture their rule
 * directly, so Dispose must end subscriptions, and coroutines test Alive() after each wait.
 */
#include "battle/match/PveModes.h"

#include "core/events/EventDefine.h"
#include "core/log/BDebug.h"
#include "core/util/UtilText.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/Level.h"
#include "battle/match/BreakthroughMatch.h"
#include "battle/match/BreakthroughTutorial.h"
#include "battle/match/MapElementLogic.h"
#include "battle/match/PveConditions.h"
#include "battle/match/PveServices.h"
#include "battle/match/PveStaticInfo.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <cmath>

namespace GamePlay::World
{

using Quillmere::Define::EventDefine;

namespace
{

constexpr float kDeathEndDelay = 1.5f;
constexpr float kTrialRespawn = 2.0f;

// A result type forced through GmMatchEndResult replaces the one the mode worked out. Without a
// local hero the result is still made, with row id 0.
std::shared_ptr<MatchResult> LocalResult(MatchRunner& runner, Actor* me, MatchResultType type)
{
    auto result = std::make_shared<MatchResult>();
    result->rowID = me != nullptr ? PlayerControl::GetRowID(*me) : 0;
    result->resultType = type;
    if (runner.GmMatchEndResult != MatchRunner::kNoGmResult)
    {
        result->resultType = static_cast<MatchResultType>(runner.GmMatchEndResult);
    }
    return result;
}

// The returned object owns the subscription. Handlers passed in capture their rule without
// guarding it, so the rule must keep this object and drop it in Dispose.
BusSubscription OnBrush(std::function<void(MapConfig::Brush*)> handler)
{
    return BusSubscription(BattleContext::Current(),
                           BattleBus::Current().Register<MapConfig::Brush*>(
                               BattleConst::MAP_LEVEL_BRUSH_MONSTER, std::move(handler)));
}

BusSubscription OnDoorOpen(std::function<void()> handler)
{
    return BusSubscription(
        BattleContext::Current(),
        BattleBus::Current().Register<>(BattleConst::MAP_BREAKTHROUGH_DOOR_OPEN, std::move(handler)));
}

// Every monster group names existing rows: a missing one would spawn nothing and hold its wave's
// condition open.
void CheckGroups(const MonsterGroups& groups, std::string_view what)
{
    for (const auto& wave : groups)
    {
        for (const std::int32_t id : wave)
        {
            // Two tables are followed: the group names a monster-map row, and that row names the
            // Monster row. Both have to exist, and the message tells which one is missing.
            const MonsterMapCfg* map = CfgMgr::GetMonsterMapCfg(id);
            if (map == nullptr || CfgMgr::GetMonsterCfg(map->monsterId) == nullptr)
            {
                throw MatchSetupError(
                    std::string(what) + " names the monster-map row " + std::to_string(id) +
                    (map == nullptr ? ", which is missing" : ", whose Monster row is missing"));
            }
        }
    }
}

// The opening every PvE map rule ends with: the heroes appear, the camera keeps the local one, the HUD
// opens and the world starts.
void StartLevel(AbstractMapRule& rule, MatchRunner* match)
{
    rule.AppearPlayer();
    rule.RemoveCameraTarget();
    rule.OpenBattleBaseView();
    // The world is started last, once the heroes, camera and HUD are set up.
    if (match != nullptr && match->m_world() != nullptr)
    {
        match->m_world()->Start(0);
    }
}

}  // namespace

// ---- Challenge ----

void ChallengeRunner::InitStatic()
{
    MatchRunner::InitStatic();
    ChallengeStaticInfo info = ChallengeStaticInfo::Read(static_cast<std::int32_t>(BattleDefine::match()));
    // Checked before the groups are moved out of info, and before any rule exists, so a broken
    // level stops the setup with an error instead of a half-built match.
    CheckGroups(info.monsterGroup, "the challenge level " + std::to_string(info.levelId));
    // A limit of 0 means no time limit: CreateLocalResult tests for a timeout only when the
    // duration is above 0.
    roundDuration = static_cast<float>(info.timeLimit);
    monsterGroup = std::move(info.monsterGroup);
    scene = std::move(info.scene);
    chapterid = info.chapterId;
    stageid = info.levelId;
    levelindex = info.levelIndex;
}

void ChallengeRunner::InitSettings()
{
    MatchRunner::InitSettings();
    game_type = "challenge";
}

void ChallengeRunner::AddEvent()
{
    MatchRunner::AddEvent();
    tryAgain_ = Events().Subscribe(EventDefine::CHALLENGE_MATCH_TRY_AGAIN_EVENT,
                                   [this](Quillmere::Core::EventData&) { HandlerTryAgainEvent(); });
}

void ChallengeRunner::RemoveEvent()
{
    Events().Unsubscribe(tryAgain_);
    tryAgain_ = 0;
    MatchRunner::RemoveEvent();
}

void ChallengeRunner::HandlerTryAgainEvent()
{
    // Disposes this runner: the same level starts again in a new world.
    BattleManager::instance()->Replay();
}

// InitStatic must have run before this: ChallengeMapRule copies the monster groups and scene from
// the runner. The other rules are added before loading begins, so they are in place when the level
// comes up.
void ChallengeRunner::InitRunner()
{
    mapRule = AddRule<ChallengeMapRule>();
    roundOverRule = AddRule<ChallengeOverRule>();
    chooseSkillRule = AddRule<ChallengeSkillRule>();
    mapRule->LoadLevel();
}

void ChallengeRunner::TrackParams(AnalyticsParams& params)
{
    params["chapter_id"] = std::int64_t{chapterid};
    params["chapter_level"] = std::int64_t{stageid};
    // Reported one higher than the stored index, so index 0 is sent as 1.
    params["chapter_star"] = std::int64_t{levelindex + 1};
    MatchRunner::TrackParams(params);
}

void ChallengeRunner::TrackAdEvent(AnalyticsParams& params)
{
    params["chapter_id"] = std::int64_t{chapterid};
    params["chapter_level"] = std::int64_t{stageid};
    params["chapter_star"] = std::int64_t{levelindex + 1};
    MatchRunner::TrackAdEvent(params);
}

std::shared_ptr<MatchResult> ChallengeRunner::CreateLocalResult()
{
    Actor* me = LocalPlayer();
    // Running out of time loses even with the hero alive: duration 60 and 0 remaining gives
    // Defeated. With duration 0 there is no timeout, and a living hero gives Victory.
    const bool timedOut = roundDuration > 0.0f && RoundRemainTimer() <= 0.0f;
    const bool won = !timedOut && me != nullptr && me->isAlive();
    return LocalResult(*this, me, won ? MatchResultType::Victory : MatchResultType::Defeated);
}

// The mode has a single round, so its end is also the match's end.
void ChallengeRunner::RoundEnd()
{
    MatchRunner::RoundEnd();
    MatchEnd();
}

void ChallengeRunner::MatchEnd()
{
    // The result is stored in both places before the event goes out, so a listener can already
    // read it. The flag of the event comes from the final type, after a forced result has been
    // applied.
    mMatchResult = CreateLocalResult();
    BattleManager::battleResult() = mMatchResult;
    auto ev = Events().Make(BattleConst::BATTLE_CHALLENGE_RESULT_EVENT);
    ev->booldata = mMatchResult->resultType == MatchResultType::Victory;
    AddPveLog(*ev);
    Events().Publish(std::move(ev));
    MatchRunner::MatchEnd();
}

void BrushMonstersMapRule::Init(MatchRunner* runner)
{
    AbstractMapRule::Init(runner);
    brush_ = OnBrush([this](MapConfig::Brush* b) { HandlerBrushMonsterEvent(b); });
}

// The name is taken by value because the coroutine goes on after the caller's argument may be
// gone. The rule can be disposed during each wait; the local copy of the alive flag survives that
// and is tested before a member is touched.
dm::engine::loop::Routine BrushMonstersMapRule::IE_LoadLevel(std::string name)
{
    const auto alive = Alive();
    co_await AbstractMapRule::IE_LoadLevel(name);
    // A load that did not finish ends here too: without a level there is no spawn point and there
    // are no elements to set up.
    if (!*alive || !levelLoaded_)
    {
        co_return;
    }
    PVESpawnLocalPlayerPoint();
    if (preloadMonsters_)
    {
        PreloadMonster(monsterGroup);
        co_await dm::engine::loop::WaitSeconds(0.2);
        if (!*alive)
        {
            co_return;
        }
    }
    PVEInitMapElements();
    co_await dm::engine::loop::WaitSeconds(0.5);
    // The match and its world are tested again because they can go during the wait while this rule
    // is still alive.
    if (!*alive || match_ == nullptr || match_->m_world() == nullptr)
    {
        co_return;
    }
    match_->m_world()->Ready(0, 15);
}

dm::engine::loop::Routine BrushMonstersMapRule::IE_TransitionOut()
{
    const auto alive = Alive();
    co_await AbstractMapRule::IE_TransitionOut();
    if (*alive)
    {
        StartLevel(*this, match_);
    }
}

void BrushMonstersMapRule::HandlerBrushMonsterEvent(MapConfig::Brush* brush)
{
    if (brush != nullptr)
    {
        // The result is ignored on purpose: a brush whose wave or place lies outside the groups
        // simply places nothing.
        SpawnBrushMonster(monsterGroup, *brush);
    }
}

void BrushMonstersMapRule::Dispose()
{
    // The subscription ends before the groups are emptied, so no brush request meets a
    // half-cleared rule.
    brush_.Reset();
    monsterGroup.clear();
    AbstractMapRule::Dispose();
}

void ChallengeMapRule::Init(MatchRunner* runner)
{
    BrushMonstersMapRule::Init(runner);
    preloadMonsters_ = true;
    // The rule takes its own copies, so clearing them in Dispose leaves the runner's data as it
    // was.
    if (const auto* challenge = GetRunner<ChallengeRunner>())
    {
        monsterGroup = challenge->monsterGroup;
        scene = challenge->scene;
    }
}

void ChallengeMapRule::LoadLevel()
{
    // Set before the base call, which starts the loading. The trial and raid rules keep the same
    // order with their own arenas.
    battleScene = scene;
    AbstractMapRule::LoadLevel();
}

void ChallengeMapRule::Dispose()
{
    scene.clear();
    BrushMonstersMapRule::Dispose();
}

void ChallengeOverRule::Init(MatchRunner* runner)
{
    AbstractOverRule::Init(runner);
    doorOpen_ = OnDoorOpen([this] { HandlerDoorOpenEvent(); });
}

void ChallengeOverRule::OnPlayerDeath(Actor& dead)
{
    AbstractOverRule::OnPlayerDeath(dead);
    // Compared by address: other actors reach the base handling but do not end the round.
    if (&dead == BattleManager::mPlayer())
    {
        DelayedEndRound(kDeathEndDelay);
    }
}

void ChallengeOverRule::Dispose()
{
    doorOpen_.Reset();
    AbstractOverRule::Dispose();
}

void ChallengeSkillRule::Init(MatchRunner* runner)
{
    AbstractSkillRule::Init(runner);
    complete_ = MatchEvents::Current().Subscribe(EventDefine::CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT,
                                                 [this](Quillmere::Core::EventData& ev)
                                                 { HandlerSkillCompleteEvent(ev.intdatas); });
}

// The match opens with a choice: OnStart pauses the battle and publishes the start event, and play
// goes on only when the skill-complete event arrives with the chosen ids.
void ChallengeSkillRule::OnStart()
{
    AbstractSkillRule::OnStart();
    ChoosePowerup(0);
}

void ChallengeSkillRule::ChoosePowerup(std::int32_t /*count*/)
{
    BattleManager::instance()->Pause(false);
    MatchEvents::Current().Publish(EventDefine::CHALLENGE_MATCH_START_EVENT);
}

void ChallengeSkillRule::HandlerSkillCompleteEvent(const std::vector<std::int32_t>& series)
{
    // Comes before the hero check, so the battle resumes even when there is no hero to receive the
    // skills.
    BattleManager::instance()->Unpause();
    Actor* me = BattleManager::mPlayer();
    if (me == nullptr)
    {
        return;
    }
    for (const std::int32_t id : series)
    {
        BattleUtil::GainSkill(*me, id);
    }
}

void ChallengeSkillRule::Dispose()
{
    // Looked up without assuming it exists, since the rule can be disposed when the battle no
    // longer has its event slot. The id is cleared either way.
    if (MatchEvents* events = BattleContext::Current().FindSlot<MatchEvents>())
    {
        events->Unsubscribe(complete_);
    }
    complete_ = 0;
    AbstractSkillRule::Dispose();
}

// ---- Hero trial ----

void HeroTrialRunner::InitSettings()
{
    MatchRunner::InitSettings();
    game_type = "herotrial";
}

// The arena and the monster groups are checked before a rule is added, so a bad constant throws
// before anything starts loading.
void HeroTrialRunner::InitRunner()
{
    if (ConstCfg::heroTrialMap().empty())
    {
        throw MatchSetupError("the constant heroTrialMap names no arena");
    }
    CheckGroups(ToGroups(ConstCfg::heroTrialMapMonster()), "the constant heroTrialMapMonster");
    roundOverRule = AddRule<HeroTrialOverRule>();
    respawnRule = AddRule<HeroTrialRewpawnRule>();
    mapRule = AddRule<HeroTrialMapRule>();
    mapRule->LoadLevel();
}

std::shared_ptr<MatchResult> HeroTrialRunner::CreateLocalResult()
{
    // The trial cannot be lost: the result is Victory unless a forced type replaces it.
    return LocalResult(*this, LocalPlayer(), MatchResultType::Victory);
}

void HeroTrialRunner::RoundEnd()
{
    MatchRunner::RoundEnd();
    MatchEnd();
}

void HeroTrialRunner::MatchEnd()
{
    mMatchResult = CreateLocalResult();
    BattleManager::battleResult() = mMatchResult;
    auto ev = Events().Make(BattleConst::BATTLE_HEROTRIAL_RESULT_EVENT);
    Actor* me = LocalPlayer();
    const PlayerStaticData* data = me != nullptr && m_world_ != nullptr && m_world_->playerControl
                                       ? m_world_->playerControl->StaticData(*me)
                                       : nullptr;
    // The event names the hero that was tried by its character id, or 0 when there is no hero or
    // no static data for it.
    ev->intdata = data != nullptr ? data->CharacterModeID : 0;
    AddPveLog(*ev);
    Events().Publish(std::move(ev));
    MatchRunner::MatchEnd();
    // Disposes this runner: nothing of it is touched afterwards.
    BattleManager::instance()->QuitMatch(false);
}

void HeroTrialMapRule::Init(MatchRunner* runner)
{
    BrushMonstersMapRule::Init(runner);
    monsterGroup = ToGroups(ConstCfg::heroTrialMapMonster());
}

void HeroTrialMapRule::LoadLevel()
{
    battleScene = ConstCfg::heroTrialMap();
    AbstractMapRule::LoadLevel();
}

void HeroTrialRewpawnRule::Init(MatchRunner* runner)
{
    AbstractRespawnRule::Init(runner);
    // Written after the base Init, so this value is the one that stands.
    delay = kTrialRespawn;
}

void HeroTrialRewpawnRule::OnPlayerDeath(Actor& dead)
{
    // Only the local hero comes back; deaths of other actors do not reach the base respawn
    // handling.
    if (&dead == BattleManager::mPlayer())
    {
        AbstractRespawnRule::OnPlayerDeath(dead);
    }
}

// ---- Treasure-zone raid ----

void TreasureRaidRunner::InitSettings()
{
    MatchRunner::InitSettings();
    game_type = "treasure";
}

void TreasureRaidRunner::InitRunner()
{
    if (ConstCfg::TreasureRaidMap().empty())
    {
        throw MatchSetupError("the constant TreasureRaidMap names no arena");
    }
    // The same function feeds the map rule's playlist, so the waves checked here are exactly the
    // ones that will be played.
    const auto waves = TreasureRaidMapRule::Waves();
    if (waves.empty())
    {
        throw MatchSetupError("the table \"TreasureRaidLevel\" has no wave");
    }
    for (const TreasureRaidLevelCfg* w : waves)
    {
        // Each row holds one flat list of ids, so it is wrapped as a single wave to fit
        // CheckGroups; a row without a list passes as an empty wave.
        CheckGroups(MonsterGroups{w->monsterGroup ? *w->monsterGroup : std::vector<std::int32_t>{}},
                    "the TreasureRaidLevel row " + std::to_string(w->ID));
    }
    dropRule = AddRule<TreasureRaidDropRule>();
    roundOverRule = AddRule<TreasureRaidOverRule>();
    upgradeRule = AddRule<TreasureRaidUpgradeRule>();
    mapRule = AddRule<TreasureRaidMapRule>();
    mapRule->LoadLevel();
}

std::shared_ptr<MatchResult> TreasureRaidRunner::CreateLocalResult()
{
    return LocalResult(*this, LocalPlayer(), MatchResultType::Victory);
}

void TreasureRaidRunner::RoundEnd()
{
    MatchRunner::RoundEnd();
    MatchEnd();
}

void TreasureRaidRunner::MatchEnd()
{
    mMatchResult = CreateLocalResult();
    BattleManager::battleResult() = mMatchResult;
    auto ev = Events().Make(BattleConst::BATTLE_TREASURE_ZONE_RESULT_EVENT);
    // The raid is scored by the hero's total damage. Without a local hero the field is left as the
    // event was made.
    if (Actor* me = LocalPlayer())
    {
        ev->longdata = Util::RevertRoundClip4(static_cast<double>(Heroes().TotalRecord(*me)->damage()));
    }
    AddPveLog(*ev);
    Events().Publish(std::move(ev));
    MatchRunner::MatchEnd();
}

// Keeps table order, which is the order of play, and one row per group number. Rows 1 and 2 of
// group 10 and row 3 of group 11 give rows 1 and 3, with row 2 logged.
std::vector<const TreasureRaidLevelCfg*> TreasureRaidMapRule::Waves()
{
    std::vector<const TreasureRaidLevelCfg*> waves;
    std::map<std::int32_t, std::int32_t> seen;
    for (const TreasureRaidLevelCfg* row : CfgMgr::GetTreasureRaidLevelCfgList())
    {
        if (row == nullptr)
        {
            continue;
        }
        if (const auto it = seen.find(row->groupID); it != seen.end())
        {
            BDebug::LogError("TreasureRaidLevel: the rows " + std::to_string(it->second) + " and " +
                             std::to_string(row->ID) + " share the group " + std::to_string(row->groupID) +
                             "; the first wins");
            continue;
        }
        seen[row->groupID] = row->ID;
        waves.push_back(row);
    }
    return waves;
}

void TreasureRaidMapRule::Init(MatchRunner* runner)
{
    AbstractMapRule::Init(runner);
    BattleContext& battle = BattleContext::Current();
    BattleBus& bus = BattleBus::Current();
    handlers_.push_back(OnBrush([this](MapConfig::Brush* b) { HandlerBrushMonsterEvent(b); }));
    handlers_.emplace_back(battle, bus.Register<Actor*>(BattleConst::MONSTER_DEATH,
                                                        [this](Actor* m) { HandlerMonsterDeath(m); }));
    currentLevelIndex = 0;
    replayLastLevel = false;
    // The playlist holds group numbers, not row ids, and groupcfgdic leads from a number back to
    // its row. Both are filled before the first load, because loading asks for the current group.
    matchPlaylist.emplace();
    for (const TreasureRaidLevelCfg* row : Waves())
    {
        matchPlaylist->push_back(row->groupID);
        groupcfgdic[row->groupID] = row;
    }
    if (runner != nullptr && !matchPlaylist->empty())
    {
        // The first wave's count-down is set here because that wave is applied without a restart;
        // later waves set theirs in ApplyMonsterGroup.
        runner->roundDuration = static_cast<float>(groupcfgdic[matchPlaylist->front()]->countDown);
    }
}

void TreasureRaidMapRule::LoadLevel()
{
    battleScene = ConstCfg::TreasureRaidMap();
    AbstractMapRule::LoadLevel();
}

dm::engine::loop::Routine TreasureRaidMapRule::IE_LoadLevel(std::string name)
{
    const auto alive = Alive();
    co_await AbstractMapRule::IE_LoadLevel(name);
    if (!*alive || !levelLoaded_)
    {
        co_return;
    }
    PVESpawnLocalPlayerPoint();
    PVEInitMapElements();
    // Has to follow PVEInitMapElements, which fills the dictionary this lookup uses; before it, no
    // wave would be found.
    ApplyMonsterGroup(CurrentGroup(), false);
    co_await dm::engine::loop::WaitSeconds(0.5);
    if (!*alive || match_ == nullptr || match_->m_world() == nullptr)
    {
        co_return;
    }
    match_->m_world()->Ready(0, 15);
}

dm::engine::loop::Routine TreasureRaidMapRule::IE_TransitionOut()
{
    const auto alive = Alive();
    co_await AbstractMapRule::IE_TransitionOut();
    if (*alive)
    {
        StartLevel(*this, match_);
    }
}

void TreasureRaidMapRule::PVEInitMapElements()
{
    AbstractMapRule::PVEInitMapElements();
    // Rebuilt after the base has set up the elements, so that no pointer to an earlier level's
    // waves remains. An element without the logic class cannot be applied and is left out.
    brushgroupdic.clear();
    Level* level = CurrentLevel();
    auto* waves = level != nullptr ? level->GetMapElements<MapConfig::BrushGroup>() : nullptr;
    if (waves == nullptr)
    {
        return;
    }
    for (MapConfig::BrushGroup* w : *waves)
    {
        auto* logic = dynamic_cast<MapConfig::BrushGroupLogic*>(w);
        if (logic == nullptr)
        {
            continue;
        }
        // emplace does not replace an existing entry, which is what makes the first wave of a
        // number win.
        if (!brushgroupdic.emplace(logic->group, logic).second)
        {
            BDebug::LogError("TreasureRaidMapRule: two brush groups of the arena have the number " +
                             std::to_string(logic->group) + "; the first wins");
        }
    }
}

std::int32_t TreasureRaidMapRule::CurrentGroup() const
{
    if (!matchPlaylist || matchPlaylist->empty())
    {
        // KillMonster::Status would read this -1 as the whole level, so HandlerMonsterDeath rules
        // out an empty playlist before asking.
        return -1;
    }
    const auto i = static_cast<std::size_t>(
        std::clamp<std::int32_t>(currentLevelIndex, 0, static_cast<std::int32_t>(matchPlaylist->size()) - 1));
    return (*matchPlaylist)[i];
}

void TreasureRaidMapRule::ApplyMonsterGroup(MapConfig::BrushGroupLogic& wave)
{
    wave.Enable();
    wave.OnApply();
}

// The first wave is applied at once. With `restart` the round's clock is set up again first, and
// the wave follows after kWaveDelay. A number without a brush group in the arena, or with a
// retired one, does nothing.
void TreasureRaidMapRule::ApplyMonsterGroup(std::int32_t group, bool restart)
{
    const auto it = brushgroupdic.find(group);
    if (it == brushgroupdic.end() || it->second->retired())
    {
        return;
    }
    if (!restart)
    {
        ApplyMonsterGroup(*it->second);
        return;
    }
    if (match_ != nullptr)
    {
        // Read before Start, which begins the count-down anew; for a repeated last wave the old
        // value is put back afterwards.
        const float remembered = match_->roundTimer;
        if (const auto row = groupcfgdic.find(group); row != groupcfgdic.end())
        {
            match_->roundDuration = static_cast<float>(row->second->countDown);
        }
        match_->Start();
        if (replayLastLevel)
        {
            // The last wave's count-down runs on instead of starting over.
            match_->roundTimer = remembered;
            auto ev = MatchEvents::Current().Make(BattleConst::MATCH_ROUND_START);
            ev->intdata = match_->roundNumber;
            // Published after the timer is put back, so listeners that read it on this event see
            // the count-down that is really running.
            MatchEvents::Current().Publish(std::move(ev));
        }
    }
    auto& scheduler = BattleContext::Current().Slot<BattleScheduler>();
    // At most one wave waits at a time: a newer request replaces one that has not fired yet.
    scheduler.Cancel(waveCall_);
    // The wave is looked up again by number when the call fires, rather than kept as a pointer,
    // because it may have been retired or its level replaced during the delay.
    waveCall_ = scheduler.DelayedCall(kWaveDelay,
                                      [this, alive = Alive(), group]
                                      {
                                          if (!*alive || match_ == nullptr || match_->m_world() == nullptr)
                                          {
                                              return;
                                          }
                                          const auto wave = brushgroupdic.find(group);
                                          if (wave != brushgroupdic.end() && !wave->second->retired())
                                          {
                                              ApplyMonsterGroup(*wave->second);
                                          }
                                      });
}

void TreasureRaidMapRule::HandlerMonsterDeath(Actor* /*monster*/)
{
    // Asked at each death, but it succeeds only when the current wave has been applied and its
    // last monster is dead; until then the raid stays on the same wave.
    if (!matchPlaylist || matchPlaylist->empty() ||
        MapConfig::KillMonster::Status(CurrentGroup(), -1) != MapConfig::ConditionStatus::Success)
    {
        return;
    }
    currentLevelIndex += 1;
    if (finallyLevel())
    {
        replayLastLevel = true;
        // The index is held on the last entry, 2 for three waves, so the last wave comes again and
        // again until the round ends.
        currentLevelIndex = static_cast<std::int32_t>(matchPlaylist->size()) - 1;
    }
    else
    {
        replayLastLevel = false;
    }
    ApplyMonsterGroup(CurrentGroup(), true);
}

// Points into the table row, so nothing is copied. Null means an unknown group; the list behind
// the pointer can still be missing, which callers have to test separately.
const dm::tables::IntArray* TreasureRaidMapRule::GetMonsterGroup(std::int32_t group) const
{
    const auto it = groupcfgdic.find(group);
    return it != groupcfgdic.end() ? &it->second->monsterGroup : nullptr;
}

void TreasureRaidMapRule::HandlerBrushMonsterEvent(MapConfig::Brush* brush)
{
    if (brush == nullptr)
    {
        return;
    }
    // The brush's group is matched by its number through the dictionary, not by position as in
    // BrushMonstersMapRule, so group numbers need not start at 0 or be contiguous.
    const dm::tables::IntArray* ids = GetMonsterGroup(brush->group);
    if (ids == nullptr || !*ids || brush->index < 0 ||
        static_cast<std::size_t>(brush->index) >= (*ids)->size())
    {
        return;
    }
    SpawnMonsterAt((**ids)[static_cast<std::size_t>(brush->index)], *brush);
}

void TreasureRaidMapRule::Dispose()
{
    handlers_.clear();
    // The rule can be disposed with no battle bound; then there is no scheduler to cancel the
    // waiting wave in.
    if (BattleContext* battle = BattleContext::Bound())
    {
        battle->Slot<BattleScheduler>().Cancel(waveCall_);
    }
    waveCall_ = {};
    // These hold plain pointers to level elements and table rows, so they are emptied before the
    // base takes the rest down.
    brushgroupdic.clear();
    groupcfgdic.clear();
    AbstractMapRule::Dispose();
}

void TreasureRaidOverRule::Init(MatchRunner* runner)
{
    AbstractOverRule::Init(runner);
    doorOpen_ = OnDoorOpen([this] { CheckRoundEnd(); });
}

void TreasureRaidOverRule::OnPlayerDeath(Actor& dead)
{
    AbstractOverRule::OnPlayerDeath(dead);
    if (&dead == BattleManager::mPlayer())
    {
        DelayedEndRound(kDeathEndDelay);
    }
}

void TreasureRaidOverRule::Dispose()
{
    doorOpen_.Reset();
    AbstractOverRule::Dispose();
}

void TreasureRaidDropRule::Init(MatchRunner* runner)
{
    AbstractDropRule::Init(runner);
    death_ = BusSubscription(BattleContext::Current(), BattleBus::Current().Register<Actor*>(
                                                           BattleConst::MONSTER_DEATH, [this](Actor* m)
                                                           { HandlerMonsterDeathEvent(m); }));
}

void TreasureRaidDropRule::HandlerMonsterDeathEvent(Actor* monster)
{
    // Deaths only add to a running sum here; OnStart calls the pickup.
    collectabledItemExp += MonsterDropExp(monster);
}

void TreasureRaidDropRule::OnStart()
{
    AbstractDropRule::OnStart();
    AllCollectablesFlyToMe();
    PickupItemExp();
}

void TreasureRaidDropRule::Dispose()
{
    death_.Reset();
    AbstractDropRule::Dispose();
}

// Upgrades add up in upgradecount, and the offer is worked out in a scheduled task rather than
// inside this call.
void TreasureRaidUpgradeRule::UpgradePowerup(std::int32_t count)
{
    upgradecount += count;
    BattleContext::Current().Slot<BattleScheduler>().StartTask(DelayCalculatePowerup());
}

void TreasureRaidUpgradeRule::HandlerMapEventCompleteEvent()
{
    // A finished map event matters only while upgrades are still owed; otherwise no task is
    // started.
    if (upgradecount > 0)
    {
        BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_WaitMapEventComlete());
    }
}

dm::engine::loop::Routine TreasureRaidUpgradeRule::IE_WaitMapEventComlete()
{
    const auto alive = Alive();
    co_await dm::engine::loop::WaitFrame();
    if (!*alive)
    {
        co_return;
    }
    if (PveServices::Current().MapEvents().CurrentEvent() != nullptr)
    {
        co_await dm::engine::loop::WaitFrame();
        if (!*alive)
        {
            co_return;
        }
    }
    // The count is read after the waits, so upgrades gained in the meantime are included.
    CalculatePowerup(upgradecount);
}

// ---- Runner factory ----

std::shared_ptr<MatchRunner> MakePveRunner(RunnerKind kind)
{
    switch (kind)
    {
        case RunnerKind::BreakthroughRunner:
            return std::make_shared<BreakthroughRunner>();
        case RunnerKind::BreakthroughTutorialRunner:
            return std::make_shared<BreakthroughTutorialRunner>();
        case RunnerKind::ChallengeRunner:
            return std::make_shared<ChallengeRunner>();
        case RunnerKind::TreasureRaidRunner:
            return std::make_shared<TreasureRaidRunner>();
        case RunnerKind::HeroTrialRunner:
            return std::make_shared<HeroTrialRunner>();
        default:
            // A kind that is not listed here gives null, which the caller has to test for.
            return nullptr;
    }
}

}  // namespace GamePlay::World
