// A whole local match against bots, as `drakmoor battle` plays it: set-up, every step to the end, and the
// exit task; with the bots standing still, and with their brains.
#include "battle/match/LocalMatch.h"
#include "battle/scenario/MatchContent.h"

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// With DM_ALLOC_STACKS=<file>, each allocation of the counted steps writes its size and call stack there
// (frames as binary(+offset): `addr2line -Cfie <binary> <offset>` names them). Nothing here allocates.
int g_stackFile = -1;

void WriteStack(std::size_t size)
{
    void* frames[48];
    const int n = backtrace(frames, 48);
    char line[48];
    const int length = std::snprintf(line, sizeof line, "@ %zu\n", size);
    if (length > 0 && ::write(g_stackFile, line, static_cast<std::size_t>(length)) < 0)
    {
        return;
    }
    backtrace_symbols_fd(frames, n, g_stackFile);
}

// A step's end, so that the last step's stacks (no step of play) can be told apart.
void MarkStep(std::int32_t step)
{
    char line[32];
    const int length = std::snprintf(line, sizeof line, "# %d\n", step);
    if (g_stackFile >= 0 && length > 0 && ::write(g_stackFile, line, static_cast<std::size_t>(length)) < 0)
    {
        g_stackFile = -1;
    }
}

void WatchStacks(bool on)
{
    if (g_stackFile < 0)
    {
        const char* path = std::getenv("DM_ALLOC_STACKS");
        if (path == nullptr || *path == '\0')
        {
            return;
        }
        g_stackFile = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before the first watched allocation
    }
    if (g_stackFile >= 0)
    {
        dm::bench::WatchAllocations(on ? &WriteStack : nullptr);
    }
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
        LocalMatchDef def{.match = mode, .team = team, .seed = 7};
        GamePlay::Scenario::PlayOnContent(def, {.levels = DM_CONTENT_LEVELS_DIR,
                                                .texts = DM_CONTENT_TEXT_DIR,
                                                .brains = brains,
                                                .monsters = monsters});
        LocalMatch match(def);
        std::string error;
        if (!match.Prepare(error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        // The count after the warm-up and after each later step: the window ends with the step before
        // the last, whose match end (the result rows, the saved record) is no step of play.
        std::int64_t mark = 0;
        std::int64_t before = 0;
        std::int64_t now = 0;
        std::int32_t last = 0;
        const auto start = std::chrono::steady_clock::now();
        const auto r = match.Run(
            [&](std::int32_t step)
            {
                before = now;
                now = dm::bench::AllocationCount();
                if (step == kWarmSteps)
                {
                    mark = now;
                    WatchStacks(true);
                }
                if (step >= kWarmSteps)
                {
                    MarkStep(step);
                }
                last = step;
            });
        WatchStacks(false);
        playSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (last > kWarmSteps + 1)
        {
            warmAllocs += before - mark;
            warmSteps += last - 1 - kWarmSteps;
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

// A breakthrough whose two first levels' waves re-arm without end, 0.2 s after their last monster
// (repeatLimit -1, repeattimer 0.2), for 10,000 steps: the last 2,000 steps must cost what the first
// 2,000 do (the monsters the control removed, and the loot heaped where they fell, once made every later
// step slower).
std::string EndlessWaves(std::string text)
{
    const std::string limit = "\"repeatLimit\"";
    const std::string timer = "\"repeattimer\"";
    for (std::size_t at = text.find(limit); at != std::string::npos; at = text.find(limit, at + 1))
    {
        const std::size_t value = text.find(':', at) + 1;
        const std::size_t end = text.find_first_of(",}", value);
        text.replace(value, end - value, " -1");
        // The group's own delay, or one added after its limit.
        const std::size_t group = text.find("\"brushes\"", at);
        const std::size_t own = text.find(timer, at);
        if (own != std::string::npos && own < group)
        {
            const std::size_t v = text.find(':', own) + 1;
            text.replace(v, text.find_first_of(",}", v) - v, " 0.2");
        }
        else
        {
            text.insert(text.find_first_of(",}", value), ", " + timer + ": 0.2");
        }
    }
    return text;
}

void BM_EndlessWaves(benchmark::State& state)
{
    LoadTables();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "dm_endless_waves";
    const std::filesystem::path folder = root / "levels";
    std::filesystem::create_directories(folder);
    // The levels' object templates are found beside their folder.
    std::filesystem::copy(
        std::filesystem::path(DM_CONTENT_LEVELS_DIR).parent_path() / "objects", root / "objects",
        std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::directory_iterator(DM_CONTENT_LEVELS_DIR))
    {
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (const char* level : {"Cave1.json", "Cave2.json"})
    {
        std::ifstream in(folder / level);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        std::ofstream(folder / level) << EndlessWaves(std::move(text));
    }
    constexpr std::int32_t kSteps = 10000;
    constexpr std::int32_t kWindow = 2000;
    // Seconds of each window of kWindow steps, summed over the runs.
    std::array<double, kSteps / kWindow> windows{};
    for (auto _ : state)
    {
        LocalMatchDef def{.match = MatchDefinition::Breakthrough, .seed = 7, .maxSteps = kSteps};
        GamePlay::Scenario::PlayOnContent(def, {.levels = folder, .texts = DM_CONTENT_TEXT_DIR});
        LocalMatch match(def);
        std::string error;
        if (!match.Prepare(error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        auto mark = std::chrono::steady_clock::now();
        const auto r = match.Run(
            [&](std::int32_t step)
            {
                if (step > 0 && step % kWindow == 0 && step <= kSteps)
                {
                    const auto now = std::chrono::steady_clock::now();
                    windows[static_cast<std::size_t>(step / kWindow - 1)] +=
                        std::chrono::duration<double>(now - mark).count();
                    mark = now;
                }
            });
        if (r.steps < kSteps)
        {
            state.SkipWithError("the endless waves ended before their steps");
            return;
        }
        benchmark::DoNotOptimize(r.hash);
    }
    const double runs = static_cast<double>(state.iterations());
    const auto perStep = [&](std::size_t window) { return windows[window] * 1e6 / (kWindow * runs); };
    state.counters["first_us_per_step"] = perStep(0);
    state.counters["middle_us_per_step"] = perStep(windows.size() / 2);
    state.counters["last_us_per_step"] = perStep(windows.size() - 1);
}
BENCHMARK(BM_EndlessWaves)
    ->Name("BM_LongMatch/BreakthroughEndlessWaves10000Steps")
    ->Unit(benchmark::kMillisecond);

}  // namespace
