#pragma once

#include <cstdint>

namespace dm::bench
{

/// Heap allocations made through operator new since the program started (this binary replaces the
/// global allocation functions to count them).
std::int64_t AllocationCount();

}  // namespace dm::bench
