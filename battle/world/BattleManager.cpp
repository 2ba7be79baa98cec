/*
 * Drives a battle session from setup to exit. CreatWordl builds a local or remote world, the loop
 * hooks then feed it frames and fixed steps, and QuitMatch or Replay tears it down and hands the
 * slow remainder to a scheduled task. The context's slots hold the shared engine, clock, scheduler
 * and hooks, while the manager owns the world and lists the live projectiles, areas and other
 * round objects. Teardown order matters: round objects go before their world, and old tasks are
 * cancelled before the exit or replay task starts.
 */
#include "battle/world/BattleManager.h"

#include "engine/loop/FrameLoop.h"

#include "core/events/Delegate.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/FixedStep.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/BuffPool.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/BattleScheduler.h"
#include "battle/world/BattleServices.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/TimeKeeper.h"
#include "battle/world/WorldParts.h"

#include <algorithm>
#include <exception>
#include <string>

using GamePlay::BattleContext;
using GamePlay::BattleState;
using GamePlay::World::BattleEngine;
using GamePlay::World::BattleHook;
using GamePlay::World::BattleHooks;
using GamePlay::World::BattleScheduler;
using GamePlay::World::GameWorld;

namespace
{

// The shared waits of the task host, in seconds of scaled time.
constexpr double kWait03 = 0.3;
constexpr double kWait05 = 0.5;

}  // namespace

// A known guid keeps its place and only its record is swapped, so the order of first registration
// holds. A null record is refused and leaves the entries as they were.
bool MatcherRegistry::Set(std::int64_t guid, std::shared_ptr<PlayerStaticData> data)
{
    if (!data)
    {
        return false;
    }
    for (Entry& e : entries_)
    {
        if (e.first == guid)
        {
            e.second = std::move(data);
            return true;
        }
    }
    entries_.emplace_back(guid, std::move(data));
    return true;
}

std::shared_ptr<PlayerStaticData> MatcherRegistry::Find(std::int64_t guid) const
{
    for (const Entry& e : entries_)
    {
        if (e.first == guid)
        {
            return e.second;
        }
    }
    return nullptr;
}

BattleManager::BattleManager(BattleContext& context)
    : context_(context), services_(std::make_unique<GamePlay::World::BattleServices>())
{
    // Made first, so they outlive the session and its last world.
    context.Slot<BattleEngine>();
    context.Slot<BattleScheduler>();
    context.Slot<TimeKeeper>();
    activeExplosives.reserve(128);
}

BattleManager::~BattleManager()
{
    // The world goes while the manager's members still exist, since its actors point at services_.
    if (world_)
    {
        world_->Dispose();
        world_.reset();
    }
    Subscribe(false);
}

BattleManager* BattleManager::MakeInstance()
{
    return &BattleContext::Current().Slot<BattleManager>();
}

std::shared_ptr<GamePlay::MatchResult>& BattleManager::battleResult()
{
    return instance()->battleResult_;
}

MatcherRegistry& BattleManager::memberBattleInfos()
{
    return instance()->_memberBattleInfos;
}

GamePlay::Actor* BattleManager::mPlayer()
{
    GameWorld* w = world();
    return w != nullptr ? w->mPlayer() : nullptr;
}

void BattleManager::mPlayer(GamePlay::Actor* player)
{
    if (GameWorld* w = world())
    {
        w->mPlayer(player);
    }
}

// Registering a guid twice still succeeds, with a warning, and the later record wins. Only a null
// record returns false.
bool BattleManager::AddMatcher(std::int64_t guid, std::shared_ptr<PlayerStaticData> data)
{
    if (!data)
    {
        BDebug::LogError("BattleManager::AddMatcher: no record for participant " + std::to_string(guid));
        return false;
    }
    MatcherRegistry& registry = memberBattleInfos();
    if (registry.Find(guid))
    {
        BDebug::LogWarning("BattleManager::AddMatcher: participant " + std::to_string(guid) +
                           " was registered already; the new record replaces it");
    }
    return registry.Set(guid, std::move(data));
}

