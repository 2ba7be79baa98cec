#pragma once

#include "engine/platform/Clock.h"

#include <cstdint>
#include <functional>
#include <utility>

/// The frame clock, sampled once a frame by `Update` (from `AllUpdate::Tick`); code reads it instead of
/// asking the engine. The float properties are what callers see; inside, real time is kept as double
/// seconds and 64-bit milliseconds so long sessions keep their precision. Main thread only.
class TimeUtility
{
public:
    TimeUtility() = delete;

    /// Scaled duration of the last frame, seconds.
    static float deltaTime() { return static_cast<float>(deltaTime_); }
    static void setDeltaTime(float value) { deltaTime_ = static_cast<double>(value); }
    /// Unscaled seconds since start-up.
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static void setRealtimeSinceStartup(float value) { realtime_ = static_cast<double>(value); }

    static double DeltaTimeSeconds() { return deltaTime_; }
    static double RealtimeSeconds() { return realtime_; }
    /// Real time since start-up in whole milliseconds, truncated.
    static std::int64_t RealtimeMilliseconds() { return static_cast<std::int64_t>(realtime_ * 1000.0); }

    /// Where `Update` samples from (not owned; null stops sampling). `timeScale` gives the engine's
    /// time scale; without one the scale is 1.
    static void Bind(const dm::engine::platform::Clock* clock, std::function<double()> timeScale = {});
    /// Copies the clock's frame delta (scaled) and real time since start.
    static void Update();
    /// Back to zero and unbound (tests, and a host that starts again).
    static void Reset();

    /// The binding and the times it sampled, set aside while another owner of the process's UI runs.
    struct Binding
    {
        const dm::engine::platform::Clock* clock = nullptr;
        std::function<double()> timeScale;
        double deltaTime = 0.0;
        double realtime = 0.0;
    };
    /// Exchanges the binding in use with `other` (a second exchange puts it back).
    static void SwapBinding(Binding& other)
    {
        std::swap(clock_, other.clock);
        std::swap(timeScale_, other.timeScale);
        std::swap(deltaTime_, other.deltaTime);
        std::swap(realtime_, other.realtime);
    }

private:
    static inline const dm::engine::platform::Clock* clock_ = nullptr;
    static inline std::function<double()> timeScale_;
    static inline double deltaTime_ = 0.0;
    static inline double realtime_ = 0.0;
};
