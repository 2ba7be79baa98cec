#pragma once

#include "core/events/Delegate.h"

namespace Quillmere::Tools
{

/// Calls an action each time `time` seconds of frame time have gathered (what overshot is dropped).
/// Ticks through `ActionUpdate` from construction until `Destroy` (or destruction). Main thread only.
class TimerTicker
{
public:
    TimerTicker(float time, Quillmere::Core::Action tick);
    ~TimerTicker();
    TimerTicker(const TimerTicker&) = delete;
    TimerTicker& operator=(const TimerTicker&) = delete;

    void Tick();
    void Destroy();

private:
    double _time;
    double _curtime = 0.0;
    Quillmere::Core::Action _tick;
    bool registered_ = false;
};

}  // namespace Quillmere::Tools
