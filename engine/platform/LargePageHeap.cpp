#include "engine/platform/LargePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace dm::engine::platform
{

namespace
{

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kOwnAllocator = false;
#else
constexpr bool kOwnAllocator = true;
#endif
#else
constexpr bool kOwnAllocator = true;
#endif

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
// Blocks up to this size stay in the heap, where its large pages are: a fresh mapping of its own would
// fault in 4 KB pages again.
constexpr int kMapThreshold = 64 << 20;

// The most a call may ask for: its one growing block must stay under the mapping threshold.
constexpr std::size_t kMostBytes = std::size_t{32} << 20;

std::atomic<bool> used{false};
// Kept for the life of the process and never written past its header: its pages are never touched.
void* filler = nullptr;

}  // namespace

LargePageHeapSpan UseLargePageHeap(std::size_t bytes)
{
    if (!kOwnAllocator || bytes == 0 || used.exchange(true))
    {
        return {};
    }
    // Fixed settings also stop the allocator from moving its thresholds: the heap neither shrinks back
    // below what the run grew it to nor hands blocks to mappings of their own.
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kMapThreshold * 2);
    // The free top of the heap ends at the break.
    const struct mallinfo2 info = mallinfo2();
    const auto brk = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t topStart = brk - info.keepcost;
    const std::size_t header = 2 * sizeof(std::size_t);
    std::uintptr_t begin = (brk + kLargePage - 1) & ~(kLargePage - 1);
    if (begin < topStart + 2 * header)
    {
        begin += kLargePage;
    }
    // A 2 MB range gets a large page only at its first touch after the advice, so nothing may be written
    // there before: one block grows the heap past the span (the allocator writes only at its two ends),
    // the advice goes to the span between, and freeing the block writes only at its start again.
    void* grow = malloc(begin + std::min(bytes, kMostBytes) - topStart - header);
    if (grow == nullptr)
    {
        return {};
    }
    // The block's end, where the allocator wrote the header of the free top behind it.
    const std::uintptr_t end =
        (reinterpret_cast<std::uintptr_t>(grow) + malloc_usable_size(grow)) & ~(kLargePage - 1);
    const bool advised =
        end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0;
    free(grow);
    // What the heap grows for from here on lies past this block, in the advised span.
    filler = malloc(begin - topStart - header);
    if (!advised || filler == nullptr)
    {
        return {};
    }
    return {reinterpret_cast<const void*>(begin), reinterpret_cast<const void*>(end)};
}

}  // namespace dm::engine::platform
