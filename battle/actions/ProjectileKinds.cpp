/*
 * Gives each projectile kind its flight by overriding the hooks of AbilityProjectile. SetAction
 * copies or derives settings from the action's record, the per-step hooks then steer, bounce, lift
 * or sink the shot, and the hit and end hooks decide what finishes it. Most overrides run the base
 * version first and adjust its outcome; homing and splitting do their work before it. The objects
 * are pooled, so counters and locks of one flight must be cleared in Reset. The FoldState
 * overrides feed a kind's own state to the hasher after the base state, in a fixed order.
 */
#include "battle/actions/ProjectileKinds.h"

#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector3.h"

#include "core/util/FixedStep.h"
#include "core/util/VectorExt.h"

#include "battle/ability/BaseRunner.h"
#include "battle/ability/FloatGeometry.h"
#include "battle/ability/ProjectileActions.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/ProjectilePool.h"

#include <cmath>
#include <limits>

namespace GamePlay::Projectile
{

using AbilitySystem::AbilityBattle;
using AbilitySystem::TargetWrapper;
using dm::engine::fixmath::FixedQuaternion;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FixedVector3;
using dm::engine::fixmath::FloatVector3;
namespace geo = AbilitySystem::geometry;

namespace
{

// A count written as a float, cut toward zero; what is no number counts as none.
std::int32_t Truncated(float f)
{
    // Converting a non-finite float to an integer is undefined, so these leave first: +inf gives
    // the largest int, -inf gives -1 and NaN, failing both comparisons, gives 0. As an
    // attackLimit, -1 means no limit.
    if (!std::isfinite(f))
    {
        return f > 0.0f ? std::numeric_limits<std::int32_t>::max() : (f < 0.0f ? -1 : 0);
    }
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    // The clamp keeps the cast in range: 2.9 gives 2, 5e9 gives 2147483520, and -0.5 gives 0,
    // which is a limit of none rather than no limit.
    return static_cast<std::int32_t>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, f))));
}

// The landing or stopping point of a flight, as a point target at the projectile.
std::shared_ptr<TargetWrapper> Here(const Entity& e)
{
    const FixedVector2 p = e.TS_Position();
    return TargetWrapper::Wrapper(p.x.ToFloat(), p.y.ToFloat());
}

}  // namespace

// Straight.

AbilitySystem::LinearProjectile* Linear::data() const
{
    return Record<AbilitySystem::LinearProjectile>();
}

void Linear::SetAction()
{
    AbilityProjectile::SetAction();
    if (const auto* d = data())
    {
        SetTail(d->tail);
        ignoreObstacle = d->ignoreObstacle;
    }
}

// Homing.

AbilitySystem::TrackingProjectile* Tracking::data() const
{
    return Record<AbilitySystem::TrackingProjectile>();
}

void Tracking::Reset()
{
    // homingRadius and turnSpeed are not touched here; the TrackingProjectile handler writes both
    // before each shot.
    AbilityProjectile::Reset();
    canHome = true;
    // A projectile taken from the pool again must not start locked on to its last flight's hero.
    target = nullptr;
    targetGuid_ = 0;
}

void Tracking::OnThrowing()
{
    // Homing goes first, so the base step already runs with the direction bent in this step.
    ApplyHoming();
    AbilityProjectile::OnThrowing();
}

void Tracking::SetAction()
{
    AbilityProjectile::SetAction();
    if (const auto* d = data())
    {
        ignoreObstacle = d->ignoreObstacle;
        SetTail(d->tail);
    }
}

