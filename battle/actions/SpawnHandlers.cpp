/*
 * Carries out the actions that put things into the battle around their targets, or take them out:
 * delayed magic strikes, summoned monsters and areas. SummonMagic either strikes all targets at
 * once or schedules one strike per target on the runner, working from a copy of the action.
 * SummonMonster notes each child with its guid in the parent's list, and KillSons later relies on
 * that pair. Area, Spikes and Trap share AreaFamily, which translates the record into one request
 * per target for the area service.
 */
#include "battle/ability/ActionOnTargets.h"
#include "battle/ability/ActionWrapper.h"
#include "battle/ability/AreaActions.h"
#include "battle/ability/ControlActions.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/actions/HandlerParts.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/DamageMaths.h"
#include "battle/world/MonsterControl.h"

#include <memory>

namespace AbilitySystem
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector3;
using GamePlay::Actor;

void AbilityActionHander::SummonMagic(ActionWrapper& w, AbilitySystem::SummonMagic& record)
{
    const auto list = w.GetTargets();
    if (list->empty() || !record.actions)
    {
        return;
    }
    const float max = BaseRunner::Read(record.maxInterval, "maxInterval");
    const float min = BaseRunner::Read(record.minInterval, "minInterval");
    // With no interval at all, the strikes run inside this call, in list order.
    if (max == min && min == 0.0f)
    {
        _MagicOnTargets_Call(w, record);
        return;
    }
    // The delayed strikes need a runner to carry them; once it is gone, nothing is scheduled.
    const auto runner = w.runner.lock();
    if (!runner)
    {
        return;
    }
    // The strikes run after this call has returned, so they work on their own copy of the action,
    // and the shared pointer keeps the record alive until the last one.
    auto copy = ActionWrapper::Copy(w);
    auto held = std::static_pointer_cast<AbilitySystem::SummonMagic>(record.shared_from_this());
    const std::size_t count = copy->owner_targets ? copy->owner_targets->size() : 0;
    // Shared by all the callbacks: it counts the finished strikes, so the copy is recycled once,
    // by the last of them.
    auto done = std::make_shared<std::size_t>(0);
    // The intervals decide when damage lands, so they come from the battle's own stream.
    auto& random = context_.Stream(kSummonMagicStream);
    float delay = 0.0f;
    for (std::size_t i = count; i-- > 0;)
    {
        // The delays add up and the list is walked from its end. With both bounds at 0.5 and three
        // targets, index 2 is struck at 0.5, index 1 at 1.0 and index 0 at 1.5. The random draws
        // are made here and not in the callbacks, so their order does not depend on what happens
        // in between; equal bounds draw nothing.
        delay += max == min ? max : random.Range(min, max);
        runner->RunDelayedAction(delay,
                                 [copy, held, done, count, i]
                                 {
                                     Guarded("summon magic",
                                             [&]
                                             {
                                                 // The target list may have become shorter since the
                                                 // strike was scheduled.
                                                 if (copy->owner_targets && i < copy->owner_targets->size())
                                                 {
                                                     AbilityActionHander::Ins()._MagicAction_Call(
                                                         *copy, *held, (*copy->owner_targets)[i]);
                                                 }
                                             });
                                     // Counted outside the guarded part, so a strike that found no
                                     // target still counts; otherwise the copy would not be
                                     // recycled.
                                     if (++*done == count)
                                     {
                                         ActionWrapper::Recycle(copy);
                                     }
                                 });
    }
}

void AbilityActionHander::_MagicOnTargets_Call(ActionWrapper& w, AbilitySystem::SummonMagic& record)
{
    const auto list = w.owner_targets;
    if (!list)
    {
        return;
    }
    // The count is taken once, so targets added by a strike are not struck in this pass, while the
    // second test in the loop covers a list that has shrunk.
    const std::size_t count = list->size();
    for (std::size_t i = 0; i < count && i < list->size(); ++i)
    {
        _MagicAction_Call(w, record, (*list)[i]);
    }
}

void AbilityActionHander::_MagicAction_Call(ActionWrapper& w, AbilitySystem::SummonMagic& record,
                                            const std::shared_ptr<TargetWrapper>& target)
{
    _SubActions(w, record.actions, target);
}

void AbilityActionHander::SummonMonster(ActionWrapper& w, AbilitySystem::SummonMonster& record)
{
    IUnit* owner = w.LiveOwner();
    // Only a monster can summon here: the group, the fallback id and the list of children all come
    // from it.
    IAbilityMonster* monster = owner ? AbilityActionServices::Current().MonsterOf(*owner) : nullptr;
    if (!monster)
    {
        return;
    }
    const auto list = w.GetTargets();
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        if (!(*list)[i])
        {
            continue;
        }
        // A positive modelId in the record wins; with 0 or less, the summoner's own id is used.
        const std::int32_t tableId = record.modelId > 0 ? record.modelId : monster->summonMonsterId();
        const FloatVector3 p = (*list)[i]->point();
        Actor* child = GamePlay::World::MonsterControl::CreateMonster(
            tableId, monster->brush_group(), monster->brush_group_index(),
            FixedVector2::FromFloat({p.x, p.y}), true);
        if (child)
        {
            // The guid is stored beside the pointer so that KillSons can tell whether this very
            // child is still in the battle.
            monster->children().emplace_back(child, child->guid);
        }
    }
}

