#include "core/time/TimeManager.h"

#include "core/pools/ResourceObjectPool.h"
#include "core/time/TimeUtility.h"

#include <algorithm>
#include <cassert>

namespace Quillmere::Core
{

namespace
{
using Pool = Quillmere::Resource::ObjectPool<TimeTrigger>;
}

bool TimeManager::AddTrigger(const std::shared_ptr<TimeTrigger>& trigger)
{
    if (!trigger || trigger->listed)
    {
        return false;
    }
    trigger->listed = true;
    tiggers.push_back(trigger);
    return true;
}

bool TimeManager::AddTrigger(TimeTrigger& trigger)
{
    if (trigger.listed)
    {
        return false;
    }
    // Triggers live in shared ownership (pools hand them out so); one made on the stack cannot be listed.
    std::shared_ptr<TimeTrigger> shared = trigger.weak_from_this().lock();
    assert(shared && "a TimeTrigger must be owned by a shared_ptr to be started");
    return AddTrigger(shared);
}

void TimeManager::RemoveTrigger(TimeTrigger& trigger)
{
    if (trigger.isStop)
    {
        return;
    }
    trigger.isStop = true;
    if (auto shared = trigger.weak_from_this().lock())
    {
        rmtriggers.push_back(std::move(shared));
    }
}

float TimeManager::GetTriggerTimeByID(std::int32_t id)
{
    for (auto it = tiggers.rbegin(); it != tiggers.rend(); ++it)
    {
        if ((*it)->id == id)
        {
            return static_cast<float>((*it)->lastTime);
        }
    }
    return static_cast<float>(VALID_VALUE);
}

void TimeManager::Tick()
{
    const double now = TimeUtility::RealtimeSeconds();
    const double elapsed = now - lastFTime;
    // Triggers added by a firing are appended and first looked at in the next tick.
    for (std::size_t i = tiggers.size(); i-- > 0;)
    {
        TimeTrigger& t = *tiggers[i];
        if (t.isStop)
        {
            continue;
        }
        t.lastTime -= elapsed;
        if (t.lastTime > 0.0)
        {
            continue;
        }
        if (t.type == TimeTrigger::REPEATE_NO)
        {
            if (t.dispatchFunction)
            {
                // Keep the trigger alive through its own firing even if the owner lets go of it there.
                const auto keep = tiggers[i];
                const Action fire = t.dispatchFunction;
                t.Stop();
                fire();
            }
            continue;
        }
        t.lastTime = t.repeateTime;  // what overshot is dropped: at most one firing per tick
        t.repeateCounts -= 1;
        const auto keep = tiggers[i];
        const Action fire = t.dispatchFunction;
        if (t.repeateCounts < 1)
        {
            t.Stop();
        }
        if (fire)
        {
            fire();
        }
    }

    // Triggers queued for removal go back to the pool.
    for (auto it = rmtriggers.rbegin(); it != rmtriggers.rend(); ++it)
    {
        if ((*it)->listed)
        {
            (*it)->listed = false;
            Pool::Recycle(*it);
        }
    }
    rmtriggers.clear();

    // Stopped triggers leave the list; their owners may start them again (they are appended anew).
    // A stopped trigger that only the list still holds has no owner left: it goes back to the pool.
    auto keepEnd = std::stable_partition(tiggers.begin(), tiggers.end(),
                                         [](const auto& t) { return t->listed && !t->isStop; });
    for (auto it = keepEnd; it != tiggers.end(); ++it)
    {
        auto& t = *it;
        if (!t->listed)
        {
            continue;  // recycled above
        }
        t->listed = false;
        if (t.use_count() == 1)
        {
            Pool::Recycle(std::move(t));
        }
    }
    tiggers.erase(keepEnd, tiggers.end());
    lastFTime = now;
}

void TimeManager::Reset()
{
    for (auto& t : tiggers)
    {
        t->listed = false;
    }
    tiggers.clear();
    rmtriggers.clear();
    lastFTime = TimeUtility::RealtimeSeconds();
}

}  // namespace Quillmere::Core
