/*
 * Flies and resolves the projectile that an ability action fires. Shoot copies the action, takes
 * the caster's side and starts the throw; each move then lays trail cells, while collisions wrap
 * what was met as a target and pass it to HitTarget. HitTarget raises the matching event on the
 * copied action first and ends the flight after. Event handlers and base calls can end the flight
 * early, so later steps test enable and sourceAction again instead of relying on an earlier test.
 */
#include "battle/actions/AbilityProjectile.h"

#include "core/util/FixedStep.h"
#include "core/util/VectorExt.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityRunner.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/ModifierRunner.h"
#include "battle/ability/ProjectileActions.h"
#include "battle/actions/ActionServices.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/CellManager.h"
#include "battle/player/PlayerWorld.h"

namespace GamePlay
{

using AbilitySystem::AbilityBattle;
using AbilitySystem::AbilityEventType;
using AbilitySystem::TargetWrapper;
using dm::engine::fixmath::FixedVector2;

namespace
{

// Travel that must build up before the next trail cell. The test is strictly greater and the
// counter restarts at zero, not at the remainder: steps of 0.3 give 0.3 (no cell), then 0.6 (cell,
// back to 0).
const Actor::Fixed kCellSpacingThreshold = Actor::Fixed::FromFloat(0.4f);

// The team type of the ability the action belongs to: the firing runner's, else that of the ability
// declaring the action (a modifier's action, whose runner has no ability), else ENEMY.
AbilitySystem::TargetTeamType TeamTypeOf(const AbilitySystem::ActionWrapper& w)
{
    if (const auto runner = w.ability(); runner && runner->data)
    {
        return runner->data->targetTeamType;
    }
    // The declaring ability is held weakly here and below, so one that has been freed falls
    // through to the next source instead of being read.
    if (const auto modifier = w.modifier(); modifier && modifier->data)
    {
        if (const auto ability = modifier->data->owner.lock())
        {
            return ability->targetTeamType;
        }
    }
    if (w.action)
    {
        if (const auto ability = w.action->ability.lock())
        {
            return ability->targetTeamType;
        }
    }
    return AbilitySystem::TargetTeamType::ENEMY;
}

}  // namespace

// Setup and the copy of the action come before the caster test, so a refused shot has been set up
// and holds its action when it is recycled. The team and team type are stored before the throw
// because collisions read them later, when the caster or its runner may be gone.
void AbilityProjectile::Shoot(const Wrapper& wrapper, Vec2 direction, Fixed strength, Fixed duration)
{
    auto* caster = dynamic_cast<Actor*>(wrapper.caster());
    Setup(caster, direction, strength, duration);
    sourceAction = Wrapper::Copy(wrapper);
    if (!caster)
    {
        // The side of the shot comes from its thrower; without one it has none to keep.
        Refuse("an ability projectile without a caster is not shot");
        return;
    }
    team = caster->Team;
    targetTeamType_ = TeamTypeOf(wrapper);
    SetAction();
    // SetAction can end in Refuse, which recycles the projectile, so the throw starts only if the
    // projectile is still enabled and still holds its action.
    if (enable && sourceAction)
    {
        StartThrow();
    }
}

void AbilityProjectile::SetAction()
{
    // Null both when there is no source action and when the action is of another type; either way
    // the shot is refused.
    const auto* record = Record<AbilitySystem::Projectile>();
    if (!record)
    {
        Refuse("an ability projectile was shot by an action that is no projectile action");
        return;
    }
    SetSacle(AbilitySystem::ToFixed(record->startRadius));
    SetHight(Fixed::FromFloat(record->startPosition.z));
    // The look is optional: without a presentation the projectile flies and hits just the same.
    if (auto* view = AbilitySystem::AbilityActionServices::Current().presentation)
    {
        view->LoadModel(*this, record->effectName);
    }
}

// At most one of the two flags is set afterwards; a tail that is neither fire nor ice clears both.
void AbilityProjectile::SetTail(AbilitySystem::ProjectileTail tail)
{
    isFire = tail == AbilitySystem::ProjectileTail::Fire;
    isFreeze = tail == AbilitySystem::ProjectileTail::Ice;
}

bool AbilityProjectile::IsTargetTeam(const TargetWrapper& target) const
{
    if (target.isPoint())
    {
        return true;
    }
    // A unit that is not an Actor has no side to compare, so it never counts as a target.
    const auto* actor = dynamic_cast<const Actor*>(target.Unit());
    if (!actor)
    {
        return false;
    }
    const bool opponent = BattleExtension::AreOpponents(*actor, team);
    // Read from the firing ability while its runner lives; the shot's own copy after.
    const bool live = sourceAction && !sourceAction->runner.expired();
    return TargetWrapper::IsTargetTeam(opponent, live ? TeamTypeOf(*sourceAction) : targetTeamType_);
}

void AbilityProjectile::HitTarget(Vec2 normal, const Target& target)
{
    if (!target || !sourceAction)
    {
        return;
    }
    // With ignoreObstacle set, a point raises no event and does not stop the projectile, so it
    // flies on through obstacles.
    if (target->isPoint() && !ignoreObstacle)
    {
        // The handlers run while the projectile is still in flight.
        sourceAction->TriggerEvent(AbilityEventType::OnProjectileHitPoint, target,
                                   AbilitySystem::NamedValueList());
        OnHitPoint(normal, target);
    }
    // Tested afresh because the point branch above, or a handler it ran, may have recycled the
    // projectile. The team is checked here too, so a direct call to HitTarget obeys the same rule
    // as a collision.
    if (enable && sourceAction && target->isUnit() && IsTargetTeam(*target))
    {
        sourceAction->TriggerEvent(AbilityEventType::OnProjectileHit, target,
                                   AbilitySystem::NamedValueList());
        OnHitActor(normal, target);
    }
}

void AbilityProjectile::OnHitPoint(Vec2, const Target&)
{
    // A handler may already have ended the flight; GameObjectRecycle returns at once when the
    // projectile is not enabled, so ending it again is harmless.
    GameObjectRecycle(true);
}

void AbilityProjectile::OnHitActor(Vec2 normal, const Target&)
{
    HitRecycle(normal);
}

void AbilityProjectile::HitRecycle(Vec2 normal)
{
    // The effect is placed before the recycle, while position() is still the place of the hit.
    BattleUtil::PlayVFXHit(normal, position(), 100.0f);
    GameObjectRecycle(true);
}

// Runs once a move, after the position has changed. It adds the step's length to the counter of
// the active tail, decides from the owner's distance whether the trail is on, and lays a cell when
// enough travel has built up. Without a live owner the on/off flags keep their last value, so a
// trail that was on goes on.
void AbilityProjectile::CalculateCell()
{
    const Fixed step = (moveAmount * dm::core::kFixedStep).Magnitude();
    if (isFire)
    {
        fireDistance += step;
    }
    else if (isFreeze)
    {
        slimeDistance += step;
    }
    Actor* o = LiveOwner();
    if (o && (isFreeze || isFire))
    {
        const Vec2 p = TS_Position();
        const Vec2 away = p - o->TS_Position();
        const Fixed speedLimit = o->speedLimit();
        // A zero speed limit would divide by zero; the ratio then counts as 0 and the threshold
        // stays at 4.5.
        const Fixed r = speedLimit == Fixed::Zero() ? Fixed::Zero() : o->velocity.Magnitude() / speedLimit;
        // The dot product of two unit vectors: 1 when the owner moves straight at the projectile,
        // -1 when it moves straight away. At full speed the threshold is therefore 4.5 + 7 = 11.5
        // or 4.5 - 7 = -2.5, and 4.5 for an owner standing still.
        const Fixed d = Vec2::Dot(o->velocity.Normalized(), away.Normalized());
        // Farther out while the owner runs toward the projectile, nearer while it runs away.
        const Fixed threshold = Fixed::FromFloat(4.5f) + d * r * Fixed::FromInt(7);
        const Fixed distance = away.Magnitude();
        const bool flying = movement() == Movement::Throwing || movement() == Movement::Returning;
        // Starting a trail takes flight, distance and speed together, but keeping it takes less.
        // At distance 6 with threshold 4.5 and speed 8, neither branch runs: a trail already on
        // stays on, and one that is off stays off. It stops once the projectile is dropped or back
        // within the threshold.
        if (flying && distance > threshold && velocity.Magnitude() > Fixed::FromInt(9))
        {
            isSliming = isSliming || isFreeze;
            isBurning = isBurning || isFire;
        }
        else if (!(movement() != Movement::Dropped && distance > threshold))
        {
            isBurning = false;
            isSliming = false;
        }
    }
    if (isBurning && fireDistance > kCellSpacingThreshold)
    {
        fireDistance = Fixed::Zero();
        RegisterCell(static_cast<std::int32_t>(CellManager::CellType::Fire), 1.25f, 0.4f);
    }
    if (isSliming && slimeDistance > kCellSpacingThreshold)
    {
        slimeDistance = Fixed::Zero();
        RegisterCell(static_cast<std::int32_t>(CellManager::CellType::Ice), 4.0f, 0.4f);
    }
}

// Puts one cell at the projectile and, after a long step, more behind it so that a fast shot
// leaves no gaps. The spacing must be above zero, since the fill loop advances by it.
void AbilityProjectile::RegisterCell(std::int32_t cellType, float duration, float spacing)
{
    const auto& cellSink = AbilitySystem::AbilityActionServices::Current().registerCell;
    Actor* o = LiveOwner();
    const auto put = [&](Vec2 at)
    {
        const dm::engine::fixmath::FloatVector2 p{at.x.ToFloat(), at.y.ToFloat()};
        // An installed sink replaces the battle's own grid; a cell never goes to both.
        if (cellSink)
        {
            cellSink(cellType, p, duration, o);
        }
        else
        {
            CellManager::Instance().RegisterCell(static_cast<CellManager::CellType>(cellType), p, duration, o,
                                                 false);
        }
    };
    const Vec2 p = TS_Position();
    put(p);
    const Fixed length = (moveAmount * dm::core::kFixedStep).Magnitude();
    const Fixed gap = Fixed::FromFloat(spacing);
    if (length > gap * Fixed::FromInt(2))
    {
        // Fill the step's travel behind the projectile, one cell a spacing.
        const Vec2 back = moveAmount.Normalized();
        // The distance grows before each cell, so the last one can lie beyond the step's length. A
        // step of 1.0 with spacing 0.4 puts cells at 0.4, 0.8 and 1.2 behind, besides the one at
        // the projectile.
        for (Fixed s = Fixed::Zero(); s < length;)
        {
            s += gap;
            put(p - back * s);
        }
    }
}

void AbilityProjectile::Init()
{
    // Set ahead of the base Init so that the path is in place when the base runs.
    appearPath = "ProjectileAppear";
    ProjectileBase::Init();
}

void AbilityProjectile::Reset()
{
    ProjectileBase::Reset();
    sourceAction.reset();
    isFreeze = false;
    isFire = false;
    isBurning = false;
    isSliming = false;
    slimeDistance = Fixed::Zero();
    fireDistance = Fixed::Zero();
    team = TeamType::None;
    // Half the collider's width along x serves as the radius for both hits and obstacles: bounds
    // from 1 to 2 give 0.5. Without physics or bounds the radii stay as they were.
    if (auto* physics = PlayerWorld::Physics())
    {
        if (const auto bounds = physics->World().BoundsOf(projectileCollider))
        {
            colliderRadius = Fixed::FromFloat((bounds->max.x - bounds->min.x) * 0.5f);
            obstacleColliderRadius = colliderRadius;
        }
    }
}

void AbilityProjectile::Dispose()
{
    if (sourceAction)
    {
        // The copy goes back before the base is disposed, and the reset leaves the member empty
        // whatever the call did with the pointer.
        Wrapper::Recycle(std::move(sourceAction));
        sourceAction.reset();
    }
    ProjectileBase::Dispose();
}

void AbilityProjectile::MoveProjectile()
{
    ProjectileBase::MoveProjectile();
    // The base move can end the flight, and a recycled projectile must lay no more cells.
    if (enable)
    {
        CalculateCell();
    }
}

void AbilityProjectile::OnCollision_Obstacle(Vec2 normal, ColliderHandle collider)
{
    ProjectileBase::OnCollision_Obstacle(normal, collider);
    const Vec2 p = TS_Position();
    // The wrapper is borrowed for this one call and goes back to its pool as soon as HitTarget
    // returns.
    auto at = TargetWrapper::Wrapper(p.x.ToFloat(), p.y.ToFloat());
    HitTarget(normal, at);
    TargetWrapper::Recycle(std::move(at));
}

void AbilityProjectile::OnCollision_Damage(Vec2 normal, ColliderHandle collider)
{
    ProjectileBase::OnCollision_Damage(normal, collider);
    // The base handler runs first and may have ended the flight, hence the enable test. Only
    // colliders tagged as damage colliders count, and the owner is never hit by its own shot.
    if (!enable || !PlayerWorld::CompareTag(collider, "DamageCollider"))
    {
        return;
    }
    Actor* actor = PlayerWorld::ActorOf(collider);
    if (!actor || actor == LiveOwner())
    {
        return;
    }
    auto target = TargetWrapper::Wrapper(*actor);
    if (IsTargetTeam(*target))
    {
        HitTarget(normal, target);
    }
    TargetWrapper::Recycle(std::move(target));
}

void AbilityProjectile::GameObjectRecycle(bool vanish)
{
    // Makes repeated calls harmless, which the hit paths depend on: an event handler and the hit
    // method after it may both recycle.
    if (!enable)
    {
        return;
    }
    // Owner and monster part are looked up while the projectile is still in flight, because they
    // are needed after the base has recycled it.
    Actor* o = LiveOwner();
    AbilitySystem::IAbilityMonster* monster =
        o ? AbilitySystem::AbilityActionServices::Current().MonsterOf(*o) : nullptr;
    ProjectileBase::GameObjectRecycle(vanish);
    // After leaving the owner's list, so a dead owner whose last projectile this was can go now.
    if (monster && !o->isAlive())
    {
        monster->OnEvaporation();
    }
}

// Hashes can be compared only between runs that fold the same fields in the same order, so a new
// field that steers the flight has to be added here for all of them.
void AbilityProjectile::FoldState(StateHasher& hasher) const
{
    ProjectileBase::FoldState(hasher);
    hasher.Fold(isFreeze);
    hasher.Fold(isFire);
    hasher.Fold(isBurning);
    hasher.Fold(isSliming);
    hasher.Fold(slimeDistance);
    hasher.Fold(fireDistance);
    hasher.Fold(ignoreObstacle);
    hasher.Fold(static_cast<std::int32_t>(team));
}

// The projectile is recycled on return, so callers must stop or test enable before going on, as
// SetAction and Shoot do.
void AbilityProjectile::Refuse(const std::string& why)
{
    AbilityBattle::Current().LogOnce(why);
    GameObjectRecycle(true);
}

}  // namespace GamePlay
