/*
 * Carries out the ability actions that change an action's targets: HP, SP, collider radius, buffs
 * and modifiers. The handlers take their targets from the ActionWrapper. Those for HP, SP and
 * radius pass a callback to Stat, which runs it on the targets that are Actors, while the buff and
 * modifier handlers walk the list themselves. Whether a dead target is skipped differs from
 * handler to handler, so that rule has to be kept when loops are merged or moved.
 */
#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/ability/Ability.h"
#include "battle/ability/ActionWrapper.h"
#include "battle/ability/ControlActions.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/MotionActions.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/actions/HandlerParts.h"
#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleExtension.h"

namespace AbilitySystem
{

using dm::engine::fixmath::Fixed;
using GamePlay::Actor;

namespace
{

float BodyScale(Actor& actor)
{
    const IAbilityMonster* monster = AbilityActionServices::Current().MonsterOf(actor);
    return monster ? monster->scale() : 1.0f;
}

// The collider is a child of the body: its radius is scaled with the body, and the logical radius is
// the collider's as the world sees it.
void SetColliderRadius(Actor& actor, float radius)
{
    // The physics world and the logical radius get this one value, so they agree: a radius of 0.5
    // on a body scaled by 2 gives 1.0 in both. Without physics just the logical radius is set.
    const float scaled = radius * BodyScale(actor);
    const GamePlay::ActorContext* context = Actor::Context();
    if (context && context->physics)
    {
        context->physics->World().SetRadius(actor.physicsCollider, scaled);
    }
    actor.physicsColliderRadius(Fixed::FromFloat(scaled));
}

}  // namespace

void AbilityActionHander::Stat(ActionWrapper& w, const std::function<void(Actor&)>& change)
{
    const auto list = w.GetTargets();
    // Runs from the last target to the first because a change may take entries out of the list.
    // The test comes before the decrement, so an empty list ends at once instead of wrapping the
    // unsigned index.
    for (std::size_t i = list->size(); i-- > 0;)
    {
        // The callback can shorten the list by more than one entry. If five targets shrink to two
        // while index 4 is handled, indexes 3 and 2 are skipped and the walk goes on at 1.
        if (i >= list->size())
        {
            continue;
        }
        if (auto* actor = dynamic_cast<Actor*>(UnitOf((*list)[i])))
        {
            change(*actor);
        }
    }
}

void AbilityActionHander::Heal(ActionWrapper& w, AbilitySystem::Heal& record)
{
    const Fixed hp = Fixed::FromFloat(BaseRunner::Read(record.hp, "hp"));
    auto* caster = dynamic_cast<Actor*>(w.caster());
    Stat(w,
         [&](Actor& actor)
         {
             // A heal never brings the dead back (that is the revive's road), and a negative one does
             // not kill them twice.
             if (!actor.isAlive())
             {
                 return;
             }
             actor.HP(actor.HP() + hp);
             // A negative amount can end a life here: 30 HP with -50 falls to zero or below, and
             // the death is booked on the caster's guid. With a caster that is not an Actor, Die
             // is not called.
             if (actor.HP() <= Fixed::Zero() && caster)
             {
                 actor.Die(GamePlay::DamegeSource::none, caster->guid);
             }
         });
}

void AbilityActionHander::Charge(ActionWrapper& w, AbilitySystem::Charge& record)
{
    const Fixed sp = Fixed::FromFloat(BaseRunner::Read(record.sp, "sp"));
    Stat(w,
         [&](Actor& actor)
         {
             // Just a gain is refused to the dead; a zero or negative amount still goes through to
             // them.
             if (sp > Fixed::Zero() && !actor.isAlive())
             {
                 return;
             }
             actor.SP(actor.SP() + sp);
         });
}

void AbilityActionHander::PhysicsRadius(ActionWrapper& w, AbilitySystem::PhysicsRadius& record)
{
    const float radius = BaseRunner::Read(record.radius, "radius");
    Stat(w, [&](Actor& actor) { SetColliderRadius(actor, radius); });
}

void AbilityActionHander::ResetPhysicsRadius(ActionWrapper& w, AbilitySystem::ResetPhysicsRadius&)
{
    Stat(w,
         [](Actor& actor)
         {
             IAbilityMonster* monster = AbilityActionServices::Current().MonsterOf(actor);
             if (!monster)
             {
                 return;
             }
             // The scale goes first because SetColliderRadius multiplies by the scale it reads
             // back from the same monster; the other way round the radius would be worked out with
             // the old scale.
             monster->scale(monster->scaleRate());
             SetColliderRadius(actor, monster->physicsRadius());
         });
}

void AbilityActionHander::AddBuff(ActionWrapper& w, AbilitySystem::AddBuff& record)
{
    const auto list = w.GetTargets();
    auto* caster = dynamic_cast<Actor*>(w.caster());
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        auto* actor = dynamic_cast<Actor*>(UnitOf((*list)[i]));
        // A feint is the one buff given at a death: the owner's own reaction to its death may play dead
        // (its death handling then waits for the feint's end).
        const bool feint =
            record.buff == GamePlay::BuffType::FeignDeath && actor != nullptr && actor == caster;
        if (!actor || (!actor->isAlive() && !feint))
        {
            continue;
        }
        GamePlay::BuffParam param;
        param.fpdatas = {ToFixed(record.param_1), ToFixed(record.param_2), ToFixed(record.param_3),
                         ToFixed(record.param_4)};
        GamePlay::BattleExtension::AddBuff(*actor, record.buff, ToFixed(record.duration), caster, 0,
                                           std::move(param));
    }
}

