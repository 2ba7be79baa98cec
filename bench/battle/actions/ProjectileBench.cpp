// Ability projectiles in flight: a monster's volley of marbles bounces about the open arena with ice
// tails on a floor, each step moving, sweeping, laying cells and raising contacts.

#include "tests/battle/actions/FlightFixture.h"

#include <benchmark/benchmark.h>

#include <string>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using namespace flight_test;

void BM_ProjectileStep(benchmark::State& state)
{
    hero_scenario::HeroArena::LoadTables();
    FlightArena f(2, 9, false);
    f.AddFloor();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        f.Shoot(R"({"$type": "MarbleProjectile", "strength": "150", "duration": "1", "bounceLimit": "100000",
            "attackLimit": "-1", "tail": "Ice", "angle": ")" +
                std::to_string(i * 360 / count) + R"("})");
    }
    f.arena.Step(30);
    const std::int64_t before = dm::bench::AllocationCount();
    std::int64_t steps = 0;
    for (auto _ : state)
    {
        f.arena.Step();
        ++steps;
    }
    state.counters["allocs/step"] =
        static_cast<double>(dm::bench::AllocationCount() - before) / static_cast<double>(steps);
    state.counters["flying"] = static_cast<double>(BattleManager::instance()->activeProjectiles.size());
}
BENCHMARK(BM_ProjectileStep)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