void Tracking::ApplyHoming()
{
    if (!canHome)
    {
        return;
    }
    AbilityBattle& battle = AbilityBattle::Current();
    // Pointer and guid are checked together, since another unit could later live at the same
    // address. Being alive and not dashing are tested only when a hero is chosen, so a lock
    // already made outlasts a dash.
    if (target && !battle.UnitExists(target, targetGuid_))
    {
        target = nullptr;  // the hero left the battle
    }
    auto* physics = PlayerWorld::Physics();
    if (!target && physics)
    {
        const int n =
            physics->OverlapCircle(TS_Position(), homingRadius, PlayerWorld::ActorMask(), possibleTargets);
        // The best distance starts at the radius and shrinks with each hero accepted. An actor
        // whose collider touches the circle but whose position lies beyond the radius is skipped.
        // Only a greater distance is rejected, so on a tie the later one wins: with heroes at 4, 3
        // and 3, the third is taken.
        Fixed best = homingRadius;
        Actor* o = LiveOwner();
        const FloatVector3 self = position();
        for (int i = 0; i < n; ++i)
        {
            Actor* actor = PlayerWorld::ActorOf(possibleTargets[static_cast<std::size_t>(i)]);
            if (!actor)
            {
                continue;
            }
            const Fixed d = Fixed::FromFloat(geo::Magnitude(geo::Sub(actor->position(), self)));
            if (d > best)
            {
                continue;
            }
            // Without a live owner the projectile's own team decides, so a shot that outlives its
            // shooter still tells friend from foe.
            const bool opponent =
                o ? BattleExtension::AreOpponents(actor, o) : BattleExtension::AreOpponents(*actor, team);
            // Only heroes are hunted; a dashing one slips the lock.
            if (actor->Kind() == ActorKind::Hero && opponent && actor->isAlive() && !actor->IsDashing())
            {
                best = d;
                target = actor;
                targetGuid_ = actor->guid;
            }
        }
    }
    if (!target)
    {
        return;
    }
    const FixedVector2 to = target->TS_Position() - TS_Position();
    // Out of reach, the shot keeps its present direction but also its lock, so it turns again if
    // the hero comes back within the radius.
    if (to.Magnitude() > homingRadius)
    {
        return;
    }
    // The factor is the share of the way covered in one step: with a step of 0.02 and a turnSpeed
    // of 1.5 it is 0.03, so the direction moves 3% toward the target.
    throwDirection = FixedVector2::Lerp(throwDirection, to.Normalized(), dm::core::kFixedStep * turnSpeed);
}

void Tracking::FoldState(StateHasher& hasher) const
{
    AbilityProjectile::FoldState(hasher);
    hasher.Fold(canHome);
    // The guid is folded instead of the pointer, because addresses differ from run to run; no lock
    // folds as 0.
    hasher.Fold(target ? targetGuid_ : std::int64_t{0});
    hasher.Fold(homingRadius);
    hasher.Fold(turnSpeed);
}

// Marble.

AbilitySystem::MarbleProjectile* Marble::data() const
{
    return Record<AbilitySystem::MarbleProjectile>();
}

void Marble::Reset()
{
    AbilityProjectile::Reset();
    // A marble taken from the pool again starts with its full allowance. The limits themselves are
    // read in SetAction.
    bounceCount = 0;
    attackCount = 0;
}

FixedVector2 Marble::ThrowDirection()
{
    return throwDirection * CalculateThrowSpeed();  // a marble does not end by time
}

void Marble::OnCollision_Obstacle(Vec2 normal, ColliderHandle collider)
{
    // With a limit of 2, the first two obstacles bounce the marble and the third goes to the base
    // handling. A limit of 0 or less allows no bounce at all.
    if (bounceCount < bounceLimit)
    {
        Bounce(normal);
        return;
    }
    AbilityProjectile::OnCollision_Obstacle(normal, collider);
}

void Marble::SetAction()
{
    AbilityProjectile::SetAction();
    if (const auto* d = data())
    {
        bounceLimit = Truncated(AbilitySystem::BaseRunner::Read(d->bounceLimit, "bounceLimit"));
        attackLimit = Truncated(AbilitySystem::BaseRunner::Read(d->attackLimit, "attackLimit"));
        SetTail(d->tail);
    }
}

void Marble::Bounce(Vec2 normal)
{
    ++bounceCount;
    // Mirrors the velocity about the surface: (3, -4) against normal (0, 1) has a dot product of
    // -4, so the result is (3, -4) + (0, 8) = (3, 4). The speed is kept only if the normal has
    // length one.
    velocity = velocity - normal * (Fixed::FromInt(2) * Vec2::Dot(velocity, normal));
    // ThrowDirection builds the motion from this field, so without the update the marble would be
    // driven back into the obstacle.
    throwDirection = velocity.Normalized();
}

void Marble::OnHitActor(Vec2 normal, const Target& t)
{
    // A negative limit lets the marble pass through actors without end. With 3, three hits pass
    // through and the fourth goes to the base handling; with 0 the first one does.
    if (attackLimit < 0 || attackCount < attackLimit)
    {
        ++attackCount;
        return;  // through the actor
    }
    AbilityProjectile::OnHitActor(normal, t);
}

