/*
 * Moves a thrown disc through four movements: Throwing, Returning, Free and Dropped. The throw's
 * push fades until ThrowEnd starts the return; StartFreeform sets the disc loose, and OnFree drops
 * it once it is slow. Pushes, drag, bounces and homing all work on the one shared velocity, so
 * their order within a step matters. throwTimer and returnTimer drive the easing, and collisions
 * either reflect the disc or slow it.
 */
#include "battle/player/Disc.h"

#include "engine/scene/Transform.h"

#include "core/util/FixedStep.h"

#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelObjects.h"
#include "battle/player/CF_Easing.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerViews.h"
#include "battle/player/PlayerWorld.h"

namespace GamePlay
{

using dm::core::kFixedStep;
using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

const Fixed kKick = Fixed::FromInt(9);
const Fixed kHomingReachThrown = Fixed::FromInt(7);
const Fixed kDiscHeight = Fixed::FromFloat(-2.75f);
const Fixed kReturnTurnRate = Fixed::FromInt(60);
const Fixed kFreeFade = Fixed::FromInt(20);
const Fixed kDropSpeed = Fixed::FromInt(10);
const Fixed kSettledSpeed = Fixed::FromInt(8);
const Fixed kDragPerSecond = Fixed::FromFloat(2.8f);
const Fixed kMinBounceShare = Fixed::FromFloat(0.05f);
const Fixed kTimerShortenFloor = Fixed::FromFloat(0.1f);
const Fixed kTimerShorten = Fixed::FromFloat(0.01f);
const Fixed kThroughWallDegrees = Fixed::FromInt(60);
const Fixed kPushSpeed = Fixed::FromInt(15);
const Fixed kPushLoss = Fixed::FromFloat(0.8f);
const Fixed kHomingCone = Fixed::FromFloat(0.75f);
const Fixed kHomingShorten = Fixed::FromFloat(0.95f);
const Fixed kParryStill = Fixed::FromFloat(0.1f);
const Fixed kGlancing = Fixed::FromFloat(-0.5f);
const Fixed kGlancingOwn = Fixed::FromFloat(0.25f);
const Fixed kGlancingInto = Fixed::FromFloat(0.75f);
const Fixed kDropHalf = Fixed::Half();
constexpr float kWallBounciness = 0.8f;
constexpr float kDroppedInfluence = 0.75f;
constexpr float kDroppedInfluenceSeconds = 2.0f;

// t is clamped because EaseIn is not: a timer past its duration gives more than 1, which would
// carry the result beyond b.
Fixed Lerp(Fixed a, Fixed b, Fixed t)
{
    return a + (b - a) * Clamp01(t);
}

}  // namespace

Disc::Disc()
{
    canReturn = true;
}

Disc::~Disc() = default;

void Disc::Reset()
{
    ProjectileBase::Reset();
    targetEnemy = {};
    canReturn = true;
    canCollideWithOwner = false;
    canHome = false;
    bounceNum_ = 0;
    damageRate_ = Fixed::One();
    // A pooled disc starts each throw as a new one.
    projectileStartedDropped = false;
    freeStrength = {};
    freeDirection = {};
    returnTimer = {};
    returnDirection = {};
    // The reach is 5 until StartThrow widens it to 7.
    homingRadius = Fixed::FromInt(5);
    ride_.Leave();
    SetHight(kDiscHeight);
}

void Disc::Setup(Actor* owner, std::int32_t equipment, Vec2 throwDir, Fixed speed, Fixed duration,
                 Fixed limit)
{
    ProjectileBase::Setup(owner, throwDir, speed, duration);
    equipmentID(equipment);
    // Besides capping the speed in MoveProjectile, the limit sets the least speed a bounce works
    // with.
    speedLimit = limit;
    returnStrength = speed;
    // Whether the disc homes is settled here for the whole throw; how strongly is read from the
    // owner again at each homing step.
    canHome = owner != nullptr && owner->property && owner->property->discHoming() > Fixed::Zero();
    if (auto* view = Appearance<IDiscAppear>())
    {
        view->OnAppear();
    }
}

