// One logic step of 30 slimes with their trees, chasing and biting two bot heroes on an open field, once
// the fight has warmed up, with the heap allocations it makes.
#include "battle/ai/Monster.h"

#include "tests/battle/ai/monsters/MonsterArena.h"

#include <benchmark/benchmark.h>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using monster_test::MonsterArena;

constexpr int kMonsters = 30;
constexpr int kWarmUp = 300;

void BM_MonsterStep(benchmark::State& state)
{
    auto def = MonsterArena::DefaultDef();
    def.heroes = 2;
    def.allBots = true;
    // The heroes outlast the benchmark and strike for nothing, so every slime keeps chasing and biting.
    def.propertys = {{2, 1'000'000.0f}, {35, 0.0f}, {36, 0.0f}};
    MonsterArena arena(def);
    for (int i = 0; i < kMonsters; ++i)
    {
        const float x = -8.0f + static_cast<float>(i % 10) * 1.8f;
        const float y = -3.0f + static_cast<float>(i / 10) * 3.0f;
        benchmark::DoNotOptimize(arena.Spawn(1, x, y));
    }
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
    state.counters["monsters"] = static_cast<double>(arena.MonsterCount());
    benchmark::DoNotOptimize(arena.Hash());
}
BENCHMARK(BM_MonsterStep)->Name("BM_MonsterStep/30Slimes2Heroes")->Unit(benchmark::kMicrosecond);

}  // namespace