void BattleManager::ClearupMatcher()
{
    BattleContext& context = BattleContext::Current();
    // The context is fetched once and captured by reference, and the callback moves each record it
    // is given into that context's pool.
    memberBattleInfos().Clear([&context](std::shared_ptr<PlayerStaticData> record)
                              { context.Pool<PlayerStaticData>().Recycle(std::move(record)); });
}

void BattleManager::Subscribe(bool on)
{
    using Handler = Quillmere::Core::EventsManager::EventHandler;
    const BattleEngine* engine = context_.FindSlot<BattleEngine>();
    // The process bus belongs to the main thread's battle; other hosts call the handlers themselves.
    if (on == subscribed_ || (on && (engine == nullptr || !engine->coreBus)))
    {
        return;
    }
    const Handler reconnect = Handler::Bind<&BattleManager::HandlerReconnectEvent>(this);
    const Handler loginQuit = Handler::Bind<&BattleManager::HandlerLoginQuitEvent>(this);
    if (on)
    {
        Quillmere::Core::EventsManager::Subscrib(kOnNetReconnect, reconnect);
        Quillmere::Core::EventsManager::Subscrib(kOnLoginQuit, loginQuit);
    }
    else
    {
        Quillmere::Core::EventsManager::UnSubscrib(kOnNetReconnect, reconnect);
        Quillmere::Core::EventsManager::UnSubscrib(kOnLoginQuit, loginQuit);
    }
    subscribed_ = on;
}

// The host's callback takes precedence over the core bus, so an event never goes to both. With
// neither, it is dropped.
void BattleManager::Publish(std::string_view key)
{
    BattleEngine& engine = context_.Slot<BattleEngine>();
    if (engine.publish)
    {
        engine.publish(key);
    }
    else if (engine.coreBus)
    {
        Quillmere::Core::EventsManager::Publish(key);
    }
}

void BattleManager::Setup()
{
    Subscribe(true);
    GamePlay::BattleUtil::Setup();
    context_.Slot<BattleHooks>().Run(BattleHook::SessionSetup);
}

// Returns false when Init throws a standard exception, and world_ is then empty, so frames and
// steps pass without touching a world.
bool BattleManager::CreatWordl()
{
    battleResult_.reset();
    TimeKeeper& clock = context_.Slot<TimeKeeper>();
    // Slow motion and freeze frames obey the player's options as they stand when the battle starts.
    const Role::GameOptions options = context_.Slot<BattleEngine>().PlayerOptions();
    clock.enableSlowMo = options.enableSlowMo;
    clock.freezeFramesEnabled = options.freezeFramesEnabled;
    // Starts the new world from a reset time scale, after the options are in the clock.
    clock.ResetTimeScale();
    if (world_)
    {
        BDebug::LogWarning("BattleManager::CreatWordl: the previous world is disposed first");
        DisposeWorld();
    }
    std::unique_ptr<GameWorld> made;
    if (GamePlay::BattleDefine::useServer())
    {
        made = std::make_unique<GamePlay::World::RemoteGameWorld>(GamePlay::BattleDefine::roomToken());
    }
    else
    {
        made = std::make_unique<GamePlay::World::LocalGameWorld>();
    }
    // Must come before Init, so actors set up there already have the services to call.
    made->Actors().services = services_.get();
    world_ = std::move(made);
    try
    {
        world_->Init();
    }
    catch (const std::exception& e)
    {
        BDebug::LogError(std::string("BattleManager::CreatWordl: ") + e.what());
        world_.reset();
        return false;
    }
    return true;
}

// State, clock and world are all paused before the dialog opens and the event goes out, so
// listeners find the battle already stopped.
void BattleManager::Pause(bool showView)
{
    if (!world_)
    {
        BDebug::LogWarning("BattleManager::Pause: there is no battle world to pause");
        return;
    }
    SetState(BattleState::Paused);
    context_.Slot<TimeKeeper>().PauseTime();
    world_->Pause();
    if (showView)
    {
        context_.Slot<BattleEngine>().Host().OpenPauseDialog();
    }
    Publish(kPauseEvent);
}

