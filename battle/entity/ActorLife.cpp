/*
 * Holds an actor's vital numbers and visibility flags, and turns a hit into damage, healing or
 * death. The values live in the property object, and the accessors here tolerate its absence by
 * reading zero and dropping writes. BeHit drives the rest: it looks up the attacker, lets it leech
 * through Hit while the victim's HP is still untouched, then subtracts the damage or calls Die.
 * Leeched health goes out through the battle services.
 */
#include "battle/entity/Actor.h"
#include "battle/entity/BattleConst.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;

void Actor::HP(Fixed v)
{
    if (property)
    {
        property->HP(v);
    }
}
Fixed Actor::SP() const
{
    return property ? property->SP() : Fixed::Zero();
}
void Actor::SP(Fixed v)
{
    if (property)
    {
        property->SP(v);
    }
}
Fixed Actor::ultimateSP() const
{
    return property ? property->ultimateSP() : Fixed::Zero();
}
void Actor::ultimateSP(Fixed v)
{
    if (property)
    {
        // With a limit of 100, a gain to 120 stores 100 and a drop to -5 stores 0.
        property->ultimateSP(Clamp(v, Fixed::Zero(), ultimateSpLimit()));
    }
}

bool Actor::canBeHit() const
{
    if (HasBuff(BuffType::Drill) || HasBuff(BuffType::Ghost) || HasBuff(BuffType::Invlunerable))
    {
        return false;
    }
    if (!isAlive() || IsJumping() || IsDashing())
    {
        return false;
    }
    return actorState == StateType::None;
}

void Actor::IsVisble(bool v)
{
    // The override precedes the equality check, so hiding a visible burning, frozen or dashing
    // actor changes nothing and sends no event.
    if (HasBuff(BuffType::OnFire) || HasBuff(BuffType::Freeze) || IsDashing())
    {
        v = true;
    }
    if (v == isVisble_)
    {
        return;
    }
    isVisble_ = v;
    Send(BattleConst::ACTOR_SET_VISBLE, v);
}

void Actor::IsStealth(bool v)
{
    if (v == isStealth_)
    {
        return;
    }
    // Only opponents of the local player vanish from view; the local side still sees its own
    // stealthed actor.
    if (Context() && Context()->services && Context()->services->AreOpponents(*this))
    {
        IsVisble(!v);
    }
    isStealth_ = v;
    if (mAppear())
    {
        mAppear()->SetStealth(v);
    }
}

void Actor::IsGhost(bool v)
{
    if (v == isGhost_)
    {
        return;
    }
    isGhost_ = v;
    if (mAppear())
    {
        mAppear()->SetGhost(v);
    }
}

void Actor::shieldAbsorbDamage(Fixed v)
{
    // The total is taken only when a shield goes up from nothing: 0 to 100 records 100, and
    // wearing down to 60 keeps it, so remaining and total can be compared.
    if (shieldAbsorbDamage_ <= Fixed::Zero() && v > Fixed::Zero())
    {
        ShieldTotalAbsorbDamage = v;
    }
    shieldAbsorbDamage_ = Max(Fixed::Zero(), v);
    IsShielded(v > Fixed::Zero());
}

void Actor::Hit(Actor&, DamegeSource source, const DamageData& damage)
{
    Fixed ratio;
    if (source == DamegeSource::melee)
    {
        ratio = meleeLeech();
    }
    else if (source == DamegeSource::disc)
    {
        ratio = throwLeech();
    }
    else
    {
        return;
    }
    if (!(ratio > Fixed::Zero()))
    {
        return;
    }
    // Capped by the missing health: a ratio of 0.2 on 50 damage gives 10, but only 4 if 4 is
    // missing.
    const Fixed heal = Min(ratio * damage.value, HpLimit() - HP());
    if (heal > Fixed::Zero() && Context() && Context()->services)
    {
        Context()->services->ReturnBlood(*this, heal, 0);
    }
}

// True means damaged and still alive; a heal, a death or a refused hit answers false.
bool Actor::BeHit(DamegeSource source, const DamageData& damage, std::int64_t attackerId)
{
    // A monster playing dead counts as alive but has no hit points left: its feint's end is its death,
    // never a second one.
    if (!isAlive() || HP() <= Fixed::Zero())
    {
        return false;
    }
    if (source == DamegeSource::none && damage.type == DamageType::Return)
    {
        const Fixed limit = HpLimit();
        if (HP() < limit)
        {
            // Capped at the limit: a heal scaled up by a powerup never leaves HP above it.
            HP(Min(HP() + damage.value, limit));
        }
        return false;
    }
    canBeDamageHit = false;
    Actor* attacker = Context() && Context()->services ? Context()->services->GetPlayer(attackerId) : nullptr;
    if (attacker && attacker->isAlive())
    {
        attacker->Hit(*this, source, damage);
        attacker->Send("AbilityTriggerType.OnHit", guid, source, damage.type, damage.value);
    }
    // HP is read afresh because OnHit handlers have just run. Damage equal to the remaining HP
    // kills: 30 - 30 is not above zero.
    if (HP() - damage.value > Fixed::Zero())
    {
        HP(HP() - damage.value);
        return true;
    }
    HP(Fixed::Zero());
    if (attacker)
    {
        attacker->Send("AbilityTriggerType.OnKill", guid, source, damage.type, damage.value);
    }
    Die(source, attackerId);
    return false;
}

void Actor::Die(DamegeSource, std::int64_t)
{
    if (mAppear())
    {
        mAppear()->PauseAnim(false);
    }
    HP(Fixed::Zero());
}

}  // namespace GamePlay
