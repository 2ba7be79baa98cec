/*
 * Gives the hero effects tied to dashing and melee strikes: waves, buffs, armour and speed. The
 * event-driven classes subscribe a Trigger to one ability event and work with the numbers
 * RecordProperty took from the row. The timed ones start a count-down and leave the rest to
 * OnSimulate, which acts in the one step where CountDown returns true. That timer is also the busy
 * mark Trigger or StartCharge looks at, so both sides have to be changed together.
 * AddDashMeleePowerups lists the classes for the rest of the game.
 */
#include "battle/combat/powerups/DashMeleePowerups.h"

#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/entity/BattleExtension.h"

namespace GamePlay::Powerup
{

using Fixed = Powerup::Fixed;

namespace
{

// One step of a count-down: true when it ran out in this step (a count-down of 0 never does).
bool CountDown(Fixed& timer, Fixed dt)
{
    // A timer already at zero has to report false, or the work done on expiry would run again in
    // every later step. With 0.5 left and steps of 0.2 the timer goes 0.3, 0.1, 0, and only the
    // third step returns true.
    if (!(timer > Fixed::Zero()))
    {
        return false;
    }
    timer = Max(Fixed::Zero(), timer - dt);
    return timer <= Fixed::Zero();
}

// The first argument is whoever receives the buff, not always the hero: DashStun passes the actor
// that was run into. The caster may be null, as DashInvlunerable and JumpDamageUp pass it.
void AddOwnBuff(Actor& hero, BuffType type, Fixed duration, Actor* caster)
{
    BattleExtension::AddBuff(hero, type, duration, caster, 0, BuffParam{});
}

}  // namespace

void ChargeMeleeBump::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&ChargeMeleeBump::Trigger>("AbilityTriggerType.OnMelee");
}

// A first gain gives no charge at once, since the cooldown has to run through first. On a later
// gain StartCharge leaves a running wait or a ready charge as it is.
void ChargeMeleeBump::OnGain()
{
    Powerup::OnGain();
    StartCharge();
}

void ChargeMeleeBump::RecordProperty()
{
    Powerup::RecordProperty();
    cooldown = Field(0);
    radius = Field(1);
    damage = Field(2);
}

// Starts a wait only from the idle state, with no wait running and no charge held. Trigger
// therefore clears isCharge before it calls this; in the other order the guard would return and no
// new wait would begin.
void ChargeMeleeBump::StartCharge()
{
    if (cd > Fixed::Zero() || isCharge)
    {
        return;
    }
    cd = cooldown;
    isCharge = false;
}

void ChargeMeleeBump::OnSimulate(Fixed dt)
{
    Powerup::OnSimulate(dt);
    if (CountDown(cd, dt))
    {
        cd = Fixed::Zero();
        // The charge has no time limit: cd rests at zero and isCharge stays set until a melee
        // event spends it.
        isCharge = true;
    }
}

// A strike during the wait is ignored and does not restart the wait. A charged strike spends the
// charge and starts the next wait in the same call.
void ChargeMeleeBump::Trigger(EEventData*)
{
    if (!isCharge)
    {
        return;
    }
    SkillEffect::PlayHitGround(m_player->position(), radius.ToFloat());
    SkillEffect::CircleMeleeDamage(*m_player, radius, damage, DamageType::DefaultDamage, DamegeSource::none);
    isCharge = false;
    StartCharge();
    SendTriggerEvent();
}

void DashMoveFaster::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&DashMoveFaster::Trigger>("AbilityTriggerType.OnDashEnd");
}

void DashMoveFaster::RecordProperty()
{
    Powerup::RecordProperty();
    moveSpeedRate = Field(0);
    buffDuration = Field(1);
}

// A dash during the speed-up adds time and leaves the rate alone: with 1.5 left and buffDuration 2
// the timer becomes 3.5. The speed is set and the trigger event sent only when no speed-up is
// running.
void DashMoveFaster::Trigger(EEventData*)
{
    if (_duration > Fixed::Zero())
    {
        _duration = _duration + buffDuration;
        return;
    }
    SetSkillProRatio(PropertyType::walkSpeed, moveSpeedRate);
    _duration = buffDuration;
    SendTriggerEvent();
}

void DashMoveFaster::OnSimulate(Fixed dt)
{
    Powerup::OnSimulate(dt);
    if (CountDown(_duration, dt))
    {
        // The speed has no time limit of its own, so it is taken back here, in the single step
        // where the timer runs out.
        RevemoPropertys();
        _duration = Fixed::Zero();
    }
}

