/*
 * Runs the map side of a match rule: it loads the level, plays the transition, places and shows
 * the players, initialises the level's elements and preloads monster pools. LoadLevel() only
 * starts a scheduler task; levelLoaded_ becomes true at that task's end, so work that needs the
 * level has to wait for it. The rule may be gone when a suspended routine resumes, so both
 * routines test the Alive() flag after each wait. Dispose() clears the playlist, the scene name
 * and the index.
 */
#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"

#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResUtil.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/Level.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/level/MapElements.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/RuleBases.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/CfgMgr.h"

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FloatVector3;

namespace
{

constexpr float kCameraOut = 0.75f;
// Moved this far against the engine's forward axis when placed.
constexpr float kSpawnBack = 0.05f;

// Null both without a level manager and when it has no current level.
Level* CurrentLevel()
{
    LevelManager* levels = LevelManager::Instance();
    return levels != nullptr ? levels->currentLevel.Get() : nullptr;
}

}  // namespace

bool AbstractMapRule::finallyLevel() const
{
    const std::size_t n = matchPlaylist ? matchPlaylist->size() : 0;
    // With three levels in the playlist, index 3 is final and index 2 is not. Without a playlist
    // the size counts as 0, so index 0 is already final.
    return currentLevelIndex >= static_cast<std::int32_t>(n);
}

void AbstractMapRule::LoadLevel()
{
    if (!battleScene.empty())
    {
        BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_LoadLevel(battleScene));
    }
}

// The name is taken by value: the routine outlives the call that starts it, and Dispose() may
// clear battleScene while it is suspended.
dm::engine::loop::Routine AbstractMapRule::IE_LoadLevel(std::string scene)
{
    // Held in the routine itself, so it can still be read after the rule has gone; no member may
    // be touched once it reads false.
    const auto alive = Alive();
    // Lowered at the start, so a further load does not show the previous level as ready; every
    // early exit below leaves it false.
    levelLoaded_ = false;
    if (scene.empty())
    {
        co_return;
    }
    // The scene loads asynchronously: the runner's set-up ends before the level is there.
    co_await dm::engine::loop::WaitFrame();
    if (!*alive)
    {
        co_return;
    }
    MatchServices::Current().View().HideAllBars();
    LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr)
    {
        BDebug::LogError("AbstractMapRule: the battle has no level manager; \"" + scene + "\" is not loaded");
        co_return;
    }
    if (match_ != nullptr && match_->m_world() != nullptr)
    {
        // The arena's files name their layers; the battle's physics learns the standard names first.
        NameStandardLayers(match_->m_world()->Physics());
    }
    co_await levels->IE_LoadLevel(scene);
    if (!*alive)
    {
        co_return;
    }
    // A failed load is recognised by the manager's error or by the missing level, and the level is
    // then not initialised.
    if (levels->lastError() || levels->currentLevel.Get() == nullptr)
    {
        co_return;
    }
    co_await levels->IE_InitCurrentLevel();
    if (!*alive)
    {
        co_return;
    }
    levelLoaded_ = !levels->lastError() && levels->currentLevel.Get() != nullptr;
}

void AbstractMapRule::OnReady()
{
    MatchRule::OnReady();
    BattleManager::instance()->SetState(BattleState::Transition);
    MatchServices::Current().View().ResetCamera();
    if (match_ != nullptr)
    {
        match_->RoundStartCameraTarget();
    }
    // Started as a task, so OnReady() returns while the transition is still playing.
    BattleContext::Current().Slot<BattleScheduler>().StartTask(IE_TransitionOut());
}

dm::engine::loop::Routine AbstractMapRule::IE_TransitionOut()
{
    const auto alive = Alive();
    IMatchPresentation& view = MatchServices::Current().View();
    view.EndLoading();
    co_await view.InterludeOut();
    if (!*alive)
    {
        co_return;
    }
    co_await dm::engine::loop::WaitSeconds(0.2);
    if (!*alive)
    {
        co_return;
    }
}

void AbstractMapRule::AppearPlayer()
{
    GameWorld* world = match_ != nullptr ? match_->m_world() : nullptr;
    if (world == nullptr || !world->playerControl)
    {
        return;
    }
    MatchServices& services = MatchServices::Current();
    for (Actor* p : world->playerControl->players)
    {
        p->RotateSnapTo({Fixed::Zero(), -Fixed::One()});
        // An actor without hero parts skips the appearance but still gets its powerups enabled.
        if (p->heroParts != nullptr)
        {
            p->heroParts->StartAppear();
        }
        services.Heroes().EnableAllPowerup(*p);
    }
}

