/*
 * Checks IdIndex, a hash index over slots the caller supplies, against std::map. Each round sizes
 * a slot vector, fills it through the static Insert, and only then wraps it in an index for
 * lookups. The slot vector is declared first and so outlives the index.
 */
#include "tables/blob/IdIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace dm::tables
{
namespace
{

TEST(IdIndex, AgreesWithAnOrderedMapForSequentialNegativeAndSpreadKeys)
{
    for (const int count : {0, 1, 2, 7, 8, 9, 100, 5000})
    {
        std::mt19937 random(static_cast<std::uint32_t>(count));
        // Sized for all insertions before the first one, since Insert gets a bare pointer and
        // capacity and has no means to grow the vector.
        const std::size_t capacity = IdIndex<std::int32_t>::CapacityFor(static_cast<std::size_t>(count));
        std::vector<IdSlot<std::int32_t>> slots(capacity);
        std::map<std::int32_t, std::int32_t> expected;
        for (int i = 0; i < count; ++i)
        {
            const std::int32_t key = i % 3 == 0 ? i : i % 3 == 1 ? -i : static_cast<std::int32_t>(random());
            const bool fresh = expected.emplace(key, i).second;
            EXPECT_EQ(IdIndex<std::int32_t>::Insert(slots.data(), capacity, key, i), fresh) << key;
        }
        // The entry count is passed in, and it is the number of distinct keys: a refused duplicate
        // adds nothing, so count could be too high.
        const IdIndex<std::int32_t> index(slots.data(), capacity, expected.size());
        ASSERT_EQ(index.size(), expected.size()) << count;
        for (const auto& [key, value] : expected)
        {
            ASSERT_TRUE(index.contains(key)) << key;
            EXPECT_EQ(index.find(key)->second, value);
        }
        EXPECT_FALSE(index.contains(1 << 30));
        EXPECT_EQ(index.count(1 << 30), 0u);
    }
    // An empty index (a table without rows) holds no slots at all and finds nothing.
    const IdIndex<std::int32_t> none;
    EXPECT_EQ(none.find(0), none.end());
    std::vector<IdSlot<std::uint64_t>> wide(IdIndex<std::uint64_t>::CapacityFor(1));
    EXPECT_TRUE(IdIndex<std::uint64_t>::Insert(wide.data(), wide.size(), 0xFFFFFFFF00000001ull, 1));
    // The refused insert must leave the first value, 1, in place.
    EXPECT_FALSE(IdIndex<std::uint64_t>::Insert(wide.data(), wide.size(), 0xFFFFFFFF00000001ull, 2));
    const IdIndex<std::uint64_t> keys(wide.data(), wide.size(), 1);
    EXPECT_EQ(keys.find(0xFFFFFFFF00000001ull)->second, 1);
    EXPECT_FALSE(keys.contains(1));
}

}  // namespace
}  // namespace dm::tables
