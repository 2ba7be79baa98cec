#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/ability/AbilityBattle.h"
#include "battle/ability/AbilityEnums.h"
#include "battle/ability/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace AbilitySystem
{

class AbilityAction;
class AbilityEvent;
class DelayedAction;
class DelayedActionRunner;
class TargetWrapper;

/// The live state of an ability or modifier on one unit: its owner and target, event dispatch, the
/// pending delayed actions and the attack-area indicators its actions started. Runners are always held
/// by shared pointers; a dispatch keeps its runner alive until it returns, so an action may destroy
/// the runner that runs it. Main thread.
class BaseRunner : public std::enable_shared_from_this<BaseRunner>
{
public:
    BaseRunner();
    virtual ~BaseRunner();
    BaseRunner(const BaseRunner&) = delete;
    BaseRunner& operator=(const BaseRunner&) = delete;

    /// Set by Init, cleared by Destroy.
    IUnit* owner = nullptr;
    /// The owner's guid when it was set, to tell it from a later unit at the same address.
    std::int64_t ownerGuid = 0;
    /// The target of the current cast or application; none falls back to the owner.
    std::shared_ptr<TargetWrapper> target;
    std::vector<std::shared_ptr<DelayedActionRunner>> delayedActions;
    std::vector<IDrawAreaBind*> drawAreas;

    virtual void Init(IUnit* unit);
    /// Drops the pending delayed actions.
    virtual void Reset();
    /// Waits the record's delay, read now.
    virtual void RunDelayedAction(const DelayedAction& record, std::function<void()> callback);
    virtual void RunDelayedAction(float delay, std::function<void()> callback);
    virtual void ClearDelayedAction();
    /// Steps the delayed actions.
    virtual void OnSimulate(dm::engine::fixmath::Fixed dt);
    virtual void SetTarget(std::shared_ptr<TargetWrapper> newTarget);

    /// To the target when one is set, else to the owner.
    virtual void TriggerEvent(AbilityEventType e, const NamedValueList& temp);
    virtual void TriggerEvent(AbilityEventType e, dm::engine::fixmath::FloatVector3 point,
                              const NamedValueList& temp);
    virtual void TriggerEvent(AbilityEventType e, IUnit* unit, const NamedValueList& temp);
    /// To exactly this target, none included.
    virtual void TriggerEvent(AbilityEventType e, const std::shared_ptr<TargetWrapper>& to,
                              const NamedValueList& temp);
    /// The events to look at for `e`; the base has none and throws "Not Override GetEvents".
    virtual RefList<AbilityEvent> GetEvents(AbilityEventType e);
    virtual void HandleEvents(const RefList<AbilityEvent>& events, AbilityEventType e,
                              const std::shared_ptr<TargetWrapper>& to, const NamedValueList& temp);
    virtual void Destroy();

    void AddDrawAreaBind(IDrawAreaBind* bind);
    void RemoveDrawAreaBind(IDrawAreaBind* bind);
    void StopAllDrawArea();
    void PasueAllDrawArea(bool pause);
    /// Hands each action to the action handler. A fault of the content (an expression that cannot be
    /// evaluated, for one) skips that action and is logged once per battle.
    void HandleActions(const RefList<AbilityAction>& actions, const std::shared_ptr<TargetWrapper>& to,
                       const NamedValueList& temp);

    /// A value of the content read as a float; a fault reads 0 and is logged once per battle.
    static float Read(const Expression& value, const char* what);
};

}  // namespace AbilitySystem