void BattleManager::Unpause()
{
    // Makes the call harmless in other states, which lets QuitMatch and Replay begin with it
    // whether or not the battle was paused.
    if (!IsState(BattleState::Paused))
    {
        return;
    }
    SetState(BattleState::Playing);
    if (world_)
    {
        world_->UnPause();
    }
    context_.Slot<TimeKeeper>().UnPauseTime();
    Publish(kUnPauseEvent);
}

void BattleManager::OnApplicationFocus(bool hasFocus)
{
    // Losing focus a second time finds the state Paused rather than Playing, so the dialog is not
    // opened again. Battles that are not PVE run on, and so does the tutorial match.
    if (!hasFocus && IsState(BattleState::Playing) && GamePlay::BattleDefine::IsPVE() &&
        GamePlay::BattleDefine::match() != MatchDefinition::BreakthroughTutorial)
    {
        Pause(true);
    }
}

void BattleManager::HandlerReconnectEvent(Quillmere::Core::EventData&)
{
    // Unlike a loss of focus, a reconnect pauses the tutorial match too.
    if (IsState(BattleState::Playing) && GamePlay::BattleDefine::IsPVE())
    {
        Pause(true);
    }
}

// Passes true for disconnected, so the exit leaves out the loading screen and the return to the
// lobby.
void BattleManager::HandlerLoginQuitEvent(Quillmere::Core::EventData&)
{
    QuitMatch(true);
}

void BattleManager::CleanUpDiscs()
{
    // Re-read after each entry: a recycled projectile unregisters itself.
    for (auto* list : {&activeDiscs, &activeProjectiles})
    {
        // Walks from the back and clamps to the current size. With 5 entries, recycling the last
        // leaves 4, so i becomes min(4, 4) = 4 and index 3 is next; had that call removed three
        // entries, i would be min(4, 2) = 2 and still in range.
        for (std::size_t i = list->size(); i > 0; i = std::min(i - 1, list->size()))
        {
            if (GamePlay::World::IBattleProjectile* p = (*list)[i - 1])
            {
                p->GameObjectRecycle(true);
            }
        }
        list->clear();
    }
}

void BattleManager::CleanUpExplosives()
{
    std::vector<GamePlay::Entity*> leaving;
    // The entries move to a local list first, so a Dispose that edits activeExplosives cannot
    // disturb this loop. The closing clear drops whatever was added meanwhile. Fires and slimes
    // are handled the same way.
    leaving.swap(activeExplosives);
    for (GamePlay::Entity* e : leaving)
    {
        if (e != nullptr)
        {
            e->Dispose();
        }
    }
    activeExplosives.clear();
}

void BattleManager::CleanUpFires()
{
    std::vector<GamePlay::World::IRecyclable*> leaving;
    leaving.swap(activeFires);
    for (GamePlay::World::IRecyclable* r : leaving)
    {
        if (r != nullptr)
        {
            r->Recycle();
        }
    }
    activeFires.clear();
}

void BattleManager::CleanUpSlimes()
{
    std::vector<GamePlay::World::IRecyclable*> leaving;
    leaving.swap(activeSlimes);
    for (GamePlay::World::IRecyclable* r : leaving)
    {
        if (r != nullptr)
        {
            r->Recycle();
        }
    }
    activeSlimes.clear();
}

namespace
{

// Uses the same clamped backward walk as CleanUpDiscs, so an entry may take itself or others off
// the list while it is disposed.
void DisposeLastToFirst(std::vector<GamePlay::Entity*>& list)
{
    for (std::size_t i = list.size(); i > 0; i = std::min(i - 1, list.size()))
    {
        if (GamePlay::Entity* e = list[i - 1])
        {
            e->Dispose();
        }
    }
    list.clear();
}

}  // namespace

void BattleManager::CleanAreas()
{
    DisposeLastToFirst(activeAreas);
}

void BattleManager::CleanDoppelgangers()
{
    DisposeLastToFirst(activeDoppelganger);
}

