#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/combat/CombatTypes.h"
#include "battle/combat/DamageData2.h"
#include "battle/entity/Actor.h"

#include <cstdint>
#include <memory>

namespace GamePlay
{

/// What the damage maths reads of a Sniper powerup; the powerup implements it.
class ISniperRates
{
public:
    virtual ~ISniperRates() = default;
    virtual bool SniperEnabled() const = 0;
    virtual dm::engine::fixmath::Fixed minSniperRate() const = 0;
    virtual dm::engine::fixmath::Fixed maxSniperRate() const = 0;
    virtual dm::engine::fixmath::Fixed sniperRate() const = 0;
};

/// What the damage maths reads of a JumpDamageUp powerup.
class IJumpDamageUpRatio
{
public:
    virtual ~IJumpDamageUpRatio() = default;
    virtual dm::engine::fixmath::Fixed jumpDamageUpRatio() const = 0;
};

/// The battle's damage arithmetic and its one entry point for applying damage. Fixed point throughout
/// (the back-hit angle alone is measured in floats on scene positions), in the stated order: another
/// order of multiplications gives other results.
class DamageExt
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    DamageExt() = delete;

    /// A disc hit; the attacker is the disc's owner. The critical roll draws once.
    static Fixed CalculateThrowDamage(const DiscHit& disc, Actor& hurt, DamageType& damageType);
    /// A melee strike of the attacker; the critical roll draws once.
    static Fixed CalculateMeleeDamage(Actor& attacker, Actor& hurt, DamageType& damageType);

    /// One entry through the list form.
    static void TakeDamage(Actor* actor, Fixed damage, DamageType type, DamegeSource source,
                           std::int64_t attackerID, bool isFreez);
    /// Takes the list: outside Playing nothing is applied; otherwise armour by source (at most 1, so a
    /// hit never heals), the shield entry by entry and the injured-up ratio change each entry but the
    /// heal and energy ones, then the victim takes them. The list is always recycled.
    static void TakeDamage(Actor* actor, std::shared_ptr<DamageData2> damege, DamegeSource sourceType,
                           std::int64_t attackerID);
    /// A heal of value × the actor's skill_MaxSPDamageUpRatio as a Return entry (capped by the victim
    /// at its HpLimit).
    static void ReturnBlood(Actor* actor, Fixed value, std::int64_t casterid);

    // The factors; each is 1 unless its condition holds.
    static Fixed BackDamage(Actor& attacker, Actor& target, dm::engine::fixmath::FloatVector2 point);
    static Fixed CriticalFactor(Actor& attacker);
    static Fixed FreezeDamageUpFactor(Actor& attacker, Actor& target);
    static Fixed SniperFactor(Actor& attacker, Actor& target);
    static Fixed DamagDeepenFactor(Actor& hurt);
    static Fixed JumpDamageUpFactor(const DiscHit& disc);
    static Fixed MaxSPFactor(Actor& attacker);
    static Fixed MultiDiscFactor(const DiscHit& disc);
    static Fixed DiscModelFactor(const DiscHit& disc);
    static Fixed RevengeDamageUpRatio(Actor& actor);
    static Fixed RevengeInjuredUpRatio(Actor& actor);
    /// The damage left after the shield; the shield drops by the whole damage.
    static Fixed SubtractShield(Actor& hurt, Fixed damage);

    /// The hit comes from behind the target: the angle between its back and the hit point is at most
    /// the game's BackDamageAngle (a point at the target's own position counts).
    static bool IsBackHit(const Actor& target, dm::engine::fixmath::FloatVector2 point);
};

}  // namespace GamePlay
