// One timer-service tick over many live timers, and the cost of timers that stop (which leave the list
// instead of piling up).
#include "engine/platform/VirtualClock.h"

#include "core/time/TimeManager.h"
#include "core/time/TimeUtility.h"
#include "core/time/UtilTimer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using Quillmere::Core::Action;
using Quillmere::Core::TimeManager;
using Quillmere::Core::TimerHandle;

void BM_TimerServiceTick(benchmark::State& state)
{
    dm::engine::platform::VirtualClock clock;
    TimeUtility::Reset();
    TimeUtility::Bind(&clock);
    TimeManager::Reset();
    static int fired = 0;
    std::vector<TimerHandle> handles;
    const auto live = static_cast<int>(state.range(0));
    for (int i = 0; i < live; ++i)
    {
        // Intervals of 1 to 10 s: about a tenth of a percent fire in any one 1/60 s frame.
        handles.push_back(Util::SetInterval(Action(+[] { ++fired; }), 1 + i % 10));
    }
    for (auto _ : state)
    {
        clock.Advance(1.0 / 60.0);
        TimeUtility::Update();
        TimeManager::Tick();
    }
    state.counters["ns_per_timer"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * live,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["listed"] = static_cast<double>(TimeManager::ListedCount());
    for (const auto& h : handles)
    {
        Util::ClearInterval(h);
    }
    TimeManager::Tick();
    TimeUtility::Reset();
}
BENCHMARK(BM_TimerServiceTick)->Arg(10000);

}  // namespace
