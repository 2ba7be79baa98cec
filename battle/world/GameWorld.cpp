/*
 * Builds a battle's world, advances it in fixed steps and takes it down again. Init creates the
 * controls and the runner, Ready and Start set them going, and from then on Simulate walks the
 * stage list while DoUpdate serves rendered frames. Both act on an active world alone, so Pause
 * stops them without touching the components. Dispose or, after a failed Init, Undo drops the
 * components, and the physics hook runs once at the end. Contacts find their behaviours through an
 * indexed table backed by a map.
 */
#include "battle/world/GameWorld.h"

#include "core/log/BDebug.h"
#include "core/util/FixedStep.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/GameWorldFactory.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/BattleManager.h"
#include "battle/world/BattleScheduler.h"
#include "battle/world/EntityControl.h"
#include "battle/world/FrameActionControl.h"
#include "battle/world/FrameTickControl.h"
#include "battle/world/MonsterControl.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/PlayerInfos.h"
#include "battle/world/TimeKeeper.h"
#include "battle/world/TussockyControl.h"
#include "battle/world/WComponent.h"
#include "battle/world/WorldStateHash.h"

#include <string>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;

// The context is taken once here, so later calls reach the same battle whichever context their
// thread has bound. `actors_` points into this object and the look-up captures `this`, which is
// why the world must not be copied.
GameWorld::GameWorld(std::string token)
    : roomToken(std::move(token)), context_(BattleContext::Current()), fixedPhysics_(physics_)
{
    compList_.reserve(8);
    actors_.physics = &fixedPhysics_;
    actors_.fixedTime = dm::core::kFixedStep;
    actors_.behaviourOf = [this](dm::engine::physics::ColliderHandle collider) -> CollisionBehaviour*
    {
        // Generation 0 marks an empty slot, so such a handle goes straight to the map. A slot 5
        // holding generation 3 answers handle (5, 3); handle (5, 2) falls through to the map.
        if (collider.generation != 0 && collider.index < byIndex_.size() &&
            byIndex_[collider.index].generation == collider.generation)
        {
            return byIndex_[collider.index].behaviour;
        }
        const auto it = behaviours_.find(collider);
        return it == behaviours_.end() ? nullptr : it->second;
    };
}

GameWorld::~GameWorld()
{
    if (!disposed_ && !compList_.empty())
    {
        Dispose();
    }
    // Does nothing after a Dispose; it matters for a world that never got its components or had
    // them undone.
    ReleasePhysics();
    // Cleared only while it is still this world's, so a binding made since by another world
    // survives.
    if (context_.actorContext == &actors_)
    {
        context_.actorContext = nullptr;
    }
}

ComponentMap& GameWorld::comps()
{
    if (!comps_)
    {
        comps_ = std::make_unique<ComponentMap>();
    }
    return *comps_;
}

template <typename T>
std::shared_ptr<T> GameWorld::AddControl()
{
    return IGameobjectHelper::AddBComp<T>(*this);
}

// Takes back a partial Init. Unlike Dispose it neither pauses nor marks the world disposed, and
// the physics hook is left to the destructor.
void GameWorld::Undo()
{
    IGameobjectHelper::DisposeComps(*this);
    // Compared before the reset below: a null `entityControl` would no longer match, and the
    // context would keep a pointer to a dead control.
    if (context_.entityWorld == static_cast<IEntityWorld*>(entityControl.get()))
    {
        context_.entityWorld = nullptr;
    }
    if (context_.actorContext == &actors_)
    {
        context_.actorContext = nullptr;
    }
    entityControl.reset();
    monsterControl.reset();
    timerActionControl.reset();
    playerControl.reset();
    tussockyControl.reset();
    matchRunner.reset();
    frameTickControl.reset();
}

