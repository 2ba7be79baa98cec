#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/CollisionBehaviour.h"
#include "battle/entity/IGameobject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace GamePlay
{
class Actor;
class BattleContext;
}  // namespace GamePlay

namespace GamePlay::World
{

class EntityControl;
class FrameActionControl;
class FrameTickControl;
class MonsterControl;
class PlayerControl;
class TussockyControl;
class WComponent;

/// The stages of one logic step, in order.
enum class WorldStage : std::uint8_t
{
    Runner,
    Entities,
    TallGrass,
    Physics,
    Clock,
    Hazards,
    LateEntities,
    FrameActions,
    FrameTick,
};

/// One logic step of the world, in order.
inline constexpr std::array kWorldStepStages = {
    WorldStage::Runner,        // the match runner (when enabled): round clock and rules
    WorldStage::Entities,      // every entity's step, last registered first (when enabled)
    WorldStage::TallGrass,     // who stands in grass and who sees whom (when enabled)
    WorldStage::Physics,       // the 2D physics stepped by hand by the step length: triggers and contacts
    WorldStage::Clock,         // the battle clock advances by the step
    WorldStage::Hazards,       // the hazard cells (BattleHook::StepHazards)
    WorldStage::LateEntities,  // every entity's late step, last registered first
    WorldStage::FrameActions,  // the actions due at this frame
    WorldStage::FrameTick,     // the frame counter + 1: the only change of `frame` in a step
};

/// Thrown by Init when the world cannot be made (no participant, no runner for the match type); the
/// world has disposed what it had made by then.
class WorldInitError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The simulation of one battle: its controls and match runner as components, the logic frame, the
/// 2D physics of the battle, and one logic step in a fixed order (kWorldStepStages) per fixed step the
/// session hands it. Binds its entity control and actor context to its battle context while it lives.
/// Made by BattleManager::CreatWordl, readied and started by the runner's map rule, disposed on quit or
/// replay; never reused. Main thread of its battle.
class GameWorld : public IGameobject
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using Action = std::function<void()>;

    /// The context is the one bound to the calling thread.
    explicit GameWorld(std::string token);
    ~GameWorld() override;
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // IGameobject.
    bool active() const override { return _active; }
    void active(bool value) override { _active = value; }
    ComponentList& compList() override { return compList_; }
    ComponentMap& comps() override;
    /// Adds the controls and the runner; throws WorldInitError (after undoing them) when it cannot.
    void Init() override;
    /// One logic step; nothing while inactive.
    void Simulate(Fixed dt) override;
    /// One rendered frame; nothing while inactive.
    void DoUpdate(Fixed dt) override;

    /// Frame rate (informational), the engine's fixed step set to the battle step, `frame`, the
    /// components enabled, then the frame-tick, player and entity controls and the runner readied.
    virtual void Ready(std::int32_t _frame, std::int32_t _frameRate);
    /// Active, `frame`, battle state Playing, the player, monster and tall-grass controls and the
    /// runner started, then BattleHook::WorldStart.
    virtual void Start(std::int32_t _frame);
    /// Inactive, one more pause, the server time of the pause kept.
    virtual void Pause();
    /// Active; the whole seconds of an open pause are added to the pause duration.
    virtual void UnPause();
    /// Pause, every component disposed last to first, the counters back to 0, the battle's delayed
    /// calls and tasks cancelled and the context let go of the world.
    virtual void Dispose();

    /// Every component, last to first, enabled or disabled.
    void EnabelComps(bool enable);
    /// Forward to the frame-action control.
    void RegisterFrame(Fixed delaySec, Action action);
    void RegisterFrame(std::int32_t delayFrame, Action action);

    std::int32_t frame() const;
    void frame(std::int32_t value);
    std::int32_t leaderFrame() const { return frame() - remoteFrame; }

    Actor* mPlayer() const { return mPlayer_; }
    void mPlayer(Actor* player) { mPlayer_ = player; }

    std::int32_t remoteFrame = 0;
    std::int32_t syncFrame = 0;
    std::int32_t frameRate = 0;
    std::string roomToken;
    std::int32_t pauseCount = 0;
    std::int64_t pauseDuration = 0;
    std::int64_t pauseTimer = 0;

    std::shared_ptr<FrameTickControl> frameTickControl;
    std::shared_ptr<FrameActionControl> timerActionControl;
    std::shared_ptr<PlayerControl> playerControl;
    std::shared_ptr<MonsterControl> monsterControl;
    std::shared_ptr<EntityControl> entityControl;
    std::shared_ptr<TussockyControl> tussockyControl;
    std::shared_ptr<WComponent> matchRunner;

    /// The battle's physics and the actor context that points at it.
    dm::engine::physics::PhysicsWorld& Physics() { return physics_; }
    dm::engine::physics::FixedPhysics& FixedPhysics() { return fixedPhysics_; }
    ActorContext& Actors() { return actors_; }
    /// The behaviour an actor contact reaches through a collider (ActorContext::behaviourOf).
    void BindBehaviour(dm::engine::physics::ColliderHandle collider, CollisionBehaviour* behaviour);
    void UnbindBehaviour(dm::engine::physics::ColliderHandle collider);
    /// Makes `count` more binding nodes ahead of the bindings that take them (a pool filled before play).
    void KeepBindingRoom(std::size_t count);

    BattleContext& Context() const { return context_; }

    /// WorldStateHash of this world's frame and entities.
    std::uint64_t StateHash() const;

    /// Called with each stage of a step as it begins (traces and profiles); empty by default.
    std::function<void(WorldStage)> stageProbe;

protected:
    virtual void OnUpdate(Fixed dt);
    virtual void OnSimulate(Fixed dt);
    /// Adds a control made new, or returns the one of that type already there.
    template <typename T>
    std::shared_ptr<T> AddControl();
    void Undo();

    bool _active = false;

private:
    void RunStage(WorldStage stage, Fixed dt);
    // Runs the DisposeWorld hook once, before physics_ goes.
    void ReleasePhysics();

    BattleContext& context_;
    ComponentList compList_;
    std::unique_ptr<ComponentMap> comps_;
    Actor* mPlayer_ = nullptr;
    dm::engine::physics::PhysicsWorld physics_;
    dm::engine::physics::FixedPhysics fixedPhysics_;
    ActorContext actors_;
    std::map<dm::engine::physics::ColliderHandle, CollisionBehaviour*> behaviours_;
    // Nodes of unbound colliders, taken again by the next bindings (pickups come and go every step).
    std::vector<decltype(behaviours_)::node_type> spareBindings_;
    // The last binding made at each collider index below kIndexedBindings while it stays bound, so the
    // contact handlers' look-ups (several a contact) mostly skip the map, which answers the rest.
    struct IndexedBinding
    {
        std::uint32_t generation = 0;  // none
        CollisionBehaviour* behaviour = nullptr;
    };
    static constexpr std::size_t kIndexedBindings = 1024;
    std::vector<IndexedBinding> byIndex_ = std::vector<IndexedBinding>(kIndexedBindings);
    bool disposed_ = false;
    bool physicsReleased_ = false;
};

/// The world of every battle: the simulation runs on this device. Its room token is the local role id
/// as decimal text; its Init adds the frame-tick control after the base controls.
class LocalGameWorld : public GameWorld
{
public:
    LocalGameWorld();
    void Init() override;
};

/// The world of a server-driven battle: construction only. It has no frame-tick control, so it cannot
/// step; server-synchronised play is not supported.
class RemoteGameWorld : public GameWorld
{
public:
    using GameWorld::GameWorld;
};

}  // namespace GamePlay::World