void Marble::FoldState(StateHasher& hasher) const
{
    AbilityProjectile::FoldState(hasher);
    hasher.Fold(bounceLimit);
    hasher.Fold(attackLimit);
    hasher.Fold(bounceCount);
    hasher.Fold(attackCount);
}

// Orbit.

AbilitySystem::OrbitProjectile* Orbit::data() const
{
    return Record<AbilitySystem::OrbitProjectile>();
}

void Orbit::SetAction()
{
    AbilityProjectile::SetAction();
    if (const auto* d = data())
    {
        spinAngle = AbilitySystem::ToFixed(d->orbitAngle);
        centrifugalForce = AbilitySystem::ToFixed(d->centrifugalForce);
        ignoreObstacle = d->ignoreObstacle;
        SetTail(d->tail);
    }
}

void Orbit::Shoot(const Wrapper& wrapper, Vec2 direction, Fixed strength, Fixed duration)
{
    AbilityProjectile::Shoot(wrapper, direction, strength, duration);
    if (const AbilitySystem::IUnit* caster = wrapper.caster())
    {
        centre = caster->position();  // fixed at the shot: it does not follow the caster
    }
}

void Orbit::AddForce()
{
    // The base force comes first, so the sideways push and its speed clamp work on the velocity
    // that includes it.
    AbilityProjectile::AddForce();
    OnSpining();
}

void Orbit::OnSpining()
{
    // The speed before the push is the ceiling after it, so the push can turn or slow the shot but
    // not speed it up. A velocity of (5, 0) pushed to (5, 2) is cut back to length 5, about (4.64,
    // 1.86).
    const Fixed s0 = velocity.Magnitude();
    // The push is the outward direction turned by spinAngle, with a length of a hundred times
    // centrifugalForce: a force of 2 gives 200.
    spinDirection =
        FixedVector2::Rotate(throwDirection.Normalized(), spinAngle) * centrifugalForce * Fixed::FromInt(100);
    const Vec2 pushed =
        velocity + VectorExt::AddForce(spinDirection, VectorExt::ForceMode::Force, mass().ToFloat());
    velocity = FixedVector2::ClampMagnitude(pushed, s0);
}

void Orbit::MoveProjectile()
{
    // The move comes first, so the outward direction is taken from the new position and the push
    // of the next step follows the curve.
    AbilityProjectile::MoveProjectile();
    // The next thrust points away from the centre.
    const FloatVector3 out = geo::Normalized(geo::Sub(position(), centre));
    throwDirection = FixedVector2::FromFloat({out.x, out.y});
}

void Orbit::FoldState(StateHasher& hasher) const
{
    AbilityProjectile::FoldState(hasher);
    hasher.Fold(centrifugalForce);
    hasher.Fold(spinAngle);
    hasher.Fold(spinDirection);
}

// Lob.

AbilitySystem::ParabolicProjectile* Parabolic::data() const
{
    return Record<AbilitySystem::ParabolicProjectile>();
}

