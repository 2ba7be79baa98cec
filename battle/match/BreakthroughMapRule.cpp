#include "core/log/BDebug.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/Level.h"
#include "battle/match/BreakthroughMatch.h"
#include "battle/match/MapElementLogic.h"
#include "battle/match/PveServices.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>

namespace GamePlay::World
{

namespace
{

constexpr float kBossTitle = 2.0f;
constexpr float kLevelTitle = 1.35f;
constexpr std::int32_t kBoss = 2;

bool RoundIdle(const MatchRunner* runner)
{
    return runner == nullptr || runner->upgradeRule == nullptr || runner->upgradeRule->roundComplete;
}

}  // namespace

void BreakthroughMapRule::Init(MatchRunner* runner)
{
    AbstractMapRule::Init(runner);
    AddEvent();
    currentLevelIndex = 0;
    if (const auto* chapter = GetRunner<BreakthroughRunner>())
    {
        isDifficulty = chapter->isDifficulty;
        if (chapter->chapterCfg != nullptr)
        {
            matchPlaylist = chapter->chapterCfg->mapGroup;
        }
    }
}

void BreakthroughMapRule::AddEvent()
{
    BattleContext& battle = BattleContext::Current();
    BattleBus& bus = BattleBus::Current();
    const auto count = [this] { LeftMonsterCount(); };
    handlers_.emplace_back(battle, bus.Register<>(BattleConst::MONSTER_BRUSH_GROUP_APPLY, count));
    handlers_.emplace_back(battle, bus.Register<MapConfig::Brush*>(BattleConst::MAP_LEVEL_BRUSH_MONSTER,
                                                                   [this](MapConfig::Brush* b)
                                                                   { HandlerBrushMonsterEvent(b); }));
    handlers_.emplace_back(
        battle, bus.Register<const MapEventCfg*>(BattleConst::MAP_EVENT_APPLY, [this](const MapEventCfg* row)
                                                 { HandlerMapEventApplyEvent(row); }));
    handlers_.emplace_back(
        battle, bus.Register<>(BattleConst::MAP_EVENT_COMPLETE, [this] { HandlerMapEventComEvent(); }));
    handlers_.emplace_back(battle, bus.Register<>(BattleConst::MAP_BREAKTHROUGH_DOOR_ENTER,
                                                  [this] { HandlerEnterDoorEvent(); }));
    handlers_.emplace_back(battle, bus.Register<>(BattleConst::BREAKTHROUGH_MATCH_RUNNER_START, count));
    handlers_.emplace_back(
        battle, bus.Register<Actor*>(BattleConst::MONSTER_DEATH, [this](Actor*) { LeftMonsterCount(); }));
}

void BreakthroughMapRule::RemoveEvent()
{
    handlers_.clear();
}

void BreakthroughMapRule::LoadLevel()
{
    const std::size_t n = matchPlaylist ? matchPlaylist->size() : 0;
    if (n == 0)
    {
        // An index modulo zero: there is nothing to play, so the chapter is left.
        BDebug::LogError("BreakthroughMapRule: the chapter has no levels; the match is left");
        if (match_ != nullptr)
        {
            match_->MatchQuit(static_cast<std::int32_t>(LeaveMatchType::Leave));
        }
        return;
    }
    const std::int32_t id = (*matchPlaylist)[static_cast<std::size_t>(currentLevelIndex) % n];
    currentLevel = CfgMgr::GetLevelCfg(id);
    currentLevelIndex += 1;
    if (currentLevel == nullptr)
    {
        BDebug::LogError("BreakthroughMapRule: the row " + std::to_string(id) +
                         " of the table \"Level\" is missing; the match is left");
        if (match_ != nullptr)
        {
            match_->MatchQuit(static_cast<std::int32_t>(LeaveMatchType::Leave));
        }
        return;
    }
    battleScene = currentLevel->sceneID;
    AbstractMapRule::LoadLevel();
}

dm::engine::loop::Routine BreakthroughMapRule::IE_LoadLevel(std::string scene)
{
    const auto alive = Alive();
    co_await AbstractMapRule::IE_LoadLevel(scene);
    if (!*alive || !levelLoaded_ || match_ == nullptr || match_->m_world() == nullptr ||
        currentLevel == nullptr)
    {
        co_return;
    }
    GameWorld& world = *match_->m_world();
    MatchServices::Current().View().PlayBackgroundMusic(currentLevel->bgmSource);
    Actor* hero = world.mPlayer();
    const HeroCarry carried = hero != nullptr ? HeroCarry::Of(*hero) : HeroCarry{};
    PVESpawnLocalPlayerPoint();
    // From the second level on the hero keeps its health, energy, experience and level.
    if (currentLevelIndex > 1 && hero != nullptr)
    {
        carried.ApplyTo(*hero);
    }
    PreloadMonster(Groups());
    PVEInitMapElements();
    world.Ready(0, 15);
}

dm::engine::loop::Routine BreakthroughMapRule::IE_TransitionOut()
{
    const auto alive = Alive();
    co_await AbstractMapRule::IE_TransitionOut();
    if (!*alive)
    {
        co_return;
    }
    AppearPlayer();
    RemoveCameraTarget();
    co_await IE_ShowRoundTip();
    if (!*alive || match_ == nullptr || match_->m_world() == nullptr)
    {
        co_return;
    }
    OpenBattleBaseView();
    match_->m_world()->Start(0);
}

dm::engine::loop::Routine BreakthroughMapRule::IE_ShowRoundTip()
{
    const auto alive = Alive();
    const bool boss = IsBossLevel();
    MatchServices::Current().Dialogs().ShowLevelTitle(boss, currentLevelIndex,
                                                      boss ? kBossTitle : kLevelTitle);
    if (boss)
    {
        co_await dm::engine::loop::WaitSeconds(1.0);
        if (!*alive)
        {
            co_return;
        }
        co_await dm::engine::loop::WaitSeconds(1.0);
        if (!*alive)
        {
            co_return;
        }
    }
    co_await dm::engine::loop::WaitSeconds(0.3);
}

bool BreakthroughMapRule::IsBossLevel() const
{
    for (const auto& wave : Groups())
    {
        for (const std::int32_t id : wave)
        {
            const MonsterMapCfg* map = CfgMgr::GetMonsterMapCfg(id);
            const MonsterCfg* monster = map != nullptr ? CfgMgr::GetMonsterCfg(map->monsterId) : nullptr;
            if (monster != nullptr && monster->monsterType == kBoss)
            {
                return true;
            }
        }
    }
    return false;
}

MonsterGroups BreakthroughMapRule::Groups() const
{
    if (currentLevel == nullptr)
    {
        return {};
    }
    return ToGroups(isDifficulty ? currentLevel->hardModeMonsterGroup : currentLevel->monsterGroup);
}

void BreakthroughMapRule::PVEInitMapElements()
{
    if (Level* level = CurrentLevel(); level != nullptr && currentLevel != nullptr)
    {
        if (auto* doors = level->GetMapElements<MapConfig::Door>())
        {
            for (MapConfig::Door* door : *doors)
            {
                door->applyCondition =
                    isDifficulty ? currentLevel->hardDoorOpenCondition : currentLevel->doorOpenCondition;
            }
        }
    }
    AbstractMapRule::PVEInitMapElements();
}

std::int32_t BreakthroughMapRule::GetMapEventID(std::int32_t index)
{
    if (currentLevel != nullptr)
    {
        const auto& ids = isDifficulty ? currentLevel->hardEventID : currentLevel->eventID;
        if (ids && index >= 0 && static_cast<std::size_t>(index) < ids->size())
        {
            return (*ids)[static_cast<std::size_t>(index)];
        }
    }
    return AbstractMapRule::GetMapEventID(index);
}

void BreakthroughMapRule::OnStart()
{
    AbstractMapRule::OnStart();
    waitEnterDoor = false;
    mapeventqueue.clear();
}

void BreakthroughMapRule::HandlerBrushMonsterEvent(MapConfig::Brush* brush)
{
    if (brush != nullptr)
    {
        SpawnBrushMonster(Groups(), *brush);
    }
}

std::int32_t BreakthroughMapRule::LeftMonsterCount()
{
    std::int32_t left = 0;
    if (const std::vector<Actor*>* monsters = BattleUtil::GetMonsters())
    {
        left += static_cast<std::int32_t>(std::count_if(
            monsters->begin(), monsters->end(), [](const Actor* m) { return m != nullptr && m->isAlive(); }));
    }
    const MonsterGroups groups = Groups();
    if (Level* level = CurrentLevel())
    {
        if (auto* waves = level->GetMapElements<MapConfig::BrushGroup>())
        {
            for (const MapConfig::BrushGroup* w : *waves)
            {
                if (w->status == MapConfig::ElementStatus::Incomplete && w->group >= 0 &&
                    static_cast<std::size_t>(w->group) < groups.size())
                {
                    left += static_cast<std::int32_t>(groups[static_cast<std::size_t>(w->group)].size());
                }
            }
        }
    }
    BattleBus::Current().Send<std::int32_t>(BattleConst::EVENT_MONSTER_LEFT_COUNT_REFRESH, left);
    return left;
}

void BreakthroughMapRule::HandlerMapEventApplyEvent(const MapEventCfg* row)
{
    if (row == nullptr)
    {
        // A queued event without a row would never complete, and the door would wait for it forever.
        BDebug::LogError(
            "BreakthroughMapRule: a map event of the level has no MapEvent row; nothing is shown");
        return;
    }
    mapeventqueue.push_back(row);
    BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_MapEventApplyCoroutine(row));
}