void GameWorld::Init()
{
    // The match type, participants and runner factory are checked before anything is bound, so
    // these throws leave nothing to undo.
    const MatchDefinition match = BattleDefine::match();
    const std::optional<RunnerKind> kind = GameWorldFactory::RunnerFor(match);
    if (!kind)
    {
        throw WorldInitError("GameWorld::Init: match type " + std::to_string(static_cast<int>(match)) + " (" +
                             GameWorldFactory::MatchName(match) + ") has no match runner");
    }
    if (BattleManager::memberBattleInfos().empty())
    {
        throw WorldInitError("GameWorld::Init: no participant is registered (BattleManager::AddMatcher)");
    }
    BattleFactories& factories = context_.Slot<BattleFactories>();
    if (!factories.runner)
    {
        throw WorldInitError(std::string("GameWorld::Init: no runner factory is registered for ") +
                             GameWorldFactory::MatchName(match));
    }
    context_.actorContext = &actors_;
    try
    {
        entityControl = AddControl<EntityControl>();
        // Entities made from here on join this world.
        context_.entityWorld = entityControl.get();
        monsterControl = AddControl<MonsterControl>();
        timerActionControl = AddControl<FrameActionControl>();
        playerControl = AddControl<PlayerControl>();
        tussockyControl = AddControl<TussockyControl>();
        // Made after the controls, so the factory can already reach them through the world.
        std::shared_ptr<WComponent> runner = factories.runner(*this, *kind);
        if (!runner)
        {
            throw WorldInitError(std::string("GameWorld::Init: the runner factory made no runner for ") +
                                 GameWorldFactory::MatchName(match));
        }
        matchRunner =
            std::dynamic_pointer_cast<WComponent>(IGameobjectHelper::AddBComp(*this, std::move(runner)));
    }
    catch (...)
    {
        Undo();
        throw;
    }
}

void GameWorld::Ready(std::int32_t _frame, std::int32_t _frameRate)
{
    frameRate = _frameRate;
    context_.Slot<BattleEngine>().SetFixedStep(static_cast<double>(dm::core::kFixedStep.ToFloat()));
    // Set before the components are enabled and readied, so they see the starting frame. Without a
    // frame-tick control the number is dropped.
    frame(_frame);
    EnabelComps(true);
    for (WComponent* control :
         {static_cast<WComponent*>(frameTickControl.get()), static_cast<WComponent*>(playerControl.get()),
          static_cast<WComponent*>(entityControl.get()), matchRunner.get()})
    {
        if (control != nullptr)
        {
            control->Ready();
        }
    }
}

void GameWorld::Start(std::int32_t _frame)
{
    // Makes the world active, without which Simulate and DoUpdate return at once.
    UnPause();
    frame(_frame);
    // Set ahead of the loop, so controls that ask for the state while starting already find
    // Playing.
    BattleManager::instance()->SetState(BattleState::Playing);
    for (WComponent* control :
         {static_cast<WComponent*>(playerControl.get()), static_cast<WComponent*>(monsterControl.get()),
          static_cast<WComponent*>(tussockyControl.get()), matchRunner.get()})
    {
        if (control != nullptr)
        {
            control->Start();
        }
    }
    context_.Slot<BattleHooks>().Run(BattleHook::WorldStart);
}

void GameWorld::Simulate(Fixed dt)
{
    if (!_active)
    {
        return;
    }
    context_.Slot<BattleHooks>().Run(BattleHook::PreStep);
    OnSimulate(dt);
}

void GameWorld::OnSimulate(Fixed dt)
{
    for (const WorldStage stage : kWorldStepStages)
    {
        // The probe fires before the stage, even when the control that stage needs is absent.
        if (stageProbe)
        {
            stageProbe(stage);
        }
        RunStage(stage, dt);
    }
}

