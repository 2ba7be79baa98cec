/*
 * Answers a bot's or monster's questions about its target from the live world each time, so a
 * target can be kept over many steps. Questions about an entity pass through GetEntity, which
 * checks registration and generation first; those about a collider go to the physics world of the
 * actor context. When neither resolves, the caller gets a neutral value: not there, the zero
 * position or an upward facing.
 */
#include "battle/ai/BotTarget.h"

#include "battle/ai/PathFollower.h"
#include "battle/entity/Actor.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"
#include "battle/world/EntityControl.h"
#include "battle/world/GameWorld.h"
#include "battle/world/WorldParts.h"

namespace GamePlay
{

namespace
{

dm::engine::physics::PhysicsWorld* ArenaPhysics()
{
    const ActorContext* context = Actor::Context();
    return context != nullptr && context->physics != nullptr ? &context->physics->World() : nullptr;
}

}  // namespace

bool IsRegisteredEntity(const Entity* entity)
{
    if (entity == nullptr)
    {
        return false;
    }
    World::GameWorld* world = BattleManager::world();
    if (world == nullptr || !world->entityControl)
    {
        return false;
    }
    return world->entityControl->Contains(entity);
}

BotTarget BotTarget::Of(Entity* entity)
{
    BotTarget t;
    t.entity_ = entity;
    // The pointer is read here, so the entity must still be alive when the target is made.
    t.generation_ = entity != nullptr ? entity->generation() : 0;
    return t;
}

BotTarget BotTarget::Of(dm::engine::physics::ColliderHandle collider)
{
    BotTarget t;
    t.collider_ = collider;
    return t;
}

Entity* BotTarget::GetEntity() const
{
    // Registration is checked first, because generation() reads through the pointer. A target set
    // in generation 3 answers null once the entity is in generation 4.
    return IsRegisteredEntity(entity_) && entity_->generation() == generation_ ? entity_ : nullptr;
}

Player* BotTarget::Hero() const
{
    return ToPlayer(GetEntity());
}

bool BotTarget::IsThere() const
{
    if (entity_ != nullptr)
    {
        const Entity* e = GetEntity();
        return e != nullptr && e->enable && e->active();
    }
    if (collider_)
    {
        const auto* physics = ArenaPhysics();
        return physics != nullptr && physics->IsValid(collider_) && physics->IsEnabled(collider_);
    }
    return false;
}

BotTarget::Vec3 BotTarget::Position() const
{
    if (const Entity* e = GetEntity())
    {
        return BotGeometry::PositionOf(*e);
    }
    if (collider_)
    {
        if (const auto* physics = ArenaPhysics())
        {
            if (const auto bounds = physics->BoundsOf(collider_))
            {
                // The centre of the collider's bounds: corners (2, 4) and (4, 8) give (3, 6).
                return {(bounds->min.x + bounds->max.x) * 0.5f, (bounds->min.y + bounds->max.y) * 0.5f, 0.0f};
            }
        }
    }
    return {};
}

BotTarget::Vec3 BotTarget::Facing() const
{
    if (const Entity* e = GetEntity())
    {
        return BotGeometry::FacingOf(*e);
    }
    if (collider_)
    {
        if (const auto* physics = ArenaPhysics())
        {
            // A body's up turned by its angle.
            const auto up =
                BotGeometry::VectorFromAngle(physics->AngleDegrees(physics->BodyOf(collider_)) + 90.0f);
            return {up.x, up.y, 0.0f};
        }
    }
    return {0.0f, 1.0f, 0.0f};
}

bool BotTarget::IsDisc() const
{
    // Casting a null pointer gives null, so an entity that is gone is no disc.
    const auto* projectile = dynamic_cast<const World::IBattleProjectile*>(GetEntity());
    return projectile != nullptr && projectile->IsPlayerDisc();
}

bool BotTarget::IsPlant() const
{
    const auto* physics = ArenaPhysics();
    return collider_ && physics != nullptr && physics->CompareTag(collider_, "Plant");
}

}  // namespace GamePlay
