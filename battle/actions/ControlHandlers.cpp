/*
 * Carries out the control and damage actions of abilities. A handler takes the running action's
 * wrapper and its record, picks targets through the wrapper, then raises events, runs nested
 * actions through Handle, or reaches the units' managers through AbilityActionServices.
 * ActionOnTargets and DelayedAction share one routine for nested actions, the latter with a copy
 * of the wrapper when it has to wait. Nested actions can destroy the runner or shrink the target
 * list midway, so that routine locks the runner anew for each sub-action and checks its index
 * against the list.
 */
#include "core/log/BDebug.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/AbilityRunner.h"
#include "battle/ability/ActionOnTargets.h"
#include "battle/ability/ActionWrapper.h"
#include "battle/ability/ControlActions.h"
#include "battle/ability/ModifierRunner.h"
#include "battle/ability/RunScript.h"
#include "battle/ability/RunScripts.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/actions/HandlerParts.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/DamageMaths.h"

namespace AbilitySystem
{

using dm::engine::fixmath::Fixed;
using GamePlay::Actor;

void AbilityActionHander::Empty(ActionWrapper&, AbilitySystem::Empty&) {}

// Deals no damage itself: it raises OnAttackHit once per target, and what a hit does is up to the
// actions listening to that event.
void AbilityActionHander::Attack(ActionWrapper& w, AbilitySystem::Attack&)
{
    const auto list = w.GetTargets();
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        w.TriggerEvent(AbilityEventType::OnAttackHit, (*list)[i], NamedValueList());
    }
}

void AbilityActionHander::AttackDamage(ActionWrapper& w, AbilitySystem::AttackDamage&)
{
    w.GetTargets();
}

void AbilityActionHander::ActionOnTargets(ActionWrapper& w, AbilitySystem::ActionOnTargets& record)
{
    if (record.actions)
    {
        _ActionOnTargets_Call(w, record);
    }
}

// Without a selector the sub-actions run on the wrapper's own target; with one they run on the
// selected list.
void AbilityActionHander::_ActionOnTargets_Call(ActionWrapper& w, AbilitySystem::ActionOnTargets& record)
{
    const RefList<AbilityAction> subs = record.actions;
    if (!record.targetSelector)
    {
        _SubActions(w, subs, w.target);
        return;
    }
    if (!subs)
    {
        return;
    }
    // Every target takes one sub-action before the next sub-action starts.
    for (std::size_t s = 0; s < subs->size(); ++s)
    {
        // The previous sub-action may have destroyed the runner, so it is locked anew each time.
        // Holding the lock also keeps it alive until all targets have had this sub-action.
        const auto runner = w.runner.lock();
        if (!runner)
        {
            return;
        }
        // Targets are picked only while none are stored, so later sub-actions normally reuse the
        // list picked for the first one.
        if (!w.owner_targets)
        {
            w.GetTargets();
        }
        const auto list = w.owner_targets;
        // Walks backwards and checks the index again because a sub-action may shorten the list.
        // With three targets, if handling index 2 leaves a single entry, index 1 is skipped and
        // index 0 still runs.
        for (std::size_t i = list->size(); i-- > 0;)
        {
            if (i < list->size())
            {
                Handle(*runner, (*subs)[s], (*list)[i], NamedValueList());
            }
        }
    }
}

// Runs the sub-actions in order on one target, and stops as soon as the runner is gone.
void AbilityActionHander::_SubActions(ActionWrapper& w, const RefList<AbilityAction>& subs,
                                      const std::shared_ptr<TargetWrapper>& target)
{
    if (!subs)
    {
        return;
    }
    for (std::size_t s = 0; s < subs->size(); ++s)
    {
        const auto runner = w.runner.lock();
        if (!runner)
        {
            return;  // an action destroyed the runner
        }
        Handle(*runner, (*subs)[s], target, NamedValueList());
    }
}

void AbilityActionHander::DelayedAction(ActionWrapper& w, AbilitySystem::DelayedAction& record)
{
    if (!record.actions)
    {
        return;
    }
    // A delay of zero or less runs the actions inside this call, with no copy and no wait.
    if (BaseRunner::Read(record.delay, "delay") <= 0.0f)
    {
        _ActionOnTargets_Call(w, record);
        return;
    }
    const auto runner = w.runner.lock();
    if (!runner)
    {
        return;
    }
    // The copy waits with the record; its targets are picked when the wait ends.
    auto copy = ActionWrapper::Copy(w);
    // The callback may outlive this call, so it shares ownership of the record. This requires that
    // the record is itself owned by a shared_ptr.
    auto held = std::static_pointer_cast<AbilitySystem::DelayedAction>(record.shared_from_this());
    runner->RunDelayedAction(record,
                             [copy, held]
                             {
                                 // If the runner is gone by now, its lock fails inside the call
                                 // and no sub-action starts.
                                 Guarded("delayed action", [&]
                                         { AbilityActionHander::Ins()._ActionOnTargets_Call(*copy, *held); });
                                 // The copy returns to its pool after the actions have run, so
                                 // nothing may use it once this callback ends.
                                 ActionWrapper::Recycle(copy);
                             });
}

