/*
 * Runs a buff's lifetime: OnStart arms the timers, Simulate counts down and calls OnEnd, and both
 * step methods do nothing while the buff is disabled.
 */
#include "battle/combat/Buff.h"

#include "battle/entity/BattleExtension.h"

namespace GamePlay
{

void Buff::OnStart()
{
    enable_ = true;
    startTimer_ = Fixed::Zero();
    leftTimer_ = duration_;
}

// buffType_ is kept, because BuffMgr::RemoveBuff ends a buff first and then finds its slot by
// type.
void Buff::OnEnd()
{
    enable_ = false;
    startTimer_ = Fixed::Zero();
    currentOverlay_ = 0;
    original = nullptr;
    caster_ = nullptr;
    // Keeps the lists' storage for the next start.
    m_data.fpdatas.clear();
    m_data.vector2datas.clear();
    mActor_ = nullptr;
}

void Buff::Simulate(Fixed dt)
{
    if (!enable_)
    {
        return;
    }
    startTimer_ += dt;
    if (duration_ > Fixed::Zero())
    {
        leftTimer_ -= dt;
        // With a duration of 1 and steps of 0.4, the third step ends the buff.
        if (leftTimer_ <= Fixed::Zero())
        {
            OnEnd();
            return;
        }
    }
    OnSimulate(dt);
}

void Buff::Updata(Fixed dt)
{
    if (enable_)
    {
        OnUpdata(dt);
    }
}

Buff::Fixed Buff::GetProperty(const Actor* actor, PropertyType type)
{
    return actor != nullptr ? BattleExtension::GetProperty(*actor, type) : Fixed::Zero();
}

}  // namespace GamePlay