void AbilityActionHander::RemoveBuff(ActionWrapper& w, AbilitySystem::RemoveBuff& record)
{
    const auto list = w.GetTargets();
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        auto* actor = dynamic_cast<Actor*>(UnitOf((*list)[i]));
        if (actor && actor->isAlive())
        {
            GamePlay::BattleExtension::RemoveBuff(*actor, record.buff);
        }
    }
}

void AbilityActionHander::ModifierAction(ActionWrapper& w, std::string_view modifierName, bool restart)
{
    const auto list = w.GetTargets();
    // Locked once for the whole loop, which keeps the ability alive while the targets are worked
    // on. An empty pointer is let through and ends in the log line below.
    const auto ability = w.action ? w.action->ability.lock() : nullptr;
    const AbilityActionServices& services = AbilityActionServices::Current();
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        auto* actor = dynamic_cast<Actor*>(UnitOf((*list)[i]));
        if (!actor || !actor->isAlive())
        {
            continue;
        }
        // The lookup guards a restart too: a name the ability lacks is logged for that target and
        // skipped, though Restart itself takes just the name.
        const auto modifier = ability ? ability->GetModifier(modifierName) : nullptr;
        if (!modifier)
        {
            BDebug::Log("Not Found Modifier :" + dm::engine::text::Printable(modifierName) + " in Ability: " +
                        (ability ? dm::engine::text::Printable(ability->name) : std::string()));
            continue;
        }
        if (IModifierManager* manager = services.ModifiersOf(*actor))
        {
            if (restart)
            {
                manager->Restart(modifierName);
            }
            else
            {
                manager->Apply(w.caster(), modifier, w.target);
            }
        }
    }
}

void AbilityActionHander::ApplyModifier(ActionWrapper& w, AbilitySystem::ApplyModifier& record)
{
    ModifierAction(w, record.modifierName, false);
}

void AbilityActionHander::ResetModifier(ActionWrapper& w, AbilitySystem::ResetModifier& record)
{
    ModifierAction(w, record.modifierName, true);
}

void AbilityActionHander::RemoveModifier(ActionWrapper& w, AbilitySystem::RemoveModifier& record)
{
    const auto list = w.GetTargets();
    const AbilityActionServices& services = AbilityActionServices::Current();
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        IUnit* unit = UnitOf((*list)[i]);
        // Works on IUnit rather than Actor and does not ask whether the unit lives, so modifiers
        // also come off the dead, unlike in ModifierAction.
        if (IModifierManager* manager = unit ? services.ModifiersOf(*unit) : nullptr)
        {
            manager->Remove(record.modifierName);
        }
    }
}

}  // namespace AbilitySystem
