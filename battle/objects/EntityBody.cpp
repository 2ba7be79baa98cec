/*
 * Ties one physics body and collider to the behaviour that owns them and passes their contacts on
 * to it. Create makes the pair and registers the collider with the game world. Vacate takes off
 * the collider but keeps the body, so that a later Create can reuse it, while Destroy removes
 * both. The last pose sent is remembered, which lets MoveTo drop repeated moves of bodies that
 * aren't dynamic.
 */
#include "battle/objects/EntityBody.h"

#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/CollisionBehaviour.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include <bit>

namespace GamePlay
{

EntityBody::~EntityBody()
{
    Destroy();
}

bool EntityBody::Create(CollisionBehaviour& owner, const dm::engine::physics::ColliderDef& def,
                        dm::engine::fixmath::FloatVector2 at, dm::engine::physics::BodyType type)
{
    const ActorContext* actors = Actor::Context();
    dm::engine::physics::PhysicsWorld* world =
        actors != nullptr && actors->physics != nullptr ? &actors->physics->World() : nullptr;
    // Reuse needs the same physics world, a body that is still valid and of the same type, and no
    // collider on it. In any other case the old body is destroyed and a new one made.
    const bool reuse = world != nullptr && world == physics_ && !collider_ && physics_->IsValid(body_) &&
                       physics_->TypeOf(body_) == type;
    if (reuse)
    {
        physics_->SetTransform(body_, at, 0.0f);
    }
    else
    {
        Destroy();
        if (world == nullptr)
        {
            return false;
        }
        physics_ = world;
        body_ = physics_->CreateBody({.type = type, .position = at, .listener = this});
    }
    fixedPose_ = type != dm::engine::physics::BodyType::Dynamic;
    placed_ = false;
    Placed(at, 0.0f);
    // Set before the collider exists, because the contact callbacks use owner_ without a null
    // check.
    owner_ = &owner;
    collider_ = physics_->AddCollider(body_, def);
    if (!collider_)
    {
        // Without a collider the body is useless. Clearing physics_ as well makes the later calls
        // do nothing.
        physics_->DestroyBody(body_);
        body_ = {};
        physics_ = nullptr;
        return false;
    }
    if (World::GameWorld* game = BattleManager::world())
    {
        game->BindBehaviour(collider_, owner_);
    }
    return true;
}

void EntityBody::Vacate()
{
    if (physics_ == nullptr || !collider_)
    {
        return;
    }
    if (World::GameWorld* world = BattleManager::world())
    {
        // Unbinding needs the collider's handle, so it comes before the removal.
        world->UnbindBehaviour(collider_);
    }
    physics_->RemoveCollider(collider_);
    collider_ = {};
}

void EntityBody::Destroy()
{
    // A null physics_ means there is no body, so a second call, or the destructor after Destroy,
    // does nothing.
    if (physics_ == nullptr)
    {
        return;
    }
    if (World::GameWorld* world = BattleManager::world(); world != nullptr && collider_)
    {
        world->UnbindBehaviour(collider_);
    }
    physics_->DestroyBody(body_);
    physics_ = nullptr;
    body_ = {};
    collider_ = {};
    placed_ = false;
}

void EntityBody::Forget()
{
    // Drops the handles without destroying the body, so it is refused while a collider is
    // attached.
    if (collider_)
    {
        return;
    }
    physics_ = nullptr;
    body_ = {};
    placed_ = false;
}

void EntityBody::Placed(dm::engine::fixmath::FloatVector2 at, float angleDegrees)
{
    // Stays false for a dynamic body, which the simulation moves by itself, so its moves are
    // always sent on. The pose is kept as bits for an exact comparison: 0.0 and -0.0 count as
    // different.
    placed_ = fixedPose_;
    placedX_ = std::bit_cast<std::uint32_t>(at.x);
    placedY_ = std::bit_cast<std::uint32_t>(at.y);
    placedAngle_ = std::bit_cast<std::uint32_t>(angleDegrees);
}

void EntityBody::MoveTo(dm::engine::fixmath::FloatVector2 at, float angleDegrees)
{
    if (physics_ == nullptr)
    {
        return;
    }
    // Box2D moves such a body only when told, so it already holds (or is about to take) that pose.
    if (placed_ && placedX_ == std::bit_cast<std::uint32_t>(at.x) &&
        placedY_ == std::bit_cast<std::uint32_t>(at.y) &&
        placedAngle_ == std::bit_cast<std::uint32_t>(angleDegrees))
    {
        return;
    }
    // The pose is recorded only if the move was accepted, so a refused one isn't mistaken for
    // done.
    if (physics_->SetTransform(body_, at, angleDegrees))
    {
        Placed(at, angleDegrees);
    }
}

void EntityBody::MoveTo(dm::engine::fixmath::FixedVector2 at, float angleDegrees)
{
    MoveTo(dm::engine::fixmath::FloatVector2{at.x.ToFloat(), at.y.ToFloat()}, angleDegrees);
}

void EntityBody::SetEnabled(bool enabled)
{
    if (physics_ != nullptr)
    {
        // Forgets the pose, so the next MoveTo reaches the physics even if the position is
        // unchanged.
        placed_ = false;
        physics_->SetEnabled(collider_, enabled);
    }
}

bool EntityBody::IsEnabled() const
{
    return physics_ != nullptr && physics_->IsEnabled(collider_);
}

void EntityBody::SetRadius(float radius)
{
    if (physics_ != nullptr)
    {
        placed_ = false;
        physics_->SetRadius(collider_, radius);
    }
}

void EntityBody::OnTriggerEnter(const dm::engine::physics::ContactEvent& event)
{
    owner_->OnTriggerEnter2D(event.other);
}

void EntityBody::OnTriggerStay(const dm::engine::physics::ContactEvent& event)
{
    owner_->OnTriggerStay2D(event.other);
}

void EntityBody::OnTriggerExit(const dm::engine::physics::ContactEvent& event)
{
    owner_->OnTriggerExit2D(event.other);
}

void EntityBody::OnCollisionEnter(const dm::engine::physics::ContactEvent& event)
{
    owner_->CollisionEnter2D({dm::engine::fixmath::Fixed::FromFloat(event.point.x),
                              dm::engine::fixmath::Fixed::FromFloat(event.point.y)},
                             event.other);
}

}  // namespace GamePlay
