// Bots on the sample arena "Courtyard": a whole three-minute match of six bot heroes (set-up included),
// and one logic step of such a match once it has warmed up, with the heap allocations it makes.
#include "battle/ai/PlayerAI.h"

#include "tests/battle/ai/scenario/BotArena.h"

#include <benchmark/benchmark.h>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using bot_scenario::BotArena;

constexpr int kMatchSteps = 2700;  // 180 s at 15 steps a second
constexpr int kWarmUp = 900;

void BM_BotMatch(benchmark::State& state)
{
    for (auto _ : state)
    {
        BotArena arena({.seed = static_cast<std::uint32_t>(state.iterations() + 1),
                        .heroes = 6,
                        .allBots = true,
                        .respawnDelay = 2.0f});
        arena.Step(kMatchSteps);
        benchmark::DoNotOptimize(arena.Hash());
    }
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(kMatchSteps),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BotMatch)->Name("BM_BotMatch/KingOfTheHill6Bots")->Unit(benchmark::kMillisecond);

void BM_BotStep(benchmark::State& state)
{
    BotArena arena({.seed = 5, .heroes = 6, .allBots = true, .respawnDelay = 2.0f});
    arena.Step(kWarmUp);
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t steps = 0;
    for (auto _ : state)
    {
        arena.Step(1);
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(dm::bench::AllocationCount() - before) / static_cast<double>(steps);
    benchmark::DoNotOptimize(arena.Hash());
}
BENCHMARK(BM_BotStep)->Name("BM_BotStep/KingOfTheHill6Bots")->Unit(benchmark::kMicrosecond);

}  // namespace