// Takes the registered objects off first, then lets the player and monster controls clean up, and
// runs the hook last. The lists and the hook are served even without a world.
void BattleManager::CleanUpRound()
{
    CleanUpDiscs();
    CleanUpExplosives();
    CleanUpFires();
    CleanUpSlimes();
    CleanAreas();
    CleanDoppelgangers();
    if (world_ && world_->playerControl)
    {
        world_->playerControl->CleanUpRound();
    }
    if (world_ && world_->monsterControl)
    {
        world_->monsterControl->CleanUpRound();
    }
    context_.Slot<BattleHooks>().Run(BattleHook::CleanUpRound);
}

void BattleManager::AddProjectile(GamePlay::World::IBattleProjectile* projectile)
{
    if (projectile == nullptr)
    {
        return;
    }
    (projectile->IsPlayerDisc() ? activeDiscs : activeProjectiles).push_back(projectile);
}

// Picks the list by IsPlayerDisc, as AddProjectile does, so a projectile must give the same answer
// at both times or it will not be found. One that is not listed is ignored.
void BattleManager::RemoveProjectile(GamePlay::World::IBattleProjectile* projectile)
{
    if (projectile == nullptr)
    {
        return;
    }
    auto& list = projectile->IsPlayerDisc() ? activeDiscs : activeProjectiles;
    const auto it = std::find(list.begin(), list.end(), projectile);
    if (it != list.end())
    {
        list.erase(it);
    }
}

void BattleManager::DisposeWorld()
{
    if (!world_)
    {
        return;
    }
    // Has to run while world_ is set, because the round cleanup reaches the player and monster
    // controls through it.
    CleanUpRound();
    world_->Dispose();
    world_.reset();
}

bool BattleManager::HasGameScene() const
{
    const BattleEngine* engine = context_.FindSlot<BattleEngine>();
    return engine != nullptr && engine->HasGameScene();
}

void BattleManager::DestroyManager()
{
    const BattleHooks& hooks = context_.Slot<BattleHooks>();
    std::string names;
    // The names are collected before the run, since a service may remove itself while it runs.
    for (const std::string& name : hooks.Names(BattleHook::DestroyManager))
    {
        names += (names.empty() ? "" : ", ") + name;
    }
    BDebug::Log("BattleManager: the battle scene's managers go: " + (names.empty() ? "none" : names));
    hooks.Run(BattleHook::DestroyManager);
}

void BattleManager::QuitMatch(bool disconnected)
{
    // Resumes a paused battle first, so the world and the clock leave the pause and the unpause
    // event goes out before anything is torn down.
    Unpause();
    SetState(BattleState::Transition);
    battleResult_.reset();
    DisposeWorld();
    // Must precede StartTask below, or it would cancel the exit task as well.
    context_.Slot<BattleScheduler>().CancelAll();
    // ExitTask waits in scaled time, so a leftover scale of 0 would hold it at its first wait.
    context_.Slot<TimeKeeper>().ResetTimeScale();
    if (HasGameScene())
    {
        DestroyManager();
    }
    GamePlay::BattleUtil::Dispose();
    Subscribe(false);
    GamePlay::BattleDefine::Dispose();
    context_.Slot<GamePlay::BuffPool>().ClearBuffPool();
    context_.Slot<BattleHooks>().Run(BattleHook::QuitMatch);
    ClearupMatcher();
    context_.Slot<BattleScheduler>().StartTask(ExitTask(disconnected));
}