void Disc::StartThrow()
{
    ProjectileBase::StartThrow();
    homingRadius = kHomingReachThrown;
}

void Disc::StartForce()
{
    // Assigned and not added, so any velocity from before the throw is dropped. The factor of 9
    // applies to this first kick only; later pushes go without it.
    velocity = ForceChange(throwDirection * throwStrength) * kKick;
    velocityStored(velocity);
}

void Disc::OnSimulate(Fixed dt)
{
    if (!Moving())
    {
        return;
    }
    // The floor's movement comes first, so the disc's own step starts from the carried position.
    RideFloor();
    ProjectileBase::OnSimulate(dt);
}

void Disc::AddForce()
{
    ProjectileBase::AddForce();
    // Read again: the step that ends the throw already runs the first return step.
    switch (movement())
    {
        case Movement::Returning:
            OnReturning();
            break;
        case Movement::Free:
            OnFree();
            break;
        case Movement::Dropped:
            OnDropped();
            break;
        default:
            break;
    }
}

void Disc::OnThrowing()
{
    velocity += ForceChange(ThrowDirection());
    // Homing comes after the push because it judges its cone by the current velocity and must not
    // exceed that speed.
    ApplyHoming();
}

Fixed Disc::CalculateThrowSpeed()
{
    // throwDuration is the divisor and must be above zero. With a strength of 40, half the
    // duration gives about 28.3 and the full duration 0.
    const float t = throwTimer.ToFloat() / throwDuration.ToFloat();
    return Lerp(throwStrength, Fixed::Zero(), Fixed::FromFloat(EaseIn(t)));
}

void Disc::ThrowEnd()
{
    StartReturn();
    throwTimer = throwDuration;
}

void Disc::StartReturn()
{
    movement(Movement::Returning);
    returnTimer = Fixed::Zero();
    // Reset turns this off for the outward flight; from the return on, the disc may meet its
    // owner.
    canCollideWithOwner = true;
}

void Disc::OnReturning()
{
    velocity += ForceChange(CalculateReturn());
}

FixedVector2 Disc::CalculateReturn()
{
    const FixedVector2 toOwner =
        owner() != nullptr ? (owner()->TS_Position() - TS_Position()).Normalized() : FixedVector2{};
    // The share of the turn is the step times 60: a step of 1/120 s would go halfway to the
    // owner's direction. The blend is not normalised again, so the push is weaker while the disc
    // is still turning round. Without an owner the blend runs towards zero and only weakens the
    // push.
    returnDirection = FixedVector2::Lerp(velocity.Normalized(), toOwner, kFixedStep * kReturnTurnRate);
    Fixed speed;
    if (returnTimer < throwDuration)
    {
        // The push grows from 1 to returnStrength: with 40, half the duration gives about 12.4.
        // The timer advances after it is used, so the first return step pushes with 1. Once the
        // duration has passed, the push stays at throwStrength.
        speed = Lerp(Fixed::One(), returnStrength,
                     Fixed::FromFloat(EaseIn((returnTimer / throwDuration).ToFloat())));
        returnTimer += kFixedStep;
    }
    else
    {
        returnTimer = throwDuration;
        speed = throwStrength;
    }
    return returnDirection * speed;
}

void Disc::StartFreeform(float speedBoost, bool stayDropped, float bounciness)
{
    freeDirection = velocity.Normalized();
    // The strength that OnFree fades from: a speed of 20 with a bounciness of 0.8 gives 16. The
    // velocity itself is not scaled here.
    freeStrength = velocity.Magnitude() * Fixed::FromFloat(bounciness);
    // With stayDropped the movement is left alone, so a disc lying on the ground can be knocked
    // along without going through Free again.
    if (!stayDropped)
    {
        movement(Movement::Free);
    }
    if (speedBoost > 0.0f)
    {
        velocity += ForceChange(freeDirection * Fixed::FromFloat(speedBoost), true);
    }
}

