/*
 * Measures what the engine's frame machinery costs when the work inside it is close to nothing.
 * One benchmark drives component callbacks through FrameLoop; the other two drive CoroutineRunner
 * directly and advance the world's frame count themselves. Each sets up its full load before
 * timing, then runs one frame per iteration and reports the time per callback or per task.
 */
#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/VirtualClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

using namespace dm::engine;

// A component whose callbacks do the least that cannot be optimised away.
class Counter final : public scene::Component
{
public:
    // Shared by all three callbacks, so a frame with one fixed step adds 3.
    std::uint64_t ticks = 0;

protected:
    void FixedUpdate() override { ++ticks; }
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
};

// 1,000 objects with 3 components each; one fixed step a frame, so each frame makes 9,000 callbacks.
void BM_FrameOverhead(benchmark::State& state)
{
    const auto objects = static_cast<int>(state.range(0));
    constexpr int kComponents = 3;
    constexpr int kCallbacksPerComponent = 3;  // FixedUpdate, Update, LateUpdate
    scene::World world;
    // The clock's frame step equals the fixed step, which gives one FixedUpdate a frame. The
    // callback count below relies on that; a longer frame step would make more calls than are
    // counted.
    platform::VirtualClock clock({.frameStep = 1.0 / 50.0});
    loop::FrameLoop frames(world, clock, nullptr, nullptr, {.fixedStep = 1.0 / 50.0});
    for (int i = 0; i < objects; ++i)
    {
        scene::GameObject& go = world.CreateGameObject({.name = "o"});
        for (int c = 0; c < kComponents; ++c)
        {
            go.AddComponent<Counter>();
        }
    }
    frames.Frame();  // Start runs once
    for (auto _ : state)
    {
        frames.Frame();
    }
    const double callbacks = static_cast<double>(objects) * kComponents * kCallbacksPerComponent;
    // Inverted rate: with 9,000 callbacks a frame, a frame of 90 microseconds reads as 10 ns per
    // callback.
    state.counters["per_callback"] =
        benchmark::Counter(callbacks * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverhead)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Never returns, so the number of live tasks stays the same through the whole measurement.
loop::Routine EveryFrame()
{
    for (;;)
    {
        co_await loop::WaitFrame();
    }
}

loop::Routine Later()
{
    // A billion seconds, and the benchmark that uses this never advances the world's time, so the
    // wait cannot end during a run.
    co_await loop::WaitSeconds(1e9);
}

// 10,000 tasks that each resume every frame.
void BM_CoroutineResume(benchmark::State& state)
{
    const auto tasks = static_cast<int>(state.range(0));
    scene::World world;
    loop::CoroutineRunner runner(world);
    for (int i = 0; i < tasks; ++i)
    {
        runner.Start(EveryFrame());
    }
    for (auto _ : state)
    {
        // No FrameLoop runs here, so the frame count is raised by hand, and before the resume, so
        // that each pass is a new frame to the waiting tasks.
        ++world.MutableTime().frameCount;
        runner.ResumeFrame();
    }
    state.counters["per_resume"] =
        benchmark::Counter(static_cast<double>(tasks) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CoroutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 tasks waiting on time that is not up: the cost of looking at a pending task each frame.
void BM_CoroutinePending(benchmark::State& state)
{
    const auto tasks = static_cast<int>(state.range(0));
    scene::World world;
    loop::CoroutineRunner runner(world);
    for (int i = 0; i < tasks; ++i)
    {
        runner.Start(Later());
    }
    for (auto _ : state)
    {
        // Only the frame count moves, not the clock time, so every task is looked at and stays
        // pending.
        ++world.MutableTime().frameCount;
        runner.ResumeFrame();
    }
    state.counters["per_pending_task"] =
        benchmark::Counter(static_cast<double>(tasks) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CoroutinePending)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