// Finishes the exit over several frames: the fixed waits add up to 0.3 + 0.3 + 0.5 = 1.1 seconds,
// plus the time the scene takes to unload. A disconnected exit does the same cleanup but skips the
// loading screen and the lobby calls.
dm::engine::loop::Routine BattleManager::ExitTask(bool disconnected)
{
    BattleEngine& engine = context_.Slot<BattleEngine>();
    GamePlay::World::IBattleSessionHost& host = engine.Host();
    if (!disconnected)
    {
        host.StartLoading();
    }
    co_await dm::engine::loop::WaitSeconds(kWait03);
    if (engine.HasGameScene() && engine.scenes != nullptr)
    {
        dm::engine::scene::LoadError error;
        if (!engine.scenes->UnloadScene(BattleEngine::kGameScene, error))
        {
            BDebug::LogWarning("BattleManager: unloading \"GameScene\" failed: " + error.message);
        }
        // The unload takes effect at the frame's end; wait until the scene is gone.
        co_await dm::engine::loop::WaitUntil([&engine] { return !engine.HasGameScene(); });
    }
    host.SetUICameraRenderTypeValue(0);
    co_await dm::engine::loop::WaitSeconds(kWait03);
    host.DestroyPooledObjects();
    co_await dm::engine::loop::WaitSeconds(kWait05);
    // Set before the lobby is told, so its handlers already see that no battle is in progress.
    SetState(BattleState::None);
    if (!disconnected)
    {
        host.EndLoading();
        host.OnExitBattleState();
        host.WindowBack();
    }
}

// Tears down less than QuitMatch: the bus subscriptions, the BattleDefine settings and the
// registered participants stay, ready for the next world. As there, the old tasks are cancelled
// before the new one starts.
void BattleManager::Replay()
{
    Unpause();
    SetState(BattleState::Transition);
    battleResult_.reset();
    DisposeWorld();
    context_.Slot<BattleScheduler>().CancelAll();
    context_.Slot<TimeKeeper>().ResetTimeScale();
    context_.Slot<BattleScheduler>().StartTask(ReplayTask());
}

dm::engine::loop::Routine BattleManager::ReplayTask()
{
    context_.Slot<BattleHooks>().Run(BattleHook::ReplayReset);
    GamePlay::BattleUtil::CloseBattleUI(true);
    GamePlay::BattleUtil::DestroyBattleUI();
    auto& factories = context_.Slot<GamePlay::World::BattleFactories>();
    if (factories.replayInterlude)
    {
        // The old world is already gone here, so frames during the interlude advance only the
        // clock.
        co_await factories.replayInterlude();
    }
    // The old scene managers go before the new world is made, so this teardown cannot hit anything
    // that world sets up.
    if (HasGameScene())
    {
        DestroyManager();
    }
    CreatWordl();
}

void BattleManager::OnFrame(float scaledDelta, float unscaledDelta)
{
    // The clock gets unscaled time, which keeps moving when the time scale is 0; the world gets
    // scaled time, converted to fixed point.
    context_.Slot<TimeKeeper>().Update(unscaledDelta);
    if (world_)
    {
        world_->DoUpdate(Fixed::FromFloat(scaledDelta));
    }
}

void BattleManager::OnFixedStep()
{
    if (world_)
    {
        // Passes the constant battle step rather than the loop's own setting, so each call
        // advances the simulation by the same amount.
        world_->Simulate(dm::core::kFixedStep);
    }
}

void BattleManager::AttachToLoop()
{
    BattleEngine& engine = context_.Slot<BattleEngine>();
    // Adds the hooks at most once, since a second pair would step the battle twice per frame.
    // Without a loop attached_ stays false, so a later call can still attach.
    if (attached_ || engine.loop == nullptr)
    {
        return;
    }
    attached_ = true;
    dm::engine::loop::FrameLoop* loop = engine.loop;
    // The hooks keep this pointer and look the manager up on each call, so the context must
    // outlive the loop's use of them.
    BattleContext* context = &context_;
    // The hooks bind the session's context, so a loop driven on this thread steps this battle.
    loop->AddHook(dm::engine::loop::FixedStepPhase::FixedUpdate,
                  [context]
                  {
                      GamePlay::BattleContextScope bound(*context);
                      context->Slot<BattleManager>().OnFixedStep();
                  });
    loop->AddHook(dm::engine::loop::FramePhase::Update,
                  [context, loop]
                  {
                      GamePlay::BattleContextScope bound(*context);
                      // Read inside the hook, so each frame passes its own deltas.
                      const auto& t = loop->GetWorld().Time();
                      context->Slot<BattleManager>().OnFrame(t.deltaTime, t.unscaledDeltaTime);
                  });
}
