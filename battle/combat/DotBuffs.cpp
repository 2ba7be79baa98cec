/*
 * Runs the buffs that hurt their carrier over time or shift its damage figures while they last.
 * Fire and toxic add up simulated time and send a hit through DamageExt::TakeDamage when a tick is
 * full. Weak, rage and revenge add an amount to the carrier and remember it, so that Reset can
 * take back exactly that amount. OnStart also runs on a refresh, so these three call Reset before
 * applying new values. Parameters are read by position from m_data.fpdatas.
 */
#include "battle/combat/DotBuffs.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/CombatServices.h"
#include "battle/combat/ControlBuffs.h"
#include "battle/combat/DamageExt.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"

namespace GamePlay
{

using CombatMath::At;
using Fixed = Buff::Fixed;

namespace
{

// Credited to the caster's guid, also once the caster is gone.
std::int64_t AttackerId(const Buff& buff)
{
    return buff.hasCaster() ? buff.casterGuid() : -1;
}

}  // namespace

void OnFireBuff::OnStart()
{
    Buff::OnStart();
    // Clears the lock between dash presses, so one counts right after a refresh. tickTimer is not
    // touched: a refresh halfway through a tick still burns at the old moment.
    chipTimer = Fixed::Zero();
    damage = At(m_data.fpdatas, 0);
    tick = At(m_data.fpdatas, 1);
    if (mActor_ != nullptr)
    {
        // The cut is fixed here: 10 with a ratio of 0.3 burns for 7, and a later change of the
        // ratio waits for the next start.
        damage = damage - damage * mActor_->skill_subtract_FireDamageRatio;
        mActor_->Send(BattleConst::ACTOR_BUFF_FIRE_START);
    }
}

void OnFireBuff::OnSimulate(Fixed dt)
{
    tickTimer += dt;
    if (tickTimer >= tick)
    {
        // The overshoot is dropped, not carried over, so a step burns at most once. With tick 0.5
        // and steps of 0.2 the hits come at 0.6 and 1.2.
        tickTimer = Fixed::Zero();
        OnExecute();
    }
    if (chipTimer > Fixed::Zero())
    {
        chipTimer -= dt;
    }
}

void OnFireBuff::OnExecute()
{
    // Held in a local, so the hit effect still has its actor if the damage ends this buff.
    Actor* carrier = mActor_;
    if (carrier == nullptr || !carrier->isAlive())
    {
        return;
    }
    // TakeDamage reads no armour stat for the fire source, but the shield and the injured-up ratio
    // still apply.
    DamageExt::TakeDamage(carrier, damage, DamageType::DefaultDamage, DamegeSource::fire, AttackerId(*this),
                          false);
    BattleUtil::ActorBeHitEffect(carrier, {});
}

void OnFireBuff::TryBreak()
{
    if (!enable_ || chipTimer > Fixed::Zero())
    {
        return;
    }
    // Presses within the next 0.2 of simulated time are ignored, so rapid pressing cannot use up
    // the burn at once.
    chipTimer = Fixed::FromFloat(0.2f);
    // Without a duration there is no share to take off, so one press ends the buff.
    if (duration_ <= Fixed::Zero() && leftTimer_ <= Fixed::Zero())
    {
        OnEnd();
        return;
    }
    // Each accepted press removes an equal share of the full duration: with duration 6 and 3
    // times, 2 per press. OnEnd is not called from here.
    leftTimer_ = leftTimer_ - duration_ / Fixed::FromInt(JumpRemoveDebuffTimes());
}

void OnFireBuff::OnEnd()
{
    if (mActor_ != nullptr)
    {
        CombatServices& services = CombatServices::Current();
        // The callback is optional, hence the test before the call.
        if (services.extinguishFire)
        {
            services.extinguishFire(CombatMath::SceneXY(*mActor_), 1);
        }
        mActor_->Send(BattleConst::ACTOR_BUFF_FIRE_END);
    }
    damage = Fixed::Zero();
    tick = Fixed::Zero();
    // OnStart does not reset this timer, so without the reset here a later burn would begin
    // partway through a tick.
    tickTimer = Fixed::Zero();
    chipTimer = Fixed::Zero();
    Buff::OnEnd();
}

void ToxicBuff::OnStart()
{
    Buff::OnStart();
    damage = At(m_data.fpdatas, 0);
    toxicTick = At(m_data.fpdatas, 1);
    ICombatPresentation& view = CombatServices::Current().View();
    // The old effect is stopped before its handle is overwritten; a refresh would otherwise leave
    // it playing with nothing to stop it. Handle 0 stands for no effect.
    view.StopPFXAndRecycle(pfx);
    pfx = mActor_ != nullptr ? view.PlayPFX(PFXType::PlayerToxic, mActor_, JointDefine::Hud, {}, 1.0f) : 0;
}

void ToxicBuff::OnSimulate(Fixed dt)
{
    toxicTickTimer += dt;
    if (toxicTickTimer >= toxicTick)
    {
        toxicTickTimer = Fixed::Zero();
        OnExecute();
    }
}

void ToxicBuff::OnExecute()
{
    Actor* carrier = mActor_;
    if (carrier == nullptr)
    {
        return;
    }
    // Without a caster the tick is nobody's, as a fire tick is.
    DamageExt::TakeDamage(carrier, damage * Fixed::FromInt(currentOverlay_), DamageType::DefaultDamage,
                          DamegeSource::none, AttackerId(*this), false);
    // The effect is requested even if the shield took the whole hit.
    BattleUtil::ActorBeHitEffect(carrier, {});
}

void ToxicBuff::OnEnd()
{
    damage = Fixed::Zero();
    toxicTick = Fixed::Zero();
    toxicTickTimer = Fixed::Zero();
    CombatServices::Current().View().StopPFXAndRecycle(pfx);
    pfx = 0;
    Buff::OnEnd();
}

void WeakBuff::OnStart()
{
    Buff::OnStart();
    rate = At(m_data.fpdatas, 0);
    // Must run before the stats are read. With throw damage 100 and rate 0.2 the stat drops to 80;
    // a refresh first restores 100 and takes 20 again. Without this step it would take 16 of 80
    // and forget the first 20.
    Reset();
    if (mActor_ == nullptr)
    {
        return;
    }
    throw_weak_value = GetProperty(mActor_, PropertyType::throwDamage) * rate;
    melee_weak_value = GetProperty(mActor_, PropertyType::meleeDamage) * rate;
    BattleExtension::AddProperty(*mActor_, PropertyType::throwDamage, -throw_weak_value);
    BattleExtension::AddProperty(*mActor_, PropertyType::meleeDamage, -melee_weak_value);
    effect = CombatServices::Current().View().SpawnEffect("Effect_Buff_weak", mActor_, JointDefine::Hud);
}

// Gives back the stored amounts, not a share of the present stat, so changes made meanwhile
// survive: 100 lowered to 80 and raised by 10 elsewhere returns to 110. The amounts are then
// zeroed, so a second call gives nothing back.
void WeakBuff::Reset()
{
    if (mActor_ != nullptr)
    {
        if (throw_weak_value != Fixed::Zero())
        {
            BattleExtension::AddProperty(*mActor_, PropertyType::throwDamage, throw_weak_value);
        }
        if (melee_weak_value != Fixed::Zero())
        {
            BattleExtension::AddProperty(*mActor_, PropertyType::meleeDamage, melee_weak_value);
        }
    }
    throw_weak_value = Fixed::Zero();
    melee_weak_value = Fixed::Zero();
    CombatServices::Current().View().StopPFXAndRecycle(effect);
    effect = 0;
}

void WeakBuff::OnEnd()
{
    Reset();
    rate = Fixed::Zero();
    Buff::OnEnd();
}

void RageBuff::OnStart()
{
    Buff::OnStart();
    // A refresh replaces the factors instead of adding them twice.
    Reset();
    rageSlopeFactor = At(m_data.fpdatas, 0);
    rageInterceptFactor = At(m_data.fpdatas, 1);
    if (mActor_ != nullptr)
    {
        // Added to the carrier's factors, not assigned, so contributions from elsewhere are kept.
        mActor_->RageBuff_InterceptFactor += rageInterceptFactor;
        mActor_->RageBuff_SlopeFactor += rageSlopeFactor;
        mActor_->Send(BattleConst::ACTOR_BUFF_RAGE_START);
    }
}

void RageBuff::Reset()
{
    if (mActor_ != nullptr)
    {
        mActor_->RageBuff_InterceptFactor -= rageInterceptFactor;
        mActor_->RageBuff_SlopeFactor -= rageSlopeFactor;
    }
    // Zeroed after the subtraction, so calling Reset twice does not subtract twice.
    rageSlopeFactor = Fixed::Zero();
    rageInterceptFactor = Fixed::Zero();
}

void RageBuff::OnEnd()
{
    Reset();
    if (mActor_ != nullptr)
    {
        mActor_->Send(BattleConst::ACTOR_BUFF_RAGE_END);
    }
    Buff::OnEnd();
}

void RevengeBuff::OnStart()
{
    Buff::OnStart();
    Reset();
    damageup = At(m_data.fpdatas, 0);
    behitdamageup = At(m_data.fpdatas, 1);
    if (mActor_ != nullptr)
    {
        // DamageExt turns these into factors: 0.3 here makes the carrier's hits count 1.3, and the
        // second ratio does the same for hits it takes.
        mActor_->skill_RevengeDamageUpRatio += damageup;
        mActor_->skill_RevengeBeHitUpRatio += behitdamageup;
    }
}

void RevengeBuff::Reset()
{
    if (mActor_ != nullptr)
    {
        mActor_->skill_RevengeDamageUpRatio -= damageup;
        mActor_->skill_RevengeBeHitUpRatio -= behitdamageup;
    }
    damageup = Fixed::Zero();
    behitdamageup = Fixed::Zero();
}

void RevengeBuff::OnEnd()
{
    // Without this the ratios would stay on the carrier after the buff is gone.
    Reset();
    Buff::OnEnd();
}

void DamageDeepenBuff::OnEnd()
{
    if (mActor_ != nullptr)
    {
        // Set to zero outright, not reduced by a share, so nothing of the ratio survives the end
        // of this buff.
        mActor_->skill_damageDeepenRatio = Fixed::Zero();
    }
    Buff::OnEnd();
}

// Handles the glow alone. The damage factor is chosen in DamageExt::JumpDamageUpFactor from the
// disc and the owner's powerup.
void JumpDamageUpBuff::OnStart()
{
    Buff::OnStart();
    ICombatPresentation& view = CombatServices::Current().View();
    view.StopPFXAndRecycle(pfx1);
    pfx1 =
        mActor_ != nullptr ? view.PlayPFX(PFXType::WeaponGlow, mActor_, JointDefine::RightHand, {}, 1.0f) : 0;
}

void JumpDamageUpBuff::OnSimulate(Fixed /*dt*/)
{
    // Handle 0 means no glow is running, so a hero's glow is tried again on each step until a
    // handle comes back.
    if (pfx1 == 0 && mActor_ != nullptr && mActor_->Kind() == ActorKind::Hero)
    {
        pfx1 = CombatServices::Current().View().PlayPFX(PFXType::WeaponGlow, mActor_, JointDefine::RightHand,
                                                        {}, 1.0f);
    }
}

void JumpDamageUpBuff::OnEnd()
{
    CombatServices::Current().View().StopPFXAndRecycle(pfx1);
    pfx1 = 0;
    Buff::OnEnd();
}

}  // namespace GamePlay
