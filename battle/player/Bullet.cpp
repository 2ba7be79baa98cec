/*
 * Adds fixed damage and an end on impact to the shared projectile. Each hook runs the
 * ProjectileBase version first, then an obstacle recycles the shot and an actor takes the damage
 * and stops it.
 */
#include "battle/player/Bullet.h"

#include "assets/lookup/ResPathConst.h"

#include "battle/entity/BattleUtil.h"
#include "battle/entity/DamageMaths.h"
#include "battle/player/PlayerWorld.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

void Bullet::Init()
{
    // A pooled projectile keeps its path from the first time.
    if (appearPath.empty())
    {
        appearPath = PlayerWorld::ViewPath("DiscAppear", &ResPathConst::SIMPLE_DISC_APPEARANCE_PREFAB);
    }
    ProjectileBase::Init();
}

void Bullet::Setup(Actor* owner, Vec2 direction, Fixed strength, Fixed duration)
{
    ProjectileBase::Setup(owner, direction, strength, duration);
    // Copied here, so later changes to the owner do not alter a shot in flight; without an owner
    // or its property the shot deals zero.
    throwDamage = owner != nullptr && owner->property ? owner->property->throwDamage() : Fixed::Zero();
}

void Bullet::OnCollision_Obstacle(Vec2 normal, ColliderHandle collider)
{
    ProjectileBase::OnCollision_Obstacle(normal, collider);
    GameObjectRecycle(false);
}

// Only forwards. Overriding just one of the two overloads would hide the other from calls made on
// a Bullet.
void Bullet::OnCollision_Damage(Vec2 normal, ColliderHandle collider)
{
    ProjectileBase::OnCollision_Damage(normal, collider);
}

void Bullet::OnCollision_Damage(Actor* target)
{
    ProjectileBase::OnCollision_Damage(target);
    if (target == nullptr)
    {
        return;
    }
    // A shot whose owner is missing reports guid 0 as the source.
    DamageMaths::TakeDamage(*target, throwDamage, DamageType::DefaultDamage, DamegeSource::disc,
                            owner() != nullptr ? owner()->guid : 0, false);
    StrikeAndStop(*target);
}

}  // namespace GamePlay
