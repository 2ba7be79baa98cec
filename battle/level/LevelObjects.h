#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

#include "battle/level/HazardCell.h"
#include "battle/level/LevelFile.h"
#include "battle/world/WorldParts.h"

#include <optional>
#include <string>
#include <vector>

namespace dm::engine::physics
{
class PhysicsWorld;
}

// The scene components of an arena as loaded from its level file. They hold the file's values and
// what loading made of them (physics handles, graph masks, links); the map-object behaviour that
// moves, fires or breaks them is given by the classes registered in LevelObjectFactories.

namespace GamePlay
{

class Entity;

/// A 2D collider of the arena on its scene object: the physics collider it owns, and the shape as the
/// file gave it. The physics collider follows the component's enabled state and its object's active
/// state, and goes with the component.
class LevelCollider : public dm::engine::scene::Component
{
public:
    ColliderShape shape = ColliderShape::Box;
    /// Box size and offset, circle radius, polygon points, unscaled (the object's scale applies).
    FloatVector2 size{1.0f, 1.0f};
    FloatVector2 offset{};
    float radius = 0.5f;
    std::vector<FloatVector2> points;
    bool isTrigger = false;
    std::string layerName;

    /// Null for a collider without physics (the level box).
    dm::engine::physics::ColliderHandle handle;
    dm::engine::physics::BodyHandle body;

    /// Takes the body (made by the builder) into the component's care.
    void Bind(dm::engine::physics::PhysicsWorld* physics, dm::engine::physics::BodyHandle body,
              dm::engine::physics::ColliderHandle collider);
    dm::engine::physics::PhysicsWorld* Physics() const { return physics_; }
    /// Destroys the body now and forgets the physics (which is about to go); the component stays.
    void Release();
    /// A collider whose object never became active is not told OnDestroy: its body goes here.
    ~LevelCollider() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    dm::engine::physics::PhysicsWorld* physics_ = nullptr;
};

/// An obstacle that slides between points or turns about its centre.
class MovingObstacle : public dm::engine::scene::Component
{
public:
    enum class MovementState : std::int32_t
    {
        Static = 0,
        Moving = 1,
        PreMoving = 2,
        SpringPausing = 3,
    };

    MovingObstacleDef settings;
    LevelCollider* collider = nullptr;
    MovementState movementState = MovementState::Static;
    dm::engine::fixmath::FixedVector2 velocity;
};

class RotatingObstacleController : public dm::engine::scene::Component
{
public:
    RotatingControllerDef settings;
    std::vector<MovingObstacle*> rotObstacles;
};

/// A platform that travels through its stops. Its path graph (when it has one) is laid out where the
/// floor stood at the start; the two transforms map points between that frame and where it is now.
class MovingFloor : public dm::engine::scene::Component
{
public:
    /// Riders a floor has room for before its lists grow (a first rider in play allocates nothing).
    static constexpr std::size_t kRidersAhead = 8;

    MovingFloor() { riders_.reserve(kRidersAhead); }

    MovingFloorDef settings;
    LevelCollider* collider = nullptr;
    /// The floor's own graph in the level's path-finding service, 0 when it has none.
    dm::engine::nav::GraphMask graphMask = 0;
    int graphIndex = -1;
    dm::engine::fixmath::FixedVector2 velocity;
    bool isMoving = false;
    /// The floor's own hazard cells, in its local frame; empty until the floor builds it.
    HazardCellGrid cellGrid;

    /// Where the floor stood when the level was built (its starting frame).
    dm::engine::scene::Vector3 originalPosition{};
    float originalAngle = 0.0f;

    /// A point of the starting frame where it is now, and the reverse.
    dm::engine::scene::Vector3 GetTransformPoint(dm::engine::scene::Vector3 point) const;
    dm::engine::scene::Vector3 GetInverseTransformPoint(dm::engine::scene::Vector3 point) const;

    virtual void BeginMoving() { isMoving = true; }

    /// What stands on the floor and travels with it (a rider's own motion adds to the floor's). Riders
    /// call these as they step on and off; a rider listed once stays listed once.
    void AddRider(Entity& rider);
    void RemoveRider(const Entity& rider);
    bool IsRiding(const Entity& rider) const;
    const std::vector<Entity*>& riders() const { return riders_; }

private:
    std::vector<Entity*> riders_;
};

class Teleportal : public dm::engine::scene::Component
{
public:
    TeleportalDef settings;
    Teleportal* exit = nullptr;
    bool isSafeForAIs = true;

    dm::engine::fixmath::FixedVector2 TS_Position() const;
};

class EnergyFurnace : public dm::engine::scene::Component
{
public:
    EnergyFurnaceDef settings;
    dm::engine::fixmath::Fixed radius;

    virtual void Setup() {}
};

/// The base of the four kinds of obstacle that react to pushes and hits.
class InteractiveObstacle : public dm::engine::scene::Component
{
public:
    InteractiveObstacleDef settings;
    LevelCollider* collider = nullptr;

    virtual void Interact(dm::engine::fixmath::FixedVector2 /*force*/) {}
};

/// A statue with a face.
class ExpressiveObstacle : public InteractiveObstacle
{
public:
    int currentFacialExpression = 98;
    /// The expressions it was told to show at round ends, oldest first.
    std::vector<int> reactions;

    virtual void ReactToKill(int expression) { reactions.push_back(expression); }
};

class AnimatedObstacle : public InteractiveObstacle
{
};

class WobblyObstacle : public InteractiveObstacle
{
};

class DestructableObstacle : public InteractiveObstacle
{
public:
    MovingFloor* movingFloor = nullptr;
    int hitsLeft = 1;
};

/// A patch of tall grass or a bush that hides heroes; it turns see-through around the local side.
class Plant : public dm::engine::scene::Component, public World::ITussockyPlant
{
public:
    PlantDef settings;
    LevelCollider* collider = nullptr;

    bool isTransparent() const override { return transparent_; }
    void isTransparent(bool value) override { transparent_ = value; }
    void CheckTransparent() override {}

private:
    bool transparent_ = false;
};

}  // namespace GamePlay

namespace ScriptAPI
{

/// A trigger zone that publishes its event when a player walks in.
class ScriptCallMono : public dm::engine::scene::Component
{
public:
    bool IsOnce = false;
    std::string callEvent;
    std::optional<std::string> para;
    GamePlay::LevelCollider* collider = nullptr;
};

}  // namespace ScriptAPI

namespace Quillmere::Tool
{

/// The arena's environment settings (ambient light, fog), read by the battle camera.
class SceneEnvironmentConfig : public dm::engine::scene::Component
{
public:
    GamePlay::EnvironmentDef settings;
};

}  // namespace Quillmere::Tool