// Derives the whole arc once, at the shot. A positive strength fixes the flight time from the
// distance; otherwise a positive duration fixes the speed. throwStrengthZ comes out as t * g *
// rate, which brings the height in CalculateThrowSpeed back to zero exactly when the flight time
// is over.
void Parabolic::SetAction()
{
    AbilityProjectile::SetAction();
    if (!enable || !sourceAction)
    {
        return;
    }
    ignoreObstacle = true;
    const auto* d = data();
    const auto* shot = Record<AbilitySystem::Projectile>();
    if (!shot)
    {
        return;
    }
    const auto targets = sourceAction->GetTargets();
    // The landing point is the first listed target if there is one, then the action's own target,
    // then the projectile's own position, which gives a lob that goes nowhere.
    const FloatVector3 landing = !targets->empty() && targets->front() ? targets->front()->point()
                                 : sourceAction->target                ? sourceAction->target->point()
                                                                       : position();
    const AbilitySystem::IUnit* caster = sourceAction->caster();
    // The distance is measured from the caster where there is one, not from the projectile, and
    // the z difference is left out.
    const FloatVector3 from = caster ? caster->position() : position();
    const FloatVector3 way{landing.x - from.x, landing.y - from.y, 0.0f};
    const float distance = geo::Magnitude(way);
    float s = AbilitySystem::BaseRunner::Read(shot->strength, "strength");
    float t = AbilitySystem::BaseRunner::Read(shot->duration, "duration");
    const float dt = dm::core::kFixedStep.ToFloat();
    const float rateFactor = d ? AbilitySystem::BaseRunner::Read(d->rate, "rate") : 1.0f;
    if (s > 0.0f)
    {
        // Strength times the step is the distance covered in a second: 10 units at strength 500
        // with a step of 0.02 take 10 / (500 * 0.02) = 1 second.
        t = distance / (s * dt);
        // A distance of zero gives a time of zero, and dividing by it would spoil the rate.
        if (t > 0.0f)
        {
            rate = ((s / 100.0f) * 2.5f * t) / (t * t) * rateFactor;
        }
    }
    else if (t > 0.0f)
    {
        // For a duration of 1 over 10 units, with a rate factor of 1 and a step of 0.02, the rate
        // is 2.5 and the strength (10 / 1) / 0.02 = 500.
        rate = (t * 2.5f) / (t * t) * rateFactor;
        s = (distance / t) / dt;
    }
    if (d)
    {
        g = AbilitySystem::BaseRunner::Read(d->g, "g");
    }
    // No flight time (a lob onto its own caster, or neither strength nor duration) lands at once.
    throwStrengthZ = t > 0.0f ? (t * t * g * rate) / t : 0.0f;
    // With both values at zero the height stays zero for the whole flight, and no infinity or NaN
    // reaches the conversions to Fixed.
    if (!std::isfinite(throwStrengthZ) || !std::isfinite(rate))
    {
        throwStrengthZ = 0.0f;
        rate = 0.0f;
    }
    SetHight(Fixed::Zero());
    throwDuration = Fixed::FromFloat(t);
    throwStrength = Fixed::FromFloat(s);
    const FloatVector3 dir = geo::Normalized(way);
    throwDirection = FixedVector2::FromFloat({dir.x, dir.y});
}

Actor::Fixed Parabolic::CalculateThrowSpeed()
{
    const Fixed t = throwTimer;
    // With g 9.8, rate 2.5 and a flight of 1 second, throwStrengthZ is 24.5. At half time the rise
    // is 12.25 - 6.125 = 6.125, the top of the arc, and at 1 second it is zero.
    const Fixed up = Fixed::FromFloat(throwStrengthZ) * t - Fixed::FromFloat(rate * g) * t * t;
    // Heights are negative above the floor, hence the sign change.
    SetHight(Fixed::FromFloat(-up.ToFloat()));
    return throwStrength;
}

FixedVector2 Parabolic::ThrowDirection()
{
    // The lob ends here and not by collision. The zero vector keeps it from moving on past the
    // landing point, and a flight time of zero lands on the first call.
    if (throwTimer >= throwDuration)
    {
        HitTarget({}, Here(*this));
        return {};
    }
    return AbilityProjectile::ThrowDirection();
}

FixedVector2 Parabolic::CheckForObstacle(Vec2 vel)
{
    return vel;  // over obstacles
}

// Neither obstacles nor actors under the arc have any effect on the flight.
void Parabolic::OnCollision_Obstacle(Vec2, ColliderHandle) {}

void Parabolic::OnCollision_Damage(Vec2, ColliderHandle) {}

void Parabolic::HitTarget(Vec2 normal, const Target& t)
{
    // Only a point target counts as a landing; anything else is ignored. The action hears of the
    // hit before OnHitPoint runs.
    if (t && t->isPoint() && sourceAction)
    {
        sourceAction->TriggerEvent(AbilitySystem::AbilityEventType::OnProjectileHitPoint, t,
                                   AbilitySystem::NamedValueList());
        OnHitPoint(normal, t);
    }
}

void Parabolic::FoldState(StateHasher& hasher) const
{
    AbilityProjectile::FoldState(hasher);
    hasher.Fold(Fixed::FromFloat(rate));
    hasher.Fold(Fixed::FromFloat(throwStrengthZ));
}

// Slow descent.

AbilitySystem::SlowDescentProjectile* SlowDescent::data() const
{
    return Record<AbilitySystem::SlowDescentProjectile>();
}

