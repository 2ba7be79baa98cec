/*
 * Measures how fast the asset loader reads bundles, compares and reads manifests, and computes
 * checksums. Three benchmarks work on the same kind of temporary bundle file, going from a raw
 * read through opening the bundle to the loader's own requests, so the gaps between their figures
 * show what a layer costs. Two more run on a made-up manifest, and the last two run the project's
 * CRC32 and zlib's over equal data. The loader's state is static, so the benchmarks that use it
 * set it up themselves and call Reset when they finish.
 */
#include "assets/loader/AssetBundle.h"
#include "assets/loader/Assets.h"
#include "assets/loader/BundleFile.h"
#include "assets/loader/Versions.h"
#include "assets/update/AssetsUpdate.h"
#include "assets/update/CRC32.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A bundle of `count` text assets of `size` bytes each, written once per shape.
fs::path BundleFile(int count, int size)
{
    // The process id keeps two runs at the same time from writing to one file, and the count and
    // size keep the shapes apart.
    const fs::path path = fs::temp_directory_path() / ("dm_bench_bundle_" + std::to_string(::getpid()) + "_" +
                                                       std::to_string(count) + "_" + std::to_string(size));
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count, and three benchmarks ask for the same shapes, so later calls in this
    // process reuse the file.
    if (!fs::exists(path))
    {
        Resvault::BundleWriter writer;
        for (int i = 0; i < count; ++i)
        {
            // The fill byte is the index modulo 256, so asset 256 holds the same bytes as asset 0;
            // only the names are unique.
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), static_cast<std::uint8_t>(i));
            // The loader benchmark builds this same directory and file name into its manifest, so
            // a change here must be made there too.
            writer.Add("Assets/HotfixRes/TextAsset/Bench/asset" + std::to_string(i) + ".bytes",
                       Resvault::AssetType::TextAsset, std::move(bytes));
        }
        const auto bytes = *writer.Finish();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // flushed before the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return path;
}