dm::engine::loop::Routine BreakthroughMapRule::IE_MapEventApplyCoroutine(const MapEventCfg* row)
{
    const auto alive = Alive();
    co_await dm::engine::loop::WaitFrame();
    if (!*alive || !RoundIdle(match_))
    {
        co_return;
    }
    const auto it = std::find(mapeventqueue.begin(), mapeventqueue.end(), row);
    // Another task may have started it meanwhile.
    if (it == mapeventqueue.end())
    {
        co_return;
    }
    mapeventqueue.erase(it);
    PveServices::Current().MapEvents().ApplyEvent(row, -1);
}

void BreakthroughMapRule::HandlerMapEventComEvent()
{
    if (!mapeventqueue.empty())
    {
        BattleContext::Current().Slot<BattleScheduler>().StartTask(
            IE_MapEventApplyCoroutine(mapeventqueue.front()));
        return;
    }
    // The level ends once nothing of its end is pending: an offer or a wheel still to come keeps the
    // hero waiting at the door.
    if (waitEnterDoor && RoundIdle(match_) && match_ != nullptr)
    {
        waitEnterDoor = false;
        match_->TransitionRoundEnd(false);
    }
}

void BreakthroughMapRule::HandlerEnterDoorEvent()
{
    BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_EnterDoorCoroutine());
}

