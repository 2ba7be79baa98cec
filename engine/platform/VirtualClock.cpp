#include "engine/platform/VirtualClock.h"

#include <cmath>

namespace dm::engine::platform
{

VirtualClock::VirtualClock(const VirtualClockDef& def)
    : frameStep_(def.frameStep > 0.0 ? def.frameStep : 0.0),
      refreshRate_(def.refreshRate),
      utcAnchorMs_(def.utcStartMilliseconds)
{
}

void VirtualClock::Advance(double seconds)
{
    if (!(seconds > 0.0))
    {
        seconds = 0.0;  // also catches NaN
    }
    if (seconds != runStep_)
    {
        runStart_ = now_;
        runStep_ = seconds;
        runCount_ = 0;
    }
    ++runCount_;
    now_ = runStart_ + static_cast<double>(runCount_) * runStep_;
    delta_ = seconds;
}

std::int64_t VirtualClock::UtcMilliseconds() const
{
    return utcAnchorMs_ + std::llround((now_ - utcAnchorTime_) * 1000.0);
}

void VirtualClock::SetUtcMilliseconds(std::int64_t utcMs)
{
    utcAnchorMs_ = utcMs;
    utcAnchorTime_ = now_;
}

}  // namespace dm::engine::platform
