/*
 * Drives one frame of the world in a fixed phase order, with hooks after each phase. BeginTime
 * turns the clock's delta into scaled time and feeds the accumulator, from which RunFixedSteps
 * takes whole steps before the variable-rate update, coroutines and tweens run. All of them read
 * the same FrameTime in the world, which the fixed steps overwrite for their duration and then put
 * back.
 */
#include "engine/loop/FrameLoop.h"

#include "engine/platform/Clock.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace dm::engine::loop
{

namespace
{

// A fixed step is due when the accumulator is within this of a whole step, so summed frame deltas that
// round just short of a step (three frames of 1/60 s against 0.05 s) still run it on time.
constexpr double kStepSlack = 1e-9;
// A step of zero would never drain the accumulator, and the fmod in RunFixedSteps would divide by
// zero.
constexpr double kMinFixedStep = 0.001;

}  // namespace

FrameLoop::FrameLoop(scene::World& world, platform::FrameClock& clock, platform::MainThreadQueue* queue,
                     platform::LogConsole* console, const FrameLoopDef& def)
    : world_(world),
      clock_(clock),
      queue_(queue),
      coroutines_(world, console),
      tweens_(def.tweenSeed),
      fixedStep_(std::max(def.fixedStep, kMinFixedStep)),
      maxFixedSteps_(std::max(def.maxFixedStepsPerFrame, 1)),
      timeScale_(std::max(def.timeScale, 0.0f))
{
    // Published here so that code running before the first frame already reads the configured
    // scale and step.
    scene::FrameTime& t = world_.MutableTime();
    t.timeScale = timeScale_;
    t.fixedDeltaTime = static_cast<float>(fixedStep_);
}

void FrameLoop::SetTimeScale(float scale)
{
    // The finite test comes first because std::max would let a NaN through, and one NaN would stay
    // in the summed time for good. A non-finite scale becomes 1, whereas SetFixedStep keeps its
    // old value.
    timeScale_ = std::isfinite(scale) ? std::max(scale, 0.0f) : 1.0f;
    world_.MutableTime().timeScale = timeScale_;
}

void FrameLoop::SetFixedStep(double seconds)
{
    fixedStep_ = std::isfinite(seconds) ? std::max(seconds, kMinFixedStep) : fixedStep_;
    world_.MutableTime().fixedDeltaTime = static_cast<float>(fixedStep_);
}

// A phase outside the lists never runs, nor would its hooks.
void FrameLoop::AddHook(FramePhase phase, Hook hook)
{
    if (const auto at = static_cast<std::size_t>(phase); at < hooks_.size())
    {
        hooks_[at].push_back(std::move(hook));
    }
}

void FrameLoop::AddHook(FixedStepPhase phase, Hook hook)
{
    if (const auto at = static_cast<std::size_t>(phase); at < fixedHooks_.size())
    {
        fixedHooks_[at].push_back(std::move(hook));
    }
}

// The phases in kFramePhases' order, each followed by its hooks, written out: a frame makes no call
// per phase to find its work.
static_assert(kFramePhases == std::array{FramePhase::Time, FramePhase::MainThreadWork, FramePhase::Start,
                                         FramePhase::FixedSteps, FramePhase::Update, FramePhase::Coroutines,
                                         FramePhase::Tweens, FramePhase::LateUpdate, FramePhase::UiRebuild,
                                         FramePhase::Render, FramePhase::EndOfFrame, FramePhase::Destroy});

void FrameLoop::Frame()
{
    BeginTime();
    RunHooks(FramePhase::Time);
    if (queue_ != nullptr)
    {
        queue_->Drain();
    }
    RunHooks(FramePhase::MainThreadWork);
    world_.RunStarts();
    RunHooks(FramePhase::Start);
    RunFixedSteps();
    RunHooks(FramePhase::FixedSteps);
    world_.RunUpdate();
    RunHooks(FramePhase::Update);
    coroutines_.ResumeFrame();
    RunHooks(FramePhase::Coroutines);
    {
        // Read after the fixed steps have restored the frame's own delta.
        const scene::FrameTime& t = world_.Time();
        tweens_.Update(t.deltaTime, t.unscaledDeltaTime);
    }
    RunHooks(FramePhase::Tweens);
    world_.RunLateUpdate();
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::UiRebuild);  // hooks only
    RunHooks(FramePhase::Render);     // hooks only
    coroutines_.ResumeEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    world_.FlushDestroyed();
    // Runs after the flush, so tasks whose owners were destroyed in this frame end in this frame
    // too.
    coroutines_.SweepOwners();
    RunHooks(FramePhase::Destroy);
}

