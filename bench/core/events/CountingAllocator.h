#pragma once

#include "tests/support/CountingAllocator.h"

namespace dm::bench
{

/// Heap allocations made through operator new since the program started.
using dm::tests::AllocationCount;

}  // namespace dm::bench
