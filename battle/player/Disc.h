#pragma once

#include "battle/player/PlayerWorld.h"
#include "battle/player/ProjectileBase.h"

#include <array>
#include <cstdint>

namespace GamePlay
{

/// The returning disc: an eased throw on top of a strong kick, a return flight that pulls it to its
/// owner, free flight and a dropped state, drag and a speed limit, homing while outbound, bounces off
/// walls, parries by heroes with the parry powerup, pushes on interactive obstacles and riding moving
/// floors while dropped. Abstract; the hero's disc (PlayerDisc) and the ultimates' disc (SimpleDisc)
/// derive from it.
///
/// Its own virtual operations follow the projectile's, in this order: equipmentID (get and set),
/// Setup, StartReturn, OnReturning, CalculateReturn, StartFreeform, OnFree, StartDropped, OnDropped,
/// Bounce, ApplyHoming, OnColision_Pickup. Main thread of the battle.
class Disc : public ProjectileBase
{
public:
    static constexpr std::size_t kHomingSlots = 16;

    Disc();
    ~Disc() override = 0;

    /// Declared for content; nothing reads it.
    dm::engine::physics::LayerMask collisionLayers = 0;
    bool canCollideWithOwner = false;
    Fixed speedLimit;
    Fixed freeStrength;
    bool projectileStartedDropped = false;
    Vec2 freeDirection;
    bool canReturn = true;
    Fixed returnTimer;
    Vec2 returnDirection;
    Fixed returnStrength;
    bool canHome = false;
    /// The homing target of the current step (the actor collider found), none otherwise.
    ColliderHandle targetEnemy;
    Fixed homingRadius = Fixed::FromInt(5);
    std::array<ColliderHandle, kHomingSlots> possibleTargets{};

    std::int32_t bounceNum() const { return bounceNum_; }
    void bounceNum(std::int32_t v) { bounceNum_ = v; }
    Fixed damageRate() const { return damageRate_; }
    void damageRate(Fixed v) { damageRate_ = v; }

    virtual std::int32_t equipmentID() const { return equipmentID_; }
    virtual void equipmentID(std::int32_t value) { equipmentID_ = value; }
    /// One throw prepared: the projectile's set-up (a reset), the model, the speed limit and return
    /// strength, homing from the owner (who must be given), and the view shown.
    virtual void Setup(Actor* owner, std::int32_t equipment, Vec2 throwDir, Fixed speed, Fixed duration,
                       Fixed limit);
    virtual void StartReturn();
    virtual void OnReturning();
    virtual Vec2 CalculateReturn();
    virtual void StartFreeform(float speedBoost, bool stayDropped, float bounciness);
    virtual void OnFree();
    virtual void StartDropped();
    virtual void OnDropped();
    virtual void Bounce(Vec2 collisionVelocity, Vec2 collisionNormal, float bounciness);
    virtual void ApplyHoming();
    virtual void OnColision_Pickup(ColliderHandle collider);

    using ProjectileBase::OnCollision_Damage;
    using ProjectileBase::Setup;

    void OnTriggerExit2D(ColliderHandle other) override;
    void OnTriggerStay2D(ColliderHandle other) override;
    void Reset() override;
    void Dispose() override;
    void StartThrow() override;
    void StartForce() override;
    void AddForce() override;
    void MoveProjectile() override;
    void OnThrowing() override;
    Fixed CalculateThrowSpeed() override;
    void ThrowEnd() override;
    Vec2 CheckForObstacle(Vec2 vel) override;
    void CollisionEnterThisFrame2D(Vec2 normal, ColliderHandle collider) override;
    void OnCollision_Obstacle(Vec2 normal, ColliderHandle collider) override;
    void OnCollision_InteractiveObstacle(Vec2 normal, ColliderHandle collider) override;
    void OnCollision_Damage(Actor* target) override;
    void FoldState(StateHasher& hasher) const override;

    /// The moving floor carrying the dropped disc, or none.
    MovingFloor* movingFloor() const { return ride_.floor; }

protected:
    void OnSimulate(Fixed dt) override;

private:
    Vec2 CalculateFreeform();
    void RideFloor();

    std::int32_t bounceNum_ = 0;
    Fixed damageRate_ = Fixed::One();
    std::int32_t equipmentID_ = 0;
    FloorRide ride_;
};

}  // namespace GamePlay