void DashSubtractDamage::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    _duration = Fixed::Zero();
    Listen<&DashSubtractDamage::Trigger>("AbilityTriggerType.OnDashEnd");
}

void DashSubtractDamage::RecordProperty()
{
    Powerup::RecordProperty();
    duration = Field(0);
    ratio = Field(1);
}

// Unlike DashMoveFaster, a dash while the armour is running changes nothing: with duration 3 and a
// second dash at 2, the armour still ends at 3. The same ratio goes to melee and throw armour.
void DashSubtractDamage::Trigger(EEventData*)
{
    if (_duration > Fixed::Zero())
    {
        return;
    }
    _duration = duration;
    SetSkillPro(PropertyType::meleeArmor, ratio);
    SetSkillPro(PropertyType::throwArmor, ratio);
    SendTriggerEvent();
}

void DashSubtractDamage::OnSimulate(Fixed dt)
{
    if (CountDown(_duration, dt))
    {
        RevemoPropertys();
    }
}

void DashSubtractDamage::Dispose()
{
    // With the timer at zero a later OnSimulate finds nothing to expire.
    _duration = Fixed::Zero();
    Powerup::Dispose();
}

void DashStealth::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    delay = Fixed::Zero();
    Listen<&DashStealth::Trigger>("AbilityTriggerType.OnDash");
}

void DashStealth::RecordProperty()
{
    Powerup::RecordProperty();
    stealthDelay = Field(0);
    stealthDuration = Field(1);
}

// Ignored while the hero is already stealthed or an earlier dash's delay is running, so dashing
// again cannot push the stealth back. The trigger event goes out here, when the wait starts, and
// not when OnSimulate adds the buff.
void DashStealth::Trigger(EEventData*)
{
    if (m_player->HasBuff(BuffType::Stealth) || delay > Fixed::Zero())
    {
        return;
    }
    delay = stealthDelay;
    SendTriggerEvent();
}

void DashStealth::OnSimulate(Fixed dt)
{
    Powerup::OnSimulate(dt);
    if (CountDown(delay, dt))
    {
        AddOwnBuff(*m_player, BuffType::Stealth, stealthDuration, m_player);
        delay = Fixed::Zero();
    }
}

void DashInvlunerable::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&DashInvlunerable::Trigger>("AbilityTriggerType.OnDashEnd");
}

void DashInvlunerable::RecordProperty()
{
    Powerup::RecordProperty();
    buffDuration = Field(0);
}

// There is no timer here, as the buff carries its own duration. Each dash end adds it without
// asking whether one is already held.
void DashInvlunerable::Trigger(EEventData*)
{
    AddOwnBuff(*m_player, BuffType::Invlunerable, buffDuration, nullptr);
    SendTriggerEvent();
}

void Bump::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&Bump::Trigger>("AbilityTriggerType.OnDashEnd");
}

void Bump::RecordProperty()
{
    Powerup::RecordProperty();
    BumpRadius = Field(0);
    BumpDamageMeleeRate = Field(1);
}

// Keeps no state and has no cooldown, so each dash end strikes once. The effect and the damage
// take the same radius, which keeps what the player sees in line with what is hit.
void Bump::Trigger(EEventData*)
{
    SkillEffect::PlayHitGround(m_player->position(), BumpRadius.ToFloat());
    SkillEffect::CircleMeleeDamage(*m_player, BumpRadius, BumpDamageMeleeRate, DamageType::DefaultDamage,
                                   DamegeSource::fire);
    SendTriggerEvent();
}

void QuickFreeze::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&QuickFreeze::Trigger>("AbilityTriggerType.OnDashEnd");
}

void QuickFreeze::RecordProperty()
{
    Powerup::RecordProperty();
    FreezeRadius = Field(0);
}

// Only the radius comes from the row. The freeze time is a constant in the call, so it does not
// change with the level.
void QuickFreeze::Trigger(EEventData*)
{
    SkillEffect::PlayHitGroundFreeze(m_player->position(), FreezeRadius.ToFloat());
    SkillEffect::CircleAddBuff(*m_player, FreezeRadius, BuffType::Freeze, Fixed::FromInt(7));
    SendTriggerEvent();
}

void JumpHitGround::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&JumpHitGround::Trigger>("AbilityTriggerType.OnDashEnd");
}

void JumpHitGround::RecordProperty()
{
    Powerup::RecordProperty();
    hitGroundRadius = Field(0);
    hitGroundStunDuration = Field(1);
}

