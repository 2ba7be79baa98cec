#include "engine/physics/NodePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace dm::engine::physics
{
namespace
{

using PooledMap =
    std::map<int, std::uint64_t, std::less<int>, NodePoolAllocator<std::pair<const int, std::uint64_t>>>;

std::set<const void*> NodesOf(const PooledMap& map)
{
    std::set<const void*> nodes;
    for (const auto& entry : map)
    {
        nodes.insert(&entry);
    }
    return nodes;
}

// Pairs come and go every step: once as many have been held at once as ever will, the nodes are
// the same ones again, whichever map of the pool takes them.
TEST(NodePool, NodesGivenBackServeTheNextOnesOfEitherMap)
{
    NodePool pool;
    PooledMap first{PooledMap::allocator_type(pool)};
    PooledMap second{PooledMap::allocator_type(pool)};
    for (int i = 0; i < 100; ++i)
    {
        first.emplace(i, static_cast<std::uint64_t>(i) * 3);
    }
    const std::set<const void*> held = NodesOf(first);
    ASSERT_EQ(held.size(), 100u);
    first.clear();
    for (int i = 0; i < 60; ++i)
    {
        second.emplace(1000 - i, static_cast<std::uint64_t>(i));
    }
    for (int i = 0; i < 40; ++i)
    {
        first.emplace(i, 0);
    }
    std::set<const void*> again = NodesOf(first);
    again.merge(NodesOf(second));
    EXPECT_EQ(again, held);
    EXPECT_EQ(second.begin()->first, 941);
    EXPECT_EQ(first.rbegin()->first, 39);
}

TEST(NodePool, ArraysAndLargerBlocksGoToTheHeap)
{
    NodePool pool;
    NodePoolAllocator<std::uint64_t> small(pool);
    std::uint64_t* one = small.allocate(1);
    std::vector<std::uint64_t, NodePoolAllocator<std::uint64_t>> array(small);
    array.assign(50, 7);
    EXPECT_EQ(array[49], 7u);
    // A block bigger than the pool's first size is not cut from its chunks.
    NodePoolAllocator<std::pair<std::uint64_t[4], int>> big(pool);
    auto* wide = big.allocate(1);
    wide->second = 5;
    big.deallocate(wide, 1);
    small.deallocate(one, 1);
    EXPECT_EQ(small.allocate(1), one);
}

}  // namespace
}  // namespace dm::engine::physics
