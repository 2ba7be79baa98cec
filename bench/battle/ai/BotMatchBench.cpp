// One logic step of six bot heroes on the sample arena "Courtyard" once their match has warmed up, with
// the heap allocations it makes (the whole match is bench_battle_match's BM_WholeMatch/*Bots).
#include "battle/ai/PlayerAI.h"

#include "tests/battle/ai/scenario/BotArena.h"

#include <benchmark/benchmark.h>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using bot_scenario::BotArena;

constexpr int kWarmUp = 900;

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
