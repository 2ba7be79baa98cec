#include "battle/player/PlayerWorld.h"

#include "assets/lookup/PathDefine.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/player/ContactParts.h"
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
    const dm::engine::physics::PhysicsWorld* world = nullptr;
    HeroLayers layers;
};

int Resolve(dm::engine::physics::PhysicsWorld& world, std::string_view name, int standard)
{
    const int found = world.Layers().IndexOf(name);
    if (found >= 0)
    {
        return found;
    }
    if (world.Layers().NameOf(standard).empty())
    {
        world.SetLayerName(standard, std::string(name));
    }
    return standard;
}

}  // namespace

namespace PlayerWorld
{

World::GameWorld* World()
{
    return BattleManager::world();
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
    if (physics == nullptr || slot.world == &physics->World())
    {
        return slot.layers;
    }
    auto& w = physics->World();
    slot.world = &w;
    const HeroLayers standard;
    slot.layers.actor = Resolve(w, "Actor", standard.actor);
    slot.layers.actorInsides = Resolve(w, "ActorInsides", standard.actorInsides);
    slot.layers.actorCollider = Resolve(w, "ActorCollider", standard.actorCollider);
    slot.layers.projectile = Resolve(w, "Projectile", standard.projectile);
    slot.layers.collectables = Resolve(w, "Collectables", standard.collectables);
    slot.layers.wall = Resolve(w, "Wall", standard.wall);
    slot.layers.obstacle = Resolve(w, "Obstacle", standard.obstacle);
    slot.layers.floor = Resolve(w, "Floor", standard.floor);
    slot.layers.movingFloor = Resolve(w, "MovingFloor", standard.movingFloor);
    return slot.layers;
}

IPlayerRules* Rules()
{
    World::GameWorld* world = World();
    return world != nullptr ? dynamic_cast<IPlayerRules*>(world->matchRunner.get()) : nullptr;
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
    return physics != nullptr && collider ? physics->World().LayerOf(collider) : -1;
}

bool CompareTag(ColliderHandle collider, std::string_view tag)
{
    auto* physics = Physics();
    return physics != nullptr && collider && physics->World().CompareTag(collider, tag);
}

dm::engine::fixmath::FixedVector2 PositionOf(ColliderHandle collider)
{
    CollisionBehaviour* behaviour = BehaviourOf(collider);
    if (auto* entity = dynamic_cast<Entity*>(behaviour))
    {
        return entity->TS_Position();
    }
    if (auto* part = dynamic_cast<IActorCollider*>(behaviour))
    {
        return part->ColliderPosition();
    }
    auto* physics = Physics();
    return physics != nullptr ? physics->Position(physics->World().BodyOf(collider))
                              : dm::engine::fixmath::FixedVector2{};
}

dm::engine::physics::LayerMask ObstacleMask()
{
    ActorContext* context = Actor::Context();
    return context != nullptr ? context->obstacleLayer : 0;
}

dm::engine::physics::LayerMask ActorMask()
{
    ActorContext* context = Actor::Context();
    return context != nullptr ? context->actorLayer : 0;
}

const void* MovingFloorAt(const Actor& /*actor*/, dm::engine::fixmath::FixedVector2 /*point*/)
{
    return nullptr;
}

bool IsDestructable(ColliderHandle /*collider*/)
{
    return false;
}

bool Interact(ColliderHandle /*collider*/, dm::engine::fixmath::FixedVector2 /*force*/)
{
    return false;
}

std::string ViewPath(std::string_view shortName, std::string (*resolve)())
{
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
    if (auto* actor = dynamic_cast<Actor*>(behaviour))
    {
        return actor;
    }
    if (auto* part = dynamic_cast<IActorCollider*>(behaviour))
    {
        return part->ColliderOwner();
    }
    return nullptr;
}

}  // namespace PlayerWorld

}  // namespace GamePlay
