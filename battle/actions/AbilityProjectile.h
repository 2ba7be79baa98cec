#pragma once

#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityEnums.h"
#include "battle/ability/ActionWrapper.h"
#include "battle/ability/TargetWrapper.h"
#include "battle/player/ProjectileBase.h"

#include <memory>
#include <string>

namespace GamePlay
{

/// The body an ability's projectile action fires: it flies on the projectile base, may lay a trail of
/// fire or ice cells, and reports what it meets to the ability that fired it (OnProjectileHit with the
/// unit, OnProjectileHitPoint with the point where it stopped); the ability's handlers decide what a
/// hit does. The base of the seven flight kinds. Main thread of the battle.
class AbilityProjectile : public ProjectileBase
{
public:
    using Wrapper = AbilitySystem::ActionWrapper;
    using Target = std::shared_ptr<AbilitySystem::TargetWrapper>;

    /// The projectile's own copy of the action that fired it; back to its pool in Dispose.
    std::shared_ptr<Wrapper> sourceAction;
    bool isFreeze = false;
    bool isFire = false;
    Fixed slimeDistance;
    Fixed fireDistance;
    bool isBurning = false;
    bool isSliming = false;
    bool ignoreObstacle = false;
    /// The side of the owner when it was shot: a monster's shot keeps it after the monster is gone.
    TeamType team = TeamType::None;

    // The projectile's own virtual operations, after those of the base, in this order.
    /// Starts a flight for the action: the caster throws, the record is read, the throw starts. A shot
    /// without a caster is refused (logged) and recycled.
    virtual void Shoot(const Wrapper& wrapper, Vec2 direction, Fixed strength, Fixed duration);
    /// Reads the projectile record (scale, start height, look); the kinds read their own fields after.
    virtual void SetAction();
    virtual void HitTarget(Vec2 normal, const Target& target);
    virtual void OnHitPoint(Vec2 normal, const Target& target);
    virtual void OnHitActor(Vec2 normal, const Target& target);
    virtual void HitRecycle(Vec2 normal);

    void SetTail(AbilitySystem::ProjectileTail tail);
    /// Opponents of the side (ENEMY), friends (FRIEND) or all, by the team type of the ability that
    /// fired it; a point passes.
    bool IsTargetTeam(const AbilitySystem::TargetWrapper& target) const;
    /// The trail: fire and ice cells behind the projectile while it is far enough from its owner.
    void CalculateCell();
    void RegisterCell(std::int32_t cellType, float duration, float spacing);

    void Init() override;
    void Reset() override;
    void Dispose() override;
    void MoveProjectile() override;
    void OnCollision_Obstacle(Vec2 normal, ColliderHandle collider) override;
    void OnCollision_Damage(Vec2 normal, ColliderHandle collider) override;
    using ProjectileBase::OnCollision_Damage;
    void GameObjectRecycle(bool vanish) override;
    void FoldState(StateHasher& hasher) const override;

protected:
    /// The record of the source action as R, or none.
    template <typename R>
    R* Record() const;
    /// Ends a flight that cannot go on (a fault of the content or of the caller), logged once.
    void Refuse(const std::string& why);

private:
    /// The team type of the firing ability, kept from the shot for when its runner is gone.
    AbilitySystem::TargetTeamType targetTeamType_ = AbilitySystem::TargetTeamType::ENEMY;
};

template <typename R>
R* AbilityProjectile::Record() const
{
    return sourceAction ? dynamic_cast<R*>(sourceAction->action.get()) : nullptr;
}

}  // namespace GamePlay
