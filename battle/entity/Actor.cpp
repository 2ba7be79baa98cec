/*
 * Runs an actor's life cycle and its simulation step. Init creates the state machine, cooldowns
 * and timers, Reset brings flags, velocity, property and collider back to the spawn state, and
 * Dispose releases what the actor holds. In a step the actor turns, a push from an overlapping
 * actor goes into velocity, and MoveActor turns velocity into a new position. Physics, layers and
 * services come from the current battle's context, which may be null.
 */
#include "battle/entity/Actor.h"

#include "engine/fixmath/FixedMath.h"
#include "engine/fixmath/FixedQuaternion.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/IGameobjectHelper.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedQuaternion;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FixedVector3;

Actor::Actor() = default;

void Actor::SetContext(ActorContext* context)
{
    BattleContext::Current().actorContext = context;
}

ActorContext* Actor::Context()
{
    return BattleContext::Current().actorContext;
}

void Actor::FoldState(StateHasher& hasher) const
{
    Entity::FoldState(hasher);
    hasher.Fold(velocity);
    hasher.Fold(HP());
    hasher.Fold(SP());
    hasher.Fold(static_cast<std::int32_t>(actorState));
    hasher.Fold(static_cast<std::int32_t>(Team));
    hasher.Fold(IsDashing());
    hasher.Fold(IsStealth());
    // Without a state machine an empty name is folded, so the sequence of folds stays the same.
    hasher.Fold(fsm_ ? fsm_->CurrentStateName() : std::string_view{});
    if (buffComp != nullptr)
    {
        buffComp->FoldState(hasher);
    }
    if (skillMrg != nullptr)
    {
        skillMrg->FoldState(hasher);
    }
}

void Actor::Init()
{
    Entity::Init();
    fsm_ = StateMachine::CreatMachine<ActorStateMachine>();
    fsm_->SetOwer(this);
    cooldownComp_ = IGameobjectHelper::AddBComp<CooldownMgr>(*this);
    timer_ = IGameobjectHelper::AddBComp<TimerMgr>(*this);
}

void Actor::Reset()
{
    Entity::Reset();
    canBeDamageHit = true;
    IsVisble(false);
    actorState = StateType::Spawn;
    canRotate(false);
    canWalk(false);
    IsJumping(false);
    IsDashing(false);
    velocity = {};
    if (property)
    {
        property->Reset();
    }
    // Restores the actor layers that CheckForCollisions strips from the mask once the actor is
    // dead.
    collisionLayer = ActorLayers() | ObstacleLayers();
    if (Context() && Context()->physics)
    {
        Context()->physics->World().SetEnabled(physicsCollider, true);
    }
}

void Actor::Dispose()
{
    if (!enable)
    {
        return;
    }
    // Must come before property is released: without it ultimateSpLimit reads as zero.
    ultimateSP(Fixed::Zero());
    // What the actor threw must not outlive it: each projectile's disposal takes it out of the list.
    while (!projectiles.empty())
    {
        Entity* last = projectiles.back();
        last->Dispose();
        // Drops the entry if its disposal left it in the list; otherwise the loop would not end.
        if (!projectiles.empty() && projectiles.back() == last)
        {
            projectiles.pop_back();
        }
    }
    Entity::Dispose();
    if (property)
    {
        property->Dispose();
        property.reset();
    }
    timer_.reset();
    cooldownComp_.reset();
    buffComp = nullptr;
    fsm_.reset();
}

void Actor::OnSimulate(Fixed dt)
{
    Entity::OnSimulate(dt);
    ApplyForces();
    // Adds to velocity, so it has to run before MoveActor for the push to count in this step.
    PenetrateActors();
    MoveActor();
    last_position = TS_Position();
}

void Actor::OnLateSimulate(Fixed dt)
{
    Entity::OnLateSimulate(dt);
    canBeDamageHit = true;
}

void Actor::RotateSnapTo(FixedVector2 direction)
{
    if (direction == last_rotation)
    {
        return;
    }
    static const Fixed kRad2Deg = Fixed::FromFloat(57.29578f);
    // Rotation zero faces up: (0, 1) gives 90 - 90 = 0 degrees, (1, 0) gives 0 - 90 = -90.
    const Fixed angle = dm::engine::fixmath::Atan2(direction.y, direction.x) * kRad2Deg - Fixed::FromInt(90);
    TS_Rotation(FixedQuaternion::AngleAxis(angle, FixedVector3{Fixed::Zero(), Fixed::Zero(), Fixed::One()}));
    last_rotation = direction;
    // Otherwise the next ApplyForces would turn the actor back to the older input.
    last_inputMove = direction;
}

void Actor::ApplyForces()
{
    if (isAlive())
    {
        RotateSnapTo(last_inputMove);
    }
}

void Actor::MoveActor()
{
    CheckForSquishing(ObstacleLayers(), 0);
    CalculateVelocityDrag();
    moveAmount = velocity;
    // A slide or a stop in here also rewrites velocity, so last_velocity is taken afterwards.
    moveAmount = CheckForCollisions(moveAmount);
    const ActorContext* const ctx = Context();
    // The collision casts scale by the same fixedTime, so the path tested matches the distance
    // moved.
    const Fixed step = ctx ? ctx->fixedTime : dm::core::kFixedStep;
    TS_Position(TS_Position() + moveAmount * step);
    last_velocity = velocity;
}

void Actor::DeflectColliderImmediately(ColliderHandle col, int physicsFrameDelay)
{
    // A delay of 0 becomes 2 and registers the removal at 1; a delay of 5 registers it at 4.
    const int delay = physicsFrameDelay < 2 ? 2 : physicsFrameDelay;
    AddDeflectCollider(col);
    if (Context() && Context()->services)
    {
        Context()->services->RegisterFrame(delay - 1, [this, col] { RemoveDeflectCollider(col); });
    }
}

void Actor::DeflectCollider(ColliderHandle col, int physicsFrameDelay)
{
    const int delay = physicsFrameDelay < 2 ? 2 : physicsFrameDelay;
    if (!Context() || !Context()->services)
    {
        return;
    }
    Context()->services->RegisterFrame(1, [this, col] { AddDeflectCollider(col); });
    Context()->services->RegisterFrame(delay - 1, [this, col] { RemoveDeflectCollider(col); });
}

void Actor::DisableActor()
{
    velocity = {};
    DisableColliders();
    Send(BattleConst::ACTOR_DISABLE_ACTOR);
}

void Actor::DisableColliders()
{
    if (Context() && Context()->physics)
    {
        Context()->physics->World().SetEnabled(physicsCollider, false);
    }
}

}  // namespace GamePlay
