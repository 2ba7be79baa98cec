/*
 * Runs one random sequence of operations on a SegmentRing and a std::deque and compares the full
 * contents after every step. The seeds are fixed, so a failure message's seed and op lead back to
 * the same step on the next run.
 */
#include "net/kcp/SegmentRing.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace
{

using KcpProject::SegmentRing;

// The ring against std::deque under the same random pushes, pops, inserts and erases, from every head
// position, across growth: order, size and every position must agree.
TEST(SegmentRing, BehavesAsADequeThroughWrapsAndGrowth)
{
    for (const unsigned seed : {1u, 2u, 3u})
    {
        std::mt19937 rng(seed);
        SegmentRing<int> ring;
        std::deque<int> model;
        for (int op = 0; op < 5000; ++op)
        {
            const unsigned what = rng() % 10;
            // Of ten draws, 0 to 3 push, 4 to 6 pop, 7 and 8 insert and 9 erases. An empty model
            // forces a push, so pop and erase have an element to remove and the modulo by size()
            // below is not by zero.
            if (what < 4 || model.empty())
            {
                ring.push_back(op);
                model.push_back(op);
            }
            else if (what < 7)
            {
                ring.pop_front();
                model.pop_front();
            }
            else if (what < 9)
            {
                // The + 1 lets at equal size(), which is an insert at the end.
                const std::size_t at = rng() % (model.size() + 1);
                ring.insert(at, -op);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), -op);
            }
            else
            {
                const std::size_t at = rng() % model.size();
                ring.erase(at);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            }
            ASSERT_EQ(ring.size(), model.size()) << "seed " << seed << ", op " << op;
            std::size_t i = 0;
            for (const int v : ring)
            {
                ASSERT_EQ(v, model[i]) << "seed " << seed << ", op " << op << ", position " << i;
                ASSERT_EQ(ring[i], model[i]);
                ++i;
            }
            ASSERT_EQ(ring.empty(), model.empty());
        }
    }
}

}  // namespace
