#include "engine/platform/RealClock.h"

namespace dm::engine::platform
{

RealClock::RealClock(int refreshRate)
    : start_(Steady::now()), refreshRate_(refreshRate), utcMs_(SystemUtcMilliseconds())
{
}

void RealClock::BeginFrame()
{
    const double now = std::chrono::duration<double>(Steady::now() - start_).count();
    // The first frame has no previous one to measure from.
    delta_ = begun_ ? now - now_ : 0.0;
    now_ = now;
    begun_ = true;
    utcMs_ = SystemUtcMilliseconds();
}

std::int64_t RealClock::SystemUtcMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace dm::engine::platform
