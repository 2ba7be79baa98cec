/*
 * Flies a thrown object from its thrower's hand until it is returned to the pool. Setup clears the
 * previous flight and lists the projectile with its owner, StartThrow sets it going, and each
 * simulation step then renews the velocity, sweeps a circle ahead for obstacles and moves.
 * Contacts arrive both from that sweep and from physics triggers; they meet in CollisionEnter2D,
 * which drops repeats and sorts the rest by layer and tag. A flight ends in GameObjectRecycle,
 * which disposes at once or one frame later. The owner may leave the world first, so it is checked
 * against the entity registry before it is read.
 */
#include "battle/player/ProjectileBase.h"

#include "core/util/FixedStep.h"
#include "core/util/VectorExt.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/ProjectilePool.h"
#include "battle/world/BattleManager.h"
#include "battle/world/EntityControl.h"
#include "battle/world/GameWorld.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace GamePlay
{

using dm::core::kFixedStep;
using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

// Obstacles are swept with a smaller circle than the collider's own, so the projectile passes
// closer to walls than to targets.
const Fixed kObstacleShare = Fixed::FromFloat(0.8f);
const Fixed kThrowHeight = Fixed::FromFloat(-1.7f);
const Fixed kStartBackShare = Fixed::FromFloat(1.5f);
const Fixed kStartSweepShare = Fixed::FromInt(3);
const Fixed kStartClearance = Fixed::FromFloat(0.15f);

}  // namespace

ProjectileBase::ProjectileBase()
{
    // Clearing keeps this room, so collecting contacts in flight allocates only when a step
    // exceeds it.
    collisionsThisFrame.reserve(8);
    deflectedColliders.reserve(4);
}

ProjectileBase::~ProjectileBase() = default;

bool ProjectileBase::Moving()
{
    BattleManager* manager = BattleContext::Current().FindSlot<BattleManager>();
    // WaitEnd counts as well, so projectiles in the air keep flying once play has stopped. Without
    // a manager nothing moves.
    return manager != nullptr &&
           (manager->IsState(BattleState::Playing) || manager->IsState(BattleState::WaitEnd));
}

void ProjectileBase::movement(Movement v)
{
    if (v != movement_)
    {
        movement_ = v;
    }
}

void ProjectileBase::SetRadius(Fixed radius)
{
    auto* physics = PlayerWorld::Physics();
    // The radius is remembered only when the physics accepted it. The scaled radii are derived in
    // SetSacle, so they follow at the next call there.
    if (physics != nullptr && physics->World().SetRadius(projectileCollider, radius.ToFloat()))
    {
        shapeRadius_ = radius.ToFloat();
    }
}

Fixed ProjectileBase::ColliderRadius() const
{
    return projectileCollider ? Fixed::FromFloat(shapeRadius_) : Fixed::Zero();
}

void ProjectileBase::SetSacle(Fixed sacle)
{
    localScale_ = sacle;
    TS_LocalScale({sacle, sacle, sacle});
    // A shape radius of 0.5 at scale 2 gives a collider radius of 1 and an obstacle radius of 0.8.
    colliderRadius = ColliderRadius() * sacle;
    obstacleColliderRadius = colliderRadius * kObstacleShare;
}

void ProjectileBase::Setup(Actor* owner, Vec2 direction, Fixed strength, Fixed duration)
{
    // Comes first, so that what the last flight of a pooled object left behind is gone before the
    // new owner and throw values are stored.
    Reset();
    collisionsThisFrame.clear();
    this->owner(owner);
    throwDirection = direction;
    throwDuration = duration;
    throwStrength = strength;
    // Tested so that a projectile set up twice for the same owner is listed once.
    if (owner_ != nullptr &&
        std::find(owner_->projectiles.begin(), owner_->projectiles.end(), this) == owner_->projectiles.end())
    {
        owner_->projectiles.push_back(this);
    }
}

// Moves a projectile that starts in or against an obstacle back out of it. It needs the direction
// from Setup and the radius from SetSacle.
void ProjectileBase::ResetStartPosition()
{
    auto* physics = PlayerWorld::Physics();
    if (physics == nullptr)
    {
        return;
    }
    const Fixed r = obstacleColliderRadius;
    const Vec2 p = TS_Position();
    const Vec2 d = throwDirection;
    // The sweep starts behind the projectile to catch an obstacle it already overlaps: with r =
    // 0.4 it runs from 0.6 behind to 0.6 ahead.
    const auto hit = physics->CircleCast(p - d * r * kStartBackShare, r, d, r * kStartSweepShare,
                                         PlayerWorld::ObstacleMask());
    if (!hit)
    {
        return;
    }
    const Vec2 u = (hit->point - p).Normalized();
    // Backs off from where the sweep touched, away from the hit point, by the radius plus a gap:
    // 0.55 for r = 0.4.
    TS_Position(hit->centroid - u * (r + kStartClearance));
    SyncBody();
}

