#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/PhysicsTypes.h"

#include "battle/entity/TagNumber.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace GamePlay
{

class Actor;
class CollisionBehaviour;
class IPlayerRules;
class InteractiveObstacle;
class MovingFloor;

namespace World
{
class GameWorld;
}

/// The physics layers the hero, its colliders and its projectiles live on, by name in the battle's
/// physics world (its standard names given first where it has none).
struct HeroLayers
{
    int actor = 6;
    int actorInsides = 7;
    int actorCollider = 8;
    int projectile = 9;
    int collectables = 10;
    int wall = 11;
    int obstacle = 13;
    int floor = 16;
    int movingFloor = 17;
};

/// Being carried by a moving floor: the floor's move since boarding, step by step.
struct FloorRide
{
    MovingFloor* floor = nullptr;
    dm::engine::fixmath::FixedVector2 anchor;

    /// Boards the floor where it stands now (none leaves it).
    void Board(MovingFloor* onto);
    void Leave() { floor = nullptr; }
    /// How far the floor moved since boarding or the last call; zero without a floor.
    dm::engine::fixmath::FixedVector2 Carry();
};

/// The hero's access to the battle around it: the world, its physics through the actors' context, the
/// layers, the runner's rules, and the owners of colliders. Nothing here holds state but the layers,
/// which are looked up once per physics world (a context slot). Main thread of the battle.
namespace PlayerWorld
{

using dm::engine::physics::ColliderHandle;

/// The current battle's world; none outside a battle.
World::GameWorld* World();
/// The actors' physics; none without an actor context.
dm::engine::physics::FixedPhysics* Physics();
const HeroLayers& Layers();
/// The runner as the hero's rules; none without a runner that offers them.
IPlayerRules* Rules();

/// Collider helpers that do nothing (or answer false / -1) without physics or for a null handle.
void SetEnabled(ColliderHandle collider, bool enabled);
bool IsEnabled(ColliderHandle collider);
void SetLayer(ColliderHandle collider, int layer);
int LayerOf(ColliderHandle collider);
bool CompareTag(ColliderHandle collider, std::string_view tag);
/// The same test by the tag's number (TagNumber).
bool CompareTag(ColliderHandle collider, dm::engine::physics::TagId tag);
/// The collider's world position (its body's position plus its own offset turned with the body).
dm::engine::fixmath::FixedVector2 PositionOf(ColliderHandle collider);
dm::engine::physics::LayerMask ObstacleMask();
dm::engine::physics::LayerMask ActorMask();

/// Whether the collider belongs to an obstacle that breaks (dashes do not push those).
bool IsDestructable(ColliderHandle collider);
/// The moving floor under the point, or none.
MovingFloor* MovingFloorAt(const Actor& actor, dm::engine::fixmath::FixedVector2 point);
/// The moving floor, or the interactive obstacle, whose collider it is; none otherwise.
MovingFloor* MovingFloorOf(ColliderHandle collider);
InteractiveObstacle* InteractiveObstacleOf(ColliderHandle collider);
/// Pushes the interactive obstacle the collider belongs to; false when it belongs to none.
bool Interact(ColliderHandle collider, dm::engine::fixmath::FixedVector2 force);

/// The template path of a view: resolved through the content's lookup when one is installed, else the
/// short name (headless battles have no views and no lookup).
std::string ViewPath(std::string_view shortName, std::string (*resolve)());

/// The behaviour bound to the collider in the world; none for walls.
CollisionBehaviour* BehaviourOf(ColliderHandle collider);
/// The actor the collider belongs to: the actor itself or one of its part colliders; none otherwise.
Actor* ActorOf(ColliderHandle collider);

}  // namespace PlayerWorld

}  // namespace GamePlay
