#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/physics/PhysicsTypes.h"

namespace dm::engine::scene
{
class Transform;
}

namespace GamePlay
{

class Actor;
class Entity;
class MovingFloor;

/// The layer sets the level queries use (the scene's layer settings): obstacles, actors, water and
/// walkable floors. The loaded level's values, else the actors' context for obstacles and water.
struct LevelLayerSettings
{
    dm::engine::physics::LayerMask obstacleLayer = 0;
    dm::engine::physics::LayerMask actorLayer = 0;
    dm::engine::physics::LayerMask waterLayer = 0;
    dm::engine::physics::LayerMask floorLayers = 0;

    static LevelLayerSettings Current();
};

/// The questions heroes, bots and the boundary ask about the arena. Fixed-point positions unless said;
/// they read the physics and the level as they stand and change nothing.
class LevelExt
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using Vec2 = dm::engine::fixmath::FixedVector2;

    LevelExt() = delete;

    /// No obstacle or water collider on the straight line between the points.
    static bool IsInLineOfSight(Vec2 position, Vec2 targetPoint);
    static bool IsInLineOfSight(const Entity& entity, Vec2 targetPoint);
    static bool IsInLineOfSight(const dm::engine::scene::Transform& transform, Vec2 targetPoint);

    /// The hazard samples at 1.15 physics radii of the actor.
    static bool IsPositionOverHazard(const Actor& actor, Vec2 position);
    static bool IsPositionTouchingHazard(const Actor& actor, Vec2 position, int minContactPoints);
    static bool ActorWillMoveIntoHazard(const Actor& actor);
    static bool IsPointOnMovingFloor(const Actor& actor, Vec2 position, MovingFloor*& movingFloor);

    /// A lunge of the player's attack distance along the direction (a wall shortens it) ends on floor.
    static bool IsLungeSafe(const Actor& player, Vec2 attackDirection);
    static bool IsDashSafe(const Actor& player, Vec2 dashDirection, bool andNoObstaclesInTheWay,
                           bool allowOutOfBounds, bool allowHazardInFrontOfEndPoint,
                           bool debugGizmos = false);
    static bool IsDashSafeFromPosition(const Actor& player, Vec2 startingPosition, Vec2 dashDirection,
                                       bool andNoObstaclesInTheWay, bool allowOutOfBounds,
                                       bool allowHazardInFrontOfEndPoint, bool debugGizmos = false);

    /// base^exponent for 0 ≤ base and exponent ≥ 0, exact integer steps (square roots for the fraction).
    static Fixed Pow(Fixed base, Fixed exponent);
};

}  // namespace GamePlay