FixedVector2 Disc::CalculateFreeform()
{
    // Takes a share of what is left, not a fixed amount: with a step of 1/60 s a third goes each
    // time, so 16 becomes about 10.7 and then 7.1.
    freeStrength = Lerp(freeStrength, Fixed::Zero(), kFixedStep * kFreeFade);
    return velocity.Normalized() * freeStrength;
}

void Disc::OnFree()
{
    velocity += ForceChange(CalculateFreeform());
    // A speed of exactly 10 still counts as Free. Below it the disc becomes a collectable that its
    // owner may touch too.
    if (velocity.Magnitude() >= kDropSpeed)
    {
        return;
    }
    movement(Movement::Dropped);
    canCollideWithOwner = true;
    PlayerWorld::SetLayer(projectileCollider, PlayerWorld::Layers().collectables);
    if (owner() == nullptr)
    {
        if (IBattleEffects* fx = PlayerEffects::Current())
        {
            fx->PlayPFX(PFXType::DiscSpawn, position(), fx->ColourOf("discColorPublicPFX"), this, 0.0f);
        }
    }
}

void Disc::StartDropped()
{
    projectileStartedDropped = true;
    // Half the throw strength and no ninefold kick: 40 starts the disc at 20.
    velocity = throwDirection * throwStrength * kDropHalf;
    PlayerWorld::SetLayer(projectileCollider, PlayerWorld::Layers().collectables);
    movement(Movement::Dropped);
    if (IBattleEffects* fx = PlayerEffects::Current())
    {
        fx->SetCameraTargetInfluence(*this, kDroppedInfluence, kDroppedInfluenceSeconds);
    }
}

void Disc::OnDropped()
{
    if (owner() == nullptr)
    {
        return;
    }
    // The flag marks a disc still sliding from StartDropped and falls once the speed is under 8.
    // Discs without an owner never get here and keep it until Reset.
    if (velocity.Magnitude() < kSettledSpeed && projectileStartedDropped)
    {
        projectileStartedDropped = false;
    }
}

void Disc::MoveProjectile()
{
    if (velocity.Magnitude() > Fixed::Zero())
    {
        // At a step of 1/60 s about 0.953 of the speed remains. The clamp stops a long step from
        // turning the velocity round.
        velocity = velocity * Clamp01(Fixed::One() - kDragPerSecond * kFixedStep);
    }
    if (velocity.Magnitude() > speedLimit)
    {
        velocity = FixedVector2::ClampMagnitude(velocity, speedLimit);
    }
    ProjectileBase::MoveProjectile();
}

FixedVector2 Disc::CheckForObstacle(Vec2 vel)
{
    if (movement() == Movement::Returning && owner() != nullptr)
    {
        const FixedVector2 toOwner = (owner()->TS_Position() - TS_Position()).Normalized();
        // A disc that has just begun to return still flies away from its owner, so walls go on
        // stopping it until its course is less than 60 degrees off the way back. At 45 degrees it
        // passes through; at exactly 60 it is still checked.
        if (FixedVector2::Angle(velocity.Normalized(), toOwner) < kThroughWallDegrees)
        {
            // Flying back to its owner, the disc passes through walls and obstacles.
            return vel;
        }
    }
    return ProjectileBase::CheckForObstacle(vel);
}

void Disc::Bounce(Vec2 collisionVelocity, Vec2 collisionNormal, float bounciness)
{
    // Keeps a slow disc from sticking to what it touches: with a limit of 40 the least speed is 2,
    // so a contact at 0.5 is raised to 2 and leaves at 1.6 with a bounciness of 0.8.
    const Fixed least = speedLimit * kMinBounceShare;
    if (collisionVelocity.Magnitude() < least)
    {
        collisionVelocity = collisionVelocity.Normalized() * least;
    }
    velocity = FixedVector2::Reflect(collisionVelocity, collisionNormal) * Fixed::FromFloat(bounciness);
    if (movement() == Movement::Throwing)
    {
        // Each bounce hands the throw 0.01 s back once more than a tenth of its duration has gone:
        // 0.50 s of a 1 s throw becomes 0.49 s.
        if (throwTimer > throwDuration * kTimerShortenFloor)
        {
            throwTimer -= kTimerShorten;
        }
        // The throw direction turns with the bounce, so later readers such as the aim check in
        // ApplyHoming work from the new course.
        throwDirection = velocity.Normalized();
    }
    ++bounceNum_;
}

