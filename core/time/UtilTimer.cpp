/*
 * Runs delayed and repeating callbacks on TimeTrigger objects taken from a pool, each handed to
 * the caller in a TimerHandle that the Clear functions use to reach and stop it.
 */
#include "core/time/UtilTimer.h"

#include "core/pools/ResourceObjectPool.h"

using Quillmere::Core::Action;
using Quillmere::Core::TimerHandle;
using Quillmere::Core::TimeTrigger;
using Pool = Quillmere::Resource::ObjectPool<TimeTrigger>;

namespace Util
{

TimerHandle SetTimeout(Action function, float time)
{
    auto trigger = Pool::GetObj();
    trigger->Start(static_cast<double>(time), std::move(function));
    return TimerHandle(std::move(trigger));
}

TimerHandle SetInterval(Action function, std::int32_t repeateTime)
{
    auto trigger = Pool::GetObj();
    // The third argument, the largest signed 32-bit value, sets this Start call apart from the one
    // in SetTimeout.
    trigger->Start(static_cast<double>(repeateTime), std::move(function), 2147483647);
    return TimerHandle(std::move(trigger));
}

void ClearTimeout(const TimerHandle& t)
{
    if (TimeTrigger* trigger = t.Get())
    {
        trigger->Stop();
    }
}

void ClearInterval(const TimerHandle& t)
{
    ClearTimeout(t);
}

}  // namespace Util