void FrameLoop::RunHooks(FramePhase phase)
{
    for (const Hook& hook : hooks_[static_cast<std::size_t>(phase)])
    {
        hook();
    }
}

void FrameLoop::RunHooks(FixedStepPhase phase)
{
    for (const Hook& hook : fixedHooks_[static_cast<std::size_t>(phase)])
    {
        hook();
    }
}

void FrameLoop::BeginTime()
{
    scene::FrameTime& t = world_.MutableTime();
    clock_.BeginFrame();
    // A clock that steps back counts as no time passed, so the summed times never decrease.
    double unscaled = std::max(clock_.FrameDelta(), 0.0);
    double scaled = unscaled * static_cast<double>(timeScale_);
    time_ += scaled;
    unscaledTime_ += unscaled;
    t.unscaledDeltaTime = static_cast<float>(unscaled);
    t.deltaTime = static_cast<float>(scaled);
    t.timeScale = timeScale_;
    t.time = time_;
    t.unscaledTime = unscaledTime_;
    t.realtimeSinceStartup = clock_.RealTimeSinceStart();
    t.fixedDeltaTime = static_cast<float>(fixedStep_);
    t.fixedTime = fixedTime_;
    // Frame waits compare against this count, so it must rise before coroutines resume.
    ++t.frameCount;
    // Scaled time feeds the fixed steps, so a time scale of zero stops them as well.
    accumulator_ += scaled;
}

// This checks the list alone: when it changes, the calls in RunFixedSteps must be reordered by
// hand.
static_assert(kFixedStepPhases == std::array{FixedStepPhase::Input, FixedStepPhase::FixedUpdate,
                                             FixedStepPhase::Physics, FixedStepPhase::Coroutines});

void FrameLoop::RunFixedSteps()
{
    scene::FrameTime& t = world_.MutableTime();
    const float frameDelta = t.deltaTime;
    const double frameTime = t.time;
    int steps = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried into the next
    // frame.
    while (accumulator_ + kStepSlack >= fixedStep_ && steps < maxFixedSteps_)
    {
        accumulator_ -= fixedStep_;
        fixedTime_ += fixedStep_;
        ++steps;
        // Inside a fixed step the frame's delta and time read as the step's.
        t.inFixedStep = true;
        t.deltaTime = static_cast<float>(fixedStep_);
        t.time = fixedTime_;
        t.fixedTime = fixedTime_;
        RunHooks(FixedStepPhase::Input);
        world_.RunFixedUpdate();
        RunHooks(FixedStepPhase::FixedUpdate);
        RunHooks(FixedStepPhase::Physics);
        coroutines_.ResumeFixedStep();
        RunHooks(FixedStepPhase::Coroutines);
    }
    if (steps == maxFixedSteps_ && accumulator_ + kStepSlack >= fixedStep_)
    {
        // With a step of 0.02, a cap of 5 and 0.25 accumulated, five steps leave 0.15, and this
        // keeps about 0.01. Without it a slow frame's backlog would burden the frames after it.
        // The dropped steps never enter fixedTime_.
        accumulator_ = std::fmod(accumulator_, fixedStep_);  // drop what the cap did not allow
    }
    // A step run early within the slack leaves a tiny negative rest, which is cleared here.
    accumulator_ = std::max(accumulator_, 0.0);
    stepsLastFrame_ = steps;
    t.inFixedStep = false;
    t.deltaTime = frameDelta;
    t.time = frameTime;
}

}  // namespace dm::engine::loop
