#pragma once

#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/FramePhase.h"
#include "engine/loop/TweenManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace dm::engine::platform
{
class FrameClock;
class LogConsole;
class MainThreadQueue;
}  // namespace dm::engine::platform

namespace dm::engine::scene
{
class World;
}

namespace dm::engine::loop
{

struct FrameLoopDef
{
    double fixedStep = 0.02;        ///< seconds of scaled time per fixed step
    int maxFixedStepsPerFrame = 8;  ///< catch-up cap: time beyond it is dropped, not owed
    float timeScale = 1.0f;
    std::uint32_t tweenSeed = 1;  ///< seeds the shakes
};

/// The frame driver: one Frame() runs the phases of kFramePhases over a World, a coroutine runner and a
/// tween manager, on an injected clock. The clock and the queue belong to the caller and must outlive the
/// loop. Deterministic under a virtual clock. Main thread only.
class FrameLoop
{
public:
    using Hook = std::function<void()>;

    /// `queue` (may be null) is drained once a frame; `console` (may be null) hears task exceptions.
    FrameLoop(scene::World& world, platform::FrameClock& clock, platform::MainThreadQueue* queue = nullptr,
              platform::LogConsole* console = nullptr, const FrameLoopDef& def = {});

    /// Begins a frame on the clock and runs it.
    void Frame();

    /// Hooks run after the phase's own work, in the order added.
    void AddHook(FramePhase phase, Hook hook);
    void AddHook(FixedStepPhase phase, Hook hook);

    /// Scaled time stops at 0 (no fixed steps, no scaled waits); negative values are taken as 0.
    void SetTimeScale(float scale);
    float TimeScale() const { return timeScale_; }
    /// Not below a millisecond.
    void SetFixedStep(double seconds);
    double FixedStep() const { return fixedStep_; }
    void SetMaxFixedStepsPerFrame(int steps) { maxFixedSteps_ = steps < 1 ? 1 : steps; }
    /// Fixed steps the last frame ran.
    int FixedStepsLastFrame() const { return stepsLastFrame_; }

    scene::World& GetWorld() { return world_; }
    CoroutineRunner& Coroutines() { return coroutines_; }
    TweenManager& Tweens() { return tweens_; }
    platform::FrameClock& GetClock() { return clock_; }

private:
    void BeginTime();
    void RunFixedSteps();
    void RunHooks(FramePhase phase);
    void RunHooks(FixedStepPhase phase);

    scene::World& world_;
    platform::FrameClock& clock_;
    platform::MainThreadQueue* queue_;
    CoroutineRunner coroutines_;
    TweenManager tweens_;
    double fixedStep_;
    int maxFixedSteps_;
    float timeScale_;
    double accumulator_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    int stepsLastFrame_ = 0;
    // By phase number: each phase's hooks found without a search, every frame and step.
    std::array<std::vector<Hook>, kFramePhases.size()> hooks_;
    std::array<std::vector<Hook>, kFixedStepPhases.size()> fixedHooks_;
};

}  // namespace dm::engine::loop
