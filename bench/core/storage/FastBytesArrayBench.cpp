/*
 * Times reads over a 10 MiB patterned buffer in two ways: integers fetched at an explicit
 * position, and mixed types fetched through the array's own moving cursor. Each pass sums what it
 * reads so the reads cannot be dropped, and the result is reported as bytes per second.
 */
#include "core/storage/FastBytesArray.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using Ostrel::Tool::FastBytesArray;

namespace
{

constexpr std::int32_t kBufferBytes = 10 * 1024 * 1024;

FastBytesArray TenMegabytes()
{
    std::vector<std::uint8_t> bytes(kBufferBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        bytes[i] = static_cast<std::uint8_t>(i * 131u);
    }
    return FastBytesArray(std::move(bytes));
}

// The table loaders read every cell through the position form.
void BM_FastBytesArrayReadInt(benchmark::State& state)
{
    const auto array = TenMegabytes();
    for (auto _ : state)
    {
        // Unsigned, so the sum wraps on overflow; a signed sum would be undefined behaviour.
        std::uint32_t sum = 0;
        for (std::int32_t p = 0; p + 4 <= kBufferBytes; p += 4)
        {
            sum += static_cast<std::uint32_t>(array.ReadInt(p));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kBufferBytes);
}
BENCHMARK(BM_FastBytesArrayReadInt);

void BM_FastBytesArrayReadMixedCursor(benchmark::State& state)
{
    auto array = TenMegabytes();
    // 27 bytes, the total of the six reads below. The loop stops when fewer remain, which leaves
    // the last 13 bytes of the buffer unread.
    constexpr std::int32_t kRecord = 1 + 2 + 4 + 8 + 4 + 8;
    for (auto _ : state)
    {
        // Rewinds the cursor; without this every iteration after the first would find it at the
        // end and read nothing.
        array.pos = 0;
        double sum = 0;
        while (array.pos + kRecord <= kBufferBytes)
        {
            sum += array.ReadByte() + array.ReadShort() + array.ReadInt() +
                   static_cast<double>(array.ReadLong()) + static_cast<double>(array.ReadFloat()) +
                   array.ReadDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kBufferBytes);
}
BENCHMARK(BM_FastBytesArrayReadMixedCursor);

}  // namespace
