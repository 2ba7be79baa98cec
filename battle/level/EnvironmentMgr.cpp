/*
 * Applies floor effects to one living actor per battle step. OnSimulate looks the actor up once
 * and runs four checks in a fixed order: wet floor, fire, ice, toxic. The last three share a
 * StepCells that tells whether an enemy owns the hazard cell underfoot. Fire and ice are linked
 * through isSlimeTiming: while the ice countdown runs the floor cannot set the actor burning, and
 * its start removes a burn, even one the fire check added earlier in the same step.
 */
#include "battle/level/EnvironmentMgr.h"

#include "engine/physics/PhysicsWorld.h"

#include "core/util/FixedStep.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/entity/TimerMgr.h"
#include "battle/level/CellManager.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"

#include <algorithm>
#include <memory>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using CellType = CellManager::CellType;

namespace
{

dm::engine::fixmath::FloatVector2 Where(const Actor& actor)
{
    const auto p = actor.position();
    return {p.x, p.y};
}

Fixed FixedTime()
{
    const ActorContext* context = Actor::Context();
    return context != nullptr ? context->fixedTime : dm::core::kFixedStep;
}

}  // namespace

class EnvironmentMgr::StepCells
{
public:
    CellManager& operator*()
    {
        if (cells_ == nullptr)
        {
            cells_ = &CellManager::Instance();
        }
        return *cells_;
    }

    // The owner of a cell of that type under the actor when the cell is there and its owner is an enemy.
    Actor* EnemyCellOwner(Actor& actor, CellType type, bool& touching)
    {
        // The grid's own first answer when no cell of the kind is set, without the call.
        touching = false;
        if ((**this).CountOf(type) == 0)
        {
            return nullptr;
        }
        Actor* owner = nullptr;
        touching = (**this).IsPositionTouchingCellType(Where(actor), type, owner, false);
        // touching stays true when the cell belongs to a friend or to nobody. Callers can so tell
        // a null owner on such a cell from no cell at all.
        if (!touching || owner == nullptr || !BattleExtension::AreOpponents(&actor, owner))
        {
            return nullptr;
        }
        return owner;
    }

    void PutOut(Actor& actor, CellType type) { (**this).ExtinguishCellsAt(Where(actor), type, false, 1); }

private:
    CellManager* cells_ = nullptr;
};

Actor* EnvironmentMgr::m_actor() const
{
    return ToActor(m_entity_);
}

void EnvironmentMgr::AddTo(Actor& actor)
{
    auto environment = std::make_shared<EnvironmentMgr>();
    // Getting back anything but the new component means it was not taken, and the list must be
    // left alone: pop_back would drop some other component.
    if (IGameobjectHelper::AddBComp(actor, environment) != environment)
    {
        return;
    }
    // The new component is expected at the end of the list. The local pointer keeps it alive while
    // it moves to just before the first TimerMgr: [A, TimerMgr, B, environment] becomes [A,
    // environment, TimerMgr, B]. With no TimerMgr it goes back to the end.
    ComponentList& list = actor.compList();
    list.pop_back();
    const auto timers = std::find_if(list.begin(), list.end(),
                                     [](const std::shared_ptr<IComponent>& c)
                                     { return dynamic_cast<TimerMgr*>(c.get()) != nullptr; });
    list.insert(timers, environment);
}

void EnvironmentMgr::OnSimulate(Fixed dt)
{
    Actor* actor = m_actor();
    if (actor == nullptr || !actor->isAlive())
    {
        return;
    }
    StepCells cells;
    CheckOnSliderFloor(*actor);
    CheckOnFire(*actor, cells);
    CheckFreeze(*actor, dt, cells);
    CheckToxic(*actor, dt, cells);
}

void EnvironmentMgr::CheckOnSliderFloor()
{
    CheckOnSliderFloor(*m_actor());
}

void EnvironmentMgr::CheckOnSliderFloor(Actor& actor)
{
    const bool sliding = BattleExtension::HasBuff(actor, BuffType::Slide);
    bool wet = false;
    const LevelManager* manager = LevelManager::Instance();
    // Without a level or a physics world the floor counts as dry, so a slide buff is then taken
    // off.
    if (const dm::engine::physics::PhysicsWorld* physics = manager != nullptr ? manager->Physics() : nullptr)
    {
        const int layer = wetFloor_.Number(*physics);
        std::array<dm::engine::physics::ColliderHandle, 1> hit{};
        wet = layer >= 0 &&
              physics->OverlapPoint(Where(actor), dm::engine::physics::LayerMask{1} << layer, hit) > 0;
    }
    if (!sliding && wet)
    {
        BattleExtension::AddBuff(actor, BuffType::Slide, Fixed::Zero(), nullptr, 0, BuffParam{});
    }
    else if (sliding && !wet)
    {
        BattleExtension::RemoveBuff(actor, BuffType::Slide);
    }
    else if (!sliding && !wet && actor.drag != Fixed::Half())
    {
        // At a half it stays: the pull towards it is zero times the rate.
        const Fixed half = Fixed::Half();
        // Drag closes a share of the gap to a half each step: at 1.0 with a step of 0.02 the share
        // is 0.14 and drag becomes 0.93.
        actor.drag = actor.drag + (half - actor.drag) * (FixedTime() * Fixed::FromInt(7));
    }
}

