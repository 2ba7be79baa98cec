#pragma once

#include "core/events/Delegate.h"
#include "core/time/TimeTrigger.h"

#include <cstdint>

/// Timer functions of the shared helper namespace.
namespace Util
{

/// Runs `function` once after `time` seconds of real time (a negative time: at the next tick).
Quillmere::Core::TimerHandle SetTimeout(Quillmere::Core::Action function, float time);
/// Runs `function` every `repeateTime` seconds until stopped. An interval of 0 or less fires on every tick.
Quillmere::Core::TimerHandle SetInterval(Quillmere::Core::Action function, std::int32_t repeateTime);
/// Stops the timer when the handle still reaches it; an empty or stale handle is ignored.
void ClearTimeout(const Quillmere::Core::TimerHandle& t);
void ClearInterval(const Quillmere::Core::TimerHandle& t);

}  // namespace Util
