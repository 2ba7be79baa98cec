/*
 * Works out the value of a disc hit or a melee strike and applies damage and heals to an actor.
 * The two Calculate functions multiply an attacker's stat by separate factors and choose one
 * DamageType to label the hit; they leave the victim untouched. TakeDamage then lowers the entries
 * of a pooled list by armour and shield, raises them by the injured-up ratio, and passes them to
 * BattleUtil::ApplyDamege. The list pool and the random source both come from
 * BattleContext::Current().
 */
#include "battle/combat/DamageExt.h"

#include "engine/fixmath/FixedMath.h"

#include "core/util/Chance.h"

#include "battle/combat/CombatMath.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IHeroCombat.h"

#include "generated/tables/ConstCfg.h"

#include <cmath>

namespace GamePlay
{

using CombatMath::Stat;
using dm::engine::fixmath::FloatVector2;
using Fixed = DamageExt::Fixed;

namespace
{

// Accepts null, so a disc's owner can be tested here and dereferenced afterwards.
bool IsHero(const Actor* actor)
{
    return actor != nullptr && actor->Kind() == ActorKind::Hero;
}

// A player without the skill reads as index 0.
std::int32_t SkillIndex(const Actor& player, PowerupType type)
{
    const Skill* skill = BattleExtension::FindSkillByType(player, type);
    return skill != nullptr ? skill->Index : 0;
}

// Null when the skill is absent and also when its powerup does not implement T; the callers answer
// both with a factor of 1.
template <typename T>
const T* PowerupOf(const Actor& player, PowerupType type)
{
    const Skill* skill = BattleExtension::FindSkillByType(player, type);
    return skill != nullptr ? dynamic_cast<const T*>(skill->powerup) : nullptr;
}

// A missing context or missing services counts as not playing, which makes TakeDamage drop the
// damage.
bool IsPlaying()
{
    const ActorContext* context = Actor::Context();
    return context != nullptr && context->services != nullptr && context->services->IsPlaying();
}

}  // namespace

std::shared_ptr<DamageData2> DamageData2::GetObj()
{
    return BattleContext::Current().Pool<DamageData2>().GetObj();
}

// The pool is looked up through the current battle, as in GetObj, so a list has to go back while
// the battle it came from is still current.
void DamageData2::Recycle(std::shared_ptr<DamageData2> obj)
{
    BattleContext::Current().Pool<DamageData2>().Recycle(std::move(obj));
}

bool DamageExt::IsBackHit(const Actor& target, FloatVector2 point)
{
    const FloatVector2 up = CombatMath::TS_Up(target).ToFloat();
    const FloatVector2 t = CombatMath::SceneXY(target);
    // The target's back is its up vector negated. With up (0, 1) at the origin, a point at (0, -2)
    // gives cosine 1 and 0 degrees, straight from behind; a point at (0, 2) gives cosine -1 and
    // 180 degrees.
    const FloatVector2 a{-up.x, -up.y};
    const FloatVector2 b{point.x - t.x, point.y - t.y};
    const float lengths =
        static_cast<float>(std::sqrt(static_cast<double>((a.x * a.x + a.y * a.y) * (b.x * b.x + b.y * b.y))));
    float angle = 0.0f;
    // With a length near zero there is no direction to measure and the division would fail, so the
    // angle stays 0.
    if (!(lengths < 1e-15f))
    {
        float cosine = (a.x * b.x + a.y * b.y) / lengths;
        // Rounding can push the quotient slightly past 1; acos would then return NaN, and the
        // comparison below would turn a direct back hit into a miss.
        cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
        angle = static_cast<float>(std::acos(static_cast<double>(cosine))) * 57.29578f;
    }
    return angle <= ConstCfg::BackDamageAngle();
}

Fixed DamageExt::BackDamage(Actor& attacker, Actor& target, FloatVector2 point)
{
    return IsBackHit(target, point) ? Fixed::One() + Stat(attacker, &Property::backDamageRate) : Fixed::One();
}

Fixed DamageExt::CriticalFactor(Actor& attacker)
{
    // Both parts are ratios and the roll wants percent: 0.2 + 0.05 becomes 25.
    const Fixed chance =
        (Stat(attacker, &Property::critProb) + attacker.skill_outOfFightCriticalRatio) * Fixed::FromInt(100);
    // A second call for the same hit would roll again and might disagree, so callers keep the
    // result for both the label and the product.
    if (Chance::PercentageTrue(chance, BattleContext::Current().Random()))
    {
        return Fixed::One() + Stat(attacker, &Property::critBonusRatio);
    }
    return Fixed::One();
}

Fixed DamageExt::FreezeDamageUpFactor(Actor& attacker, Actor& target)
{
    // A frozen target still gives exactly 1 when the attacker's ratio is 0, and the hit is then
    // not labelled as freeze damage.
    return target.HasBuff(BuffType::Freeze) ? Fixed::One() + attacker.skill_freezeDamageUpRatio
                                            : Fixed::One();
}

Fixed DamageExt::SniperFactor(Actor& attacker, Actor& target)
{
    if (!IsHero(&attacker))
    {
        return Fixed::One();
    }
    const auto* sniper = PowerupOf<ISniperRates>(attacker, PowerupType::Sniper);
    if (sniper == nullptr || !sniper->SniperEnabled())
    {
        return Fixed::One();
    }
    const Fixed distance = (attacker.TS_Position() - target.TS_Position()).Magnitude();
    // sniperRate is the distance worth a factor of 1. With rate 4 and limits 1 to 2, a distance of
    // 6 gives 1.5, while 12 gives 3 and is cut to 2.
    return Clamp(distance / sniper->sniperRate(), sniper->minSniperRate(), sniper->maxSniperRate());
}

Fixed DamageExt::DamagDeepenFactor(Actor& hurt)
{
    // The ratio sits on the victim, so it raises hits from any attacker while the buff lasts.
    return hurt.HasBuff(BuffType::DamageDeepen) ? Fixed::One() + hurt.skill_damageDeepenRatio : Fixed::One();
}

Fixed DamageExt::JumpDamageUpFactor(const DiscHit& disc)
{
    if (!disc.playerDisc || !disc.jumpDamageUp || !IsHero(disc.owner))
    {
        return Fixed::One();
    }
    const auto* jump = PowerupOf<IJumpDamageUpRatio>(*disc.owner, PowerupType::JumpDamageUp);
    // The powerup's ratio is the whole factor and is not added to 1: 1.3 means 30 percent more.
    return jump != nullptr ? jump->jumpDamageUpRatio() : Fixed::One();
}

Fixed DamageExt::MaxSPFactor(Actor& attacker)
{
    // Used as the whole factor, so the neutral value of the field is 1, not 0.
    return attacker.skill_MaxSPDamageUpRatio;
}

Fixed DamageExt::MultiDiscFactor(const DiscHit& disc)
{
    if (!disc.playerDisc || disc.discType == DiscType::Normal || !IsHero(disc.owner))
    {
        return Fixed::One();
    }
    const auto* hero = dynamic_cast<const IHeroCombat*>(disc.owner);
    const Fixed m =
        disc.owner->skill_MultiCount + Fixed::FromInt(hero != nullptr ? hero->ParallelCount() : 0);
    if (!(m > Fixed::Zero()))
    {
        return Fixed::One();
    }
    const Fixed base = Fixed::FromFloat(1.0f - ConstCfg::MultiDiscReductionAttenuation());
    const Fixed ratio = Fixed::FromFloat(ConstCfg::MultiDiscReductionRatio());
    // The base is raised to the number of extra discs. With attenuation 0.2, ratio 0.9, m = 2 and
    // a bonus of 0.1 this is 0.64 * 0.9 + 0.1 = 0.676. The clamp keeps the bonus from lifting a
    // disc above its normal damage.
    return Clamp01(dm::engine::fixmath::Pow(base, m) * ratio + disc.owner->skill_discMultiDamageRatio);
}

Fixed DamageExt::DiscModelFactor(const DiscHit& disc)
{
    if (!disc.playerDisc || !disc.discmodel || disc.owner == nullptr)
    {
        return Fixed::One();
    }
    return disc.owner->skill_discModelDamageUpRatio;
}

Fixed DamageExt::RevengeDamageUpRatio(Actor& actor)
{
    // A ratio of zero or below counts as 1, so this factor cannot lower damage.
    return actor.skill_RevengeDamageUpRatio > Fixed::Zero() ? Fixed::One() + actor.skill_RevengeDamageUpRatio
                                                            : Fixed::One();
}

Fixed DamageExt::RevengeInjuredUpRatio(Actor& actor)
{
    return actor.skill_RevengeBeHitUpRatio > Fixed::Zero() ? Fixed::One() + actor.skill_RevengeBeHitUpRatio
                                                           : Fixed::One();
}

Fixed DamageExt::CalculateThrowDamage(const DiscHit& disc, Actor& hurt, DamageType& damageType)
{
    // Set before the owner check, so the caller gets a valid type on the early return too.
    damageType = DamageType::DefaultDamage;
    if (disc.owner == nullptr)
    {
        return Fixed::Zero();
    }
    Actor& attacker = *disc.owner;
    const Fixed back = BackDamage(attacker, hurt, disc.position);
    const Fixed crit = CriticalFactor(attacker);
    const Fixed freeze = FreezeDamageUpFactor(attacker, hurt);
    const Fixed sniper = SniperFactor(attacker, hurt);
    const Fixed deepen = DamagDeepenFactor(hurt);
    const Fixed one = Fixed::One();
    // The label shows one cause, although all factors are multiplied in below. Freeze and sniper
    // come before crit, and crit before back. When freeze and sniper both apply, the higher skill
    // index wins and a tie goes to freeze.
    if (freeze > one && sniper > one)
    {
        damageType = SkillIndex(attacker, PowerupType::Sniper) > SkillIndex(attacker, PowerupType::SlimeDisc)
                         ? DamageType::SniperFactor
                         : DamageType::FreezeDamage;
    }
    else if (freeze > one)
    {
        damageType = DamageType::FreezeDamage;
    }
    else if (sniper > one)
    {
        damageType = DamageType::SniperFactor;
    }
    else if (crit > one)
    {
        damageType = DamageType::CritDamage;
    }
    else if (back > one)
    {
        damageType = DamageType::BackDamage;
    }
    Fixed d = Stat(attacker, &Property::throwDamage);
    // The subtract ratio takes its share of the stat first: 100 at 0.2 leaves 80 for the factors
    // to work on.
    d = d - d * attacker.skill_ExtraDisc_ThrowDamage_Subtract;
    d = d * sniper;
    d = d * freeze;
    d = d * disc.damageRate;
    d = d * JumpDamageUpFactor(disc);
    d = d * MaxSPFactor(attacker);
    d = d * MultiDiscFactor(disc);
    d = d * RevengeDamageUpRatio(attacker);
    d = d * DiscModelFactor(disc);
    d = d * crit;
    d = d * back;
    d = d * deepen;
    // Bounces add up linearly: three bounces at ratio 0.1 multiply the damage by 1.3.
    d = d + d * (Fixed::FromInt(disc.bounceNum) * attacker.skill_discBounceDamageRatio);
    // A share of the victim's HpLimit, added after the factors so that crit, back and the others
    // do not scale it. The two steps below still do.
    d = d + hurt.HpLimit() * attacker.skill_ultimateNextDamageRatio;
    if (attacker.skill_discHitCountRatio > Fixed::Zero())
    {
        d = d + (d * attacker.skill_discHitCountRatio) * Fixed::FromInt(disc.hitCount);
    }
    if (attacker.skill_discThroughActorDamageRatio > Fixed::Zero() && disc.throughActorCount > 0)
    {
        // Taken once however many actors the disc has passed: at ratio 0.2, three of them leave 80
        // of 100.
        d = d - d * attacker.skill_discThroughActorDamageRatio;
    }
    return d;
}

Fixed DamageExt::CalculateMeleeDamage(Actor& attacker, Actor& hurt, DamageType& damageType)
{
    // A strike has no disc position, so the attacker's own place decides whether it came from
    // behind.
    const Fixed back = BackDamage(attacker, hurt, CombatMath::SceneXY(attacker));
    const Fixed crit = CriticalFactor(attacker);
    const Fixed freeze = FreezeDamageUpFactor(attacker, hurt);
    const Fixed deepen = DamagDeepenFactor(hurt);
    const Fixed one = Fixed::One();
    // Same priority as for a throw, without the sniper case.
    damageType = freeze > one ? DamageType::FreezeDamage
                 : crit > one ? DamageType::CritDamage
                 : back > one ? DamageType::BackDamage
                              : DamageType::DefaultDamage;
    Fixed d = Stat(attacker, &Property::meleeDamage) * freeze;
    d = d * crit;
    d = d * back;
    d = d * deepen;
    d = d * RevengeDamageUpRatio(attacker);
    d = d + hurt.HpLimit() * attacker.skill_ultimateNextDamageRatio;
    return d;
}

void DamageExt::TakeDamage(Actor* actor, Fixed damage, DamageType type, DamegeSource source,
                           std::int64_t attackerID, bool isFreez)
{
    std::shared_ptr<DamageData2> list = DamageData2::GetObj();
    list->AddDamage(damage, type, isFreez);
    // Ownership moves on with the list, and the list form recycles it.
    TakeDamage(actor, std::move(list), source, attackerID);
}

void DamageExt::TakeDamage(Actor* actor, std::shared_ptr<DamageData2> damege, DamegeSource sourceType,
                           std::int64_t attackerID)
{
    if (!damege)
    {
        return;
    }
    if (actor == nullptr || !IsPlaying())
    {
        // The caller has given the list away, so it must be returned to the pool on this path as
        // well.
        DamageData2::Recycle(std::move(damege));
        return;
    }
    std::vector<DamageData>& entries = damege->damages;
    const std::size_t count = entries.size();
    // The count is taken once and the live size is tested too, so the loop neither handles
    // appended entries nor runs past a shortened list.
    for (std::size_t i = 0; i < count && i < entries.size(); ++i)
    {
        DamageData& entry = entries[i];
        // These entries keep their value; otherwise a shield would swallow a heal.
        if (entry.type == DamageType::Return || entry.type == DamageType::LoseSP ||
            entry.type == DamageType::ReturnSP)
        {
            continue;
        }
        Fixed armour;
        if (sourceType == DamegeSource::disc)
        {
            armour = Stat(*actor, &Property::throwArmor);
        }
        else if (sourceType == DamegeSource::melee)
        {
            armour = Stat(*actor, &Property::meleeArmor);
        }
        // Armour past 1 would turn the hit into a heal.
        armour = Min(armour, Fixed::One());
        // The shield works on what armour leaves, and the ratio on what the shield lets through.
        // Value 100, armour 0.3, shield 50 and ratio 1.5 give 70, then 20, then 30. Negative
        // armour is not capped and raises the damage.
        Fixed v = entry.value - entry.value * armour;
        v = SubtractShield(*actor, v);
        v = v * RevengeInjuredUpRatio(*actor);
        entry.value = v;
    }
    // The entries live inside the pooled list, so it can be recycled only after this call returns.
    BattleUtil::ApplyDamege(actor, entries, sourceType, attackerID);
    DamageData2::Recycle(std::move(damege));
}

Fixed DamageExt::SubtractShield(Actor& hurt, Fixed damage)
{
    if (!hurt.IsShielded())
    {
        return damage;
    }
    // Must be worked out before the shield is lowered. Shield 50 against 70 leaves 20 and a shield
    // of -20; against 30 it leaves 0 and a shield of 20. The upper limit stops a negative shield
    // from adding damage.
    const Fixed rest = Clamp(damage - hurt.shieldAbsorbDamage(), Fixed::Zero(), damage);
    hurt.shieldAbsorbDamage(hurt.shieldAbsorbDamage() - damage);
    return rest;
}

void DamageExt::ReturnBlood(Actor* actor, Fixed value, std::int64_t casterid)
{
    if (actor == nullptr)
    {
        return;
    }
    // The Return type bypasses armour and shield, but the Playing check still applies. The ratio
    // is the healed actor's, not the caster's: 50 at 1.2 heals 60.
    TakeDamage(actor, value * actor->skill_MaxSPDamageUpRatio, DamageType::Return, DamegeSource::none,
               casterid, false);
}

}  // namespace GamePlay