// Stages that belong to a control are skipped while it is missing; physics, clock and hazards run
// regardless.
void GameWorld::RunStage(WorldStage stage, Fixed dt)
{
    switch (stage)
    {
        case WorldStage::Runner:
            if (matchRunner)
            {
                matchRunner->Simulate(dt);
            }
            break;
        case WorldStage::Entities:
            if (entityControl)
            {
                entityControl->Simulate(dt);
            }
            break;
        case WorldStage::TallGrass:
            if (tussockyControl)
            {
                tussockyControl->Simulate(dt);
            }
            break;
        case WorldStage::Physics:
            physics_.Step(dt.ToFloat());
            break;
        // Comes after physics, so the earlier stages read the time as it stood before this step
        // and the hazards read the advanced one.
        case WorldStage::Clock:
            context_.Slot<TimeKeeper>().OnSimulate(dt);
            break;
        case WorldStage::Hazards:
            context_.Slot<BattleHooks>().Run(BattleHook::StepHazards);
            break;
        case WorldStage::LateEntities:
            if (entityControl)
            {
                entityControl->OnLateSimulate(dt);
            }
            // Runs after the entities' late step, so that step is over before removed monsters are
            // released.
            if (monsterControl)
            {
                monsterControl->ReleaseRemoved();
            }
            break;
        // Precedes the counter, so actions still see the old number: a step begun at frame 10 runs
        // them at 10 and ends at 11.
        case WorldStage::FrameActions:
            if (timerActionControl)
            {
                timerActionControl->OnLateSimulate(dt);
            }
            break;
        case WorldStage::FrameTick:
            if (frameTickControl)
            {
                frameTickControl->OnLateSimulate(dt);
            }
            break;
    }
}

void GameWorld::DoUpdate(Fixed dt)
{
    if (_active)
    {
        OnUpdate(dt);
    }
}

void GameWorld::OnUpdate(Fixed dt)
{
    if (frameTickControl)
    {
        frameTickControl->Update(dt);
    }
    if (entityControl)
    {
        entityControl->Update(dt);
    }
    if (matchRunner)
    {
        matchRunner->Update(dt);
    }
}

void GameWorld::EnabelComps(bool enable)
{
    for (std::size_t i = compList_.size(); i > 0; --i)
    {
        // The size is checked again each round because a component may shrink the list while being
        // switched. If six become four during the first call, index 5 is skipped and 4 comes next.
        if (i <= compList_.size() && compList_[i - 1])
        {
            compList_[i - 1]->enabel(enable);
        }
    }
}

void GameWorld::Pause()
{
    _active = false;
    ++pauseCount;
    pauseTimer = context_.Slot<BattleEngine>().ServerMillisec();
}

void GameWorld::UnPause()
{
    _active = true;
    // Zero means no pause is open, so Start on a fresh world adds nothing. A pause from 10000 to
    // 12700 ms adds 2700 / 1000 = 2 seconds; the remainder is dropped.
    if (pauseTimer > 0)
    {
        pauseDuration += (context_.Slot<BattleEngine>().ServerMillisec() - pauseTimer) / 1000;
        pauseTimer = 0;
    }
}

void GameWorld::Dispose()
{
    // Goes first so that the world is inactive while its components are torn down; the pause it
    // counts is wiped below.
    Pause();
    IGameobjectHelper::DisposeComps(*this);
    pauseCount = 0;
    pauseDuration = 0;
    // Follows the components' disposal, so calls they schedule on their way out are cancelled too.
    context_.Slot<BattleScheduler>().CancelAll();
    if (context_.entityWorld == static_cast<IEntityWorld*>(entityControl.get()))
    {
        context_.entityWorld = nullptr;
    }
    entityControl.reset();
    monsterControl.reset();
    timerActionControl.reset();
    playerControl.reset();
    tussockyControl.reset();
    matchRunner.reset();
    frameTickControl.reset();
    mPlayer_ = nullptr;
    disposed_ = true;
    ReleasePhysics();
}

