#pragma once

#include <cstddef>

namespace dm::engine::platform
{

/// What a call to UseLargePageHeap did: the span of the heap left to large pages (empty when nothing).
struct LargePageHeapSpan
{
    const void* begin = nullptr;
    const void* end = nullptr;
};

/// For a process that ends after one short command: lets the heap grow by at least `bytes` in 2 MB pages
/// (one fault and one clearing for each 2 MB a run touches, against 512 faults of a 4 KB page each), and
/// keeps every later block in the heap (no trimming, no separate mapping for a block under 64 MB). Only
/// the first call acts; nothing under the sanitizers (they own the allocator) or where the kernel gives
/// no such pages, and the heap then stays as it was. A long-lived process should not call it: the heap
/// it grows is never given back.
LargePageHeapSpan UseLargePageHeap(std::size_t bytes);

}  // namespace dm::engine::platform
