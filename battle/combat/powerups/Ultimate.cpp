/*
 * Runs a hero's ultimate through preparation, cast and recovery, and holds the modifiers that
 * react to the same cast event. A cast stores its direction, empties the ultimate energy and
 * starts the first phase; OnSimulate then counts one timer after another down, and a timer that
 * runs out starts the next phase. isCasting_ spans the whole sequence and gates the stepping. The
 * modifiers keep their own state and do not touch the phase timers.
 */
#include "battle/combat/powerups/Ultimate.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/combat/powerups/SkillEffect.h"
#include "battle/combat/powerups/SkillWorld.h"
#include "battle/entity/IHeroCombat.h"

namespace GamePlay::Powerup
{

using Fixed = Powerup::Fixed;

using dm::engine::fixmath::FixedVector2;

namespace
{

// One phase timer's step: true when it ran out in this step.
bool PhaseStep(Fixed& timer, Fixed dt)
{
    // An empty timer reports false, so the end of a phase is seen exactly once: 0.05 stepped by
    // 0.1 stops at 0 and returns true, and the next call returns false.
    if (!(timer > Fixed::Zero()))
    {
        return false;
    }
    timer = Max(Fixed::Zero(), timer - dt);
    return timer <= Fixed::Zero();
}

}  // namespace

void Ultimate::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&Ultimate::Trigger>("AbilityTriggerType.OnCastUltimate");
}

void Ultimate::RecordProperty()
{
    Powerup::RecordProperty();
    // Without a level row the range and the phase lengths keep their previous values.
    if (cfgLevel == nullptr)
    {
        return;
    }
    range_ = TableNumber(cfgLevel->range);
    cast = TableNumber(cfgLevel->casting);
    preparation = TableNumber(cfgLevel->preparation);
    recover = TableNumber(cfgLevel->recover);
}

void Ultimate::Trigger(EEventData* data)
{
    ultimate_vector = data != nullptr ? data->vectordata : FixedVector2{};
}

void Ultimate::TriggerCast(EEventData* data)
{
    // The qualified name bypasses virtual dispatch, so a derived Trigger can call TriggerCast
    // without being called back in a loop. The direction is stored before the cast starts, ready
    // for TargetPoint.
    Ultimate::Trigger(data);
    StartCast();
}

void Ultimate::StartCast()
{
    OnPreparationStart();
    // A preparation of zero leaves all timers empty, and OnSimulate never advances an empty timer,
    // so the cast phase has to be started here or isCasting_ would stay set. If cast and recover
    // are zero as well, the whole sequence ends within this call.
    if (isCasting_ && !(_preparationTimer > Fixed::Zero()) && !(_castTimer > Fixed::Zero()) &&
        !(_recoverTimer > Fixed::Zero()))
    {
        OnCastStart();
    }
}

void Ultimate::OnPreparationStart()
{
    if (auto* hero = Hero())
    {
        hero->AddUltimateCast();
    }
    m_player->ultimateSP(Fixed::Zero());
    isCasting_ = true;
    // Clearing the later timers lets a cast made during another one start over from preparation
    // without an old phase running beside it.
    _recoverTimer = Fixed::Zero();
    _castTimer = Fixed::Zero();
    _preparationTimer = preparation;
    // The null test on skill also guards the read of abilityType below; without a registered world
    // the cast goes on untracked.
    if (ISkillWorld* world = skill != nullptr ? SkillWorldSlot::Current() : nullptr)
    {
        world->TrackCastSkill(*m_player, skill->abilityType);
    }
}

void Ultimate::OnCastStart()
{
    _castTimer = cast;
    // A phase without length is passed over at once, because PhaseStep would never report its end.
    // OnRecoverStart does the same.
    if (cast <= Fixed::Zero())
    {
        OnRecoverStart();
    }
}

void Ultimate::OnRecoverStart()
{
    _recoverTimer = recover;
    if (recover <= Fixed::Zero())
    {
        OnRecoverEnd();
    }
}

void Ultimate::OnRecoverEnd()
{
    isCasting_ = false;
}

void Ultimate::OnSimulate(Fixed dt)
{
    Powerup::OnSimulate(dt);
    if (!isCasting_)
    {
        return;
    }
    // These are separate tests, not an else chain, so a phase that starts in this step is also
    // stepped in it with the full dt. With 0.05 of preparation left, a cast of 0.5 and a dt of
    // 0.1, the cast timer stands at 0.4 afterwards. The step that ends a phase skips that phase's
    // running hook.
    if (_preparationTimer > Fixed::Zero())
    {
        if (PhaseStep(_preparationTimer, dt))
        {
            OnCastStart();
        }
        else
        {
            OnPreparationing(dt);
        }
    }
    if (_castTimer > Fixed::Zero())
    {
        if (PhaseStep(_castTimer, dt))
        {
            OnRecoverStart();
        }
        else
        {
            OnCasting(dt);
        }
    }
    if (_recoverTimer > Fixed::Zero())
    {
        if (PhaseStep(_recoverTimer, dt))
        {
            OnRecoverEnd();
        }
        else
        {
            OnRecovering(dt);
        }
    }
}

void Ultimate::Dispose()
{
    // Releases all five locks, so a powerup disposed in the middle of a cast leaves none of them
    // set.
    Stopon(false);
    isCasting_ = false;
    Powerup::Dispose();
}

