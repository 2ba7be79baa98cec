/*
 * Runs one link of a chain shot: Setup gives ProjectileBase a fixed strength and lifetime, then
 * applies the link number, the look and the size. Hitting an obstacle recycles the link. Hitting
 * an actor deals damage that grows with the link number, offers the effects slot the next link and
 * finishes with StrikeAndStop. Both collision overrides run the base handler first.
 */
#include "battle/player/Chain.h"

#include "assets/lookup/ResPathConst.h"

#include "battle/entity/BattleUtil.h"
#include "battle/entity/DamageMaths.h"
#include "battle/player/DiscEffects.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerViews.h"
#include "battle/player/PlayerWorld.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

const Fixed kChainStrength = Fixed::FromInt(600);
const Fixed kChainSeconds = Fixed::FromInt(10);

}  // namespace

void Chain::Init()
{
    // A pooled projectile keeps its path from the first time.
    if (appearPath.empty())
    {
        appearPath = PlayerWorld::ViewPath("DiscAppear", &ResPathConst::SIMPLE_DISC_APPEARANCE_PREFAB);
    }
    ProjectileBase::Init();
}

void Chain::Setup(Actor* owner, std::int32_t count, Vec2 direction, std::int32_t equipid)
{
    ProjectileBase::Setup(owner, direction, kChainStrength, kChainSeconds);
    multiCount = count;
    SetEquip(equipid);
    const Property* stats = owner != nullptr ? owner->property.get() : nullptr;
    // Without an owner or its statistics, radius and scale stay at whatever they were before this
    // call.
    if (stats != nullptr)
    {
        SetRadius(stats->discColliderRadius());
        SetSacle(stats->discScaleFactor());
    }
}

void Chain::SetEquip(std::int32_t id)
{
    equipmentID = id;
    if (auto* view = Appearance<IDiscAppear>())
    {
        view->Setup(id);
    }
}

void Chain::OnCollision_Obstacle(Vec2 normal, ColliderHandle collider)
{
    ProjectileBase::OnCollision_Obstacle(normal, collider);
    GameObjectRecycle(false);
}

void Chain::OnCollision_Damage(Actor* target)
{
    ProjectileBase::OnCollision_Damage(target);
    Actor* hero = owner();
    if (target == nullptr || hero == nullptr)
    {
        return;
    }
    Fixed damage = hero->property ? hero->property->throwDamage() : Fixed::Zero();
    if (dynamic_cast<Player*>(hero) != nullptr)
    {
        // With throw damage 100 and a ratio of 0.5, link 0 deals 100, link 1 deals 150 and link 2
        // deals 200. An owner that is not a Player deals the plain throw damage.
        damage = damage + Fixed::FromInt(multiCount) * hero->skill_discBounceDamageRatio * damage;
    }
    DamageMaths::TakeDamage(*target, damage, DamageType::DefaultDamage, DamegeSource::disc, hero->guid,
                            false);
    if (IDiscEffects* effects = DiscEffectsSlot::Current())
    {
        effects->SpawnChain(*hero, *target, multiCount, equipmentID);
    }
    StrikeAndStop(*target);
}

void Chain::FoldState(StateHasher& hasher) const
{
    ProjectileBase::FoldState(hasher);
    // The link number enters the damage, so simulations that disagree on it would drift apart.
    hasher.Fold(multiCount);
}

}  // namespace GamePlay
