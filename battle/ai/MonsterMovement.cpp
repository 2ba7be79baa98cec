#include "core/util/FixedStep.h"

#include "battle/ai/Monster.h"
#include "battle/ai/MonsterServices.h"
#include "battle/entity/AiSwitches.h"
#include "battle/player/CF_Easing.h"
#include "battle/player/PlayerWorld.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

// GameConst::fixedTime: movement timers advance by it and forces are scaled by it.
Fixed Step()
{
    return dm::core::kFixedStep;
}

// Movement inputs come from ability documents through float conversions: a NaN is already 0 there,
// an infinity saturates. Bounding them keeps every product of the movement inside the fixed range.
Fixed Bounded(Fixed v, std::int32_t limit)
{
    return Clamp(v, Fixed::FromInt(-limit), Fixed::FromInt(limit));
}

Fixed Duration(Fixed v)
{
    return Clamp(v, Fixed::Zero(), Fixed::FromInt(Monster::kMaxMovementSeconds));
}

// VectorExt::AddForce in Force mode on a unit mass.
FixedVector2 ForceChange(FixedVector2 force)
{
    return force * (Fixed::One() / Fixed::One()) * Step();
}

}  // namespace

void Monster::ApplyForces()
{
    if (!isAlive() || !AiSwitches::Current().aiMovement)
    {
        return;
    }
    velocity += ForceChange(CalculateWalk());
    velocity += ForceChange(CalculateDash());
    velocity += ForceChange(CalculateJump());
    velocity += ForceChange(CalculateMovement());
    Actor::ApplyForces();
}

FixedVector2 Monster::CalculateWalk()
{
    if (canRotate() && inputMove.Magnitude() > Fixed::Zero())
    {
        last_inputMove = inputMove;
    }
    if (!canWalk() || !isAlive() || !property)
    {
        return {};
    }
    Fixed s = property->walkSpeed();
    if (HasBuff(BuffType::Slime))
    {
        s = s * property->slimedFactor();
    }
    s = s * skill_MoveSpeedRate;
    return inputMove * s;
}

FixedVector2 Monster::MovementForce(bool running, bool dash)
{
    if (!running)
    {
        return {};
    }
    if (movement_timer < movement_duration)
    {
        const Fixed e = CF_Easing::Get(movement_timer / movement_duration, movement_ease);
        const Fixed speed = movement_speed * (Fixed::One() - e);
        movement_timer = movement_timer + Step();
        return movement_direction * speed;
    }
    if (dash)
    {
        EndDash();
    }
    else
    {
        EndMovement();
    }
    return {};
}

FixedVector2 Monster::CalculateDash()
{
    return MovementForce(IsDashing(), true);
}

FixedVector2 Monster::CalculateMovement()
{
    return MovementForce(IsMovementing(), false);
}

FixedVector2 Monster::CalculateJump()
{
    if (!IsJumping())
    {
        return {};
    }
    if (!(movement_timer < movement_duration))
    {
        IsJumping(false);
        CheckCanWalk();
        movement_timer = movement_duration;
        SetHight(jump_start_height);
        return {};
    }
    const Fixed t = movement_timer;
    const Fixed a = movement_height * t;
    const Fixed b = ((jump_rate * kGravity) * t) * t;
    SetHight(-(a - b));
    const Fixed e = CF_Easing::Get(t / movement_duration, movement_ease);
    const Fixed speed = movement_speed * (Fixed::One() - e);
    movement_timer = t + Step();
    return movement_direction * speed;
}

void Monster::Jump(FixedVector2 targetPoint, Fixed duration, Fixed targetHeight, Fixed speed, Fixed rate,
                   CFEase ease)
{
    if (IsJumping() || !isAlive())
    {
        return;
    }
    ForbidWalk();
    IsJumping(true);
    movement_ease = ease;
    movement_direction = (targetPoint - TS_Position()).Normalized();
    movement_timer = Fixed::Zero();
    movement_duration = Duration(duration);
    movement_speed = Bounded(speed, kMaxMovementMagnitude);
    movement_height = Bounded(targetHeight, kMaxMovementMagnitude);
    jump_start_height = height;
    jump_rate = Bounded(rate, kMaxMovementMagnitude);
}

void Monster::Dash(Fixed duration, Fixed speed, CFEase ease)
{
    if (IsDashing() || !isAlive())
    {
        return;
    }
    ForbidWalk();
    IsDashing(true);
    movement_timer = Fixed::Zero();
    movement_duration = Duration(duration);
    movement_speed = Bounded(speed, kMaxMovementMagnitude);
    movement_ease = ease;
    movement_direction =
        inputMove.Magnitude() > Fixed::Zero() ? inputMove.Normalized() : last_rotation.Normalized();
    velocity = velocity + movement_direction * Min(movement_speed * Step(), speedLimit());
    last_velocity = velocity * drag;
    dash_colliders.clear();
}

void Monster::Movement(Fixed duration, Fixed speed, CFEase ease)
{
    if (IsMovementing() || !isAlive())
    {
        return;
    }
    ForbidWalk();
    IsMovementing(true);
    movement_timer = Fixed::Zero();
    movement_duration = Duration(duration);
    movement_speed = Bounded(speed, kMaxMovementMagnitude);
    movement_ease = ease;
    movement_direction =
        inputMove.Magnitude() > Fixed::Zero() ? inputMove.Normalized() : last_rotation.Normalized();
    velocity = velocity + movement_direction * Min(movement_speed * Step(), speedLimit());
    last_velocity = velocity * drag;
    dash_colliders.clear();
}

void Monster::EndDash()
{
    IsDashing(false);
    CheckCanWalk();
    dash_colliders.clear();
    movement_timer = movement_duration;
    velocity = {};
}

void Monster::EndMovement()
{
    CheckCanWalk();
    IsMovementing(false);
    dash_colliders.clear();
    movement_timer = movement_duration;
    velocity = {};
}

void Monster::ForbidWalk()
{
    canWalk(false);
    canRotate(false);
}

void Monster::CheckCanWalk()
{
    if (HasBuff(BuffType::Immovable))
    {
        return;
    }
    canWalk(true);
    canRotate(true);
}

void Monster::PenetrateActors()
{
    if (!isAlive() || IsDashing() || IsJumping() || HasBuff(BuffType::FeignDeath) ||
        HasBuff(BuffType::Drill) || HasBuff(BuffType::Stealth))
    {
        return;
    }
    ActorContext* context = Context();
    if (context == nullptr || context->physics == nullptr)
    {
        return;
    }
    const FixedVector2 position = TS_Position();
    const int n = context->physics->OverlapCircle(position, physicsColliderRadius(), context->actorLayer,
                                                  touchingObstacles);
    for (int i = 0; i < n; ++i)
    {
        const ColliderHandle collider = touchingObstacles[static_cast<std::size_t>(i)];
        if (!PlayerWorld::CompareTag(collider, "Monster"))
        {
            continue;
        }
        Monster* other = MonsterOf(PlayerWorld::ActorOf(collider));
        if (other == nullptr || other == this || other->IsDashing() || other->IsJumping())
        {
            continue;
        }
        velocity =
            velocity + (position - other->TS_Position()).Normalized() * Fixed::FromInt(kPushApartSpeed);
        return;
    }
}

}  // namespace GamePlay
