/*
 * Keeps a physics body in step with a clone. MakeBody creates it, each simulation step moves it to
 * where the base step left the clone, and Dispose removes it once the clone's shots have been
 * ended; the destructor covers a clone that was not disposed. Moving and removing both check that
 * the physics still knows the body.
 */
#include "battle/match/DoppelgangerEntity.h"

#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleContext.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/ProjectileBase.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include <vector>

namespace GamePlay
{

using dm::engine::fixmath::FloatVector3;

DoppelgangerEntity::~DoppelgangerEntity()
{
    DropBody();
}

bool DoppelgangerEntity::MakeBody(float radius)
{
    const ActorContext* actors = Context();
    if (actors == nullptr || actors->physics == nullptr)
    {
        return false;
    }
    auto& physics = actors->physics->World();
    const FloatVector3 at = position();
    body = physics.CreateBody(
        {.type = dm::engine::physics::BodyType::Kinematic, .position = {at.x, at.y}, .listener = nullptr});
    physicsCollider = physics.AddCollider(
        body, {.radius = radius, .layer = PlayerWorld::Layers().actor, .tag = "Doppelganger"});
    // A body without its collider is of no use, so it is destroyed again and the caller learns of
    // the refusal.
    if (!physicsCollider)
    {
        DropBody();
        return false;
    }
    if (World::GameWorld* world = BattleManager::world())
    {
        world->BindBehaviour(physicsCollider, this);
    }
    physicsColliderRadius(Fixed::FromFloat(radius));
    return true;
}

void DoppelgangerEntity::OnSimulate(Fixed dt)
{
    // The base step comes first, so the body is set to this step's position and not the last
    // one's.
    Doppelganger::OnSimulate(dt);
    SyncBody();
}

void DoppelgangerEntity::Dispose()
{
    if (!enable)
    {
        return;
    }
    // A shot that struck waits a frame for its disposal, out of the clone's list but still its own; the
    // clone's memory goes at the end of this step, so every shot of it ends now.
    if (auto* manager = BattleContext::Current().FindSlot<BattleManager>())
    {
        // Walks a copy, because disposing a shot may change activeProjectiles during the loop.
        const std::vector<World::IBattleProjectile*> flying = manager->activeProjectiles;
        for (World::IBattleProjectile* p : flying)
        {
            if (auto* shot = dynamic_cast<ProjectileBase*>(p); shot != nullptr && shot->LiveOwner() == this)
            {
                shot->Dispose();
            }
        }
    }
    Doppelganger::Dispose();
    DropBody();
}

void DoppelgangerEntity::SyncBody()
{
    const ActorContext* actors = Context();
    if (!enable || actors == nullptr || actors->physics == nullptr || !actors->physics->World().IsValid(body))
    {
        return;
    }
    actors->physics->SetTransform(body, TS_Position(), Fixed::Zero());
}

void DoppelgangerEntity::DropBody()
{
    const ActorContext* actors = Context();
    if (body && actors != nullptr && actors->physics != nullptr && actors->physics->World().IsValid(body))
    {
        // Finding, not making: at the battle's end the manager may be going already.
        const bool running = BattleContext::Current().FindSlot<BattleManager>() != nullptr;
        if (World::GameWorld* world = running ? BattleManager::world() : nullptr)
        {
            // The binding goes first, while the collider still exists; it was made with a pointer
            // to this clone and must not outlast it.
            world->UnbindBehaviour(physicsCollider);
        }
        actors->physics->World().DestroyBody(body);
    }
    // Emptied handles let the destructor run this again after Dispose without destroying anything
    // twice.
    body = {};
    physicsCollider = {};
}

}  // namespace GamePlay
