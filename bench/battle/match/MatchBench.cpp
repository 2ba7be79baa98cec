// A whole local match against bots, as `drakmoor battle` plays it: set-up, every step to the end, and the
// exit task; with the bots standing still, and with their brains.
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchBots.h"
#include "battle/match/MatchMonsters.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/battle/match/SampleTables.h"
#include "bench/core/events/CountingAllocator.h"

namespace
{

using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;

// Steps after which a match counts as warmed up for the allocation count.
constexpr std::int32_t kWarmSteps = 300;

void LoadTables()
{
    dm::bench::LoadSampleTables(DM_CONTENT_TABLES_DIR, "dm_match_bench");
}

void BM_Match(benchmark::State& state, MatchDefinition mode, bool team, bool brains = false,
              bool monsters = false)
{
    LoadTables();
    std::int64_t steps = 0;
    std::int64_t warmAllocs = 0;
    std::int64_t warmSteps = 0;
    double playSeconds = 0.0;
    for (auto _ : state)
    {
        LocalMatchDef def{.match = mode, .team = team, .seed = 7, .levelFolder = DM_CONTENT_LEVELS_DIR};
        if (brains)
        {
            def.installers.push_back([](GamePlay::BattleContext& context)
                                     { GamePlay::InstallMatchBots(context); });
        }
        if (monsters)
        {
            def.installers.push_back(
                [](GamePlay::BattleContext& context)
                { GamePlay::World::InstallMatchMonsters(context, DM_CONTENT_TEXT_DIR); });
        }
        LocalMatch match(def);
        std::string error;
        if (!match.Prepare(error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        std::int64_t mark = 0;
        std::int32_t last = 0;
        const auto start = std::chrono::steady_clock::now();
        const auto r = match.Run(
            [&](std::int32_t step)
            {
                if (step == kWarmSteps)
                {
                    mark = dm::bench::AllocationCount();
                }
                last = step;
            });
        playSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (last > kWarmSteps)
        {
            warmAllocs += dm::bench::AllocationCount() - mark;
            warmSteps += last - kWarmSteps;
        }
        steps += r.steps;
        benchmark::DoNotOptimize(r.hash);
    }
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["us_per_step"] = playSeconds * 1e6 / static_cast<double>(steps);
    state.counters["allocs_per_step"] =
        warmSteps > 0 ? static_cast<double>(warmAllocs) / static_cast<double>(warmSteps) : 0.0;
}

void BM_KingOfTheHillMatch(benchmark::State& state)
{
    BM_Match(state, MatchDefinition::KingOfTheHill, false);
}
BENCHMARK(BM_KingOfTheHillMatch)->Name("BM_WholeMatch/KingOfTheHill6Heroes")->Unit(benchmark::kMillisecond);

void BM_LootExpMatch(benchmark::State& state)
{
    BM_Match(state, MatchDefinition::LootExp, true);
}
BENCHMARK(BM_LootExpMatch)->Name("BM_WholeMatch/LootExpTeams6Heroes")->Unit(benchmark::kMillisecond);

// The same matches with the bots' brains, as `drakmoor battle` plays them.
void BM_KingOfTheHillBots(benchmark::State& state)
{
    BM_Match(state, MatchDefinition::KingOfTheHill, false, true);
}
BENCHMARK(BM_KingOfTheHillBots)->Name("BM_WholeMatch/KingOfTheHill6Bots")->Unit(benchmark::kMillisecond);

void BM_LootExpBots(benchmark::State& state)
{
    BM_Match(state, MatchDefinition::LootExp, true, true);
}
BENCHMARK(BM_LootExpBots)->Name("BM_WholeMatch/LootExpTeams6Bots")->Unit(benchmark::kMillisecond);

// A PvE chapter and the raid with the content's monsters, the local hero on the PvE autopilot.
void BM_BreakthroughMonsters(benchmark::State& state)
{
    BM_Match(state, MatchDefinition::Breakthrough, false, true, true);
}
BENCHMARK(BM_BreakthroughMonsters)->Name("BM_WholeMatch/BreakthroughChapter")->Unit(benchmark::kMillisecond);

void BM_TreasureZoneMonsters(benchmark::State& state)
{
    BM_Match(state, MatchDefinition::TreasureZone, false, true, true);
}
BENCHMARK(BM_TreasureZoneMonsters)->Name("BM_WholeMatch/TreasureZoneRaid")->Unit(benchmark::kMillisecond);

}  // namespace
