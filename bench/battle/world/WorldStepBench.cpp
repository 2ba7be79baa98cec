// One logic step of the probe battle: 6 wandering heroes, 20 circling discs as eyes and four patches of
// tall grass, with one frame action registered and one run per step.
#include "battle/world/GameWorld.h"

#include "tests/battle/world/scenario/ProbeBattle.h"

#include <benchmark/benchmark.h>

#include <string>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using battle_world_scenario::ProbeBattle;

constexpr int kWarmUp = 300;

void Warm(ProbeBattle& battle, int& ran)
{
    for (int i = 0; i < kWarmUp; ++i)
    {
        battle.World().RegisterFrame(2, [&ran] { ++ran; });
        battle.Step();
    }
}

void BM_WorldStep(benchmark::State& state)
{
    static bool loaded = false;
    if (!loaded)
    {
        ProbeBattle::LoadTables();
        loaded = true;
    }
    ProbeBattle battle({.seed = 3, .heroes = 6, .discs = 20});
    int ran = 0;
    Warm(battle, ran);
    // Allocations by stage: each stage's count runs from its start to the next stage's.
    std::int64_t byStage[GamePlay::World::kWorldStepStages.size()] = {};
    int current = -1;
    std::int64_t mark = 0;
    battle.World().stageProbe = [&](GamePlay::World::WorldStage stage)
    {
        const std::int64_t now = dm::bench::AllocationCount();
        if (current >= 0)
        {
            byStage[current] += now - mark;
        }
        current = static_cast<int>(stage);
        mark = now;
    };
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t steps = 0;
    for (auto _ : state)
    {
        battle.World().RegisterFrame(2, [&ran] { ++ran; });
        battle.Step();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(dm::bench::AllocationCount() - before) / static_cast<double>(steps);
    static constexpr const char* kNames[] = {"runner",  "entities", "grass",   "physics", "clock",
                                             "hazards", "late",     "actions", "tick"};
    for (std::size_t i = 0; i < GamePlay::World::kWorldStepStages.size(); ++i)
    {
        if (byStage[i] != 0)
        {
            state.counters[std::string("allocs_") + kNames[i]] =
                static_cast<double>(byStage[i]) / static_cast<double>(steps);
        }
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_WorldStep)->Name("BM_WorldStep/ProbeBattle6Heroes20Discs")->Unit(benchmark::kMicrosecond);

void BM_WorldStateHash(benchmark::State& state)
{
    ProbeBattle battle({.seed = 3, .heroes = 6, .discs = 20});
    int ran = 0;
    Warm(battle, ran);
    std::uint64_t h = 0;
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t n = 0;
    for (auto _ : state)
    {
        h ^= battle.Hash();
        ++n;
    }
    state.counters["allocs_per_hash"] =
        static_cast<double>(dm::bench::AllocationCount() - before) / static_cast<double>(n);
    benchmark::DoNotOptimize(h);
}
BENCHMARK(BM_WorldStateHash)->Unit(benchmark::kMicrosecond);

}  // namespace
