#pragma once

#include <cstdint>

namespace dm::tests
{

/// Heap allocations made through operator new since the program started (a binary that links this
/// replaces the global allocation functions to count them).
std::int64_t AllocationCount();

}  // namespace dm::tests
