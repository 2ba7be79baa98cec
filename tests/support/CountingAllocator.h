#pragma once

#include <cstddef>
#include <cstdint>

namespace dm::tests
{

/// Heap allocations made through operator new since the program started (a binary that links this
/// replaces the global allocation functions to count them).
std::int64_t AllocationCount();

/// Called with the size of each counted allocation while set (nullptr stops it); an allocation the
/// watcher makes itself is counted but not watched. For finding where an allocation-free path allocates.
using AllocationWatcher = void (*)(std::size_t size);
void WatchAllocations(AllocationWatcher watcher);

}  // namespace dm::tests