void JumpHitGround::Trigger(EEventData*)
{
    SkillEffect::PlayHitGround(m_player->position(), hitGroundRadius.ToFloat());
    SkillEffect::CircleAddBuff(*m_player, hitGroundRadius, BuffType::Stun, hitGroundStunDuration);
    SendTriggerEvent();
}

void JumpDamageUp::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&JumpDamageUp::Trigger>("AbilityTriggerType.OnDash");
}

void JumpDamageUp::RecordProperty()
{
    Powerup::RecordProperty();
    jumpDamageUpRatio_ = Field(0);
    jumpDamageUpDuration = Field(1);
    // The ratio reaches the hero here, before any dash. Trigger adds only the timed buff and never
    // touches the ratio.
    SetField(&Actor::skill_jumpDamageUpRatio, jumpDamageUpRatio_, Fixed::One());
}

void JumpDamageUp::Trigger(EEventData*)
{
    AddOwnBuff(*m_player, BuffType::JumpDamageUp, jumpDamageUpDuration, nullptr);
}

// Undoes RecordProperty on both sides: the hero's field is cleared, and jumpDamageUpRatio()
// answers zero from here on. A field added there needs its clearing here, or the hero would keep
// it.
void JumpDamageUp::RevemoPropertys()
{
    jumpDamageUpRatio_ = Fixed::Zero();
    jumpDamageUpDuration = Fixed::Zero();
    ClearField(&Actor::skill_jumpDamageUpRatio);
    Powerup::RevemoPropertys();
}

void DashStun::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&DashStun::Trigger>("AbilityTriggerType.OnDashHit");
}

void DashStun::RecordProperty()
{
    Powerup::RecordProperty();
    stunDuration = Field(0);
}

void DashStun::Trigger(EEventData* data)
{
    // The event may carry no data, or something that is not an Actor. The cast then gives null,
    // and the dash passes without a stun or a trigger event.
    Actor* other = data != nullptr ? dynamic_cast<Actor*>(data->edata) : nullptr;
    if (other == nullptr)
    {
        return;
    }
    AddOwnBuff(*other, BuffType::Stun, stunDuration, m_player);
    SendTriggerEvent();
}

// The subscription is made on gain and not in Initialize, so listening_ is what keeps a second
// gain from subscribing Trigger twice.
void TriggerAction::OnGain()
{
    Powerup::OnGain();
    // The row's icon is compared with "dash" in the same way whatever it says: it always listens.
    if (!listening_)
    {
        Listen<&TriggerAction::Trigger>("AbilityTriggerType.OnDash");
        listening_ = true;
    }
}

void MultipleMelee::RecordProperty()
{
    Powerup::RecordProperty();
    meleeCount = Field(0);
    // The interval is the row's second number (the first is the count).
    meleeTick = Field(1);
}

}  // namespace GamePlay::Powerup

namespace GamePlay
{

// Appends and never clears, so a second call on the same list would enter the classes twice. A new
// class in this family needs its own line here.
void AddDashMeleePowerups(std::vector<PowerupClass>& into)
{
    using namespace Powerup;
    into.push_back(MakeClass<ChargeMeleeBump>("ChargeMeleeBump", {3, {0, 1}}));
    into.push_back(MakeClass<DashMoveFaster>("DashMoveFaster", {2, {1}}));
    into.push_back(MakeClass<DashSubtractDamage>("DashSubtractDamage", {2, {0}}));
    into.push_back(MakeClass<DashStealth>("DashStealth", {2, {0, 1}}));
    into.push_back(MakeClass<DashInvlunerable>("DashInvlunerable", {1, {0}}));
    into.push_back(MakeClass<Bump>("Bump", {2, {0}}));
    into.push_back(MakeClass<QuickFreeze>("QuickFreeze", {1, {0}}));
    into.push_back(MakeClass<JumpHitGround>("JumpHitGround", {2, {0, 1}}));
    into.push_back(MakeClass<JumpDamageUp>("JumpDamageUp", {2, {1}}));
    into.push_back(MakeClass<DashStun>("DashStun", {1, {0}}));
    into.push_back(MakeClass<TriggerAction>("TriggerAction"));
    into.push_back(MakeClass<DashThroughWalls>("DashThroughWalls"));
    into.push_back(MakeClass<MultipleMelee>("MultipleMelee", {2, {0, 1}}));
}

}  // namespace GamePlay
