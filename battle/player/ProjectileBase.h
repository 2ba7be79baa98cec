#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/entity/Actor.h"
#include "battle/entity/Entity.h"
#include "battle/world/WorldParts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace GamePlay
{

/// The movement phases of a projectile.
struct ProjectileEnum
{
    enum class Movement : std::int32_t
    {
        None = 0,
        Throwing = 1,
        Returning = 2,
        Free = 3,
        Dropped = 4,
        Squished = 5,
        Controlled = 6,
    };
};

/// The base of everything an actor throws or shoots (discs, bullets, chains, the ability system's
/// projectiles): the owner, a circle trigger, the throw, fixed-point movement once per battle step
/// with a swept obstacle test, the routing of contacts to a small set of virtual operations, and
/// recycling to the battle's projectile pool (ProjectilePool).
///
/// The class's own virtual operations are declared in this order, which subclasses (the ability
/// system's projectiles among them) rely on: mass, impactMass, movement (get and set each), SetRadius,
/// SetSacle, Setup, ResetStartPosition, StartThrow, StartForce, AddForce, MoveProjectile, OnThrowing,
/// ThrowDirection, CalculateThrowSpeed, ThrowEnd, CheckForCollisions, CheckForObstacle,
/// CollisionEnterThisFrame2D, OnCollision_Projectile, OnCollision_Obstacle,
/// OnCollision_InteractiveObstacle, OnCollision_Damage (collider), OnCollision_Damage (actor),
/// GameObjectRecycle. Main thread of the battle.
class ProjectileBase : public Entity,
                       public World::IBattleProjectile,
                       public dm::engine::physics::ContactListener
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using Vec2 = dm::engine::fixmath::FixedVector2;
    using ColliderHandle = dm::engine::physics::ColliderHandle;
    using BodyHandle = dm::engine::physics::BodyHandle;
    using Movement = ProjectileEnum::Movement;

    ProjectileBase();
    ~ProjectileBase() override;

    // The scene object: one kinematic body carrying the circle trigger (made by the pool).
    BodyHandle body;
    ColliderHandle projectileCollider;

    Fixed colliderRadius;
    Fixed obstacleColliderRadius;
    Fixed throwDuration = Fixed::FromFloat(0.45f);
    Fixed throwTimer;
    Fixed throwStrength;
    Vec2 velocity;
    Vec2 moveAmount;
    Vec2 throwDirection;
    /// Colliders already handled in the current battle step.
    std::vector<ColliderHandle> collisionsThisFrame;
    std::array<ColliderHandle, 16> touchingObstacles{};
    std::array<dm::engine::physics::FixedCastHit, 16> touchingTriggers{};
    /// Actors that ignore this projectile's collider while it flies.
    std::vector<Actor*> deflectedColliders;

    Actor* owner() const { return owner_; }
    void owner(Actor* value)
    {
        owner_ = value;
        ownerGuid_ = value != nullptr ? value->guid : 0;
    }
    /// The owner while it is still the one that threw: none once it left the world or its pooled object
    /// came back as another actor.
    Actor* LiveOwner() const;
    /// The owner's guid when it took the projectile: another actor later made at its address is not it.
    std::int64_t OwnerGuid() const { return ownerGuid_; }
    Vec2 velocityStored() const { return velocityStored_; }
    void velocityStored(Vec2 v) { velocityStored_ = v; }
    std::int32_t hitCount() const { return hitCount_; }
    void hitCount(std::int32_t v) { hitCount_ = v; }
    std::int32_t throughActorCount() const { return throughActorCount_; }
    void throughActorCount(std::int32_t v) { throughActorCount_ = v; }
    dm::engine::physics::LayerMask obstacleLayer() const { return obstacleLayer_; }
    void obstacleLayer(dm::engine::physics::LayerMask v) { obstacleLayer_ = v; }

    // The projectile's own virtual operations, in their contracted order.
    virtual Fixed mass() const { return mass_; }
    virtual void mass(Fixed v) { mass_ = v; }
    virtual Fixed impactMass() const { return impactMass_; }
    virtual void impactMass(Fixed v) { impactMass_ = v; }
    virtual Movement movement() const { return movement_; }
    /// Stores the value only when it differs.
    virtual void movement(Movement v);
    /// The collider's radius (units).
    virtual void SetRadius(Fixed radius);
    /// The local scale (1, 1, 1) × sacle; the contact radius is the collider's radius × sacle and the
    /// obstacle sweep's 0.8 of that. Call SetRadius first.
    virtual void SetSacle(Fixed sacle);
    /// One throw prepared (Reset first); it does not move the projectile. Callers pass a unit direction.
    virtual void Setup(Actor* owner, Vec2 direction, Fixed strength, Fixed duration);
    /// Pulls a newly placed projectile out of an obstacle just ahead of it.
    virtual void ResetStartPosition();
    virtual void StartThrow();
    virtual void StartForce();
    virtual void AddForce();
    virtual void MoveProjectile();
    virtual void OnThrowing();
    virtual Vec2 ThrowDirection();
    virtual Fixed CalculateThrowSpeed();
    virtual void ThrowEnd();
    virtual Vec2 CheckForCollisions(Vec2 vel);
    virtual Vec2 CheckForObstacle(Vec2 vel);
    virtual void CollisionEnterThisFrame2D(Vec2 normal, ColliderHandle collider);
    virtual void OnCollision_Projectile(Vec2 normal, ColliderHandle collider);
    virtual void OnCollision_Obstacle(Vec2 normal, ColliderHandle collider);
    virtual void OnCollision_InteractiveObstacle(Vec2 normal, ColliderHandle collider);
    virtual void OnCollision_Damage(Vec2 normal, ColliderHandle collider);
    virtual void OnCollision_Damage(Actor* target);
    /// The flight ends: collider off, still, out of the owner's list; disposed now (vanish) or one
    /// logic frame later. Recycling again before that disposal repeats the clean-up only.
    void GameObjectRecycle(bool vanish) override;

    // Inherited slots.
    void OnTriggerEnter2D(ColliderHandle other) override;
    void CollisionEnter2D(Vec2 normal, ColliderHandle collider) override;
    void Init() override;
    void Reset() override;
    void Dispose() override;
    bool IsPlayerDisc() const override { return false; }
    void FoldState(StateHasher& hasher) const override;

    /// The body's contacts: a trigger contact of the projectile's collider.
    void OnTriggerEnter(const dm::engine::physics::ContactEvent& event) override;
    void OnTriggerStay(const dm::engine::physics::ContactEvent& event) override;
    void OnTriggerExit(const dm::engine::physics::ContactEvent& event) override;

    /// The body takes the position at once.
    void SyncBody();
    /// The distance of two entities' scene positions, measured in floats as the scene does.
    static Fixed SceneDistance(const Entity& a, const Entity& b);
    /// Who is behind the collider: the owner of the projectile it is, else the actor it belongs to;
    /// none otherwise.
    static Actor* ThrowerOf(ColliderHandle collider);
    Fixed localScale() const { return localScale_; }
    /// Bumped each time the pool hands the object out; a delayed disposal compares it.
    std::uint64_t generation() const { return generation_; }

protected:
    void OnSimulate(Fixed dt) override;
    /// Whether the battle lets projectiles move (Playing or WaitEnd).
    static bool Moving();
    /// The velocity change of a force (one battle step) or an impulse on the projectile's mass; a mass of
    /// zero or less counts as 1.
    Vec2 ForceChange(Vec2 amount, bool impulse = false);
    /// The hit's effect and the target's reaction, then the flight ends (disposed a frame later).
    void StrikeAndStop(Actor& target);
    /// The collider's own radius as it stands (0 without one).
    Fixed ColliderRadius() const;

private:
    friend class ProjectilePool;

    void LeaveOwnersList();

    Actor* owner_ = nullptr;
    std::int64_t ownerGuid_ = 0;
    Vec2 velocityStored_;
    std::int32_t hitCount_ = 0;
    std::int32_t throughActorCount_ = 0;
    dm::engine::physics::LayerMask obstacleLayer_ = 0;
    Fixed mass_ = Fixed::One();
    Fixed impactMass_ = Fixed::One();
    Movement movement_ = Movement::None;
    Fixed localScale_ = Fixed::One();
    std::uint64_t generation_ = 0;
    std::uint64_t bodySerial_ = 0;
    /// The circle's radius as the physics has it (set by the pool and SetRadius).
    float shapeRadius_ = 0.0f;
    bool disposalPending_ = false;
    /// The other collider of the trigger contact being handled when the physics tells its side after
    /// this one; none otherwise.
    ColliderHandle counterpart_;
};

}  // namespace GamePlay