void ProjectileBase::StartThrow()
{
    movement(Movement::Throwing);
    throwTimer = Fixed::Zero();
    StartForce();
}

FixedVector2 ProjectileBase::ForceChange(Vec2 amount, bool impulse)
{
    const Fixed m = mass();
    // A mass of zero or less is replaced by 1.
    return VectorExt::AddForce(amount, impulse ? VectorExt::ForceMode::Impulse : VectorExt::ForceMode::Force,
                               m > Fixed::Zero() ? m.ToFloat() : 1.0f);
}

void ProjectileBase::StartForce()
{
    velocity = ForceChange(throwDirection * throwStrength);
    velocityStored_ = velocity;
}

void ProjectileBase::AddForce()
{
    // In other phases the velocity is left as it is.
    if (movement() == Movement::Throwing)
    {
        OnThrowing();
    }
}

void ProjectileBase::MoveProjectile()
{
    // AddForce runs just before this and may have ended the flight and disposed the projectile,
    // which then must not move.
    if (!enable)
    {
        return;
    }
    // Cleared before the sweep, not after the move, so a trigger following this step does not
    // report a collider the sweep already handled.
    collisionsThisFrame.clear();
    moveAmount = CheckForCollisions(velocity);
    // Despite its name, moveAmount is a velocity up to here: 10 with a step of 0.02 s moves 0.2.
    TS_Position(TS_Position() + moveAmount * kFixedStep);
    velocityStored_ = velocity;
    SyncBody();
}

void ProjectileBase::OnThrowing()
{
    // Replaces the velocity instead of adding to it, so a changed direction or strength takes
    // effect on the next step.
    velocity = ForceChange(ThrowDirection());
}

FixedVector2 ProjectileBase::ThrowDirection()
{
    // A duration of 1 with steps of 0.25 gives four steps of thrust; the fifth finds the timer at
    // 1 and ends the throw.
    if (throwTimer < throwDuration)
    {
        throwTimer += kFixedStep;
        return throwDirection * CalculateThrowSpeed();
    }
    ThrowEnd();
    // Zero, because OnThrowing stores the result and would otherwise set a finished projectile
    // moving again.
    return {};
}

Fixed ProjectileBase::CalculateThrowSpeed()
{
    return throwStrength;
}

void ProjectileBase::ThrowEnd()
{
    GameObjectRecycle(true);
}

FixedVector2 ProjectileBase::CheckForCollisions(Vec2 vel)
{
    moveAmount = CheckForObstacle(vel);
    return moveAmount;
}

FixedVector2 ProjectileBase::CheckForObstacle(Vec2 vel)
{
    auto* physics = PlayerWorld::Physics();
    if (physics == nullptr)
    {
        moveAmount = vel;
        return moveAmount;
    }
    // The cast is exactly as long as this step's travel, so a fast projectile cannot skip over a
    // thin wall.
    const auto hit = physics->CircleCast(TS_Position(), obstacleColliderRadius, vel.Normalized(),
                                         vel.Magnitude() * kFixedStep, obstacleLayer_);
    if (hit && physics->World().BodyOf(hit->collider) != body)
    {
        CollisionEnter2D(hit->normal, hit->collider);
        // Reads the member, not the argument, because handling the collision may have changed it:
        // GameObjectRecycle sets it to zero, and the projectile then stays where it is.
        moveAmount = velocity;
    }
    else
    {
        moveAmount = vel;
    }
    return moveAmount;
}

void ProjectileBase::CollisionEnter2D(Vec2 normal, ColliderHandle collider)
{
    if (std::find(collisionsThisFrame.begin(), collisionsThisFrame.end(), collider) !=
        collisionsThisFrame.end())
    {
        return;
    }
    // Listed before it is handled, so a report of the same collider during the handling is dropped
    // too.
    collisionsThisFrame.push_back(collider);
    CollisionEnterThisFrame2D(normal, collider);
}

void ProjectileBase::CollisionEnterThisFrame2D(Vec2 normal, ColliderHandle collider)
{
    const HeroLayers& layers = PlayerWorld::Layers();
    const int layer = PlayerWorld::LayerOf(collider);
    // The layer decides before the tag: a collider on the obstacle or wall layer is an obstacle
    // even if it is tagged for damage.
    if (layer == layers.obstacle || layer == layers.wall)
    {
        OnCollision_Obstacle(normal, collider);
    }
    else if (PlayerWorld::CompareTag(collider, TagNumber<"DamageCollider">()))
    {
        OnCollision_Damage(normal, collider);
    }
    else if (layer == layers.projectile)
    {
        OnCollision_Projectile(normal, collider);
    }
}

