#pragma once

#include "engine/platform/Clock.h"

#include <chrono>
#include <cstdint>

namespace dm::engine::platform
{

/// The wall clock of a windowed run: a monotonic clock for frame times, the system clock for UTC.
class RealClock final : public FrameClock
{
public:
    explicit RealClock(int refreshRate = 60);

    double FrameDelta() const override { return delta_; }
    double RealTimeSinceStart() const override { return now_; }
    std::int64_t UtcMilliseconds() const override { return utcMs_; }
    int RefreshRate() const override { return refreshRate_; }

    void BeginFrame() override;
    void SetRefreshRate(int hertz) { refreshRate_ = hertz; }

private:
    using Steady = std::chrono::steady_clock;

    static std::int64_t SystemUtcMilliseconds();

    Steady::time_point start_;
    int refreshRate_;
    double delta_ = 0.0;
    double now_ = 0.0;
    std::int64_t utcMs_;
    bool begun_ = false;
};

}  // namespace dm::engine::platform