void GameWorld::ReleasePhysics()
{
    if (physicsReleased_)
    {
        return;
    }
    // Set before the hook runs, so a nested or later call returns early.
    physicsReleased_ = true;
    // FindSlot: a world that goes with its context must not make slots the context is tearing down.
    if (const BattleHooks* hooks = context_.FindSlot<BattleHooks>())
    {
        // The caller's thread may have another context bound, so this one is bound for the length
        // of the hook.
        BattleContextScope bound(context_);
        hooks->Run(BattleHook::DisposeWorld);
    }
}

// Without the control, before Init or after Dispose, the action is dropped and never runs.
void GameWorld::RegisterFrame(Fixed delaySec, Action action)
{
    if (timerActionControl)
    {
        timerActionControl->RegisterFrame(delaySec, std::move(action));
    }
}

void GameWorld::RegisterFrame(std::int32_t delayFrame, Action action)
{
    if (timerActionControl)
    {
        timerActionControl->RegisterFrame(delayFrame, std::move(action));
    }
}

// Reads 0 while there is no frame-tick control, as during the base Init and after Dispose.
std::int32_t GameWorld::frame() const
{
    return frameTickControl ? frameTickControl->frame() : 0;
}

void GameWorld::frame(std::int32_t value)
{
    if (frameTickControl)
    {
        frameTickControl->frame(value);
    }
}

// The table slot takes the newest binding of an index while the map keeps each handle: binding (7,
// 4) over (7, 3) leaves the older one reachable through the map. Binding the same handle again
// replaces its behaviour.
void GameWorld::BindBehaviour(dm::engine::physics::ColliderHandle collider, CollisionBehaviour* behaviour)
{
    if (collider.index < byIndex_.size())
    {
        byIndex_[collider.index] = {collider.generation, behaviour};
    }
    if (const auto it = behaviours_.find(collider); it != behaviours_.end())
    {
        it->second = behaviour;
        return;
    }
    if (spareBindings_.empty())
    {
        behaviours_.emplace(collider, behaviour);
        return;
    }
    auto node = std::move(spareBindings_.back());
    spareBindings_.pop_back();
    // A node outside the map may change its key, so a spare is refilled and inserted without
    // allocating.
    node.key() = collider;
    node.mapped() = behaviour;
    behaviours_.insert(std::move(node));
}

void GameWorld::UnbindBehaviour(dm::engine::physics::ColliderHandle collider)
{
    // The generation must match, so unbinding (7, 3) leaves the slot to a newer (7, 4).
    if (collider.index < byIndex_.size() && byIndex_[collider.index].generation == collider.generation)
    {
        byIndex_[collider.index] = {};
    }
    if (auto node = behaviours_.extract(collider))
    {
        spareBindings_.push_back(std::move(node));
    }
}

void GameWorld::KeepBindingRoom(std::size_t count)
{
    // Counts the bound nodes too, since each may come back as a spare: 2 spare, 5 bound and 10 new
    // reserve 17, and later unbinds need not grow the vector.
    spareBindings_.reserve(spareBindings_.size() + behaviours_.size() + count);
    decltype(behaviours_) made;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Each node is extracted before the next is made, so the repeated default key never
        // collides.
        made.emplace(dm::engine::physics::ColliderHandle{}, nullptr);
        spareBindings_.push_back(made.extract(made.begin()));
    }
}

std::uint64_t GameWorld::StateHash() const
{
    // Stands in for the entity list before Init and after Dispose.
    static const std::vector<Entity*> kNone;
    return WorldStateHash(frame(), entityControl ? entityControl->entitys : kNone, context_);
}

LocalGameWorld::LocalGameWorld() : GameWorld(std::to_string(PlayerInfos::RoleID())) {}

void LocalGameWorld::Init()
{
    GameWorld::Init();
    // Added only once the base Init has succeeded; if that throws, the world stays without a frame
    // counter.
    frameTickControl = AddControl<FrameTickControl>();
}

}  // namespace GamePlay::World