void AbilityActionHander::IsTarget(ActionWrapper& w, AbilitySystem::IsTarget& record)
{
    const auto event = record.owner.lock();
    // The event named by the record would run this same action again, without end, if it were the
    // event that holds it. Such a record is logged and skipped.
    if (event && event->name == record.onSatisfyCall)
    {
        BDebug::Log("不能call 自己的父级 event");
        return;
    }
    const auto list = w.GetTargets();
    // One lock is held for the whole loop, so the runner stays alive even if a triggered event
    // makes its owner drop it.
    const auto runner = w.runner.lock();
    if (!runner)
    {
        return;
    }
    const auto* self = dynamic_cast<const Actor*>(w.caster());
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        // Takes a share of the entry, so it stays valid while its event runs even if the list
        // changes.
        const auto entry = (*list)[i];
        if (!entry || !entry->isUnit())
        {
            continue;
        }
        const bool opponents =
            GamePlay::BattleExtension::AreOpponents(self, dynamic_cast<const Actor*>(entry->Unit()));
        // The side is judged from the caster's view and matched against the record's own team
        // type, not the ability's. An opponent passes for ENEMY and a friend does not.
        if (TargetWrapper::IsTargetTeam(opponents, record.targetTeamType))
        {
            runner->TriggerEvent(record.onSatisfyCall, entry, NamedValueList());
        }
    }
}

void AbilityActionHander::CastAbility(ActionWrapper& w, AbilitySystem::CastAbility& record)
{
    // Yields nothing once the owner is gone, and then there is no one to cast.
    IUnit* owner = w.LiveOwner();
    if (!owner)
    {
        return;
    }
    IAbilityManager* manager = AbilityActionServices::Current().AbilitiesOf(*owner);
    if (!manager)
    {
        return;
    }
    std::string name = record.abilityName;
    if (name.empty())
    {
        // An empty name casts the ability that holds the action again.
        if (const auto ability = record.ability.lock())
        {
            name = ability->name;
        }
    }
    // The result is not used: a cast that does not start is simply dropped, with no retry.
    manager->Cast(name, w.target);
}

void AbilityActionHander::BreakAbility(ActionWrapper& w, AbilitySystem::BreakAbility&)
{
    const auto list = w.GetTargets();
    const AbilityActionServices& services = AbilityActionServices::Current();
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        IUnit* unit = UnitOf((*list)[i]);
        // Only units with a monster part can be interrupted; other targets are passed over even if
        // they have an ability manager.
        if (!unit || !services.MonsterOf(*unit))
        {
            continue;
        }
        if (IAbilityManager* manager = services.AbilitiesOf(*unit))
        {
            // The shared pointer keeps the runner alive through Break, even if the manager lets go
            // of it meanwhile.
            if (const auto current = manager->current())
            {
                current->Break();
            }
        }
    }
}

// Unlike BreakAbility, this needs only an ability manager, not a monster part.
void AbilityActionHander::Pause(ActionWrapper& w, AbilitySystem::Pause&)
{
    const auto list = w.GetTargets();
    const AbilityActionServices& services = AbilityActionServices::Current();
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        IUnit* unit = UnitOf((*list)[i]);
        IAbilityManager* manager = unit ? services.AbilitiesOf(*unit) : nullptr;
        if (!manager)
        {
            continue;
        }
        const auto current = manager->current();
        // An ability marked CANT_BREAK shields its unit from the pause. A unit that is casting
        // nothing is still paused.
        if (current && current->data && HasFlag(current->data->behavior, BehaviorType::CANT_BREAK))
        {
            continue;
        }
        manager->Pause();
    }
}

void AbilityActionHander::SendEvent(ActionWrapper& w, AbilitySystem::SendEvent& record)
{
    // The payload type is IUnit*, so listeners have to expect that pointer type and not Actor*.
    GamePlay::BattleBus::Current().Send<IUnit*>(record.eventName, w.caster());
}

void AbilityActionHander::RunScript(ActionWrapper& w, AbilitySystem::RunScript& record)
{
    if (record.script.empty())
    {
        return;
    }
    // Content names scripts under the game's script namespace; only the listed ones run.
    constexpr std::string_view kPrefix = "Client.World.";
    const std::string_view script = record.script;
    // The prefix is optional: "Client.World.Foo" and "Foo" look up the same script. Both views
    // point into the record's string and are valid only as long as it is unchanged.
    const std::string_view shortName = script.starts_with(kPrefix) ? script.substr(kPrefix.size()) : script;
    // A script and function pair that is not listed yields no operation, and the action ends
    // silently.
    if (const RunScriptOperation operation = RunScripts::Find(shortName, record.function))
    {
        operation(w, record);
    }
}

