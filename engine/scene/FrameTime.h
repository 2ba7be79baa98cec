#pragma once

#include <cstdint>

namespace dm::engine::scene
{

/// The times of the current frame as the frame driver set them; components read them through their
/// World. Seconds; "scaled" times follow the time scale, unscaled and real ones do not.
struct FrameTime
{
    float deltaTime = 0.0f;          ///< scaled frame delta; the fixed step while FixedUpdate runs
    float unscaledDeltaTime = 0.0f;  ///< unscaled frame delta
    float timeScale = 1.0f;
    double time = 0.0;          ///< scaled seconds since start (the fixed time during FixedUpdate)
    double unscaledTime = 0.0;  ///< unscaled seconds since start
    double realtimeSinceStartup = 0.0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;       ///< scaled time of the last fixed step
    std::int64_t frameCount = 0;  ///< frames begun so far, the current one included
    bool inFixedStep = false;
};

}  // namespace dm::engine::scene