void SlowDescent::SetAction()
{
    AbilityProjectile::SetAction();
    if (!enable || !sourceAction)
    {
        return;
    }
    const auto* d = data();
    // Without its own record there is no descent time or g to work with, so the shot is refused
    // and not flown on leftover values.
    if (!d)
    {
        Refuse("a slow descent was shot by an action that is no SlowDescentProjectile");
        return;
    }
    descendTimer = AbilitySystem::ToFixed(d->descend);
    g = AbilitySystem::ToFixed(d->g);
    // Despite its name, this is the time left for sinking. With a duration of 3, a descend of 1
    // and a start z of -4, it is 2 and s_speed becomes -4 / 2 = -2.
    const Fixed level = throwDuration - descendTimer;
    // No time left to sink in: it flies level and ends by time.
    s_speed = level == Fixed::Zero() ? Fixed::Zero() : Fixed::FromFloat(d->startPosition.z) / level;
}

FixedVector2 SlowDescent::ThrowDirection()
{
    if (throwTimer >= descendTimer)
    {
        // Subtracting a negative s_speed moves the height up toward zero, the floor, and Min stops
        // it there. From -4 with s_speed -2 and g 1 the floor is reached after 2 seconds; a g of 2
        // halves that.
        const Fixed h = Min(Fixed::Zero(), height - s_speed * dm::core::kFixedStep * g);
        SetHight(h);
        if (h >= Fixed::Zero())
        {
            HitTarget({}, Here(*this));
            return {};
        }
    }
    return AbilityProjectile::ThrowDirection();
}

void SlowDescent::FoldState(StateHasher& hasher) const
{
    AbilityProjectile::FoldState(hasher);
    hasher.Fold(descendTimer);
    hasher.Fold(g);
    hasher.Fold(s_speed);
}

// Split.

float SplitBullet::ChildAngle(float index, float count, float spread)
{
    // A fan puts children on both edges, so it has one gap fewer than children: 3 over 90 degrees
    // fly at -45, 0 and 45. In a full ring the edges meet, so the gaps equal the children: 4 over
    // 360 fly at -180, -90, 0 and 90, where the fan formula would send the first and last the same
    // way.
    const float k = spread < 350.0f ? count - 1.0f : count;
    if (k <= 0.0f)
    {
        return 0.0f;  // one child of a fan flies straight on
    }
    return spread * (index / k) - spread * 0.5f;
}

void SplitBullet::ThrowEnd()
{
    const auto* d = Record<AbilitySystem::SplitProjectile>();
    // With another subType or no children to make, the bullet simply ends.
    if (d && d->subType == AbilitySystem::SplitProjectileSubType::Linear && d->splitCount > 0.0f)
    {
        float count = d->splitCount;
        if (count > kMaxChildren)
        {
            AbilityBattle::Current().LogOnce("a split bullet makes at most 360 children");
            count = kMaxChildren;
        }
        auto& pool = BattleContext::Current().Slot<ProjectilePool>();
        const auto source = sourceAction;  // the children share it; this bullet ends below
        for (float i = 0.0f; i < count; i += 1.0f)
        {
            const FloatVector3 dir =
                geo::RotateZ(AbilitySystem::UnitUp(*this), ChildAngle(i, count, d->splitAngle));
            const float turn = geo::SignedAngle({0.0f, 1.0f, 0.0f}, {dir.x, dir.y, 0.0f}, {0.0f, 0.0f, 1.0f});
            auto* child = pool.Spawn<Linear>(
                position(),
                FixedQuaternion::AngleAxis(Fixed::FromFloat(turn),
                                           FixedVector3{Fixed::Zero(), Fixed::Zero(), Fixed::One()}));
            // A child the pool cannot supply leaves a gap; the others keep their angles, which
            // depend only on the index.
            if (!child)
            {
                continue;
            }
            child->Shoot(*source, FixedVector2::FromFloat({dir.x, dir.y}), Fixed::FromFloat(d->subStrength),
                         Fixed::FromFloat(d->subDuration));
            // The child shares this bullet's action, whose record is a SplitProjectile and not a
            // LinearProjectile, so the flag is handed over here, after the shot.
            child->ignoreObstacle = d->ignoreObstacle;
        }
    }
    // The base end comes last because the children are placed and aimed from this bullet's
    // position and facing.
    AbilityProjectile::ThrowEnd();
}

}  // namespace GamePlay::Projectile