void AbstractMapRule::OpenBattleBaseView()
{
    BattleUtil::OpenBattleUI();
}

void AbstractMapRule::RemoveCameraTarget()
{
    GameWorld* world = match_ != nullptr ? match_->m_world() : nullptr;
    if (world == nullptr || !world->playerControl)
    {
        return;
    }
    const std::vector<Actor*>& players = world->playerControl->players;
    IMatchPresentation& view = MatchServices::Current().View();
    // Counts from the size down to 1 and reads i - 1, so the unsigned index never goes below zero:
    // three players are visited as 2, 1, 0, and an empty list not at all. The local player stays a
    // camera target.
    for (std::size_t i = players.size(); i > 0; --i)
    {
        Actor* p = players[i - 1];
        if (p != world->mPlayer())
        {
            view.RemoveCameraTarget(*p, kCameraOut);
        }
    }
}

void AbstractMapRule::PVESpawnLocalPlayerPoint()
{
    FloatVector3 at{};
    Level* level = CurrentLevel();
    auto* points = level != nullptr ? level->GetMapElements<MapConfig::SpawnPlayerPoint>() : nullptr;
    if (points != nullptr && !points->empty())
    {
        const auto p = points->front()->GetTransform().Position();
        at = FloatVector3{p.x, p.y, p.z};
    }
    else
    {
        // Not a reason to stop: `at` is still the origin, so the hero is placed at (0, 0, -0.05).
        // When there are several points, the first one is used.
        BDebug::Log("PVE Spawn Local Player Point is null");
    }
    Actor* me = BattleManager::mPlayer();
    if (me == nullptr)
    {
        return;
    }
    // The engine's forward axis is +z; the hero stands a little in front of the point.
    me->position(FloatVector3{at.x, at.y, at.z - kSpawnBack});
    BattleUtil::ResetPlayer(*me);
}

void AbstractMapRule::PVEInitMapElements()
{
    Level* level = CurrentLevel();
    if (level == nullptr)
    {
        return;
    }
    for (const auto& [type, elements] : level->mapElements())
    {
        for (MapConfig::MapElement* e : elements)
        {
            if (e != nullptr)
            {
                // A wave whose condition already holds may be applied and even retired inside this
                // call; retiring leaves the level's lists as they are, so the walk goes on.
                e->OnInit();
            }
        }
    }
}

void AbstractMapRule::PreloadMonster(const std::vector<std::vector<std::int32_t>>& groups)
{
    for (const auto& ids : groups)
    {
        PreloadMonsterByMapids(&ids);
    }
}

void AbstractMapRule::PreloadMonsterByMapids(const std::vector<std::int32_t>* ids)
{
    // A world bound without the battle's component types (the HUD's, while a window battle runs) cannot
    // build the templates: the pools would only fail there, each with an error.
    if (ids == nullptr || Quillmere::Core::SceneWorld::Registry() == nullptr)
    {
        return;
    }
    for (const std::int32_t id : *ids)
    {
        const MonsterMapCfg* map = CfgMgr::GetMonsterMapCfg(id);
        // Two lookups: the map id gives a row whose monsterId gives the monster. An id unknown at
        // either step is skipped and the rest are still preloaded.
        const MonsterCfg* monster = map != nullptr ? CfgMgr::GetMonsterCfg(map->monsterId) : nullptr;
        if (monster == nullptr)
        {
            continue;
        }
        using Quillmere::Define::PathDefine;
        // The row names the template with its folder ("Models/Slime"); the lookup knows it by file name.
        if (const auto& resolve = PathDefine::PrefabsPathHandler)
        {
            if (const std::string path = resolve(PathDefine::FileKey(monster->resource)); !path.empty())
            {
                ResUtil::CreatPool(path, 1, true);
            }
        }
    }
}

void AbstractMapRule::OnStart()
{
    MatchRule::OnStart();
    if (LevelManager* levels = LevelManager::Instance())
    {
        // The level's logic objects start after the base rule has started.
        levels->StartLogicObjects();
    }
}

void AbstractMapRule::Dispose()
{
    // From here LoadLevel() does nothing, as the scene name is empty, and finallyLevel() answers
    // true, since index 0 meets a size of 0.
    matchPlaylist.reset();
    battleScene.clear();
    currentLevelIndex = 0;
    MatchRule::Dispose();
}

}  // namespace GamePlay::World
