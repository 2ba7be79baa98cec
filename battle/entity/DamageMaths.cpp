/*
 * Routes damage calls to the functions registered in the battle's DamageMaths slot, and falls back
 * to plain figures when the slot or the particular entry is empty. Each entry is tested on its
 * own, so a battle may register some and leave the others to the fallback.
 */
#include "battle/entity/DamageMaths.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"

#include <vector>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;

namespace
{

DamageMaths* Maths()
{
    return BattleContext::Current().FindSlot<DamageMaths>();
}

}  // namespace

Fixed DamageMaths::CalculateThrowDamage(const DiscHit& disc, Actor& target, DamageType& type)
{
    // Set before the call, so the caller gets a valid type even when the registered function
    // leaves it alone.
    type = DamageType::DefaultDamage;
    if (DamageMaths* maths = Maths(); maths != nullptr && maths->throwDamage)
    {
        return maths->throwDamage(disc, target, type);
    }
    // A disc without an owner or property deals zero. Otherwise a throwDamage of 10 at a
    // damageRate of 0.5 gives 5.
    const Fixed base =
        disc.owner != nullptr && disc.owner->property ? disc.owner->property->throwDamage() : Fixed::Zero();
    return base * disc.damageRate;
}

Fixed DamageMaths::CalculateMeleeDamage(Actor& attacker, Actor& target, DamageType& type)
{
    type = DamageType::DefaultDamage;
    if (DamageMaths* maths = Maths(); maths != nullptr && maths->meleeDamage)
    {
        return maths->meleeDamage(attacker, target, type);
    }
    return attacker.property ? attacker.property->meleeDamage() : Fixed::Zero();
}

void DamageMaths::TakeDamage(Actor& target, std::span<const DamageData> entries, DamegeSource source,
                             std::int64_t attackerId)
{
    if (DamageMaths* maths = Maths(); maths != nullptr && maths->takeDamage)
    {
        maths->takeDamage(target, entries, source, attackerId);
        return;
    }
    BattleUtil::ApplyDamege(&target, std::vector<DamageData>(entries.begin(), entries.end()), source,
                            attackerId);
}

void DamageMaths::TakeDamage(Actor& target, Fixed damage, DamageType type, DamegeSource source,
                             std::int64_t attackerId, bool isFreez)
{
    const DamageData entry{type, damage, isFreez};
    // The span points at the local entry, so it is valid only during this call; a takeDamage
    // function that needs the data later must copy it.
    TakeDamage(target, std::span<const DamageData>(&entry, 1), source, attackerId);
}

}  // namespace GamePlay
