#pragma once

#include "engine/platform/Clock.h"

#include <cstdint>

namespace dm::engine::platform
{

struct VirtualClockDef
{
    double frameStep = 1.0 / 60.0;          ///< seconds BeginFrame advances by
    std::int64_t utcStartMilliseconds = 0;  ///< device UTC at time zero
    int refreshRate = 60;
};

/// A clock that moves only when told to, by exact amounts: for tests and headless runs.
/// Runs of equal steps are kept as start + count * step, so sixty steps of 1/60 s land on exactly 1 s.
class VirtualClock final : public FrameClock
{
public:
    explicit VirtualClock(const VirtualClockDef& def = {});

    double FrameDelta() const override { return delta_; }
    double RealTimeSinceStart() const override { return now_; }
    std::int64_t UtcMilliseconds() const override;
    int RefreshRate() const override { return refreshRate_; }

    /// Begins a frame that lasts the configured frame step.
    void BeginFrame() override { Advance(frameStep_); }
    /// Begins a frame of exactly `seconds` (not negative; a negative value is treated as 0).
    void Advance(double seconds);

    void SetFrameStep(double seconds) { frameStep_ = seconds > 0.0 ? seconds : 0.0; }
    double FrameStep() const { return frameStep_; }
    /// Sets the device UTC of the current frame; later frames move on from it.
    void SetUtcMilliseconds(std::int64_t utcMs);
    void SetRefreshRate(int hertz) { refreshRate_ = hertz; }

private:
    double frameStep_;
    int refreshRate_;
    double delta_ = 0.0;
    double now_ = 0.0;
    // The current run of equal steps: now_ == runStart_ + runCount_ * runStep_.
    double runStart_ = 0.0;
    double runStep_ = 0.0;
    std::int64_t runCount_ = 0;
    std::int64_t utcAnchorMs_;
    double utcAnchorTime_ = 0.0;
};

}  // namespace dm::engine::platform
