/*
 * Feeds the same insertions to FlatIdMap and to std::map and requires the same answers from both.
 * Each round builds the two maps side by side, then copies and moves the flat one and checks both
 * results by iteration, lookup and a miss. A last part uses 64-bit keys.
 */
#include "tables/blob/FlatIdMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace dm::tables
{
namespace
{

TEST(FlatIdMap, AgreesWithAnOrderedMapAcrossGrowthCopiesAndMoves)
{
    // Sizes around the inline capacity and past several rehashes; keys sequential, negative and spread.
    for (const int count : {0, 1, 7, 8, 9, 100, 5000})
    {
        // Seeding with the count gives the same keys on each run; a repeated draw is covered
        // because std::map decides what counts as fresh.
        std::mt19937 random(static_cast<std::uint32_t>(count));
        FlatIdMap<std::int32_t, std::int32_t> map;
        std::map<std::int32_t, std::int32_t> expected;
        for (int i = 0; i < count; ++i)
        {
            const std::int32_t key = i % 3 == 0 ? i : i % 3 == 1 ? -i : static_cast<std::int32_t>(random());
            const bool fresh = expected.emplace(key, i).second;
            EXPECT_EQ(map.emplace(key, i).second, fresh) << key;
        }
        const FlatIdMap<std::int32_t, std::int32_t> copy = map;
        FlatIdMap<std::int32_t, std::int32_t> moved = std::move(map);
        // The cast gives both list elements one pointer type, which a braced range needs.
        for (const FlatIdMap<std::int32_t, std::int32_t>* m :
             {&copy, static_cast<const FlatIdMap<std::int32_t, std::int32_t>*>(&moved)})
        {
            ASSERT_EQ(m->size(), expected.size()) << count;
            std::size_t seen = 0;
            for (const auto& [key, value] : *m)
            {
                EXPECT_EQ(expected.at(key), value);
                ++seen;
            }
            EXPECT_EQ(seen, expected.size());
            for (const auto& [key, value] : expected)
            {
                ASSERT_TRUE(m->contains(key)) << key;
                EXPECT_EQ(m->find(key)->second, value);
            }
            EXPECT_FALSE(m->contains(1 << 30));
            EXPECT_EQ(m->count(1 << 30), 0u);
        }
    }
    // The key's low 32 bits equal 1, so cutting it to 32 bits would make contains(1) true.
    FlatIdMap<std::uint64_t, std::int32_t> wide;
    EXPECT_TRUE(wide.emplace(0xFFFFFFFF00000001ull, 1).second);
    EXPECT_FALSE(wide.emplace(0xFFFFFFFF00000001ull, 2).second);
    EXPECT_EQ(wide.find(0xFFFFFFFF00000001ull)->second, 1);
    EXPECT_FALSE(wide.contains(1));
}

}  // namespace
}  // namespace dm::tables