void Disc::CollisionEnterThisFrame2D(Vec2 normal, ColliderHandle collider)
{
    ProjectileBase::CollisionEnterThisFrame2D(normal, collider);
    if (owner() != nullptr && PlayerWorld::CompareTag(collider, TagNumber<"PickupCollider">()))
    {
        OnColision_Pickup(collider);
    }
}

void Disc::OnCollision_Obstacle(Vec2 normal, ColliderHandle collider)
{
    ProjectileBase::OnCollision_Obstacle(normal, collider);
    Bounce(velocity, normal, kWallBounciness);
}

void Disc::OnCollision_InteractiveObstacle(Vec2, ColliderHandle collider)
{
    if (PlayerWorld::InteractiveObstacleOf(collider) == nullptr || movement() == Movement::Dropped)
    {
        return;
    }
    const Fixed speed = velocity.Magnitude();
    // At a speed of 20 the obstacle is pushed with 20 towards its centre and the disc goes on at
    // 16. At 15 or less neither changes.
    if (speed > kPushSpeed)
    {
        PlayerWorld::Interact(collider,
                              (PlayerWorld::PositionOf(collider) - TS_Position()).Normalized() * speed);
        velocity = velocity * kPushLoss;
    }
}

void Disc::OnCollision_Damage(Actor* target)
{
    auto* hero = dynamic_cast<Player*>(target);
    // A parry needs a disc that has an owner and is not on its way back, and a hero with
    // ParryDisc; any other contact does nothing here.
    if (owner() == nullptr || movement() == Movement::Returning || hero == nullptr ||
        !BattleExtension::HasSkill(*hero, PowerupType::ParryDisc))
    {
        return;
    }
    const FixedVector2 n = (TS_Position() - hero->TS_Position()).Normalized();
    const Fixed s = velocity.Magnitude();
    const FixedVector2 straightIn = -n * s;
    const Fixed along = FixedVector2::Dot(velocity.Normalized(), n);
    FixedVector2 incoming = velocity;
    // n points from the hero to the disc, so a positive value means the disc is already flying
    // away. Reflecting that would send it into the hero, so it is treated as a straight hit. A
    // glancing one, say -0.3, is bent to a quarter of its own velocity and three quarters straight
    // in; at -0.5 or below the disc keeps its own course.
    if (along > Fixed::Zero())
    {
        incoming = straightIn;
    }
    else if (along > kGlancing)
    {
        incoming = velocity * kGlancingOwn + straightIn * kGlancingInto;
    }
    // A nearly still disc has no useful direction, so it gets a unit speed straight in, which
    // Bounce may raise to its least speed.
    if (s < kParryStill)
    {
        incoming = -n;
    }
    BattleUtil::PlayVFXHit((hero->TS_Position() - TS_Position()).Normalized(), position(), 90.0f);
    Bounce(incoming, n, kWallBounciness);
}

