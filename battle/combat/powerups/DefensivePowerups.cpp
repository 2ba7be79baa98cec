/*
 * Helps a hero in trouble: effects that answer a hit taken, a change of health, or the last stand
 * begun through Enable. Triggers use the numbers RecordProperty took from the row, and cooldowns
 * and windows are members that Trigger tests and OnSimulate counts down. Some effects are buffs
 * with their own duration, while the critical bonus and the shield are written straight onto the
 * hero. The critical bonus and the Rage buff have no end of their own, so their classes take them
 * back, at the latest in Dispose.
 */
#include "battle/combat/powerups/DefensivePowerups.h"

#include "core/util/Chance.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"

namespace GamePlay::Powerup
{

using Fixed = Powerup::Fixed;

namespace
{

// Stops at zero, so an overlong step leaves no negative time: 0.1 left and a step of 0.3 gives 0.
// Unlike a check for expiry, it does not tell the caller that the timer ran out.
Fixed Tick(Fixed timer, Fixed dt)
{
    return Max(Fixed::Zero(), timer - dt);
}

bool Draw(Fixed percent)
{
    return Chance::PercentageTrue(percent, BattleContext::Current().Random());
}

}  // namespace

void DorderDeath::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    _leech_duration = Fixed::Zero();
    _invincible_duration = Fixed::Zero();
    isUesed = false;
    Listen<&DorderDeath::Trigger>("AbilityTriggerType.OnHit");
}

void DorderDeath::RecordProperty()
{
    Powerup::RecordProperty();
    leech_duration = Field(0);
    leech_ratio = Field(1);
    // The third number is optional. The count is checked before Field(2) is read, and a shorter
    // row gets an invincible time of 5.
    invincible_duration = FieldCount() >= 3 ? Field(2) : Fixed::FromInt(5);
}

// Works once per Initialize, since isUesed is cleared only there. A call without a player returns
// before the chance is spent. The leech window and the invulnerability start together but run
// separately, each with its own length.
void DorderDeath::Enable()
{
    if (isUesed || m_player == nullptr)
    {
        return;
    }
    _leech_duration = leech_duration;
    _invincible_duration = invincible_duration;
    BattleExtension::AddBuff(*m_player, BuffType::Invlunerable, invincible_duration, nullptr, 0, BuffParam{});
    isUesed = true;
    SendTriggerEvent();
}

// Subscribed from the start, yet idle until Enable opens the leech window. Hits that are neither
// disc nor melee heal nothing.
void DorderDeath::Trigger(EEventData* data)
{
    if (_leech_duration <= Fixed::Zero())
    {
        return;
    }
    const HitRecord hit = SerializableHit(data);
    if (!hit.DiscOrMelee())
    {
        return;
    }
    // The heal is capped by the health missing: leech_ratio 0.5 on a hit of 40 gives 20, but a
    // hero at 90 of 100 gets 10. At full health the result is 0 and ReturnHP is not called.
    const Fixed heal = Min(leech_ratio * hit.damage, m_player->HpLimit() - m_player->HP());
    if (heal > Fixed::Zero())
    {
        SkillEffect::ReturnHP(*m_player, heal);
    }
}

void DorderDeath::OnSimulate(Fixed dt)
{
    Powerup::OnSimulate(dt);
    if (_leech_duration > Fixed::Zero())
    {
        _leech_duration = Tick(_leech_duration, dt);
    }
}

void BeHitInvlunerable::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&BeHitInvlunerable::Trigger>("AbilityTriggerType.OnBeHit");
}

void BeHitInvlunerable::RecordProperty()
{
    Powerup::RecordProperty();
    duration = Field(0);
    cooldown = Field(1);
}

