#include "battle/match/DoppelgangerEntity.h"

#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/ActorContext.h"
#include "battle/player/PlayerWorld.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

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
    Doppelganger::OnSimulate(dt);
    SyncBody();
}

void DoppelgangerEntity::Dispose()
{
    if (!enable)
    {
        return;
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
        if (World::GameWorld* world = BattleManager::world())
        {
            world->UnbindBehaviour(physicsCollider);
        }
        actors->physics->World().DestroyBody(body);
    }
    body = {};
    physicsCollider = {};
}

}  // namespace GamePlay