namespace
{

// Maps the content's damage type to the source that the damage maths takes. NONE, MAGICAL and any
// value outside the enum share disc, so every type gets a source.
GamePlay::DamegeSource SourceOf(AbilitySystem::DamageType type)
{
    switch (type)
    {
        case AbilitySystem::DamageType::PHYSICAL:
            return GamePlay::DamegeSource::melee;
        case AbilitySystem::DamageType::PURE:
        case AbilitySystem::DamageType::RETURN:
            return GamePlay::DamegeSource::none;
        case AbilitySystem::DamageType::NONE:
        case AbilitySystem::DamageType::MAGICAL:
        default:
            return GamePlay::DamegeSource::disc;
    }
}

}  // namespace

void AbilityActionHander::Damage(ActionWrapper& w, AbilitySystem::Damage& record)
{
    const auto list = w.GetTargets();
    if (list->empty())
    {
        return;
    }
    // Read once before the loop, so all targets of this action take the same amount; with no
    // targets it is not read at all.
    const float amount = BaseRunner::Read(record.damage, "damage");
    const GamePlay::DamegeSource source = SourceOf(record.type);
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        auto* actor = dynamic_cast<Actor*>(UnitOf((*list)[i]));
        // Both tests must pass: the actor can be hit at all, and it can be hit by damage.
        if (!actor || !actor->canBeHit() || !actor->canBeDamageHit)
        {
            continue;
        }
        GamePlay::DamageMaths::TakeDamage(*actor, Fixed::FromFloat(amount),
                                          GamePlay::DamageType::DefaultDamage, source, 0, false);
        GamePlay::BattleUtil::ActorBeHitEffect(actor, {0.0f, 0.0f});
    }
}

// Deals each target damage equal to its current HP, so an actor with 80 HP takes 80. Only canBeHit
// is asked here; canBeDamageHit, which Damage also tests, does not matter.
void AbilityActionHander::Seckill(ActionWrapper& w, AbilitySystem::Seckill&)
{
    const auto list = w.GetTargets();
    // Backwards with a second bounds test, since a victim may leave the list while the damage is
    // dealt.
    for (std::size_t i = list->size(); i-- > 0;)
    {
        if (i >= list->size())
        {
            continue;
        }
        auto* actor = dynamic_cast<Actor*>(UnitOf((*list)[i]));
        if (!actor || !actor->canBeHit())
        {
            continue;
        }
        GamePlay::DamageMaths::TakeDamage(*actor, actor->HP(), GamePlay::DamageType::DefaultDamage,
                                          GamePlay::DamegeSource::none, 0, false);
    }
}

// Reports damage dealt: the event goes to the live owner and carries the amount under the name
// "%attackdamage", by which the event's actions can find it.
void AbilityActionHander::_Damage_OwnerMakeDamage(ActionWrapper& w, float damage)
{
    w.TriggerEvent(AbilityEventType::OnMakeDamage, w.LiveOwner(),
                   std::make_shared<FloatValue>("%attackdamage", damage));
}

// Reports damage taken to the target's active modifiers, last one first. Targets without a monster
// part or a modifier manager are skipped.
void AbilityActionHander::_Damage_TargetTakeDamage(ActionWrapper&, Actor& target, float damage)
{
    const AbilityActionServices& services = AbilityActionServices::Current();
    IModifierManager* modifiers = services.MonsterOf(target) ? services.ModifiersOf(target) : nullptr;
    if (!modifiers)
    {
        return;
    }
    // GetModifiers returns its own list, so modifiers added or removed by a handler do not disturb
    // this loop. The active flag is read at each runner's turn, so one switched off by an earlier
    // handler is passed over.
    const auto runners = modifiers->GetModifiers();
    const auto p = target.position();
    for (std::size_t i = runners.size(); i-- > 0;)
    {
        if (!runners[i] || !runners[i]->isActive)
        {
            continue;
        }
        auto to = TargetWrapper::Wrapper(&target, p.x, p.y);
        // Each runner gets a fresh list and target wrapper, so no handler sees what another did to
        // them.
        auto values = std::make_shared<NamedValueList::element_type>();
        values->push_back(std::make_shared<FloatValue>("%attackdamage", damage));
        runners[i]->TriggerEvent(AbilityEventType::OnOwnerTakeDamage, to, values);
        TargetWrapper::Recycle(std::move(to));
    }
}

}  // namespace AbilitySystem
