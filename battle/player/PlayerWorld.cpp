/*
 * Gives hero code access to the world, physics, layers, rules and collider owners of the running
 * battle, answering with null, false, zero or defaults where something is absent. Physics and
 * collider behaviours come through the actors' context, and a collider is resolved to its
 * behaviour first and from there to an entity, a part or an actor. Moving floors and interactive
 * obstacles are instead found by scanning the current level's lists. The layer numbers are the one
 * thing cached per battle, renewed when the physics world changes. FloorRide turns a floor's
 * successive positions into the step its rider has to follow.
 */
#include "battle/player/PlayerWorld.h"

#include "engine/scene/Transform.h"

#include "core/util/KeptCast.h"

#include "assets/lookup/PathDefine.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/ContactParts.h"
#include "battle/level/Level.h"
#include "battle/level/LevelExt.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/player/PlayerRules.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/WComponent.h"

#include <string>

namespace GamePlay
{

namespace
{

// The layers of one physics world, looked up once.
struct HeroLayersSlot
{
    // Only compared with the current world's address; null makes the first call with physics do
    // the lookup.
    const dm::engine::physics::PhysicsWorld* world = nullptr;
    HeroLayers layers;
};

}  // namespace

namespace PlayerWorld
{

World::GameWorld* World()
{
    // Found, never made: a hero disposed while its session goes must not start a new one.
    return BattleContext::Current().FindSlot<BattleManager>() != nullptr ? BattleManager::world() : nullptr;
}

dm::engine::physics::FixedPhysics* Physics()
{
    ActorContext* context = Actor::Context();
    return context != nullptr ? context->physics : nullptr;
}

const HeroLayers& Layers()
{
    HeroLayersSlot& slot = BattleContext::Current().Slot<HeroLayersSlot>();
    dm::engine::physics::FixedPhysics* physics = Physics();
    // Without physics the slot is returned as it stands and its world stays unchanged, so a call
    // made too early gets the defaults and a later one still does the lookup.
    if (physics == nullptr || slot.world == &physics->World())
    {
        return slot.layers;
    }
    auto& w = physics->World();
    slot.world = &w;
    // Has to precede the lookups below, which go by name.
    NameStandardLayers(w);
    const auto number = [&w](std::string_view name, int fallback)
    {
        const int found = LayerNumber(w, name);
        // A negative number means the name is unknown: with no "Wall" layer, wall falls back to
        // 11.
        return found >= 0 ? found : fallback;
    };
    // Fresh defaults rather than the slot's values, so numbers from an earlier world do not carry
    // over.
    const HeroLayers standard;
    slot.layers.actor = number("Actor", standard.actor);
    slot.layers.actorInsides = number("ActorInsides", standard.actorInsides);
    slot.layers.actorCollider = number("ActorCollider", standard.actorCollider);
    slot.layers.projectile = number("Projectile", standard.projectile);
    slot.layers.collectables = number("Collectables", standard.collectables);
    slot.layers.wall = number("Wall", standard.wall);
    slot.layers.obstacle = number("Obstacle", standard.obstacle);
    slot.layers.floor = number("Floor", standard.floor);
    slot.layers.movingFloor = number("MovingFloor", standard.movingFloor);
    return slot.layers;
}

// Goes from the world to its match runner to the runner's rules side; a null on the way ends in
// null, and the caller then applies the interface's defaults itself.
IPlayerRules* Rules()
{
    World::GameWorld* world = World();
    World::WComponent* runner = world != nullptr ? world->matchRunner.get() : nullptr;
    if (runner == nullptr)
    {
        return nullptr;
    }
    // One per thread, so battles running on different threads do not share it.
    thread_local dm::core::KeptCast<IPlayerRules> rules;
    return rules.Of(runner);
}

void SetEnabled(ColliderHandle collider, bool enabled)
{
    if (auto* physics = Physics(); physics != nullptr && collider)
    {
        physics->World().SetEnabled(collider, enabled);
    }
}

bool IsEnabled(ColliderHandle collider)
{
    auto* physics = Physics();
    return physics != nullptr && collider && physics->World().IsEnabled(collider);
}

void SetLayer(ColliderHandle collider, int layer)
{
    if (auto* physics = Physics(); physics != nullptr && collider)
    {
        physics->World().SetLayer(collider, layer);
    }
}

int LayerOf(ColliderHandle collider)
{
    auto* physics = Physics();
    // -1 equals none of the numbers in HeroLayers, so a caller's layer comparisons simply fail.
    return physics != nullptr && collider ? physics->World().LayerOf(collider) : -1;
}

bool CompareTag(ColliderHandle collider, std::string_view tag)
{
    auto* physics = Physics();
    return physics != nullptr && collider && physics->World().CompareTag(collider, tag);
}

bool CompareTag(ColliderHandle collider, dm::engine::physics::TagId tag)
{
    auto* physics = Physics();
    return physics != nullptr && collider && physics->World().CompareTag(collider, tag);
}

// The logic position wins over the physics body: an entity's own position first, then a part's
// collider position, and the body's position for colliders without such a behaviour, for example
// walls. Without physics that last case gives zero.
dm::engine::fixmath::FixedVector2 PositionOf(ColliderHandle collider)
{
    if (CollisionBehaviour* behaviour = BehaviourOf(collider))
    {
        if (Entity* entity = behaviour->AsEntity())
        {
            return entity->TS_Position();
        }
        if (IActorCollider* part = behaviour->AsActorCollider())
        {
            return part->ColliderPosition();
        }
    }
    auto* physics = Physics();
    return physics != nullptr ? physics->Position(physics->World().BodyOf(collider))
                              : dm::engine::fixmath::FixedVector2{};
}

dm::engine::physics::LayerMask ObstacleMask()
{
    ActorContext* context = Actor::Context();
    // An empty mask selects no layer, so a cast with it finds nothing.
    return context != nullptr ? context->obstacleLayer : 0;
}

dm::engine::physics::LayerMask ActorMask()
{
    ActorContext* context = Actor::Context();
    return context != nullptr ? context->actorLayer : 0;
}

MovingFloor* MovingFloorAt(const Actor& actor, dm::engine::fixmath::FixedVector2 point)
{
    // Starts as null because the result is read from this out argument, not from the call's return
    // value.
    MovingFloor* floor = nullptr;
    LevelExt::IsPointOnMovingFloor(actor, point, floor);
    return floor;
}

MovingFloor* MovingFloorOf(ColliderHandle collider)
{
    const LevelManager* manager = LevelManager::Instance();
    // The null handle is turned away here because it would otherwise match a floor whose own
    // collider handle is still null.
    if (manager == nullptr || !manager->currentLevel || !collider)
    {
        return nullptr;
    }
    for (MovingFloor* floor : manager->currentLevel->allMovingFloors)
    {
        if (floor->collider != nullptr && floor->collider->handle == collider)
        {
            return floor;
        }
    }
    return nullptr;
}

InteractiveObstacle* InteractiveObstacleOf(ColliderHandle collider)
{
    const LevelManager* manager = LevelManager::Instance();
    if (manager == nullptr || !manager->currentLevel || !collider)
    {
        return nullptr;
    }
    for (InteractiveObstacle* obstacle : manager->currentLevel->allInteractiveObstacles)
    {
        if (obstacle->collider != nullptr && obstacle->collider->handle == collider)
        {
            return obstacle;
        }
    }
    return nullptr;
}

bool IsDestructable(ColliderHandle collider)
{
    // The cast of a null pointer is null, so a collider that belongs to no interactive obstacle
    // answers false.
    return dynamic_cast<DestructableObstacle*>(InteractiveObstacleOf(collider)) != nullptr;
}

bool Interact(ColliderHandle collider, dm::engine::fixmath::FixedVector2 force)
{
    InteractiveObstacle* obstacle = InteractiveObstacleOf(collider);
    if (obstacle == nullptr)
    {
        return false;
    }
    obstacle->Interact(force);
    // True says that an obstacle was found and told, not that it moved.
    return true;
}

std::string ViewPath(std::string_view shortName, std::string (*resolve)())
{
    // The resolver is called only when a lookup is installed.
    return Quillmere::Define::PathDefine::PrefabsPathHandler ? resolve() : std::string(shortName);
}

CollisionBehaviour* BehaviourOf(ColliderHandle collider)
{
    ActorContext* context = Actor::Context();
    return context != nullptr && context->behaviourOf ? context->behaviourOf(collider) : nullptr;
}

Actor* ActorOf(ColliderHandle collider)
{
    CollisionBehaviour* behaviour = BehaviourOf(collider);
    if (behaviour == nullptr)
    {
        return nullptr;
    }
    // The entity is tried before the part. A projectile's collider has a behaviour too, but its
    // entity is no actor, so having a behaviour does not yet mean having an actor.
    if (Actor* actor = ToActor(behaviour->AsEntity()))
    {
        return actor;
    }
    if (IActorCollider* part = behaviour->AsActorCollider())
    {
        return part->ColliderOwner();
    }
    return nullptr;
}

}  // namespace PlayerWorld

namespace
{

// The scene transform holds floats; converting here keeps the anchor and the differences in fixed
// point, and the depth is dropped.
dm::engine::fixmath::FixedVector2 FloorPosition(const MovingFloor& floor)
{
    const auto at = floor.GetTransform().Position();
    return {dm::engine::fixmath::Fixed::FromFloat(at.x), dm::engine::fixmath::Fixed::FromFloat(at.y)};
}

}  // namespace

void FloorRide::Board(MovingFloor* onto)
{
    floor = onto;
    if (floor != nullptr)
    {
        // Taken at boarding, so the first Carry reports only movement made since then. With no
        // floor the old anchor stays, but Carry does not read it.
        anchor = FloorPosition(*floor);
    }
}

dm::engine::fixmath::FixedVector2 FloorRide::Carry()
{
    if (floor == nullptr)
    {
        return {};
    }
    const dm::engine::fixmath::FixedVector2 now = FloorPosition(*floor);
    const dm::engine::fixmath::FixedVector2 moved = now - anchor;
    // Moving the anchor makes each call report just the new part: boarded at x = 2, a floor at 2.5
    // gives 0.5, then at 2.75 gives 0.25. A second call in the same step gives zero, so the result
    // must be applied once and not discarded.
    anchor = now;
    return moved;
}

}  // namespace GamePlay
