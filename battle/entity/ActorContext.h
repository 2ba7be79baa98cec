#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/physics/FixedPhysics.h"

#include "core/util/FixedStep.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace GamePlay
{

class Actor;
class CollisionBehaviour;
class Entity;

/// What actors ask of the battle around them: player lookup, the heal road, the local side and the
/// world's frame schedule. The battle session implements it.
class IBattleServices
{
public:
    virtual ~IBattleServices() = default;
    /// The player whose guid it is, or null (monsters are not players).
    virtual Actor* GetPlayer(std::int64_t guid) = 0;
    /// The heal road of the damage maths: value × the actor's heal multiplier as a Return entry.
    virtual void ReturnBlood(Actor& actor, dm::engine::fixmath::Fixed value, std::int64_t casterId) = 0;
    /// Whether the actor is an opponent of the local player; false without a local hero.
    virtual bool AreOpponents(const Actor& actor) = 0;
    /// Runs the action in the late step of the frame current + delay (at once for 0).
    virtual void RegisterFrame(int delayFrame, std::function<void()> action) = 0;
    /// The battle is waiting for its end: damage is no longer applied.
    virtual bool IsWaitEnd() { return false; }
    /// The battle is being played (not starting, paused or ending).
    virtual bool IsPlaying() { return false; }

    /// The world's heroes and monsters in their controls' order; null without a world or a control.
    virtual const std::vector<Actor*>* GetPlayers() { return nullptr; }
    virtual const std::vector<Actor*>* GetMonsters() { return nullptr; }
    /// The hero this device plays, or null.
    virtual Actor* LocalPlayer() { return nullptr; }
    /// The local account's role id, none before login.
    virtual std::optional<std::int64_t> LocalRoleId() { return std::nullopt; }
    /// Off only in development builds whose bots are told to stand still.
    virtual bool BotsMayMove() { return true; }

    /// Ends the battle: the leave request to the battle server, or the local runner's end or quit.
    virtual void LeaveBattle(int /*leaveMatchType*/) {}
    virtual void MatchEnd() {}
    virtual void MatchQuit(int /*leaveMatchType*/) {}
};

/// The physics, the layer settings and the contact receivers the actors of one battle share.
struct ActorContext
{
    dm::engine::physics::FixedPhysics* physics = nullptr;
    dm::engine::physics::LayerMask obstacleLayer = 0;
    dm::engine::physics::LayerMask actorLayer = 0;
    dm::engine::physics::LayerMask waterLayer = 0;
    /// Tall grass, for the sight queries.
    dm::engine::physics::LayerMask plantLayer = 0;
    /// Actors block and push each other only while set.
    bool characterCollider = true;
    /// The battle step that the movement multiplies velocities by.
    dm::engine::fixmath::Fixed fixedTime = dm::core::kFixedStep;
    IBattleServices* services = nullptr;
    /// The behaviour on a collider's scene object, or null (walls have none).
    std::function<CollisionBehaviour*(dm::engine::physics::ColliderHandle)> behaviourOf;
};

}  // namespace GamePlay
