/*
 * Switches protective states on the carrier when a buff starts and restores them when it ends.
 * Stealth, ghost and drill set a flag and clear it again, the invulnerable buff also sends blink
 * events, and feign death turns its end into a real death.
 */
#include "battle/combat/ProtectionBuffs.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/IHeroCombat.h"
#include "battle/entity/IHeroParts.h"

#include <cmath>

namespace GamePlay
{

void InvlunerableBuff::OnStart()
{
    Buff::OnStart();
    blinkTimer = 0.0f;
}

void InvlunerableBuff::OnSimulate(Fixed /*dt*/)
{
    if (mActor_ != nullptr && !mActor_->isAlive())
    {
        // Lets the buff run out on a dead carrier by emptying its time; OnEnd is not called here.
        leftTimer_ = Fixed::Zero();
    }
}

void InvlunerableBuff::OnUpdata(Fixed dt)
{
    blinkTimer += dt.ToFloat();
    if (mActor_ != nullptr && mActor_->IsVisble())
    {
        // Halves to even, twenty blinks a second.
        const auto n = static_cast<long long>(std::nearbyint(blinkTimer * 40.0f));
        // n counts half blinks, and odd ones send true: 0.03 gives 1.2, rounded to 1, and 0.05
        // gives 2, which sends false.
        mActor_->Send(BattleConst::ACTOR_BUFF_INVLUNERABLE_BLINK, n % 2 == 1);
    }
}

void InvlunerableBuff::OnEnd()
{
    blinkTimer = 0.0f;
    if (mActor_ != nullptr)
    {
        if (auto* hero = dynamic_cast<IHeroCombat*>(mActor_);
            hero != nullptr && mActor_->Kind() == ActorKind::Hero)
        {
            hero->justBecomeVulernable(true);
        }
        if (mActor_->IsVisble())
        {
            // Closes with true whatever the phase, since the last blink may have sent false.
            mActor_->Send(BattleConst::ACTOR_BUFF_INVLUNERABLE_BLINK, true);
        }
    }
    Buff::OnEnd();
}

void StealthBuff::OnStart()
{
    Buff::OnStart();
    if (mActor_ != nullptr)
    {
        mActor_->IsStealth(true);
    }
}

void StealthBuff::OnEnd()
{
    if (mActor_ != nullptr)
    {
        const bool inGrass = mActor_->Kind() == ActorKind::Hero && mActor_->heroParts != nullptr &&
                             mActor_->heroParts->IsInTussocky();
        if (!inGrass)
        {
            mActor_->IsStealth(false);
        }
    }
    Buff::OnEnd();
}

void GhostBuff::OnStart()
{
    Buff::OnStart();
    if (mActor_ != nullptr)
    {
        mActor_->IsGhost(true);
    }
}

void GhostBuff::OnEnd()
{
    if (mActor_ != nullptr)
    {
        mActor_->IsGhost(false);
    }
    Buff::OnEnd();
}

void DrillBuff::OnStart()
{
    Buff::OnStart();
    if (mActor_ != nullptr)
    {
        // While this holds, the IsVisble test in InvlunerableBuff also keeps its blink events from
        // being sent.
        mActor_->IsVisble(false);
    }
}

void DrillBuff::OnEnd()
{
    if (mActor_ != nullptr)
    {
        mActor_->IsVisble(true);
    }
    Buff::OnEnd();
}

void FeignDeathBuff::OnEnd()
{
    // Saved before the base end runs, so the event and the death below do not depend on mActor_
    // still being set.
    Actor* carrier = mActor_;
    Buff::OnEnd();
    if (carrier != nullptr)
    {
        carrier->Send(BattleConst::ACTOR_BUFF_FEIGN_DEATH_END);
        carrier->OnDeath();
    }
}

}  // namespace GamePlay