dm::engine::loop::Routine BreakthroughMapRule::IE_EnterDoorCoroutine()
{
    const auto alive = Alive();
    co_await dm::engine::loop::WaitFrame();
    if (!*alive)
    {
        co_return;
    }
    co_await dm::engine::loop::WaitFrame();
    if (!*alive || match_ == nullptr)
    {
        co_return;
    }
    if (RoundIdle(match_) && mapeventqueue.empty())
    {
        waitEnterDoor = false;
        match_->TransitionRoundEnd(false);
    }
    else
    {
        waitEnterDoor = true;
    }
}

bool BreakthroughMapRule::CheckLevel()
{
    const std::size_t n = matchPlaylist ? matchPlaylist->size() : 0;
    if (match_ == nullptr)
    {
        return false;
    }
    if (n == 0)
    {
        match_->MatchQuit(static_cast<std::int32_t>(LeaveMatchType::Leave));
        return false;
    }
    Actor* me = BattleManager::mPlayer();
    if (static_cast<std::size_t>(currentLevelIndex) < n && me != nullptr && me->isAlive())
    {
        return true;
    }
    MatchServices::Current().View().EndLoading();
    match_->MatchEnd();
    return false;
}

void BreakthroughMapRule::Dispose()
{
    RemoveEvent();
    currentLevel = nullptr;
    isDifficulty = false;
    mapeventqueue.clear();
    AbstractMapRule::Dispose();
}

}  // namespace GamePlay::World