void AbilityActionHander::KillSons(ActionWrapper& w, AbilitySystem::KillSons&)
{
    const auto list = w.GetTargets();
    AbilityBattle& battle = AbilityBattle::Current();
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        IUnit* unit = UnitOf((*list)[i]);
        IAbilityMonster* monster = unit ? AbilityActionServices::Current().MonsterOf(*unit) : nullptr;
        if (!monster)
        {
            continue;
        }
        auto& children = monster->children();
        // Going from the end means an erase does not shift the entries still to be visited. The
        // bounds are tested again inside because a death may itself shorten the list.
        for (std::size_t c = children.size(); c-- > 0;)
        {
            if (c >= children.size())
            {
                continue;
            }
            // The pair is copied, not referenced, because the damage below may change the list it
            // came from.
            const auto [child, guid] = children[c];
            // Only a child still in the battle is read: a gone one may be freed, and another monster
            // made at its address is no child of this one.
            if (!battle.UnitExists(child, guid) || !child->isAlive())
            {
                continue;
            }
            // The damage equals the child's present HP, so the kill takes the common damage path
            // instead of just removing the monster.
            GamePlay::DamageMaths::TakeDamage(*child, child->HP(), GamePlay::DamageType::DefaultDamage,
                                              GamePlay::DamegeSource::none, 0, false);
            // The entry goes only if this slot still holds the same child. If its death already
            // removed it, the slot may belong to another one.
            if (c < children.size() && children[c].first == child)
            {
                children.erase(children.begin() + static_cast<std::ptrdiff_t>(c));
            }
        }
    }
}

// The kind decides which downcast is made below, so it must match the real type of the record; the
// three handlers at the end pair them.
void AbilityActionHander::AreaFamily(ActionWrapper& w, AbilitySystem::Area& record, AreaKind kind)
{
    const auto list = w.GetTargets();
    if (list->empty())
    {
        return;
    }
    IAbilityAreas* areas = AbilityActionServices::Current().areas;
    // A battle may have no area service; the action then does nothing and this is logged once, not
    // at every use.
    if (!areas)
    {
        AbilityBattle::Current().LogOnce("area actions do nothing: no area entities in this battle");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        if (!(*list)[i])
        {
            continue;
        }
        AreaRequest request;
        request.kind = kind;
        request.resource = kind == AreaKind::Spikes ? "Entity/Area/Spikes" : "Entity/Area/Area";
        request.position = (*list)[i]->point();
        // Stays null when there is no caster or the caster is not an Actor.
        request.caster = dynamic_cast<Actor*>(w.caster());
        request.radius = ToFixed(record.radius);
        request.duration = ToFixed(record.duration);
        request.interval = ToFixed(record.interval);
        request.propertyValue = ToFixed(record.damage);
        request.character = record.path;
        request.placeDuration = ToFixed(record.placeDuration);
        request.attackCount = ToFixed(record.attackCount);
        request.targetCount = ToFixed(record.targetCount);
        request.teamType = record.teamType;
        if (record.actions)
        {
            // Only the buffs are taken; no sub-action runs.
            for (const auto& sub : *record.actions)
            {
                const auto* buff = dynamic_cast<const AbilitySystem::AddBuff*>(sub.get());
                if (!buff)
                {
                    continue;
                }
                AreaBuffParam param;
                param.type = buff->buff;
                param.duration = ToFixed(buff->duration);
                // The four parameters are passed on by position, so their order matters.
                param.param.fpdatas = {ToFixed(buff->param_1), ToFixed(buff->param_2), ToFixed(buff->param_3),
                                       ToFixed(buff->param_4)};
                request.buffs.push_back(std::move(param));
            }
        }
        if (kind == AreaKind::Spikes)
        {
            const auto& spikes = static_cast<const AbilitySystem::Spikes&>(record);
            request.length = ToFixed(spikes.length);
            request.speed = ToFixed(spikes.speed);
            IUnit* caster = w.caster();
            // Spikes run the way the caster faces, or along +y when there is no caster.
            request.direction = caster ? UnitUp(*caster) : FloatVector3{0.0f, 1.0f, 0.0f};
        }
        // The else belongs to this test alone, so spikes get the record's scale just as plain
        // areas do. Traps get their two radii instead and leave the scale unset.
        if (kind == AreaKind::Trap)
        {
            const auto& trap = static_cast<const AbilitySystem::Trap&>(record);
            request.discoverRadius = ToFixed(trap.discoverRadius);
            request.triggerRadius = ToFixed(trap.triggerRadius);
        }
        else
        {
            request.hasScale = true;
            request.scale = record.scale;
        }
        areas->Install(request);
    }
}

void AbilityActionHander::Area(ActionWrapper& w, AbilitySystem::Area& record)
{
    AreaFamily(w, record, AreaKind::Area);
}

void AbilityActionHander::Spikes(ActionWrapper& w, AbilitySystem::Spikes& record)
{
    AreaFamily(w, record, AreaKind::Spikes);
}

void AbilityActionHander::Trap(ActionWrapper& w, AbilitySystem::Trap& record)
{
    AreaFamily(w, record, AreaKind::Trap);
}

}  // namespace AbilitySystem
