#pragma once

#include "tests/support/CountingAllocator.h"

namespace dm::bench
{

/// Heap allocations made through operator new since the program started.
using dm::tests::AllocationCount;
using dm::tests::WatchAllocations;

}  // namespace dm::bench
