/*
 * Runs the events of an ability or modifier on its unit. The TriggerEvent overloads turn a point
 * or unit into a pooled target and meet in the one taking a target wrapper, which asks GetEvents
 * for the list; HandleEvents picks the events by name and HandleActions gives their actions to the
 * battle's handler. OnSimulate steps the delayed actions beside this. Actions and callbacks may
 * change or destroy the runner, so the loops hold a shared pointer to it and check their index
 * again.
 */
#include "battle/ability/BaseRunner.h"

#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/ActionOnTargets.h"
#include "battle/ability/DelayedActionRunner.h"
#include "battle/ability/TargetWrapper.h"

#include <algorithm>
#include <stdexcept>

namespace AbilitySystem
{

BaseRunner::BaseRunner()
{
    // Room for 32 entries up front spares early reallocations; it is not a limit.
    delayedActions.reserve(32);
    drawAreas.reserve(32);
}

BaseRunner::~BaseRunner() = default;

void BaseRunner::Init(IUnit* unit)
{
    owner = unit;
    // Taken now, while the unit is known to exist; a null unit gives 0.
    ownerGuid = unit ? unit->guid : 0;
}

void BaseRunner::Reset()
{
    // Owner, target and draw areas stay as they are.
    ClearDelayedAction();
}

void BaseRunner::RunDelayedAction(const DelayedAction& record, std::function<void()> callback)
{
    // The delay is evaluated once, here; later changes to the values behind the expression do not
    // move a countdown already started.
    RunDelayedAction(Read(record.delay, "delay"), std::move(callback));
}

void BaseRunner::RunDelayedAction(float delay, std::function<void()> callback)
{
    delayedActions.push_back(DelayedActionRunner::Get(delay, std::move(callback)));
}

void BaseRunner::ClearDelayedAction()
{
    // Walking from the back keeps the lower indexes valid after each erase.
    for (std::size_t i = delayedActions.size(); i-- > 0;)
    {
        if (i >= delayedActions.size())
        {
            break;
        }
        auto entry = std::move(delayedActions[i]);
        // The entry leaves the list before its release, because dropping the callback can destroy
        // captured objects whose destructors reach this runner again.
        delayedActions.erase(delayedActions.begin() + static_cast<std::ptrdiff_t>(i));
        DelayedActionRunner::Release(std::move(entry));
    }
}

void BaseRunner::OnSimulate(dm::engine::fixmath::Fixed dt)
{
    const auto self = shared_from_this();  // a callback may destroy the runner
    for (std::size_t i = delayedActions.size(); i-- > 0;)
    {
        if (i >= delayedActions.size())
        {
            break;  // a callback cleared the list
        }
        auto entry = delayedActions[i];
        // An entry whose callback ran stays until the next step and is removed here, before
        // OnUpdate could run the callback again. With a delay of 0.1 and steps of 0.04 the
        // countdown goes 0.06, 0.02, 0; the callback runs in the third step and the entry goes in
        // the fourth.
        if (entry->isExpired())
        {
            delayedActions.erase(delayedActions.begin() + static_cast<std::ptrdiff_t>(i));
            DelayedActionRunner::Release(std::move(entry));
            continue;
        }
        entry->OnUpdate(dt.ToFloat());
    }
}

void BaseRunner::SetTarget(std::shared_ptr<TargetWrapper> newTarget)
{
    // Null is allowed and makes the overload without a target use the owner.
    target = std::move(newTarget);
}

void BaseRunner::TriggerEvent(AbilityEventType e, const NamedValueList& temp)
{
    if (target)
    {
        TriggerEvent(e, target, temp);
        return;
    }
    TriggerEvent(e, owner, temp);
}

void BaseRunner::TriggerEvent(AbilityEventType e, dm::engine::fixmath::FloatVector3 point,
                              const NamedValueList& temp)
{
    // Only x and y are passed on; z is dropped.
    auto wrapped = TargetWrapper::Wrapper(point.x, point.y);
    TriggerEvent(e, wrapped, temp);
    // The wrapper returns to the pool once the dispatch ends, so work that runs later needs its
    // own copy of the target.
    TargetWrapper::Recycle(std::move(wrapped));
}

void BaseRunner::TriggerEvent(AbilityEventType e, IUnit* unit, const NamedValueList& temp)
{
    if (!unit)
    {
        // The typed empty pointer selects the target overload; a bare nullptr would select the
        // IUnit* one and recurse without end.
        TriggerEvent(e, std::shared_ptr<TargetWrapper>(), temp);
        return;
    }
    auto wrapped = TargetWrapper::Wrapper(*unit);
    TriggerEvent(e, wrapped, temp);
    TargetWrapper::Recycle(std::move(wrapped));
}

void BaseRunner::TriggerEvent(AbilityEventType e, const std::shared_ptr<TargetWrapper>& to,
                              const NamedValueList& temp)
{
    HandleEvents(GetEvents(e), e, to, temp);
}

RefList<AbilityEvent> BaseRunner::GetEvents(AbilityEventType)
{
    // A runner class must override this before it raises events. Raised from inside a handled
    // action, the exception is caught and logged by HandleActions.
    throw std::logic_error("Not Override GetEvents");
}

void BaseRunner::HandleEvents(const RefList<AbilityEvent>& events, AbilityEventType e,
                              const std::shared_ptr<TargetWrapper>& to, const NamedValueList& temp)
{
    if (!events)
    {
        return;
    }
    const auto self = shared_from_this();
    const RefList<AbilityEvent> held = events;  // the list may be replaced while it runs
    // The count is fixed at the start, so events appended during the run wait for the next
    // trigger; the second loop condition covers a list that shrinks.
    const std::size_t n = held->size();
    for (std::size_t i = 0; i < n && i < held->size(); ++i)
    {
        const auto event = (*held)[i];
        // GetEvents may return events of other types, so the name is compared here.
        if (event && event->name == e)
        {
            HandleActions(event->actions, to, temp);
        }
    }
}

void BaseRunner::HandleActions(const RefList<AbilityAction>& actions,
                               const std::shared_ptr<TargetWrapper>& to, const NamedValueList& temp)
{
    if (!actions)
    {
        return;
    }
    AbilityBattle& battle = AbilityBattle::Current();
    if (!battle.handler)
    {
        battle.LogOnce("ability actions are not carried out: no action handler in this battle");
        return;
    }
    const auto self = shared_from_this();
    const RefList<AbilityAction> held = actions;
    const std::size_t n = held->size();
    for (std::size_t i = 0; i < n && i < held->size(); ++i)
    {
        const auto action = (*held)[i];
        // The try sits inside the loop, so one failing action does not stop those after it.
        try
        {
            battle.handler->Handle(*this, action, to, temp);
        }
        catch (const AbilityError& error)
        {
            // Content that cannot be evaluated skips its action instead of stopping the battle.
            battle.LogOnce(error.what(), std::string("ability action skipped: ") + error.what());
        }
        catch (const std::exception& error)
        {
            battle.LogOnce(std::string("ability action failed: ") + error.what());
        }
    }
}

float BaseRunner::Read(const Expression& value, const char* what)
{
    try
    {
        return ToFloat(value);
    }
    catch (const AbilityError& error)
    {
        // Only AbilityError becomes 0; other exceptions reach the caller. A bad delay, for
        // example, logs "delay read as 0: " plus the error text.
        AbilityBattle::Current().LogOnce(error.what(), std::string(what) + " read as 0: " + error.what());
        return 0.0f;
    }
}

void BaseRunner::AddDrawAreaBind(IDrawAreaBind* bind)
{
    // The pointer is not owned: an indicator must be removed before it is destroyed, since
    // stopping and pausing use it.
    drawAreas.push_back(bind);
}

void BaseRunner::RemoveDrawAreaBind(IDrawAreaBind* bind)
{
    // Takes out the first match only; an unknown indicator is ignored.
    const auto it = std::find(drawAreas.begin(), drawAreas.end(), bind);
    if (it != drawAreas.end())
    {
        drawAreas.erase(it);
    }
}

void BaseRunner::StopAllDrawArea()
{
    for (std::size_t i = drawAreas.size(); i-- > 0;)
    {
        if (i >= drawAreas.size())
        {
            // EndDraw may have removed several entries, so the index goes on down until it is
            // inside the list again.
            continue;
        }
        IDrawAreaBind* bind = drawAreas[i];
        const std::size_t before = drawAreas.size();
        bind->EndDraw();
        // An unchanged size means EndDraw did not remove the indicator. Otherwise the pointer is
        // not touched again, as the object may be gone.
        if (drawAreas.size() == before)
        {
            // An indicator that does not leave by itself would be ended again and again.
            RemoveDrawAreaBind(bind);
        }
    }
}

void BaseRunner::PasueAllDrawArea(bool pause)
{
    for (IDrawAreaBind* bind : drawAreas)
    {
        // Reaches the indicators bound now; one added later keeps its own setting.
        bind->Pause = pause;
    }
}

void BaseRunner::Destroy()
{
    owner = nullptr;
    ownerGuid = 0;
    target.reset();
    // Emptying the list also ends an OnSimulate loop whose callback called Destroy.
    ClearDelayedAction();
    // Indicators are forgotten here without EndDraw; StopAllDrawArea needs the list still filled.
    drawAreas.clear();
}

}  // namespace AbilitySystem
