#pragma once

#include "tests/battle/player/scenario/HeroArena.h"

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/core/events/CountingAllocator.h"

namespace hero_bench
{

/// The scenario tables, loaded once for every benchmark of the binary.
inline void LoadOnce()
{
    static const bool loaded = []
    {
        hero_scenario::HeroArena::LoadTables();
        return true;
    }();
    (void)loaded;
}

/// Warms the arena up, then times one logic step per iteration and reports the allocations per step.
inline void MeasureSteps(benchmark::State& state, hero_scenario::HeroArena& arena, int warmUp = 600)
{
    arena.Step(warmUp);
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

}  // namespace hero_bench
