#pragma once

#include <cstdint>

namespace dm::engine::platform
{

/// Read side of the frame clock: what game code may ask. All times are unscaled; the loop applies the
/// time scale. Values change only when the host begins a frame, so one frame sees one time.
class Clock
{
public:
    virtual ~Clock() = default;

    /// Unscaled seconds between the start of the previous frame and this one (0 before the second frame).
    virtual double FrameDelta() const = 0;
    /// Unscaled seconds from the clock's start to the start of this frame.
    virtual double RealTimeSinceStart() const = 0;
    /// Device UTC time in milliseconds since 1970-01-01, sampled at the start of this frame.
    virtual std::int64_t UtcMilliseconds() const = 0;
    /// Display refresh rate in hertz.
    virtual int RefreshRate() const = 0;

    /// Single-precision forms, for callers that keep their times in floats.
    float FrameDeltaF() const { return static_cast<float>(FrameDelta()); }
    float RealTimeSinceStartF() const { return static_cast<float>(RealTimeSinceStart()); }
};

/// Host side: only the frame driver begins frames.
class FrameClock : public Clock
{
public:
    /// Samples the time of a new frame. Main thread only.
    virtual void BeginFrame() = 0;
};

}  // namespace dm::engine::platform
