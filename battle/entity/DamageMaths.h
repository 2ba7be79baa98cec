#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/Actor.h"
#include "battle/entity/DamageDefine.h"
#include "battle/entity/DiscHit.h"

#include <cstdint>
#include <functional>
#include <span>

namespace GamePlay
{

/// The damage maths as the targets below combat call it (the hero's colliders, the projectiles). The
/// combat target fills it at battle set-up (BattleContext::Current().Slot<DamageMaths>()); the static
/// operations fall back to plain figures for an entry left empty. Main thread.
struct DamageMaths
{
    using Fixed = dm::engine::fixmath::Fixed;

    /// A disc striking `target`: the damage and its type (the type starts as DefaultDamage).
    std::function<Fixed(const DiscHit& disc, Actor& target, DamageType& type)> throwDamage;
    /// One melee strike of `attacker` on `target` (critical chance rolled per call).
    std::function<Fixed(Actor& attacker, Actor& target, DamageType& type)> meleeDamage;
    /// Applies the entries to `target` while the battle is Playing (armour, shield, revenge, damage).
    std::function<void(Actor& target, std::span<const DamageData> entries, DamegeSource source,
                       std::int64_t attackerId)>
        takeDamage;

    /// Without maths: the owner's throwDamage × damageRate, DefaultDamage.
    static Fixed CalculateThrowDamage(const DiscHit& disc, Actor& target, DamageType& type);
    /// Without maths: the attacker's meleeDamage, DefaultDamage.
    static Fixed CalculateMeleeDamage(Actor& attacker, Actor& target, DamageType& type);
    /// Without maths: each entry through the target's BeHit (BattleUtil::ApplyDamege).
    static void TakeDamage(Actor& target, std::span<const DamageData> entries, DamegeSource source,
                           std::int64_t attackerId);
    /// The single-value form: one entry of that value, type and freeze flag.
    static void TakeDamage(Actor& target, Fixed damage, DamageType type, DamegeSource source,
                           std::int64_t attackerId, bool isFreez);
};

}  // namespace GamePlay
