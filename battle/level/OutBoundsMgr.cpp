#include "battle/level/OutBoundsMgr.h"

#include "core/util/Easing.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/BoundaryMgr.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;

namespace
{

bool InBounds(const Actor& hero)
{
    const LevelManager* manager = LevelManager::Instance();
    return manager == nullptr || manager->IsInBounds(hero.TS_Position());
}

}  // namespace

Actor* OutBoundsMgr::Hero() const
{
    return ToActor(m_entity_);
}

void OutBoundsMgr::OnSimulate(Fixed dt)
{
    Actor* hero = Hero();
    if (hero == nullptr)
    {
        return;
    }
    const int state = LevelServices::Current().BattleState();
    if (state == 1 && hero->isAlive())
    {
        CheckInBounds(*hero, dt);
    }
    else if ((state == 0 || hero->isAlive()) && isOutOfBounds)
    {
        isOutOfBounds = false;
        StopEffect(*hero);
    }
}

void OutBoundsMgr::CheckIfPlayerIsInBounds(Fixed step)
{
    CheckInBounds(*Hero(), step);
}

void OutBoundsMgr::CheckInBounds(Actor& hero, Fixed step)
{
    if (InBounds(hero))
    {
        isOutOfBounds = false;
        StopEffect(hero);
        return;
    }
    if (!isOutOfBounds)
    {
        isOutOfBounds = true;
        outOfBoundsTimer = Fixed::Zero();
        StartOutOfBoundsEffect();
    }
    const BoundaryMgr& boundary = BoundaryMgr::Instance();
    const Fixed interval = Fixed::FromFloat(boundary.GetOutOfBoundsDuration());
    if (outOfBoundsTimer < interval && hero.isAlive())
    {
        const Fixed t = interval > Fixed::Zero() ? outOfBoundsTimer / interval : Fixed::One();
        const float eased = Easing::EaseIn(t.ToFloat());
        outOfBoundsTimer += step;
        LevelServices::Current().View().OutOfBound(hero, outOfBoundsTimer, eased);
        return;
    }
    if (outOfBoundsTimer >= interval && !InBounds(hero))
    {
        const Fixed damage = hero.HpLimit() * Fixed::FromFloat(boundary.GetOutOfBoundsBloodLoss());
        LevelServices::Current().TakeDamage(hero, {DamageType::DefaultDamage, damage, false},
                                            DamegeSource::outofbounds, hero.guid);
        BattleUtil::ActorBeHitEffect(&hero, {});
        outOfBoundsTimer = Fixed::Zero();
    }
}

void OutBoundsMgr::StartOutOfBoundsEffect()
{
    if (Actor* hero = Hero())
    {
        LevelServices::Current().View().EnableOutOfBoundsArrow(*hero);
    }
}

void OutBoundsMgr::StopOutOfBoundsEffect()
{
    if (Actor* hero = Hero())
    {
        StopEffect(*hero);
    }
}

void OutBoundsMgr::StopEffect(Actor& hero)
{
    LevelServices::Current().View().StopOutOfBound(hero);
}

}  // namespace GamePlay
