/*
 * Ties an action to the runner that started it and to its targets, using objects pooled by the
 * current battle. The runner is held weakly: once it is gone, the units read as null, the caster's
 * guid as 0, and events are dropped. Wrapper and Copy fill a pooled object, GetTargets resolves
 * the action's selector, and Cleanup hands targets and lists back to their pools.
 */
#include "battle/ability/ActionWrapper.h"

#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityBattle.h"
#include "battle/ability/AbilityRunner.h"
#include "battle/ability/ModifierRunner.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"

namespace AbilitySystem
{

namespace
{

// Looked up on each call rather than cached, so it follows a change of the current battle.
GamePlay::BattlePool<ActionWrapper>& Pool()
{
    return GamePlay::BattleContext::Current().Pool<ActionWrapper>();
}

// A null value still gives a list of one null entry, not an empty list.
std::shared_ptr<NamedValueList::element_type> Single(std::shared_ptr<FloatValue> value)
{
    auto list = std::make_shared<NamedValueList::element_type>();
    list->push_back(std::move(value));
    return list;
}

}  // namespace

bool ActionWrapper::isModifierAction() const
{
    return modifier() != nullptr;
}

std::shared_ptr<AbilityRunner> ActionWrapper::ability() const
{
    return std::dynamic_pointer_cast<AbilityRunner>(runner.lock());
}

std::shared_ptr<ModifierRunner> ActionWrapper::modifier() const
{
    return std::dynamic_pointer_cast<ModifierRunner>(runner.lock());
}

// A modifier has a caster of its own, which may differ from the unit it sits on; for other runners
// the owner is the caster. The pointer is not checked for life here, LiveCaster does that.
IUnit* ActionWrapper::caster() const
{
    const auto r = runner.lock();
    if (const auto* m = dynamic_cast<const ModifierRunner*>(r.get()))
    {
        return m->caster;
    }
    return r ? r->owner : nullptr;
}

IUnit* ActionWrapper::owner() const
{
    const auto r = runner.lock();
    return r ? r->owner : nullptr;
}

// Chooses by the same rule as caster(), so that pointer and guid describe the same unit when
// LiveCaster compares them.
std::int64_t ActionWrapper::casterGuid() const
{
    const auto r = runner.lock();
    if (const auto* m = dynamic_cast<const ModifierRunner*>(r.get()))
    {
        return m->casterGuid;
    }
    return r ? r->ownerGuid : 0;
}

IUnit* ActionWrapper::LiveCaster() const
{
    IUnit* unit = caster();
    return AbilityBattle::Current().UnitExists(unit, casterGuid()) ? unit : nullptr;
}

IUnit* ActionWrapper::LiveOwner() const
{
    const auto r = runner.lock();
    return r && AbilityBattle::Current().UnitExists(r->owner, r->ownerGuid) ? r->owner : nullptr;
}

std::shared_ptr<ActionWrapper> ActionWrapper::Wrapper(BaseRunner& runner,
                                                      const std::shared_ptr<AbilityAction>& action,
                                                      const TargetWrapper* target, const NamedValueList& temp)
{
    auto w = Pool().GetObj();
    w->runner = runner.weak_from_this();
    w->action = action;
    w->target = TargetWrapper::Copy(target);
    if (action)
    {
        // The values go into the action itself, not into a copy, so other wrappers that share the
        // action see them too.
        action->ApplyTempValues(temp);
    }
    return w;
}

// Runner and action are shared with the source, but targets are copied one by one, because each
// wrapper recycles its own in Cleanup.
std::shared_ptr<ActionWrapper> ActionWrapper::Copy(const ActionWrapper& source)
{
    auto w = Pool().GetObj();
    w->runner = source.runner;
    w->action = source.action;
    w->target = TargetWrapper::Copy(source.target.get());
    if (source.owner_targets)
    {
        w->owner_targets = TargetWrapper::GetList();
        for (const auto& t : *source.owner_targets)
        {
            w->owner_targets->push_back(TargetWrapper::Copy(t.get()));
        }
    }
    return w;
}

void ActionWrapper::Recycle(std::shared_ptr<ActionWrapper> wrapper)
{
    Pool().Recycle(std::move(wrapper));
}

void ActionWrapper::Cleanup()
{
    runner.reset();
    action.reset();
    if (target)
    {
        TargetWrapper::Recycle(std::move(target));
        target.reset();
    }
    if (owner_targets)
    {
        // A TARGET single selector lists the wrapper's own target: the pool keeps it once.
        for (std::size_t i = owner_targets->size(); i-- > 0;)
        {
            if ((*owner_targets)[i])
            {
                TargetWrapper::Recycle((*owner_targets)[i]);
            }
        }
        TargetWrapper::ReleaseList(std::move(owner_targets));
        owner_targets.reset();
    }
}

// The result refers to the member, so the next call or Cleanup changes what it shows; finish
// walking the list before either. Without an action the selector is null.
const std::shared_ptr<TargetWrapper::List>& ActionWrapper::GetTargets()
{
    auto resolved = GetTargets(target.get(), action ? action->targetSelector.get() : nullptr);
    if (owner_targets)
    {
        // Only the last list stays with the wrapper; the earlier one goes back empty.
        TargetWrapper::ReleaseList(std::move(owner_targets));
    }
    owner_targets = std::move(resolved);
    return owner_targets;
}

// Sides are judged from the caster, not from the unit a modifier sits on. When either one is not
// an actor, the filter lets the unit through.
bool ActionWrapper::IsTargetTeam(const IUnit* unit, TargetTeamType type) const
{
    const auto* actor = dynamic_cast<const GamePlay::Actor*>(unit);
    const auto* self = dynamic_cast<const GamePlay::Actor*>(caster());
    if (!actor || !self)
    {
        return true;
    }
    return TargetWrapper::IsTargetTeam(GamePlay::BattleExtension::AreOpponents(self, actor), type);
}

// Invulnerability is tested before life, so a dead unit with that buff needs both flags. With Dead
// alone, living and dead units pass but invulnerable ones do not; being alive needs no flag.
bool ActionWrapper::IsTargetFlags(const IUnit* unit, TargetFlags flags) const
{
    const auto* actor = dynamic_cast<const GamePlay::Actor*>(unit);
    if (!actor || flags == TargetFlags::ALL)
    {
        return true;
    }
    if (GamePlay::BattleExtension::HasBuff(*actor, GamePlay::BuffType::Invlunerable) &&
        !HasFlag(flags, TargetFlags::Invulnerable))
    {
        return false;
    }
    if (actor->isAlive())
    {
        return true;
    }
    return HasFlag(flags, TargetFlags::Dead);
}

void ActionWrapper::TriggerEvent(AbilityEventType e, IUnit* unit, const NamedValueList& temp) const
{
    // The locked pointer keeps the runner alive for the whole event, even if a handler drops its
    // last other reference.
    if (const auto r = runner.lock())
    {
        r->TriggerEvent(e, unit, temp);
    }
}

void ActionWrapper::TriggerEvent(AbilityEventType e, dm::engine::fixmath::FloatVector3 point,
                                 const NamedValueList& temp) const
{
    if (const auto r = runner.lock())
    {
        r->TriggerEvent(e, point, temp);
    }
}

void ActionWrapper::TriggerEvent(AbilityEventType e, const std::shared_ptr<TargetWrapper>& t,
                                 const NamedValueList& temp) const
{
    if (const auto r = runner.lock())
    {
        r->TriggerEvent(e, t, temp);
    }
}

// Wraps the single value in a list and forwards to the overload that takes one, so both forms
// behave alike when the runner is gone.
void ActionWrapper::TriggerEvent(AbilityEventType e, IUnit* unit, std::shared_ptr<FloatValue> value) const
{
    TriggerEvent(e, unit, Single(std::move(value)));
}

void ActionWrapper::TriggerEvent(AbilityEventType e, dm::engine::fixmath::FloatVector3 point,
                                 std::shared_ptr<FloatValue> value) const
{
    TriggerEvent(e, point, Single(std::move(value)));
}

void ActionWrapper::TriggerEvent(AbilityEventType e, const std::shared_ptr<TargetWrapper>& t,
                                 std::shared_ptr<FloatValue> value) const
{
    TriggerEvent(e, t, Single(std::move(value)));
}

}  // namespace AbilitySystem
