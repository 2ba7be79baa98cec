/*
 * Routes ability actions to the member functions that carry them out, through a fixed table
 * matched by class name. Install hooks a small forwarding object into the battle; from there an
 * action reaches the current handler, which wraps it, finds the operation and calls it. Results of
 * the search are cached in the handler, misses included, so repeated actions of a class skip the
 * table. The handler lives in a slot of the battle context: Destroy drops it with its cache, and
 * the forwarding object stays behind to reach the next one.
 */
#include "battle/actions/AbilityActionHander.h"

#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/ability/AbilityAction.h"
#include "battle/ability/ActionOnTargets.h"
#include "battle/ability/ActionWrapper.h"
#include "battle/ability/AreaActions.h"
#include "battle/ability/BaseRunner.h"
#include "battle/ability/ControlActions.h"
#include "battle/ability/EffectActions.h"
#include "battle/ability/MotionActions.h"
#include "battle/ability/ProjectileActions.h"
#include "battle/ability/RunScript.h"
#include "battle/actions/MapObjectAreas.h"
#include "battle/actions/ProjectileKinds.h"
#include "battle/entity/BattleContext.h"
#include "battle/player/ProjectilePool.h"
#include "battle/world/BattleHooks.h"

#include <algorithm>

namespace AbilitySystem
{

namespace
{

// Each instantiation is a plain function with the common Operation signature that calls one member
// function. The downcast is unchecked and relies on Find having matched the record's exact class
// name.
template <typename R, void (AbilityActionHander::*M)(ActionWrapper&, R&)>
void Invoke(AbilityActionHander& handler, ActionWrapper& wrapper, AbilityAction& action)
{
    (handler.*M)(wrapper, static_cast<R&>(action));
}

struct Entry
{
    // Kept as a function and called during lookup, so building this table at start-up does not
    // depend on the class information being initialised first.
    const ClassInfo& (*cls)();
    AbilityActionHander::Operation operation;
};

// One name serves as both the record class and the member function, so the two must be spelled
// alike. The qualified name is needed because the members hide the classes inside the handler.
// RunScript is virtual, and the call through its member pointer still reaches an override.
#define DM_HANDLER(Name)                                                                            \
    Entry                                                                                           \
    {                                                                                               \
        &AbilitySystem::Name::StaticClass, &Invoke<AbilitySystem::Name, &AbilityActionHander::Name> \
    }

// The closed list of operations: one per action record class, keyed by the class itself, so a record
// of a derived class never reaches its base's operation.
const std::array kOperations{
    DM_HANDLER(Empty),
    DM_HANDLER(Attack),
    DM_HANDLER(AttackDamage),
    DM_HANDLER(Damage),
    DM_HANDLER(Seckill),
    DM_HANDLER(ActionOnTargets),
    DM_HANDLER(DelayedAction),
    DM_HANDLER(IsTarget),
    DM_HANDLER(CastAbility),
    DM_HANDLER(BreakAbility),
    DM_HANDLER(Pause),
    DM_HANDLER(SendEvent),
    DM_HANDLER(RunScript),
    DM_HANDLER(Dash),
    DM_HANDLER(Movement),
    DM_HANDLER(JumpSmash),
    DM_HANDLER(Pull),
    DM_HANDLER(Push),
    DM_HANDLER(RotateToTarget),
    DM_HANDLER(Teleport),
    DM_HANDLER(Animation),
    DM_HANDLER(AttachEffect),
    DM_HANDLER(FireEffect),
    DM_HANDLER(Laser),
    DM_HANDLER(CameraShake),
    DM_HANDLER(Model),
    DM_HANDLER(DrawAttackArea),
    DM_HANDLER(DrawCircleArea),
    DM_HANDLER(DrawRectanglArea),
    DM_HANDLER(DrawSectorArea),
    DM_HANDLER(LinearProjectile),
    DM_HANDLER(MarbleProjectile),
    DM_HANDLER(OrbitProjectile),
    DM_HANDLER(ParabolicProjectile),
    DM_HANDLER(SlowDescentProjectile),
    DM_HANDLER(SplitProjectile),
    DM_HANDLER(TrackingProjectile),
    DM_HANDLER(CurveProjectile),
    DM_HANDLER(SummonMagic),
    DM_HANDLER(SummonMonster),
    DM_HANDLER(KillSons),
    DM_HANDLER(Area),
    DM_HANDLER(Spikes),
    DM_HANDLER(Trap),
    DM_HANDLER(Heal),
    DM_HANDLER(Charge),
    DM_HANDLER(PhysicsRadius),
    DM_HANDLER(ResetPhysicsRadius),
    DM_HANDLER(AddBuff),
    DM_HANDLER(RemoveBuff),
    DM_HANDLER(ApplyModifier),
    DM_HANDLER(ResetModifier),
    DM_HANDLER(RemoveModifier),
};

#undef DM_HANDLER

// The runners' seam points here for the whole battle; it forwards to the handler of the moment, so a
// dropped handler is made again by the next action.
struct HandlerEntry : IActionHandler
{
    void Handle(BaseRunner& runner, const std::shared_ptr<AbilityAction>& action,
                const std::shared_ptr<TargetWrapper>& target, const NamedValueList& temp) override
    {
        AbilityActionHander::Ins().Handle(runner, action, target, temp);
    }
};

// Gives the wrapper back however the dispatch ends.
struct WrapperLease
{
    std::shared_ptr<ActionWrapper> wrapper;
    // Runs on a normal return and on an exception alike, after the operation has finished with the
    // wrapper.
    ~WrapperLease() { ActionWrapper::Recycle(std::move(wrapper)); }
};

}  // namespace

AbilityActionHander::AbilityActionHander(GamePlay::BattleContext& context) : context_(context) {}

AbilityActionHander& AbilityActionHander::Ins()
{
    return GamePlay::BattleContext::Current().Slot<AbilityActionHander>();
}

void AbilityActionHander::Destroy()
{
    // The dispatch cache goes too, so the next handler searches the table again and may repeat its
    // warnings.
    GamePlay::BattleContext::Current().DropSlot<AbilityActionHander>();
}

void AbilityActionHander::Install(GamePlay::BattleContext& context)
{
    // The flight kinds' scene objects: a circle trigger each, scaled by the record's start radius.
    auto& pool = context.Slot<GamePlay::ProjectilePool>();
    for (const std::string_view name :
         {GamePlay::Projectile::Linear::kTemplate, GamePlay::Projectile::Tracking::kTemplate,
          GamePlay::Projectile::Marble::kTemplate, GamePlay::Projectile::Orbit::kTemplate,
          GamePlay::Projectile::Parabolic::kTemplate, GamePlay::Projectile::SlowDescent::kTemplate,
          GamePlay::Projectile::SplitBullet::kTemplate})
    {
        // A template already registered under the name is kept, so Install neither overwrites a
        // custom shape nor adds a second one when called again.
        if (!pool.templates.contains(name))
        {
            GamePlay::ProjectileTemplate shape;
            // Only the name is filled in; the other members keep the defaults of
            // ProjectileTemplate.
            shape.name = std::string(name);
            pool.templates.emplace(std::string(name), std::move(shape));
        }
    }
    auto& services = context.Slot<AbilityActionServices>();
    // An area service set before Install stays in place; MapObjectAreas is only the default.
    if (!services.areas)
    {
        services.areas = &context.Slot<MapObjectAreas>();
    }
    AbilityBattle& battle = context.Slot<AbilityBattle>();
    // The battle gets the forwarding object rather than the handler itself, because Destroy drops
    // the handler and would leave this pointer dangling.
    battle.handler = &context.Slot<HandlerEntry>();
    context.Slot<GamePlay::World::BattleHooks>().Add(GamePlay::World::BattleHook::DestroyManager, 70,
                                                     "AbilityActionHander",
                                                     [] { AbilityActionHander::Destroy(); });
}

void AbilityActionHander::Handle(BaseRunner& runner, const std::shared_ptr<AbilityAction>& action,
                                 const std::shared_ptr<TargetWrapper>& target, const NamedValueList& temp)
{
    // The lease is local to the call, so an action that triggers further actions holds its own
    // wrapper while they take theirs. The target is passed as a raw pointer; the caller's shared
    // pointer keeps it alive meanwhile. A null action is wrapped as well and is turned away only
    // in the overload below.
    WrapperLease lease{ActionWrapper::Wrapper(runner, action, target.get(), temp)};
    Handle(*lease.wrapper, action.get());
}

void AbilityActionHander::Handle(ActionWrapper& wrapper, AbilityAction* action)
{
    // Must come before the lookup, which reads the class from the action.
    if (!action)
    {
        BDebug::Log("Handle Action is null ");
        return;
    }
    // Find returns null for a class without an operation, and the action is then skipped; the
    // warning has been logged there.
    if (const Operation operation = Find(action->Class().name))
    {
        operation(*this, wrapper, *action);
    }
}

std::vector<std::string_view> AbilityActionHander::OperationClasses()
{
    std::vector<std::string_view> names;
    names.reserve(kOperations.size());
    for (const Entry& e : kOperations)
    {
        // The names are views into the class information, not copies.
        names.push_back(e.cls().name);
    }
    return names;
}

AbilityActionHander::Operation AbilityActionHander::Find(std::string_view className)
{
    // The map's transparent comparison takes the view directly, so a hit builds no string. A hit
    // may hold null, which is a remembered miss.
    if (const auto it = methods_.find(className); it != methods_.end())
    {
        return it->second;
    }
    Operation found = nullptr;
    // A linear scan is enough because it runs once per class name and handler. The first Dash
    // action stops at the fourteenth entry; later ones are answered from the cache.
    for (const Entry& e : kOperations)
    {
        if (e.cls().name == className)
        {
            found = e.operation;
            break;
        }
    }
    // Reached only on the first miss of a class, so a record that fires often does not flood the
    // log.
    if (!found)
    {
        BDebug::LogWarning("ability action " + dm::engine::text::Printable(className) +
                           " has no handler: its records do nothing");
    }
    // Null is stored as well, since that is what keeps later misses away from the scan and the
    // warning. The key is an owned copy, independent of the caller's view.
    methods_.emplace(std::string(className), found);
    return found;
}

}  // namespace AbilitySystem
