#include "engine/platform/LargePageHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace dm::engine::platform
{
namespace
{

bool Within(const void* p, const LargePageHeapSpan& span)
{
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return at >= reinterpret_cast<std::uintptr_t>(span.begin) &&
           at < reinterpret_cast<std::uintptr_t>(span.end);
}

// The kernel's flags of the mapping holding `p` ("hg": advised to large pages), or empty.
std::string MappingFlags(const void* p)
{
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line))
    {
        std::uintptr_t lo = 0;
        std::uintptr_t hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> lo >> dash >> hi && dash == '-')
        {
            inside = at >= lo && at < hi;
        }
        else if (inside && line.rfind("VmFlags:", 0) == 0)
        {
            return line;
        }
    }
    return {};
}

// One process, one heap: the calls' order is the case.
TEST(LargePageHeap, GrowsOnceAndKeepsLaterBlocksInTheAdvisedSpan)
{
    const LargePageHeapSpan none = UseLargePageHeap(0);
    EXPECT_EQ(none.begin, nullptr);
    const LargePageHeapSpan span = UseLargePageHeap(std::size_t{8} << 20);
    if (span.begin == nullptr)
    {
        GTEST_SKIP() << "no large pages here (sanitizer build, or a kernel without them)";
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(span.begin);
    const auto end = reinterpret_cast<std::uintptr_t>(span.end);
    EXPECT_EQ(begin % (std::uintptr_t{2} << 20), 0u);
    EXPECT_EQ(end % (std::uintptr_t{2} << 20), 0u);
    EXPECT_GE(end - begin, std::uintptr_t{8} << 20);
    EXPECT_NE(MappingFlags(span.begin).find(" hg"), std::string::npos) << MappingFlags(span.begin);

    // Blocks the heap grows for (small ones may reuse holes below) land in the span, those above the
    // allocator's usual mapping threshold too, and freeing them gives nothing back below it.
    void* medium = std::malloc(200 << 10);
    void* large = std::malloc(std::size_t{3} << 20);
    ASSERT_NE(medium, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(Within(medium, span));
    EXPECT_TRUE(Within(large, span));
    std::memset(large, 0x5a, std::size_t{3} << 20);
    std::free(large);
    std::free(medium);
    void* again = std::malloc(std::size_t{3} << 20);
    EXPECT_TRUE(Within(again, span));
    std::free(again);

    // Only the first call acts.
    const LargePageHeapSpan second = UseLargePageHeap(std::size_t{8} << 20);
    EXPECT_EQ(second.begin, nullptr);
    EXPECT_EQ(second.end, nullptr);
}

}  // namespace
}  // namespace dm::engine::platform