void BeHitInvlunerable::Trigger(EEventData*)
{
    if (_cd > Fixed::Zero())
    {
        return;
    }
    // The cooldown starts with the buff, not after it: with duration 2 and cooldown 10, a hit can
    // bring the buff again 10 after the first, which leaves 8 uncovered.
    _cd = cooldown;
    BattleExtension::AddBuff(*m_player, BuffType::Invlunerable, duration, nullptr, 0, BuffParam{});
    SendTriggerEvent();
}

void BeHitInvlunerable::OnSimulate(Fixed dt)
{
    Powerup::OnSimulate(dt);
    if (_cd > Fixed::Zero())
    {
        _cd = Tick(_cd, dt);
    }
}

void CounterDamage::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&CounterDamage::Trigger>("AbilityTriggerType.OnBeHit");
}

void CounterDamage::RecordProperty()
{
    Powerup::RecordProperty();
    counterDamageRadius = Field(0);
    counterDamageRatio = Field(1);
}

void CounterDamage::Trigger(EEventData* data)
{
    // Two holders in each other's reach would answer each other for ever.
    if (SerializableBeHit(data).source == DamegeSource::counterdamage)
    {
        return;
    }
    SkillEffect::PlayCounter(m_player->position(), counterDamageRadius.ToFloat());
    // The answer depends on the hero's maximum health and not on the hit taken: a limit of 200 and
    // a ratio of 0.1 deal 20. The counterdamage source passed below is what the check above
    // recognises, so the two must stay the same.
    const Fixed damage = m_player->HpLimit() * counterDamageRatio;
    SkillEffect::CircleDamage(*m_player, counterDamageRadius, damage, DamageType::CounterDamage,
                              DamegeSource::counterdamage);
    SendTriggerEvent();
}

void Revenge::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&Revenge::Trigger>("AbilityTriggerType.OnBeHit");
}

void Revenge::RecordProperty()
{
    Powerup::RecordProperty();
    probability = Field(0);
    duration = Field(1);
    damageupratio = Field(2);
    behitupratio = Field(3);
}

void Revenge::Trigger(EEventData*)
{
    if (Draw(probability))
    {
        // Both ratios travel inside the buff's parameters, damage dealt first and damage taken
        // second, so the order matters.
        SkillEffect::AddBuff(*m_player, BuffType::Revenge, duration, m_player, 0,
                             BuffParam{{}, {damageupratio, behitupratio}});
    }
    SendTriggerEvent();
}

void OutOfFightCritical::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&OutOfFightCritical::Trigger>("AbilityTriggerType.OnBeHit");
}

void OutOfFightCritical::RecordProperty()
{
    Powerup::RecordProperty();
    duration = Field(0);
    ratio = Field(1);
}

void OutOfFightCritical::OnGain()
{
    // A running bonus of the old level goes before the new level's wait starts.
    TakeBonusBack();
    Powerup::OnGain();
    inCritical = false;
    cd = duration;
}

// Subtracts exactly what OnSimulate added, so it has to run while ratio still holds the old value:
// a bonus of 0.2 taken back as 0.3 would leave the hero at -0.1. The flag makes a repeated call do
// nothing.
void OutOfFightCritical::TakeBonusBack()
{
    if (inCritical)
    {
        AddField(&Actor::skill_outOfFightCriticalRatio, -ratio);
    }
    inCritical = false;
}

void OutOfFightCritical::OnSimulate(Fixed dt)
{
    Powerup::OnSimulate(dt);
    // Testing cd before and after the tick picks out the one step in which the wait ends.
    // Afterwards cd rests at zero, so the bonus is not added a second time.
    if (cd > Fixed::Zero())
    {
        cd = Tick(cd, dt);
        if (cd <= Fixed::Zero())
        {
            AddField(&Actor::skill_outOfFightCriticalRatio, ratio);
            inCritical = true;
            SendTriggerEvent();
        }
    }
}

// Any hit restarts the full wait, whether the bonus is running or not: with duration 6 and a hit
// at 4, the bonus comes at 10.
void OutOfFightCritical::Trigger(EEventData*)
{
    cd = duration;
    TakeBonusBack();
}

