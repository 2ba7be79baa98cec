#pragma once

#include "core/time/TimeTrigger.h"

namespace Quillmere::Define
{

/// A start-up step run first among the lobby tools: it exercises, once, the timer and UTC-day helpers
/// the lobby calls through the host. Both timers end at their first firing. Main thread.
class ILHotfixBindingDefine
{
public:
    static void Init();

    static inline Quillmere::Core::TimerHandle delayTrigger;
    static inline Quillmere::Core::TimerHandle intervalTrigger;
};

}  // namespace Quillmere::Define
