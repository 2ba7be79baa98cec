// What a user waits for when `drakmoor battle` runs: the whole process (loading, set-up, the steps, the
// teardown and exit), started as a command. `--steps 1` of each match type is its start-up; the whole
// king of the hill of seed 7 shows how many times faster than real time a match is checked.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{

constexpr double kStepsPerSecond = 15.0;

struct Run
{
    bool ok = false;
    std::string why;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    // Pages the process touched for the first time: most of a start-up's system time.
    double minorFaults = 0.0;
    std::int64_t steps = 0;
};

// The runs' records and output, in a folder of this process's own, removed at exit.
struct ScratchFolder
{
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dm_battle_process_bench." + std::to_string(getpid()));
    ScratchFolder() { std::filesystem::create_directories(path / "data"); }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::filesystem::path Scratch()
{
    static const ScratchFolder folder;
    return folder.path;
}

// "ended by its rules after N steps" or "cut at --steps N".
std::int64_t StepsOf(const std::string& out)
{
    for (const char* marker : {"ended by its rules after ", "cut at --steps "})
    {
        if (const auto at = out.find(marker); at != std::string::npos)
        {
            return std::stoll(out.substr(at + std::char_traits<char>::length(marker)));
        }
    }
    return 0;
}

Run RunBattle(std::vector<std::string> args)
{
    const std::filesystem::path scratch = Scratch();
    const std::string out = (scratch / "out").string();
    args.insert(args.begin(), {DM_DRAKMOOR, "battle"});
    args.insert(args.end(), {"--data", (scratch / "data").string()});
    std::vector<char*> argv;
    for (std::string& a : args)
    {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        run.why = std::string("cannot start ") + DM_DRAKMOOR;
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t)
    { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.minorFaults = static_cast<double>(usage.ru_minflt);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    run.steps = StepsOf(text.str());
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.steps > 0;
    if (!run.ok)
    {
        run.why = "drakmoor battle did not finish its match (exit status " + std::to_string(status) + ")";
    }
    return run;
}

// Times whole runs; `realTime` adds how many times faster than its battle time the match ran.
void Measure(benchmark::State& state, const std::vector<std::string>& args, bool realTime)
{
    double cpu = 0.0;
    double faults = 0.0;
    double wall = 0.0;
    std::int64_t steps = 0;
    std::vector<double> walls;
    for (auto _ : state)
    {
        const Run run = RunBattle(args);
        if (!run.ok)
        {
            state.SkipWithError(run.why.c_str());
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        cpu += run.cpuSeconds;
        faults += run.minorFaults;
        wall += run.wallSeconds;
        walls.push_back(run.wallSeconds);
        steps = run.steps;
    }
    const auto n = static_cast<double>(state.iterations());
    // On a shared host a run now and then waits for a processor: the mean (the time column) keeps such a
    // run whole, the median of the same runs does not.
    std::sort(walls.begin(), walls.end());
    const std::size_t mid = walls.size() / 2;
    state.counters["median_ms"] =
        walls.empty() ? 0.0
                      : 500.0 * (walls.size() % 2 == 1 ? 2.0 * walls[mid] : walls[mid - 1] + walls[mid]);
    state.counters["cpu_ms"] = 1000.0 * cpu / n;
    state.counters["page_faults"] = faults / n;
    state.counters["steps"] = static_cast<double>(steps);
    if (realTime)
    {
        state.counters["x_real_time"] = static_cast<double>(steps) / kStepsPerSecond / (wall / n);
    }
}

void BM_BattleStartUp(benchmark::State& state, const char* match)
{
    Measure(state, {"--match", match, "--steps", "1"}, false);
}

void BM_BattleWholeMatch(benchmark::State& state, const char* match, const char* seed)
{
    Measure(state, {"--match", match, "--seed", seed}, true);
}

}  // namespace

#define DM_START_UP(match) \
    BENCHMARK_CAPTURE(BM_BattleStartUp, match, #match)->UseManualTime()->Unit(benchmark::kMillisecond)

DM_START_UP(KingOfTheHill);
DM_START_UP(LootExp);
DM_START_UP(Tutorial);
DM_START_UP(Breakthrough);
DM_START_UP(BreakthroughTutorial);
DM_START_UP(Challenge);
DM_START_UP(HeroTrial);
DM_START_UP(TreasureZone);
BENCHMARK_CAPTURE(BM_BattleWholeMatch, KingOfTheHillSeed7, "KingOfTheHill", "7")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