void ProjectileBase::OnCollision_Projectile(Vec2, ColliderHandle) {}

void ProjectileBase::OnCollision_Obstacle(Vec2 normal, ColliderHandle collider)
{
    if (PlayerWorld::CompareTag(collider, TagNumber<"InteractiveObstacle">()))
    {
        OnCollision_InteractiveObstacle(normal, collider);
    }
    BattleUtil::PlayVFXRico(normal, position(), height.ToFloat(), 100.0f);
}

void ProjectileBase::OnCollision_InteractiveObstacle(Vec2, ColliderHandle collider)
{
    if (PlayerWorld::InteractiveObstacleOf(collider) == nullptr)
    {
        return;
    }
    // Points from the projectile to the obstacle with the current speed as its length: speed 6
    // against an obstacle directly to the right gives (6, 0).
    const Vec2 push = (PlayerWorld::PositionOf(collider) - TS_Position()).Normalized() * velocity.Magnitude();
    PlayerWorld::Interact(collider, push);
}

void ProjectileBase::OnCollision_Damage(Vec2, ColliderHandle collider)
{
    Actor* actor = PlayerWorld::ActorOf(collider);
    Actor* thrower = LiveOwner();
    // No hit without a live thrower, on the thrower itself, on a dashing actor, or on one that has
    // already deflected this projectile.
    if (actor == nullptr || thrower == nullptr || actor->deflectedColliders.contains(projectileCollider) ||
        actor == thrower || actor->IsDashing())
    {
        return;
    }
    // Team-mates are struck only when the configuration lets discs collide with them.
    if (!BattleExtension::AreOpponents(actor, thrower) && !ConstCfg::teammateDiscCollider())
    {
        return;
    }
    OnCollision_Damage(actor);
}

void ProjectileBase::OnCollision_Damage(Actor*) {}

void ProjectileBase::StrikeAndStop(Actor& target)
{
    const FixedVector2 d = (TS_Position() - target.TS_Position()).Normalized();
    BattleUtil::PlayVFXHit(d, target.position(), 100.0f);
    // Gets the opposite of d, pointing away from the projectile: projectile at (1, 0) and target
    // at the origin give (-1, 0).
    BattleUtil::ActorBeHitEffect(&target, {-d.x.ToFloat(), -d.y.ToFloat()});
    GameObjectRecycle(false);
}

void ProjectileBase::GameObjectRecycle(bool vanish)
{
    if (!enable)
    {
        return;
    }
    // The physics skips the other side of a contact once this collider is off: a hit that ends the
    // flight must still reach the one it hit.
    if (const ColliderHandle waiting = std::exchange(counterpart_, ColliderHandle{}))
    {
        if (CollisionBehaviour* behaviour = PlayerWorld::BehaviourOf(waiting))
        {
            behaviour->OnTriggerEnter2D(projectileCollider);
        }
    }
    PlayerWorld::SetEnabled(projectileCollider, false);
    movement(Movement::None);
    velocity = {};
    // Done now even when disposal waits a frame, so the thrower no longer counts this projectile.
    LeaveOwnersList();
    if (vanish)
    {
        Dispose();
        return;
    }
    // One disposal, and only of this incarnation: the pool may hand the object out again before it.
    World::GameWorld* world = PlayerWorld::World();
    if (disposalPending_ || world == nullptr)
    {
        return;
    }
    disposalPending_ = true;
    const std::uint64_t incarnation = generation_;
    world->RegisterFrame(1,
                         [this, incarnation]
                         {
                             if (incarnation == generation_)
                             {
                                 Dispose();
                             }
                         });
}

void ProjectileBase::OnTriggerEnter2D(ColliderHandle other)
{
    if (!active())
    {
        return;
    }
    // Passes the offset towards the other collider, not scaled to length 1, where the sweep passes
    // a surface normal.
    CollisionEnter2D(PlayerWorld::PositionOf(other) - TS_Position(), other);
}

void ProjectileBase::OnTriggerEnter(const dm::engine::physics::ContactEvent& event)
{
    if (event.self != projectileCollider)
    {
        return;
    }
    // The pair's older collider hears first.
    auto* physics = PlayerWorld::Physics();
    // The lower serial is the older collider: projectile 4 against actor 9 means the actor has not
    // heard yet and is kept as the counterpart for GameObjectRecycle.
    const bool otherWaits =
        physics != nullptr && PlayerWorld::BehaviourOf(event.other) != nullptr &&
        physics->World().SerialOf(projectileCollider) < physics->World().SerialOf(event.other);
    counterpart_ = otherWaits ? event.other : ColliderHandle{};
    OnTriggerEnter2D(event.other);
    // Valid only during this callback; a recycle at any later time must not notify a past contact.
    counterpart_ = {};
}

