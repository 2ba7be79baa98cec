// Loading a large synthetic core blob: 240 tables, 200,000 rows, about 20 MB.
#include "tables/blob/BlobStore.h"
#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"

#include "tests/tables/support/TablePeers.h"

#include "generated/tables/CfgMgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{

using namespace dm::tables;

constexpr int kTables = 240;
constexpr int kRows = 200000;

// SkillSeries-shaped rows (ints, texts, arrays) so the record fill runs the generated code.
TableDraft BigTable(const std::string& name, int rows, int firstId)
{
    TableDraft t{name,
                 {{"ID", 1},
                  {"skillIDs", 7},
                  {"upgradeType", 1},
                  {"nameKey", 3},
                  {"describeKey", 3},
                  {"type", 3},
                  {"usingType", 1},
                  {"skillColor", 1},
                  {"randomPowerupLabel", 10},
                  {"buildID", 7},
                  {"icon", 3},
                  {"enable", 4},
                  {"condition", 8}},
                 0,
                 {}};
    for (int i = 0; i < rows; ++i)
    {
        const std::int32_t id = firstId + i;
        t.rows.push_back({id, IntArray(std::vector<std::int32_t>{id, id + 1, id + 2}), std::int32_t{1},
                          std::string("SKILL_NAME_KEY"), std::string("SKILL_DESCRIBE_KEY"),
                          std::string("FireDisc"), std::int32_t{0}, std::int32_t{2},
                          StringArray(std::vector<std::string>{"attack", "defence"}),
                          IntArray(std::vector<std::int32_t>{1, 2}), std::string("skill_icon"), true,
                          Int2Array(std::vector<IntArray>{std::vector<std::int32_t>{1, 2}})});
    }
    return t;
}

const std::vector<std::uint8_t>& Blob()
{
    static const std::vector<std::uint8_t> blob = []
    {
        BlobWriter writer;
        const int perTable = kRows / kTables;
        for (int t = 0; t < kTables - 1; ++t)
        {
            writer.AddTable(BigTable(std::string("Table").append(std::to_string(t)), perTable, 1));
        }
        writer.AddTable(BigTable("SkillSeries", kRows - perTable * (kTables - 1), 1));
        std::vector<std::uint8_t> out;
        if (!writer.Write(out).ok())
        {
            std::abort();
        }
        return out;
    }();
    return blob;
}

const std::filesystem::path& BlobFile()
{
    static const std::filesystem::path path = []
    {
        const auto p = std::filesystem::temp_directory_path() / "dm_bench_totalm";
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(Blob().data()), static_cast<std::streamsize>(Blob().size()));
        return p;
    }();
    return path;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// A load (read the file, build the directory with `check`) against reading the same file alone, in turns
// inside each iteration. Arg 0: the packaged "Cfgs/totalm"; arg 1: the large synthetic blob.
void LoadAgainstPlainRead(benchmark::State& state, BlobStore::Check check)
{
    const std::filesystem::path path =
        state.range(0) == 0 ? std::filesystem::path(DM_CONTENT_DIR) / "Cfgs" / "totalm" : BlobFile();
    if (!std::filesystem::exists(path))
    {
        state.SkipWithError("no packaged blob: build the content first");
        return;
    }
    const std::size_t size = std::filesystem::file_size(path);
    // Small files take many turns per iteration so the clock's own cost does not count. The one store
    // is loaded again each turn, freeing the directory before; a store per turn would measure fresh
    // pages instead.
    const int batch = size < 1000000 ? 200 : 1;
    BlobStore store;
    double readSeconds = 0;
    double loadSeconds = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i)
        {
            auto bytes = ReadFile(path);
            benchmark::DoNotOptimize(bytes.data());
        }
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i)
        {
            if (!store.Load(ReadFile(path), check).ok())
            {
                state.SkipWithError("load failed");
                return;
            }
        }
        const auto t2 = std::chrono::steady_clock::now();
        readSeconds += std::chrono::duration<double>(t1 - t0).count();
        loadSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double runs = static_cast<double>(state.iterations()) * batch;
    state.counters["read_us"] = readSeconds / runs * 1e6;
    state.counters["load_us"] = loadSeconds / runs * 1e6;
    // The goal is at most 2: loading costs no more than twice the plain read.
    state.counters["load_vs_read"] = loadSeconds / readSeconds;
    state.counters["bytes"] = static_cast<double>(size);
}
// The blob reader's load: the directory and the layout checks. Goal: at most 2 times the plain read.
void BM_TablesLoadAgainstPlainRead(benchmark::State& state)
{
    LoadAgainstPlainRead(state, BlobStore::Check::Layout);
}
BENCHMARK(BM_TablesLoadAgainstPlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The core store's load at start-up (LoadCoreBlob): every row walked as well, so no record read fails.
void BM_TablesCheckedLoadAgainstPlainRead(benchmark::State& state)
{
    LoadAgainstPlainRead(state, BlobStore::Check::Rows);
}
BENCHMARK(BM_TablesCheckedLoadAgainstPlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TablesWholeTableCompletion(benchmark::State& state)
{
    if (!TableMgrMain::LoadTable(Blob()).ok())
    {
        state.SkipWithError("load failed");
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state)
    {
        CfgMgrTestPeer::Clear();
        rows = CfgMgr::GetSkillSeriesCfgList().size();
    }
    state.counters["rows/s"] = benchmark::Counter(
        static_cast<double>(rows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TablesWholeTableCompletion)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_TablesCacheHit(benchmark::State& state)
{
    if (!TableMgrMain::LoadTable(Blob()).ok())
    {
        state.SkipWithError("load failed");
        return;
    }
    CfgMgrTestPeer::Clear();
    CfgMgr::GetSkillSeriesCfgList();
    std::int32_t id = 1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CfgMgr::GetSkillSeriesCfg(id));
        id = id % 800 + 1;
    }
}
BENCHMARK(BM_TablesCacheHit);

}  // namespace
