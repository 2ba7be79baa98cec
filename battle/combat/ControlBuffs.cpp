/*
 * Implements the buffs that take control of an actor: holds, pushes, slides and speed changes.
 * Each OnStart runs the base start first, then applies its effect; each OnEnd does its own cleanup
 * before the base end. Freeze, stun, enwind and push-back do not block walking themselves: they
 * add an Immovable buff of the same duration and release it after the base end, through the
 * carrier saved in onwer. Break tries shorten leftTimer_, while push-back and movement add to the
 * carrier's velocity on each OnSimulate.
 */
#include "battle/combat/ControlBuffs.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/CombatServices.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/IHeroCombat.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <cmath>

namespace GamePlay
{

using CombatMath::At;
using CombatMath::Force;
using dm::engine::fixmath::FixedVector2;
using Fixed = Buff::Fixed;

namespace
{

// Seconds after a counted break try during which further tries are ignored.
const Fixed kChipCooldown = Fixed::FromFloat(0.2f);

void AddHold(Actor* carrier, Fixed duration, Actor* caster)
{
    if (carrier != nullptr)
    {
        // The 1 asks for overlay, so a hold that is already running is extended by this duration
        // instead of being set to it.
        BattleExtension::AddBuff(*carrier, BuffType::Immovable, duration, caster, 1, BuffParam{});
    }
}

void ReleaseHold(Actor* onwer)
{
    if (onwer != nullptr)
    {
        BattleExtension::TryRemoveImmovable(*onwer);
    }
}

void Remove(Actor* carrier, BuffType type)
{
    if (carrier != nullptr)
    {
        BattleExtension::RemoveBuff(*carrier, type);
    }
}

void Send(Actor* carrier, std::string_view key)
{
    if (carrier != nullptr)
    {
        carrier->Send(key);
    }
}

}  // namespace

int JumpRemoveDebuffTimes()
{
    // The floor of 1 keeps the divisions in both TryBreak methods away from zero.
    return std::max(1, ConstCfg::jumpRemoveDebuffTimes());
}

void ImmovableBuff::OnStart()
{
    Buff::OnStart();
    if (mActor_ == nullptr)
    {
        return;
    }
    mActor_->canRotate(false);
    mActor_->canWalk(false);
    // Only heroes have a lunge and an attack state to break; other actors just have their
    // behaviour broken below.
    if (auto* hero = dynamic_cast<IHeroCombat*>(mActor_))
    {
        hero->BreakLunge(true);
        hero->BreakAttackState();
    }
    mActor_->BreakBehavior();
    mActor_->Send(BattleConst::ACTOR_BUFF_IMMOVABLE_START);
}

void ImmovableBuff::OnEnd()
{
    if (mActor_ != nullptr)
    {
        mActor_->canRotate(true);
        mActor_->canWalk(true);
        mActor_->Send(BattleConst::ACTOR_BUFF_IMMOVABLE_END);
    }
    Buff::OnEnd();
}

void FreezeBuff::OnStart()
{
    Buff::OnStart();
    onwer = mActor_;
    chipTimer = Fixed::Zero();
    AddHold(mActor_, duration_, caster_.Get());
    Remove(mActor_, BuffType::OnFire);
    if (duration_ > Fixed::Zero() && mActor_ != nullptr)
    {
        // Takes off a share of the full duration: 3 s with a ratio of 0.2 loses 0.6 s. The hold
        // was added with the unshortened duration, so OnEnd has to release it early.
        leftTimer_ = leftTimer_ - duration_ * mActor_->skill_subtract_FreezeTimeRatio;
    }
    Send(mActor_, BattleConst::ACTOR_BUFF_FREEZE_START);
}

void FreezeBuff::TryBreak()
{
    // A try on an ended freeze or within the cooldown has no effect and sends no event.
    if (!enable_ || chipTimer > Fixed::Zero())
    {
        return;
    }
    chipTimer = kChipCooldown;
    Send(mActor_, BattleConst::ACTOR_BUFF_FREEZE_TRY_BREAK);
    // A freeze without a duration has no time to take off, so its first counted try ends it here.
    if (duration_ <= Fixed::Zero() && leftTimer_ <= Fixed::Zero())
    {
        OnEnd();
        return;
    }
    // A 2 s freeze with 4 tries loses 0.5 s per try. This only lowers the time left and does not
    // call OnEnd itself.
    leftTimer_ = leftTimer_ - duration_ / Fixed::FromInt(JumpRemoveDebuffTimes());
}

void FreezeBuff::OnSimulate(Fixed dt)
{
    // The timer may stop slightly below zero, which TryBreak treats as ready.
    if (chipTimer > Fixed::Zero())
    {
        chipTimer -= dt;
    }
}

void FreezeBuff::OnEnd()
{
    Remove(mActor_, BuffType::Slime);
    chipTimer = Fixed::Zero();
    Send(mActor_, BattleConst::ACTOR_BUFF_FREEZE_END);
    Buff::OnEnd();
    // Clearing onwer after the release keeps a buff that goes back to the pool from pointing at
    // its old carrier.
    ReleaseHold(onwer);
    onwer = nullptr;
}

void StunBuff::OnStart()
{
    Buff::OnStart();
    onwer = mActor_;
    if (mActor_ == nullptr)
    {
        return;
    }
    if (duration_ > Fixed::Zero())
    {
        BattleExtension::SetAnimFloat(*mActor_, "MoveSpeed", 0.0f);
    }
    AddHold(mActor_, duration_, caster_.Get());
    mActor_->OnCastStunBuff();
    ICombatPresentation& view = CombatServices::Current().View();
    // A second start without an end between would otherwise overwrite the handle and leave the
    // first effect playing.
    view.StopPFXAndRecycle(pfx);
    pfx = view.PlayPFX(PFXType::PlayerStun, mActor_, JointDefine::Hud, {}, 1.0f);
}

void StunBuff::OnEnd()
{
    duration_ = Fixed::Zero();
    CombatServices::Current().View().StopPFXAndRecycle(pfx);
    pfx = 0;
    if (mActor_ != nullptr)
    {
        mActor_->OnEndStunBuff();
    }
    Buff::OnEnd();
    ReleaseHold(onwer);
    onwer = nullptr;
}

void EnwindBuff::OnStart()
{
    Buff::OnStart();
    onwer = mActor_;
    chipTimer = Fixed::Zero();
    AddHold(mActor_, duration_, caster_.Get());
    Send(mActor_, BattleConst::ACTOR_BUFF_ENWIND_START);
}

void EnwindBuff::TryBreak()
{
    if (!enable_ || chipTimer > Fixed::Zero())
    {
        return;
    }
    chipTimer = kChipCooldown;
    if (mActor_ != nullptr)
    {
        mActor_->Send(BattleConst::ACTOR_BUFF_ENWIND_TRY_BREAK);
        BattleExtension::SetAnimTrigger(*mActor_, "ChipOut");
    }
    if (duration_ <= Fixed::Zero() && leftTimer_ <= Fixed::Zero())
    {
        OnEnd();
        return;
    }
    // Does not depend on duration_: with 7 tries each takes off 1 s, so two tries use up a 2 s
    // entanglement, where a freeze would need all of its tries.
    leftTimer_ = leftTimer_ - Fixed::FromFloat(7.0f / static_cast<float>(JumpRemoveDebuffTimes()));
}

void EnwindBuff::OnSimulate(Fixed dt)
{
    if (chipTimer > Fixed::Zero())
    {
        chipTimer -= dt;
    }
}

void EnwindBuff::OnEnd()
{
    Send(mActor_, BattleConst::ACTOR_BUFF_ENWIND_END);
    chipTimer = Fixed::Zero();
    Buff::OnEnd();
    ReleaseHold(onwer);
    onwer = nullptr;
}

void PushbackBuff::OnStart()
{
    Buff::OnStart();
    onwer = mActor_;
    pushDirection = At(m_data.vector2datas, 0);
    // A normalized vector has a length of about 1, so the strength is in effect pushSpeed. The
    // direction's own length still counts, because CalculatePushback multiplies by the vector as
    // given.
    pushStrength = GetProperty(mActor_, PropertyType::pushSpeed) * pushDirection.Normalized().Magnitude();
    if (mActor_ == nullptr)
    {
        return;
    }
    // Earlier motion is dropped before the kick, so the knock-back does not depend on how the
    // actor was moving.
    mActor_->velocity = FixedVector2::Zero();
    mActor_->IsDashing(false);
    AddHold(mActor_, duration_, caster_.Get());
    mActor_->velocity += Force(pushDirection * Fixed::FromRatio(5, 2));
    mActor_->OnCastPushbackBuff();
}

FixedVector2 PushbackBuff::CalculatePushback()
{
    if (leftTimer_ > Fixed::Zero() && mActor_ != nullptr && mActor_->OnCalculatePushback())
    {
        // The strength falls with the time left: 6 with 0.5 s of 2 s remaining gives 1.5. Lerp
        // clamps the ratio, so a time left beyond the duration pushes no harder than full
        // strength.
        FixedVector2 push = pushDirection *
                            CombatMath::Lerp(Fixed::Zero(), pushStrength, leftTimer_ / duration_) *
                            CombatMath::FixedTime();
        if (mActor_->HasBuff(BuffType::Slide))
        {
            push = push * GetProperty(mActor_, PropertyType::wadeFactor);
        }
        return push;
    }
    // Once the time is out or the actor declines the push, the strength stays zero until the next
    // OnStart, so the push cannot resume.
    pushStrength = Fixed::Zero();
    return FixedVector2::Zero();
}

void PushbackBuff::OnSimulate(Fixed /*dt*/)
{
    const FixedVector2 push = CalculatePushback();
    if (mActor_ != nullptr)
    {
        mActor_->velocity += Force(push);
    }
}

void PushbackBuff::OnEnd()
{
    pushDirection = FixedVector2::Zero();
    pushStrength = Fixed::Zero();
    Buff::OnEnd();
    ReleaseHold(onwer);
    onwer = nullptr;
}

void StiffBuff::OnStart()
{
    Buff::OnStart();
    if (mActor_ != nullptr)
    {
        mActor_->_stffbuff = this;
        mActor_->Pause(true);
    }
}

void StiffBuff::OnEnd()
{
    if (mActor_ != nullptr)
    {
        // The pointer is cleared only while it still names this buff, so another buff registered
        // since then is not lost.
        if (mActor_->_stffbuff == this)
        {
            mActor_->_stffbuff = nullptr;
        }
        mActor_->Pause(false);
    }
    Buff::OnEnd();
}

void MovementBuff::OnStart()
{
    Buff::OnStart();
    // Missing parameters read as zero, which makes a buff that exerts no force.
    direction = At(m_data.vector2datas, 0);
    strength = At(m_data.fpdatas, 0);
}

FixedVector2 MovementBuff::CalculateMovement()
{
    if (leftTimer_ > Fixed::Zero())
    {
        // Unlike push-back there is no fading: the force is the same on each step until the time
        // runs out.
        return direction * strength * CombatMath::FixedTime();
    }
    strength = Fixed::Zero();
    return FixedVector2::Zero();
}

void MovementBuff::OnSimulate(Fixed /*dt*/)
{
    const FixedVector2 move = CalculateMovement();
    if (mActor_ != nullptr)
    {
        mActor_->velocity += Force(move);
    }
}

void MovementBuff::OnEnd()
{
    direction = FixedVector2::Zero();
    strength = Fixed::Zero();
    Buff::OnEnd();
}

void SlideBuff::OnStart()
{
    Buff::OnStart();
    Remove(mActor_, BuffType::OnFire);
    if (mActor_ == nullptr)
    {
        return;
    }
    mActor_->drag = Fixed::FromFloat(0.95f);
    // The first burst: a whole number in [3, 4) particles, always 3.
    CombatServices::Current().View().EmitSliding(*mActor_, 3, 3.0f);
}

void SlideBuff::OnSimulate(Fixed /*dt*/)
{
    if (mActor_ == nullptr)
    {
        return;
    }
    const dm::engine::fixmath::FloatVector2 v = mActor_->velocity.ToFloat();
    const float s = std::sqrt(v.x * v.x + v.y * v.y) * 10.0f;
    const dm::engine::fixmath::FloatVector2 d = mActor_->velocity.Normalized().ToFloat();
    const dm::engine::fixmath::FloatVector2 up = CombatMath::TS_Up(*mActor_).ToFloat();
    // Maps the angle between motion and facing to a rate: sliding forwards gives 0.25, sideways
    // 0.5 and backwards 1, so a backward slide emits up to four times as often.
    const float k = std::clamp(1.0f - ((d.x * up.x + d.y * up.y) * 0.5f + 0.5f), 0.25f, 1.0f);
    if (!(s * k > 0.0f))
    {
        return;  // standing still: no particles
    }
    // At s = 20 a sideways slide waits 1 / (20 × 0.5) = 0.1 s between particles. The test above
    // keeps this division away from zero.
    timeBetweenSlidingPFX = std::max(1.0f / (s * k), 0.0166f);
    if (CombatServices::Current().BattleTime() - timeOfLastSlidingPFX > timeBetweenSlidingPFX)
    {
        EmitSlidingPFX();
    }
}

void SlideBuff::EmitSlidingPFX()
{
    // The time stamp is not moved while dashing, so particles can resume on the first step after
    // the dash.
    if (mActor_ == nullptr || mActor_->IsDashing())
    {
        return;
    }
    timeOfLastSlidingPFX = CombatServices::Current().BattleTime();
    const float limit = mActor_->speedLimit().ToFloat();
    const float share = limit > 0.0f ? mActor_->velocity.Magnitude().ToFloat() / limit : 0.0f;
    // A quarter sine wave: at half the speed limit it gives about 0.71, a start speed near 5.7,
    // and at the full limit 8. Slow slides are raised to 3.
    const float easeOut = std::sin(share * 1.5707964f);
    CombatServices::Current().View().EmitSliding(*mActor_, 1, std::max(easeOut * 8.0f, 3.0f));
}

void SlideBuff::OnEnd()
{
    timeOfLastSlidingPFX = 0.0f;
    timeBetweenSlidingPFX = 1.0f;
    Buff::OnEnd();
}

void SlimeBuff::OnStart()
{
    Buff::OnStart();
    slimeTimer = Fixed::Zero();
    Remove(mActor_, BuffType::OnFire);
    Send(mActor_, BattleConst::ACTOR_BUFF_SLIME_START);
}

void SlimeBuff::OnSimulate(Fixed dt)
{
    slimeTimer += dt;
    // The share of slime left, 0.75 after 1 s of 4 s. The constructor sizes fps to two entries,
    // which keeps both writes in range.
    fps[0] = Fixed::One() - Clamp01(slimeTimer / duration_);
    fps[1] = dt;
    if (mActor_ != nullptr)
    {
        mActor_->Send(BattleConst::ACTOR_BUFF_SLIME_UPDATE, fps);
    }
}

void SlimeBuff::OnEnd()
{
    slimeTimer = Fixed::Zero();
    Send(mActor_, BattleConst::ACTOR_BUFF_SLIME_END);
    Buff::OnEnd();
}

void MoveRateBuff::OnStart()
{
    Buff::OnStart();
    moveSpeedRate = At(m_data.fpdatas, 0);
    // The old change must come off before walkSpeed is read, or a refresh would compound: at speed
    // 4 and rate 0.5, the second change would be 3 instead of 2.
    Reset();
    if (mActor_ == nullptr)
    {
        return;
    }
    moveSpeed = GetProperty(mActor_, PropertyType::walkSpeed) * moveSpeedRate;
    BattleExtension::AddProperty(*mActor_, PropertyType::walkSpeed, moveSpeed);
}

void MoveRateBuff::Reset()
{
    if (moveSpeed != Fixed::Zero() && mActor_ != nullptr)
    {
        // Subtracts the stored amount instead of working it out again, since walkSpeed may have
        // changed in the meantime.
        BattleExtension::AddProperty(*mActor_, PropertyType::walkSpeed, -moveSpeed);
    }
    // Zero marks that nothing is applied, so a repeated Reset takes nothing off twice.
    moveSpeed = Fixed::Zero();
}

void MoveRateBuff::OnEnd()
{
    Reset();
    moveSpeedRate = Fixed::Zero();
    moveSpeed = Fixed::Zero();
    Buff::OnEnd();
}

}  // namespace GamePlay