void ProjectileBase::OnTriggerStay(const dm::engine::physics::ContactEvent& event)
{
    if (event.self == projectileCollider)
    {
        OnTriggerStay2D(event.other);
    }
}

void ProjectileBase::OnTriggerExit(const dm::engine::physics::ContactEvent& event)
{
    if (event.self == projectileCollider)
    {
        OnTriggerExit2D(event.other);
    }
}

void ProjectileBase::Init()
{
    Entity::Init();
    BattleManager::instance()->AddProjectile(this);
}

void ProjectileBase::Reset()
{
    Entity::Reset();
    obstacleLayer_ = PlayerWorld::ObstacleMask();
    PlayerWorld::SetLayer(projectileCollider, PlayerWorld::Layers().projectile);
    velocity = {};
    velocityStored_ = {};
    hitCount_ = 0;
    throughActorCount_ = 0;
    PlayerWorld::SetEnabled(projectileCollider, true);
    // Each actor has to forget this collider, or OnCollision_Damage would go on ignoring that
    // actor in the next flight of the pooled object.
    for (Actor* actor : deflectedColliders)
    {
        actor->RemoveDeflectCollider(projectileCollider);
    }
    deflectedColliders.clear();
    SetHight(kThrowHeight);
}

void ProjectileBase::OnSimulate(Fixed dt)
{
    if (!Moving())
    {
        return;
    }
    Entity::OnSimulate(dt);
    // The force comes first, so the move uses this step's velocity and not the last one's.
    AddForce();
    MoveProjectile();
}

void ProjectileBase::Dispose()
{
    // Makes a second disposal do nothing, so the object is not returned to the pool twice.
    if (!enable)
    {
        return;
    }
    if (BattleManager* manager = BattleContext::Current().FindSlot<BattleManager>())
    {
        manager->RemoveProjectile(this);
    }
    PlayerWorld::SetEnabled(projectileCollider, false);
    hitCount_ = 0;
    // Must precede clearing the owner, whose pointer it needs to find the list.
    LeaveOwnersList();
    owner(nullptr);
    disposalPending_ = false;
    Entity::Dispose();
    if (ProjectilePool* pool = BattleContext::Current().FindSlot<ProjectilePool>())
    {
        // Last, because the pool may hand the object out again once it has it.
        pool->Return(*this);
    }
}

void ProjectileBase::LeaveOwnersList()
{
    // Any registered actor at the owner's address drops this (a stale entry of a reused one too); an
    // address that left the world is not read.
    if (World::EntityControl::IsRegistered(owner_))
    {
        std::erase(owner_->projectiles, static_cast<Entity*>(this));
    }
}

Actor* ProjectileBase::LiveOwner() const
{
    // The guid is compared too, so another actor created at the same address does not pass for the
    // thrower.
    return World::EntityControl::IsLive(owner_, ownerGuid_) ? owner_ : nullptr;
}

Actor* ProjectileBase::ThrowerOf(ColliderHandle collider)
{
    if (auto* projectile = dynamic_cast<ProjectileBase*>(PlayerWorld::BehaviourOf(collider)))
    {
        // A projectile whose thrower has gone gives null; it does not fall through to the actor
        // lookup below.
        return projectile->LiveOwner();
    }
    return PlayerWorld::ActorOf(collider);
}

Fixed ProjectileBase::SceneDistance(const Entity& a, const Entity& b)
{
    const auto p = a.position();
    const auto q = b.position();
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    // Uses scene positions in the plane only, whatever the depth: offsets of 3 and 4 give 5.
    return Fixed::FromFloat(std::sqrt(dx * dx + dy * dy));
}

void ProjectileBase::SyncBody()
{
    auto* physics = PlayerWorld::Physics();
    if (physics == nullptr || !physics->World().IsValid(body))
    {
        return;
    }
    physics->SetTransform(body, TS_Position(), Fixed::Zero());
    // Pushes the new place through at once, so the next query already sees it.
    physics->World().SyncTransforms();
}

void ProjectileBase::FoldState(StateHasher& hasher) const
{
    Entity::FoldState(hasher);
    hasher.Fold(velocity);
    // Folded at a fixed width, whatever type underlies the enum.
    hasher.Fold(static_cast<std::int32_t>(movement_));
    hasher.Fold(throwTimer);
    hasher.Fold(hitCount_);
    hasher.Fold(throughActorCount_);
}

}  // namespace GamePlay
