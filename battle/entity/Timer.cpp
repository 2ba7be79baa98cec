/*
 * Blanks a timer for reuse and advances its generation, which makes handles given out earlier stop
 * matching.
 */
#include "battle/entity/Timer.h"

namespace GamePlay
{

void Timer::Cleanup()
{
    guid = 0;
    interval = {};
    duration = {};
    onIntervalCall = {};
    onDuratonEndCall = {};
    live_time = {};
    interval_time = {};
    ++generation_;
    steppedWalk_ = 0;
    IPoolObject::Cleanup();
}

}  // namespace GamePlay
