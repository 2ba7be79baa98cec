#pragma once

#include "engine/fixmath/FloatVector3.h"

#include "battle/actions/AbilityProjectile.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace AbilitySystem
{
class LinearProjectile;
class MarbleProjectile;
class OrbitProjectile;
class ParabolicProjectile;
class SlowDescentProjectile;
class TrackingProjectile;
}  // namespace AbilitySystem

namespace GamePlay::Projectile
{

/// A straight shot.
class Linear : public AbilityProjectile
{
public:
    static constexpr std::string_view kTemplate = "Linear";
    AbilitySystem::LinearProjectile* data() const;
    void SetAction() override;
};

/// A shot that locks on to the nearest hero of the other side within its radius and turns toward it.
class Tracking : public AbilityProjectile
{
public:
    static constexpr std::string_view kTemplate = "Tracking";

    bool canHome = true;
    /// The hero locked on to; kept for the flight.
    Actor* target = nullptr;
    Fixed homingRadius = Fixed::FromInt(5);
    Fixed turnSpeed = Fixed::FromFloat(1.5f);
    std::array<ColliderHandle, 16> possibleTargets{};

    AbilitySystem::TrackingProjectile* data() const;
    /// Locks on while it has no target, then bends the direction toward the target by
    /// fixedTime × turnSpeed a step while the target is within the radius (interpolated, not rotated).
    virtual void ApplyHoming();

    void Reset() override;
    void OnThrowing() override;
    void SetAction() override;
    void FoldState(StateHasher& hasher) const override;

private:
    std::int64_t targetGuid_ = 0;
};

/// A marble: bounces off obstacles up to its limit, passes through actors up to its limit, never
/// ends by time.
class Marble : public AbilityProjectile
{
public:
    static constexpr std::string_view kTemplate = "Marble";

    std::int32_t bounceLimit = 0;
    std::int32_t attackLimit = 0;
    std::int32_t bounceCount = 0;
    std::int32_t attackCount = 0;

    AbilitySystem::MarbleProjectile* data() const;
    virtual void Bounce(Vec2 normal);

    void Reset() override;
    Vec2 ThrowDirection() override;
    void OnCollision_Obstacle(Vec2 normal, ColliderHandle collider) override;
    void SetAction() override;
    void OnHitActor(Vec2 normal, const Target& target) override;
    void FoldState(StateHasher& hasher) const override;
};

/// A shot pushed sideways from its way out from where it was fired: it spirals about that point.
class Orbit : public AbilityProjectile
{
public:
    static constexpr std::string_view kTemplate = "Projectile/Orbit";

    Fixed centrifugalForce;
    Fixed spinAngle;
    dm::engine::fixmath::FloatVector3 centre;
    Vec2 spinDirection;

    AbilitySystem::OrbitProjectile* data() const;
    virtual void OnSpining();

    void AddForce() override;
    void MoveProjectile() override;
    void Shoot(const Wrapper& wrapper, Vec2 direction, Fixed strength, Fixed duration) override;
    void SetAction() override;
    void FoldState(StateHasher& hasher) const override;
};

/// A lob: over obstacles and actors onto its target point along a parabola in height.
class Parabolic : public AbilityProjectile
{
public:
    static constexpr std::string_view kTemplate = "Parabolic";

    float g = 9.8f;
    float rate = 0.5f;
    float throwStrengthZ = 0.0f;

    AbilitySystem::ParabolicProjectile* data() const;

    Vec2 ThrowDirection() override;
    Fixed CalculateThrowSpeed() override;
    Vec2 CheckForObstacle(Vec2 vel) override;
    void OnCollision_Obstacle(Vec2 normal, ColliderHandle collider) override;
    void OnCollision_Damage(Vec2 normal, ColliderHandle collider) override;
    using AbilityProjectile::OnCollision_Damage;
    void SetAction() override;
    void HitTarget(Vec2 normal, const Target& target) override;
    void FoldState(StateHasher& hasher) const override;
};

/// A shot that flies level, then sinks to the floor and lands there.
class SlowDescent : public AbilityProjectile
{
public:
    static constexpr std::string_view kTemplate = "Projectile/SlowDescent";

    Fixed descendTimer;
    Fixed g;
    Fixed s_speed;

    AbilitySystem::SlowDescentProjectile* data() const;

    Vec2 ThrowDirection() override;
    void SetAction() override;
    void FoldState(StateHasher& hasher) const override;
};

/// A bullet that bursts into a fan of straight bullets when its time is up.
class SplitBullet : public AbilityProjectile
{
public:
    static constexpr std::string_view kTemplate = "SplitBullet";
    /// More children than this are not made (one a degree of a full ring is already more than a fan).
    static constexpr float kMaxChildren = 360.0f;

    /// The angle of child `index` of `count` over `spread` degrees: even from −spread/2 to +spread/2
    /// below 350 degrees, spread/count apart for a ring; a single child flies straight on.
    static float ChildAngle(float index, float count, float spread);

    void ThrowEnd() override;
};

}  // namespace GamePlay::Projectile