// Chooses a target afresh each step from the actors in reach, then bends the velocity towards it
// if no obstacle stands between.
void Disc::ApplyHoming()
{
    if (!canHome || owner() == nullptr)
    {
        return;
    }
    targetEnemy = {};
    auto* physics = PlayerWorld::Physics();
    if (physics == nullptr)
    {
        return;
    }
    const FixedVector2 at = TS_Position();
    const FixedVector2 course = velocity.Normalized();
    const int found = physics->OverlapCircle(at, homingRadius, PlayerWorld::ActorMask(), possibleTargets);
    // Starts at the full reach and shrinks to the distance of each accepted target, so the nearest
    // one wins. Candidates more than about 41 degrees off the disc's course (a cosine under 0.75)
    // are passed over.
    Fixed best = homingRadius;
    for (int i = 0; i < found; ++i)
    {
        const ColliderHandle candidate = possibleTargets[static_cast<std::size_t>(i)];
        const FixedVector2 off = PlayerWorld::PositionOf(candidate) - at;
        const Fixed d = off.Magnitude();
        // Only a longer distance is skipped: of two at the same distance the later one wins.
        if (d > best || FixedVector2::Dot(off.Normalized(), course) < kHomingCone)
        {
            continue;
        }
        Actor* actor = PlayerWorld::ActorOf(candidate);
        if (actor == nullptr)
        {
            continue;
        }
        if (dynamic_cast<Player*>(actor) != nullptr)
        {
            // A dashing opponent is not a target, so a dash shakes the disc off while it lasts.
            // Monsters are accepted by their kind alone.
            if (BattleExtension::AreOpponents(owner(), actor) && actor->isAlive() && !actor->IsDashing())
            {
                targetEnemy = candidate;
                best = d;
            }
        }
        else if (actor->IsMonster())
        {
            targetEnemy = candidate;
            best = d;
        }
    }
    if (!targetEnemy)
    {
        return;
    }
    FixedVector2 off = PlayerWorld::PositionOf(targetEnemy) - at;
    const Fixed k = FixedVector2::Dot(off, throwDirection);
    if (off.Magnitude() > homingRadius)
    {
        return;
    }
    if (k < kHomingCone)
    {
        // Shortens only the ray below, from 4 units to 3.8 for example; the steering uses the
        // normalised direction and is unaffected.
        off = off * kHomingShorten;
    }
    const FixedVector2 towards = off.Normalized();
    if (physics->Raycast(at, towards, off.Magnitude(), PlayerWorld::ObstacleMask()))
    {
        return;
    }
    const Fixed before = velocity.Magnitude();
    const Fixed strength = owner()->property ? owner()->property->discHoming() : Fixed::Zero();
    velocity += ForceChange(towards * throwStrength * strength);
    // Capped at the speed from before the pull: homing turns the disc but never makes it faster.
    velocity = FixedVector2::ClampMagnitude(velocity, before);
}

void Disc::OnColision_Pickup(ColliderHandle) {}

void Disc::OnTriggerStay2D(ColliderHandle other)
{
    // Only a dropped disc rides, and one floor at a time: while it is on board, other floors are
    // ignored.
    if (movement() != Movement::Dropped || ride_.floor != nullptr ||
        !PlayerWorld::CompareTag(other, TagNumber<"MovingFloor">()))
    {
        return;
    }
    auto* physics = PlayerWorld::Physics();
    const auto at = position();
    // The disc's centre must lie within the floor; touching it with the rim is not enough.
    if (physics == nullptr || !physics->World().ContainsPoint(other, {at.x, at.y}))
    {
        return;
    }
    ride_.Board(PlayerWorld::MovingFloorOf(other));
}

void Disc::OnTriggerExit2D(ColliderHandle other)
{
    if (PlayerWorld::CompareTag(other, TagNumber<"MovingFloor">()) && active())
    {
        ride_.Leave();
    }
}

void Disc::RideFloor()
{
    // Carried as the floor's child: the floor's move since the last step moves the disc too.
    if (ride_.floor != nullptr)
    {
        TS_Position(TS_Position() + ride_.Carry());
        SyncBody();
    }
}

void Disc::Dispose()
{
    // Lets go of the target and the floor, so a disc out of play holds on to neither.
    targetEnemy = {};
    ride_.Leave();
    ProjectileBase::Dispose();
}

void Disc::FoldState(StateHasher& hasher) const
{
    // The homing target is not folded: ApplyHoming clears and finds it again on each run, whereas
    // the values below carry over from step to step.
    ProjectileBase::FoldState(hasher);
    hasher.Fold(bounceNum_);
    hasher.Fold(canCollideWithOwner);
    hasher.Fold(canHome);
    hasher.Fold(returnTimer);
    hasher.Fold(damageRate_);
}

}  // namespace GamePlay