FixedVector2 Ultimate::TargetPoint()
{
    FixedVector2 v = ultimate_vector;
    // Only a cast without a direction consults the hero's aim. The aim is returned as the target
    // itself, with neither the hero's position nor range_ applied.
    if (v == FixedVector2{})
    {
        const IHeroCombat* hero = Hero();
        const FixedVector2 aim = hero != nullptr ? hero->CurrentAim() : FixedVector2{};
        if (aim != FixedVector2{})
        {
            return aim;
        }
    }
    if (!(v.Magnitude() > Fixed::Zero()))
    {
        // With no direction and no aim, the last movement input decides, then the hero's facing.
        v = m_player->last_inputMove.Magnitude() > Fixed::Zero() ? m_player->last_inputMove
                                                                 : CombatMath::TS_Up(*m_player);
    }
    // The vector is not normalised, so its length scales the reach: length 0.5 with range_ 6 lands
    // 3 away from the hero.
    return m_player->TS_Position() + v * range_;
}

// Folds the state that changes during a cast; the range and phase lengths taken from the level row
// are left out.
void Ultimate::FoldState(StateHasher& hasher) const
{
    hasher.Fold(isCasting_);
    hasher.Fold(_preparationTimer);
    hasher.Fold(_castTimer);
    hasher.Fold(_recoverTimer);
    for (const bool lock : {NoMove_, NoRotate_, NoDash_, NoThrow_, NoAttack_})
    {
        hasher.Fold(lock);
    }
    hasher.Fold(ultimate_vector);
}

void Ultimate::Stopon(bool value)
{
    NoMove_ = value;
    NoRotate_ = value;
    NoDash_ = value;
    NoThrow_ = value;
    NoAttack_ = value;
}

void UltimateAttackSpeedDamage::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    _duration = Fixed::Zero();
    Listen<&UltimateAttackSpeedDamage::Trigger>("AbilityTriggerType.OnCastUltimate");
}

void UltimateAttackSpeedDamage::RecordProperty()
{
    Powerup::RecordProperty();
    ratio = Field(0);
    duration = Field(1);
}

void UltimateAttackSpeedDamage::Trigger(EEventData*)
{
    // A cast while the bonus runs is ignored: it neither extends the time nor sets the shares
    // again. _duration is the countdown, duration the length read from the level.
    if (_duration > Fixed::Zero())
    {
        return;
    }
    _duration = duration;
    SetSkillProRatio(PropertyType::meleeDamage, ratio);
    SetSkillProRatio(PropertyType::throwDamage, ratio);
    // Negative because a shorter attack duration means faster attacks: a ratio of 0.2 sets 0.2 on
    // both damages and -0.2 here.
    SetSkillProRatio(PropertyType::attackDuration, -ratio);
    SendTriggerEvent();
}

void UltimateAttackSpeedDamage::OnSimulate(Fixed dt)
{
    Powerup::OnSimulate(dt);
    if (PhaseStep(_duration, dt))
    {
        RevemoPropertys();
    }
}

void UltimateAttackSpeedDamage::Dispose()
{
    // The bonus may still be running when the powerup goes, and the timer that would end it is no
    // longer relied on.
    RevemoPropertys();
    Powerup::Dispose();
}

void UltimateNextDamage::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&UltimateNextDamage::Trigger>("AbilityTriggerType.OnCastUltimate");
    Listen<&UltimateNextDamage::OnHit>("AbilityTriggerType.OnHit");
}

void UltimateNextDamage::OnGain()
{
    Powerup::OnGain();
    // True means that no bonus is pending, so hits are ignored until the next ultimate.
    isUesed = true;
}

void UltimateNextDamage::RecordProperty()
{
    Powerup::RecordProperty();
    ratio = Field(0);
    // A new level drops a pending bonus.
    ClearField(&Actor::skill_ultimateNextDamageRatio);
}

void UltimateNextDamage::Trigger(EEventData*)
{
    // One pending bonus at most: a second cast before the hit renews it instead of adding another.
    isUesed = false;
    SetField(&Actor::skill_ultimateNextDamageRatio, ratio);
    SendTriggerEvent();
}

void UltimateNextDamage::OnHit(EEventData* data)
{
    // Hits that are neither disc nor melee leave the bonus pending; the first one that qualifies
    // uses it up.
    if (isUesed || !SerializableHit(data).DiscOrMelee())
    {
        return;
    }
    isUesed = true;
    ClearField(&Actor::skill_ultimateNextDamageRatio);
}

void UltimateNextDamage::RevemoPropertys()
{
    if (!isUesed)
    {
        ClearField(&Actor::skill_ultimateNextDamageRatio);
    }
    Powerup::RevemoPropertys();
}

void UltimateReturnHP::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&UltimateReturnHP::Trigger>("AbilityTriggerType.OnCastUltimate");
}

void UltimateReturnHP::RecordProperty()
{
    Powerup::RecordProperty();
    ratio = Field(0);
}

// The heal is immediate and leaves no share or field behind, so this class needs no take-back of
// its own.
void UltimateReturnHP::Trigger(EEventData*)
{
    SkillEffect::ReturnRatioHP(*m_player, ratio);
    SendTriggerEvent();
}

}  // namespace GamePlay::Powerup

namespace GamePlay
{

void AddUltimateModifiers(std::vector<PowerupClass>& into)
{
    using namespace Powerup;
    into.push_back(MakeClass<UltimateAttackSpeedDamage>("UltimateAttackSpeedDamage", {2, {1}}));
    into.push_back(MakeClass<UltimateNextDamage>("UltimateNextDamage", {1}));
    into.push_back(MakeClass<UltimateReturnHP>("UltimateReturnHP", {1}));
}

}  // namespace GamePlay