void EnvironmentMgr::CheckOnFire(Actor& actor, StepCells& cells)
{
    if (BattleExtension::HasBuff(actor, BuffType::OnFire) || isSlimeTiming)
    {
        return;
    }
    bool touching = false;
    Actor* owner = cells.EnemyCellOwner(actor, CellType::Fire, touching);
    if (owner == nullptr)
    {
        return;
    }
    if (actor.IsDashing() || BattleExtension::HasBuff(actor, BuffType::Invlunerable) ||
        BattleExtension::HasBuff(actor, BuffType::Slide) || actor.IsShielded())
    {
        cells.PutOut(actor, CellType::Fire);
        return;
    }
    Fixed duration = owner->skill_FireBuffDuration;
    Fixed interval = owner->skill_FireBuffInterval;
    Fixed damage = owner->skill_FireDamage;
    const Fixed zero = Fixed::Zero();
    // One value at or below zero sends all three to the resolver, and they are replaced together.
    // If there is no resolver or it declines, the owner's own values go to the buff as they are.
    if (duration <= zero || interval <= zero || damage <= zero)
    {
        Fixed d;
        Fixed i;
        Fixed v;
        const LevelServices& services = LevelServices::Current();
        if (services.fireDiscResolver && services.fireDiscResolver(*owner, d, i, v))
        {
            duration = d;
            interval = i;
            damage = v;
        }
    }
    BattleExtension::AddBuff(actor, BuffType::OnFire, duration, owner, damage, interval, owner);
}

void EnvironmentMgr::CheckFreeze(Actor& actor, Fixed dt, StepCells& cells)
{
    // A dash leaves the countdown as it is: it neither runs nor resets.
    if (actor.IsDashing())
    {
        return;
    }
    if (!BattleExtension::HasBuff(actor, BuffType::Freeze))
    {
        bool touching = false;
        Actor* owner = cells.EnemyCellOwner(actor, CellType::Ice, touching);
        if (touching && owner == nullptr)
        {
            return;  // a friend's ice, or ice nobody laid (no duration to freeze with)
        }
        if (touching && isSlimeTiming)
        {
            // The countdown is set to 2.5 seconds on the first step on the ice and loses dt on
            // each later one; once it is used up, the next step freezes the actor and puts the ice
            // out. Leaving the ice earlier throws the progress away.
            if (slimeTimer > Fixed::Zero())
            {
                slimeTimer -= dt;
            }
            else
            {
                cells.PutOut(actor, CellType::Ice);
                BattleExtension::AddBuff(actor, BuffType::Freeze, owner->skill_FreezeDuration, owner, 0,
                                         BuffParam{});
                isSlimeTiming = false;
                slimeTimer = Fixed::Zero();
            }
        }
        else if (touching)
        {
            isSlimeTiming = true;
            slimeTimer = Fixed::FromFloat(kSlimeRunSeconds);
            BattleExtension::RemoveBuff(actor, BuffType::OnFire);
        }
        else if (isSlimeTiming)
        {
            isSlimeTiming = false;
            slimeTimer = Fixed::Zero();
        }
        else
        {
            return;
        }
    }
    // The slime buff waits until the countdown is under 2.4, about a tenth of a second on the ice,
    // so a brief touch brings none. Freezing clears isSlimeTiming, which keeps slime from being
    // added in that step.
    if (isSlimeTiming && !BattleExtension::HasBuff(actor, BuffType::Slime) &&
        slimeTimer < Fixed::FromFloat(2.4f))
    {
        BattleExtension::AddBuff(actor, BuffType::Slime, Fixed::FromFloat(2.5f), nullptr, 0, BuffParam{});
    }
}

void EnvironmentMgr::CheckToxic(Actor& actor, Fixed dt, StepCells& cells)
{
    if (BattleExtension::HasBuff(actor, BuffType::Toxic))
    {
        return;
    }
    bool touching = false;
    Actor* owner = cells.EnemyCellOwner(actor, CellType::Toxi, touching);
    if (owner != nullptr)
    {
        toxicTimer += dt;
        // The timer restarts from zero and drops any excess: with an interval of 0.1 and steps of
        // 0.04, the hit comes on the third step at 0.12. Time gathered on one enemy's cells also
        // counts on another's.
        if (toxicTimer >= owner->skill_ToxicPathInterval)
        {
            toxicTimer = Fixed::Zero();
            LevelServices& services = LevelServices::Current();
            services.TakeDamage(actor, {DamageType::DefaultDamage, owner->skill_ToxicPathDamage, false},
                                DamegeSource::none, owner->guid);
            BattleUtil::ActorBeHitEffect(&actor, {});
            if (owner->skill_ToxicOverlayTier > Fixed::Zero() && services.addToxicBuff)
            {
                services.addToxicBuff(actor, owner->Kind() == ActorKind::Hero ? owner : nullptr);
            }
        }
        return;
    }
    // On a friend's or an unowned cell the timer holds, with neither gain nor decay.
    if (touching)
    {
        return;
    }
    // At zero it stays: the decay is zero times the rate.
    if (toxicTimer != Fixed::Zero())
    {
        // Off the cells the timer fades instead of resetting: 0.4 with a step of 0.02 becomes
        // 0.36, so a quick return resumes most of the way to the next hit.
        toxicTimer = toxicTimer + (Fixed::Zero() - toxicTimer) * (dt * Fixed::FromInt(5));
    }
}

}  // namespace GamePlay