// The floor: the file's bytes into memory.
void BM_ReadBundleBytes(benchmark::State& state)
{
    const fs::path path = BundleFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
    {
        std::ifstream in(path, std::ios::binary);
        // Asking for the size, allocating the buffer and zeroing it are timed along with the read,
        // so they belong to the floor.
        std::vector<std::uint8_t> bytes(fs::file_size(path));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
// The payload stays near one megabyte (20 * 50000 = 200 * 5000 = 1,000,000 and 2000 * 512 =
// 1,024,000), so a difference between the shapes comes from the number of assets.
BENCHMARK(BM_ReadBundleBytes)->Args({20, 50000})->Args({200, 5000})->Args({2000, 512});

// Opening the same file as a bundle and loading every asset in it.
void BM_OpenBundleAndLoadEveryAsset(benchmark::State& state)
{
    const fs::path path = BundleFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
    {
        std::string error;
        auto bundle = Resvault::AssetBundle::LoadFromFile(path, "bench", error);
        for (const auto& entry : bundle->index().Entries())
        {
            benchmark::DoNotOptimize(bundle->LoadAsset(entry.name, Resvault::AssetType::TextAsset, error));
        }
        // Unloading comes after the loop because the loop walks the bundle's own index, and it is
        // part of the measured time.
        bundle->Unload(true);
    }
    // The size of the whole file is counted, as in the raw read, so the bytes per second of the
    // two can be compared directly.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_OpenBundleAndLoadEveryAsset)->Args({20, 50000})->Args({200, 5000})->Args({2000, 512});

// The same through the loader's requests: cache, reference counts and unloading included.
void BM_LoaderLoadEveryAsset(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const fs::path path = BundleFile(count, static_cast<int>(state.range(1)));
    Resvault::Versions v;
    v.dirs = {"Assets/HotfixRes/TextAsset/Bench"};
    // The bundle's name is the bare file name, because basePath is set to the directory that holds
    // the file.
    v.bundles = {{.name = path.filename().string(),
                  .len = static_cast<std::int64_t>(fs::file_size(path)),
                  .location = 1}};
    for (int i = 0; i < count; ++i)
    {
        v.assets.push_back({"asset" + std::to_string(i) + ".bytes", 0, 0});
    }
    // The index is rebuilt once the lists are filled and before AssetPath is asked for the full
    // paths.
    v.Reindex();
    // The paths are built before the timed loop, so the cost of joining strings stays out of the
    // result.
    std::vector<std::string> paths;
    for (const auto& a : v.assets)
    {
        paths.push_back(v.AssetPath(a));
    }
    for (auto _ : state)
    {
        // Reset comes before the base path and the manifest are set, and every pass repeats all
        // three, so their cost is part of the figure.
        Resvault::Assets::Reset();
        Resvault::Assets::basePath = path.parent_path();
        Resvault::Assets::ReloadVersions(v);
        // The requests are kept until the last asset is loaded, so no unload overlaps the loads
        // and the whole bundle's assets are held at once.
        std::vector<std::shared_ptr<Resvault::AssetRequest>> requests;
        requests.reserve(paths.size());
        for (const std::string& p : paths)
        {
            requests.push_back(Resvault::Assets::LoadAsset(p, Resvault::AssetType::TextAsset));
        }
        for (auto& r : requests)
        {
            Resvault::Assets::UnloadAsset(r);
        }
        Resvault::Assets::RemoveUnusedAssets();
        Resvault::Assets::Update();
    }
    Resvault::Assets::Reset();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_LoaderLoadEveryAsset)->Args({20, 50000})->Args({200, 5000})->Args({2000, 512});

// Builds a manifest in memory whose first `changed` bundles differ from those of an unchanged one
// by their crc alone. With changed = 500, bundle 3 gets 0000000a instead of 00000003, while bundle
// 500 keeps 000001f4.
Resvault::Versions Manifest(int bundles, int assetsPerBundle, int changed)
{
    Resvault::Versions v;
    v.ver = "1.0." + std::to_string(changed);
    v.dirs = {"Assets/HotfixRes/Prefab/Effect", "Assets/HotfixRes/TextAsset/AbilitySystem"};
    for (int b = 0; b < bundles; ++b)
    {
        // Eight hex digits and the terminating null fill the buffer exactly.
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(b < changed ? b + 7 : b));
        // Each bundle names the one before it as its child, and bundle 0 names itself. The length
        // depends only on b and the hash is the same everywhere, so neither tells two manifests
        // apart.
        v.bundles.push_back({.name = "bundle_" + std::to_string(b),
                             .children = {b > 0 ? b - 1 : 0},
                             .len = 1000 + b,
                             .hash = std::string(64, 'a'),
                             .crc = crc,
                             .id = b,
                             .location = 1});
        for (int a = 0; a < assetsPerBundle; ++a)
        {
            v.assets.push_back(
                {"asset_" + std::to_string(b) + "_" + std::to_string(a) + ".prefab", b, a % 2});
        }
    }
    v.Reindex();
    return v;
}

// The check after a download: which of 5,000 bundles of the server's manifest are new (one in ten changed).
void BM_ManifestCompare(benchmark::State& state)
{
    const int bundles = static_cast<int>(state.range(0));
    Resvault::Assets::Reset();
    Resvault::Assets::persistentPath = fs::temp_directory_path() / "dm_bench_no_downloads";
    // The local side has no changed bundles and the server's side has bundles / 10, so with 5,000
    // bundles the first 500 differ. Both are built before the timing starts.
    Resvault::Assets::buildinVersions = std::make_shared<Resvault::Versions>(Manifest(bundles, 4, 0));
    const Resvault::Versions server = Manifest(bundles, 4, bundles / 10);
    for (auto _ : state)
    {
        int fresh = 0;
        for (const auto& b : server.bundles)
        {
            fresh += Resvault::AssetsUpdate::IsNew(b) ? 1 : 0;
        }
        benchmark::DoNotOptimize(fresh);
    }
    Resvault::Assets::Reset();
    state.SetItemsProcessed(state.iterations() * bundles);
}
BENCHMARK(BM_ManifestCompare)->Arg(5000);

// Reading a downloaded manifest and rebuilding the loader's tables from it (2,000 bundles, 20,000 assets).
void BM_ManifestReadAndIndex(benchmark::State& state)
{
    // The manifest is serialized once, outside the loop, so the passes time only reading, indexing
    // and freeing it.
    const auto bytes = Manifest(static_cast<int>(state.range(0)), 10, 0).Serialize();
    for (auto _ : state)
    {
        Resvault::ManifestError error;
        auto v = Resvault::Versions::Deserialize(bytes, true, error);
        Resvault::Assets::ReloadVersions(*v);
        benchmark::DoNotOptimize(v->bundles.data());
    }
    // The last pass leaves its manifest in the loader's static state, which the next benchmark
    // must not inherit.
    Resvault::Assets::Reset();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ManifestReadAndIndex)->Arg(2000);

// Makes n * 1,048,576 bytes of repeatable, varied data. The cast comes before the shift, so the
// size is computed in size_t and not in int.
std::vector<std::uint8_t> Megabytes(int n)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n) << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // The product is taken first, then bits 24 to 31 are kept: index 0 gives 0, index 1 gives
        // 158 and index 2 gives 60.
        bytes[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    }
    return bytes;
}

// Times the project's own checksum over 8 MiB built outside the loop, the same bytes that the zlib
// benchmark gets.
void BM_Crc32Own(benchmark::State& state)
{
    const auto bytes = Megabytes(8);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Resvault::CRC32::Compute(bytes));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Crc32Own);

void BM_Crc32Zlib(benchmark::State& state)
{
    const auto bytes = Megabytes(8);
    for (auto _ : state)
    {
        // zlib starts a new checksum from 0, and the length of 8,388,608 fits its 32-bit uInt.
        benchmark::DoNotOptimize(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Crc32Zlib);

}  // namespace
