#pragma once

#include "engine/fixmath/FloatVector3.h"

#include "core/pools/IPoolObject.h"

#include "battle/ability/AbilityBattle.h"
#include "battle/ability/AbilityEnums.h"
#include "battle/ability/TargetWrapper.h"
#include "battle/ability/Value.h"

#include <memory>

namespace AbilitySystem
{

class AbilityAction;
class AbilityRunner;
class BaseRunner;
class ModifierRunner;
class TargetSelector;

/// One action being carried out: the runner that dispatched it, the record, its own copy of the
/// target and, once asked for, the targets its selector picks. Pooled per battle; work that outlives
/// the dispatch keeps a Copy. The runner is held weakly, so a copy never keeps a destroyed runner
/// alive nor reaches one that is gone.
class ActionWrapper : public Quillmere::Resource::IPoolObject
{
public:
    std::weak_ptr<BaseRunner> runner;
    std::shared_ptr<AbilityAction> action;
    std::shared_ptr<TargetWrapper> target;
    std::shared_ptr<TargetWrapper::List> owner_targets;

    bool isModifierAction() const;
    /// The dispatching runner as an ability runner; none for a modifier action or a gone runner.
    std::shared_ptr<AbilityRunner> ability() const;
    std::shared_ptr<ModifierRunner> modifier() const;
    /// For a modifier action the modifier's caster, else the ability runner's owner.
    IUnit* caster() const;
    /// The runner's owner.
    IUnit* owner() const;
    /// The caster's guid as the runner recorded it (0 without a runner).
    std::int64_t casterGuid() const;
    /// The caster and the owner while they are still in the battle: none once gone, even when
    /// another unit now has the address.
    IUnit* LiveCaster() const;
    IUnit* LiveOwner() const;

    /// A pooled wrapper with a copy of the target; the action takes the temporary values.
    static std::shared_ptr<ActionWrapper> Wrapper(BaseRunner& runner,
                                                  const std::shared_ptr<AbilityAction>& action,
                                                  const TargetWrapper* target, const NamedValueList& temp);
    /// The same runner and action, a copy of the target and of each resolved target.
    static std::shared_ptr<ActionWrapper> Copy(const ActionWrapper& source);
    /// Back to the battle's pool, with its target and its target list.
    static void Recycle(std::shared_ptr<ActionWrapper> wrapper);
    void Cleanup() override;

    /// Resolves the targets now with the action's selector, keeps the list (a second call replaces it)
    /// and returns it. Never null.
    const std::shared_ptr<TargetWrapper::List>& GetTargets();
    /// The resolution itself: a new pooled list. Never null.
    std::shared_ptr<TargetWrapper::List> GetTargets(const TargetWrapper* t, const TargetSelector* s) const;

    /// The side filter against the caster; a unit or caster that is not an actor passes.
    bool IsTargetTeam(const IUnit* unit, TargetTeamType type) const;
    /// The flag filter; a unit that is not an actor passes.
    bool IsTargetFlags(const IUnit* unit, TargetFlags flags) const;

    /// Raises an event on the runner (nothing when the runner is gone).
    void TriggerEvent(AbilityEventType e, IUnit* unit, const NamedValueList& temp) const;
    void TriggerEvent(AbilityEventType e, dm::engine::fixmath::FloatVector3 point,
                      const NamedValueList& temp) const;
    void TriggerEvent(AbilityEventType e, const std::shared_ptr<TargetWrapper>& t,
                      const NamedValueList& temp) const;
    /// With a new list holding just `value` as the temporary values.
    void TriggerEvent(AbilityEventType e, IUnit* unit, std::shared_ptr<FloatValue> value) const;
    void TriggerEvent(AbilityEventType e, dm::engine::fixmath::FloatVector3 point,
                      std::shared_ptr<FloatValue> value) const;
    void TriggerEvent(AbilityEventType e, const std::shared_ptr<TargetWrapper>& t,
                      std::shared_ptr<FloatValue> value) const;
};

}  // namespace AbilitySystem
