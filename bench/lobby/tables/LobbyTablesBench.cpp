// Loading the lobby blob and reading every table whole, against reading the file's bytes alone. Two blobs:
// the sample content, and the sample with every table's rows repeated (ids and first union keys shifted by
// 10,000,000 a copy).
#include "tables/blob/BlobStore.h"
#include "tables/blob/TableMgr.h"
#include "tables/content/BlobWriter.h"
#include "tables/content/ContentCompiler.h"

#include "lobby/base/tables/LobbyBlob.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecordJson.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "bench/core/events/CountingAllocator.h"

class ILCfgMgrTestPeer
{
public:
    static void Clear() { ILCfgMgr::ClearCaches(); }
};

namespace
{

using namespace dm::tables;

std::vector<std::uint8_t> Sample()
{
    std::vector<std::uint8_t> blob;
    if (!ContentCompiler::CompileStore(dm::lobby::tables::LobbySchema(), DM_CONTENT_TABLES_DIR, blob).ok())
    {
        std::abort();
    }
    return blob;
}

// Every table of the sample with its rows written `copies` times; the constants row once.
std::vector<std::uint8_t> Scaled(int copies)
{
    BlobStore sample;
    if (!sample.Load(Sample()).ok())
    {
        std::abort();
    }
    BlobWriter writer;
    for (const auto& [name, meta] : sample.GetTBMetaDatas())
    {
        TableDraft draft{std::string(name), {}, static_cast<std::uint8_t>(meta.unionkeytype), {}};
        for (std::size_t c = 0; c < meta.fields.size(); ++c)
        {
            draft.columns.push_back({std::string(meta.fields[c]), meta.types[c]});
        }
        const int times = name == "Const" ? 1 : copies;
        for (int k = 0; k < times; ++k)
        {
            for (const std::int32_t id : meta.idlist)
            {
                std::vector<TableValue> row = sample.ReadRow(name, sample.GetReadStartPos(name, id));
                row[0] = id + k * 10000000;
                if (meta.unionkeytype == 2)
                {
                    row[1] = std::get<std::int32_t>(row[1]) + k * 10000000;
                }
                draft.rows.push_back(std::move(row));
            }
        }
        writer.AddTable(std::move(draft));
    }
    std::vector<std::uint8_t> out;
    if (!writer.Write(out).ok())
    {
        std::abort();
    }
    return out;
}

const std::filesystem::path& BlobFile(int copies)
{
    static std::map<int, std::filesystem::path> files;
    auto& path = files[copies];
    if (path.empty())
    {
        path = std::filesystem::temp_directory_path() / ("dm_bench_total_" + std::to_string(copies));
        const std::vector<std::uint8_t> blob = copies == 1 ? Sample() : Scaled(copies);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
    }
    return path;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void BM_LobbyBlobPlainRead(benchmark::State& state)
{
    const auto& path = BlobFile(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state)
    {
        std::vector<std::uint8_t> bytes = ReadFile(path);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_LobbyBlobPlainRead)
    ->Arg(1)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Read the file and load it through the lobby's check: the directory of every table, no row read.
void BM_LobbyBlobCheckedLoad(benchmark::State& state)
{
    const auto& path = BlobFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        if (const TableStatus status = dm::lobby::tables::LoadLobbyBlob(ReadFile(path)); !status.ok())
        {
            state.SkipWithError(("the blob was refused: " + status.error->Describe()).c_str());
            return;
        }
    }
}
BENCHMARK(BM_LobbyBlobCheckedLoad)
    ->Arg(1)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Read the file, load it through the lobby's check, fill the constants and read every table whole.
void BM_LobbyBlobLoadAndTouchEveryTable(benchmark::State& state)
{
    const auto& path = BlobFile(static_cast<int>(state.range(0)));
    std::size_t records = 0;
    std::size_t size = 0;
    for (auto _ : state)
    {
        ILCfgMgrTestPeer::Clear();
        std::vector<std::uint8_t> bytes = ReadFile(path);
        size = bytes.size();
        if (!dm::lobby::tables::LoadLobbyBlob(std::move(bytes)).ok() || !ILConstCfg::Init().ok())
        {
            state.SkipWithError("the blob was refused");
            return;
        }
        records = dm::lobby::tables::testing::ILTouchEveryTable();
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_LobbyBlobLoadAndTouchEveryTable)
    ->Arg(1)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The goal side by side, in turns inside each iteration: reading the file's bytes alone, then reading
// them again and loading them through the lobby's check, then that load with the constants and every
// table read whole. The record caches are emptied between turns off the clock: in the client they only
// grow. Small blobs take many turns per iteration so the clock's own cost does not count.
void BM_LobbyBlobAgainstPlainRead(benchmark::State& state)
{
    const auto& path = BlobFile(static_cast<int>(state.range(0)));
    const std::size_t size = std::filesystem::file_size(path);
    const int batch = size < 1000000 ? 50 : 1;
    using Clock = std::chrono::steady_clock;
    double readSeconds = 0;
    double loadSeconds = 0;
    double touchSeconds = 0;
    std::int64_t touchAllocs = 0;
    std::size_t records = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < batch; ++i)
        {
            const auto t0 = Clock::now();
            std::vector<std::uint8_t> bytes = ReadFile(path);
            benchmark::DoNotOptimize(bytes.data());
            const auto t1 = Clock::now();
            if (!dm::lobby::tables::LoadLobbyBlob(ReadFile(path)).ok())
            {
                state.SkipWithError("the blob was refused");
                return;
            }
            const auto t2 = Clock::now();
            ILCfgMgrTestPeer::Clear();
            const std::int64_t allocs = dm::bench::AllocationCount();
            const auto t3 = Clock::now();
            if (!dm::lobby::tables::LoadLobbyBlob(ReadFile(path)).ok() || !ILConstCfg::Init().ok())
            {
                state.SkipWithError("the blob was refused");
                return;
            }
            records = dm::lobby::tables::testing::ILTouchEveryTable();
            const auto t4 = Clock::now();
            touchAllocs += dm::bench::AllocationCount() - allocs;
            readSeconds += std::chrono::duration<double>(t1 - t0).count();
            loadSeconds += std::chrono::duration<double>(t2 - t1).count();
            touchSeconds += std::chrono::duration<double>(t4 - t3).count();
        }
    }
    const double runs = static_cast<double>(state.iterations()) * batch;
    state.counters["read_us"] = readSeconds / runs * 1e6;
    state.counters["load_us"] = loadSeconds / runs * 1e6;
    state.counters["touch_us"] = touchSeconds / runs * 1e6;
    // The goal is at most 2 for the whole touch: load, constants and every table.
    state.counters["load_vs_read"] = loadSeconds / readSeconds;
    state.counters["touch_vs_read"] = touchSeconds / readSeconds;
    state.counters["records"] = static_cast<double>(records);
    state.counters["allocs_per_record"] =
        static_cast<double>(touchAllocs) / runs / static_cast<double>(std::max<std::size_t>(records, 1));
}
BENCHMARK(BM_LobbyBlobAgainstPlainRead)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

// A lookup once the record is cached.
void BM_LobbyCachedLookup(benchmark::State& state)
{
    if (!dm::lobby::tables::LoadLobbyBlob(ReadFile(BlobFile(1))).ok())
    {
        state.SkipWithError("the blob was refused");
        return;
    }
    ILCfgMgrTestPeer::Clear();
    ILCfgMgr::GetILItemCfgList();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ILCfgMgr::GetILItemCfg(1018));
    }
}
BENCHMARK(BM_LobbyCachedLookup);

}  // namespace