void OutOfFightCritical::Dispose()
{
    // The bonus was added onto a hero field, so it would outlast the powerup if it were not
    // subtracted here.
    TakeBonusBack();
    Powerup::Dispose();
}

void Shield::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    cd = Fixed::Zero();
    Listen<&Shield::Trigger>("AbilityTriggerType.OnHpChanged");
}

void Shield::RecordProperty()
{
    Powerup::RecordProperty();
    hpRatio = Field(0);
    damageRatio = Field(1);
    cooldown = Field(2);
}

void Shield::Trigger(EEventData*)
{
    // Both must be over, the cooldown and the earlier shield. A shield that outlasts its cooldown
    // still blocks a new one.
    if (cd > Fixed::Zero() || m_player->IsShielded())
    {
        return;
    }
    // Exactly at the limit counts as low: with hpRatio 0.3, a hero at 30 of 100 gets the shield
    // and one at 31 does not.
    if (m_player->HP() / m_player->HpLimit() > hpRatio)
    {
        return;
    }
    const Fixed absorb = m_player->HpLimit() * damageRatio;
    absorbDamage = absorb;
    cd = cooldown;
    m_player->shieldAbsorbDamage(absorb);
    m_player->IsShielded(true);
    SendTriggerEvent();
}

void Shield::OnSimulate(Fixed dt)
{
    if (cd > Fixed::Zero())
    {
        cd = Tick(cd, dt);
    }
}

void Rage::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&Rage::Trigger>("AbilityTriggerType.OnHpChanged");
}

void Rage::RecordProperty()
{
    Powerup::RecordProperty();
    rageEffectiveHP = Field(0);
    rageSlopeFactor = Field(1);
    rageInterceptFactor = Field(2);
}

void Rage::Trigger(EEventData*)
{
    const bool has = m_player->HasBuff(BuffType::Rage);
    const Fixed r = m_player->HP() / m_player->HpLimit();
    // A hero at zero health gets no buff. The has test keeps further health changes in the low
    // range from adding it again; with rageEffectiveHP 0.5 it comes at 50 of 100 and goes at 51.
    if (m_player->HP() > Fixed::Zero() && !has && r <= rageEffectiveHP)
    {
        // added_ is set only if a buff really came back, so Dispose does not remove a Rage buff
        // this powerup never put there.
        added_ = BattleExtension::AddBuff(*m_player, BuffType::Rage, Fixed::Zero(), nullptr, rageSlopeFactor,
                                          rageInterceptFactor, nullptr) != nullptr;
        SendTriggerEvent();
    }
    if (has && r > rageEffectiveHP)
    {
        BattleExtension::RemoveBuff(*m_player, BuffType::Rage);
        added_ = false;
    }
}

void Rage::Dispose()
{
    // The endless buff belongs to this watch of health: it goes with it.
    if (added_ && m_player != nullptr && m_player->HasBuff(BuffType::Rage))
    {
        BattleExtension::RemoveBuff(*m_player, BuffType::Rage);
    }
    added_ = false;
    Powerup::Dispose();
}

}  // namespace GamePlay::Powerup

namespace GamePlay
{

void AddDefensivePowerups(std::vector<PowerupClass>& into)
{
    using namespace Powerup;
    into.push_back(MakeClass<DorderDeath>("DorderDeath", {2, {0, 2}}));
    into.push_back(MakeClass<BeHitInvlunerable>("BeHitInvlunerable", {2, {0, 1}}));
    into.push_back(MakeClass<CounterDamage>("CounterDamage", {2, {0}}));
    into.push_back(MakeClass<Revenge>("Revenge", {4, {1}}));
    into.push_back(MakeClass<OutOfFightCritical>("OutOfFightCritical", {2, {0}}));
    into.push_back(MakeClass<Shield>("Shield", {3, {2}}));
    into.push_back(MakeClass<Rage>("Rage", {3}));
}

}  // namespace GamePlay
