#pragma once

#include "engine/physics/Box2DAccess.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dm::engine::physics
{

/// A tree of up to this many proxies is scanned leaf by leaf for each query (see ForEachNewPair).
inline constexpr int32 kTreeScanLimit = 256;

/// b2BroadPhase::UpdatePairs (Box2D 2.4.1) without its pair buffer: visit(userDataA, userDataB) for
/// each new pair, the same pairs in the same order, where Box2D would call AddPair. Then the moved
/// flags are cleared and the move buffer emptied, as it does. scratch grows only with the tree.
///
/// Box2D queries the tree with each buffered proxy's fat box, popping a node from a stack and pushing
/// both children of an internal node that touches the box (child1, then child2); a leaf that touches
/// it forms a pair unless it is the proxy itself or a moved proxy of a larger id (that one's own
/// query finds the pair). Box2D gathers all pairs before it hands them on; handing each on at once is
/// the same, since AddPair and the contact filter change neither the tree nor a moved flag.
///
/// A tree of at most scanLimit proxies is walked once, whole, in that same order, and each query
/// scans its leaves: a node's box is the union of its children's (by min and max, exact), so a leaf
/// that touches a box has ancestors that all do, and the query meets exactly the leaves that touch
/// it, in the walk's order. That holds unless a box holds a NaN, so such a tree is queried as Box2D
/// does. There a child is tested before it is pushed: a node that does not touch the box does
/// nothing when popped, so the nodes that do are met in the same order.
template <typename Visit>
void ForEachNewPair(b2BroadPhase& broadPhase, PairScratch& scratch, Visit&& visit,
                    int32 scanLimit = kTreeScanLimit)
{
    using namespace box2d_access;
    static_assert(b2BroadPhase::e_nullProxy == b2_nullNode);
    const int32* const moves = broadPhase.*MemberOf(MoveBuffer{});
    int32& moveCount = broadPhase.*MemberOf(MoveCount{});
    const b2DynamicTree& tree = broadPhase.*MemberOf(Tree{});
    const int32 root = tree.*MemberOf(Root{});
    b2TreeNode* const nodes = tree.*MemberOf(Nodes{});
    // own: the query's user data.
    const auto pair = [&visit](int32 query, void* own, int32 id, bool moved, void* userData)
    {
        if (id != query && !(moved && id > query))
        {
            if (query < id)
            {
                visit(own, userData);
            }
            else
            {
                visit(userData, own);
            }
        }
    };
    if (root != b2_nullNode && moveCount > 0)
    {
        // The stack holds at most one node a level below the root and two at the deepest: room for
        // the tree's height (exact in every node) and two more, held where the loop keeps it in a
        // register.
        const auto room = static_cast<std::size_t>(nodes[root].height) + 2;
        if (scratch.stack.size() < room)
        {
            scratch.stack.resize(room);
        }
        int32* const bottom = scratch.stack.data();
        bool scan = broadPhase.GetProxyCount() <= scanLimit;
        // The leaves' bounds one array a coordinate, so that a query tests four at once, with room
        // for a last four.
        std::size_t count = 0;
        const std::size_t leafRoom =
            (static_cast<std::size_t>(broadPhase.GetProxyCount()) + 3) & ~std::size_t{3};
        if (scan)
        {
            scratch.Resize(leafRoom);
        }
        // Held here: a store of a leaf's user data may alias the vectors' own pointers.
        float* const lowerX = scratch.lowerX.data();
        float* const lowerY = scratch.lowerY.data();
        float* const upperX = scratch.upperX.data();
        float* const upperY = scratch.upperY.data();
        TreeLeaf* const leaves = scratch.leaves.data();
        if (scan)
        {
            // A node's second child is the next popped: it is gone to at once rather than pushed.
            int32* top = bottom;
            *top++ = root;
            while (top != bottom && scan)
            {
                int32 id = *--top;
                while (!nodes[id].IsLeaf())
                {
                    *top++ = nodes[id].child1;
                    id = nodes[id].child2;
                }
                // Every proxy is a leaf, so there is room; the test is false for a NaN too.
                const b2TreeNode& node = nodes[id];
                const b2AABB& b = node.aabb;
                scan =
                    count < leafRoom && b.lowerBound.x <= b.upperBound.x && b.lowerBound.y <= b.upperBound.y;
                if (scan)
                {
                    lowerX[count] = b.lowerBound.x;
                    lowerY[count] = b.lowerBound.y;
                    upperX[count] = b.upperBound.x;
                    upperY[count] = b.upperBound.y;
                    leaves[count] = {node.userData, id, node.moved};
                    ++count;
                }
            }
        }
        const std::size_t wordCount = (count + 63) / 64;
        // The last word's lanes past the last leaf, left out.
        const std::uint64_t lastWord =
            count % 64 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (count % 64)) - 1;
        for (int32 i = 0; i < moveCount; ++i)
        {
            const int32 query = moves[i];
            if (query == b2BroadPhase::e_nullProxy)
            {
                continue;
            }
            const b2AABB box = nodes[query].aabb;
            void* const own = nodes[query].userData;
            if (scan)
            {
                // Which leaves touch the box, a word of bits at a time, found before its pairs are
                // handed on: the bounds are read from registers, not again after each call.
#if defined(__SSE2__)
                // BoxesTouch(leaf, box), four leaves at once: each "not greater" lane is the scalar
                // test's, a NaN included.
                const __m128 lowX = _mm_set1_ps(box.lowerBound.x);
                const __m128 lowY = _mm_set1_ps(box.lowerBound.y);
                const __m128 upX = _mm_set1_ps(box.upperBound.x);
                const __m128 upY = _mm_set1_ps(box.upperBound.y);
                const auto fourTouch = [&](std::size_t k)
                {
                    const __m128 x = _mm_and_ps(_mm_cmpngt_ps(lowX, _mm_loadu_ps(upperX + k)),
                                                _mm_cmpngt_ps(_mm_loadu_ps(lowerX + k), upX));
                    const __m128 y = _mm_and_ps(_mm_cmpngt_ps(lowY, _mm_loadu_ps(upperY + k)),
                                                _mm_cmpngt_ps(_mm_loadu_ps(lowerY + k), upY));
                    return static_cast<std::uint64_t>(_mm_movemask_ps(_mm_and_ps(x, y)));
                };
#else
                const auto fourTouch = [&](std::size_t k)
                {
                    std::uint64_t bits = 0;
                    for (std::size_t j = 0; j < 4; ++j)
                    {
                        const b2AABB leaf{{lowerX[k + j], lowerY[k + j]}, {upperX[k + j], upperY[k + j]}};
                        bits |= std::uint64_t{BoxesTouch(leaf, box)} << j;
                    }
                    return bits;
                };
#endif
                for (std::size_t w = 0; w < wordCount; ++w)
                {
                    const std::size_t first = 64 * w;
                    const std::size_t end = std::min(count, first + 64);
                    std::uint64_t word = 0;
                    for (std::size_t k = first; k < end; k += 4)
                    {
                        word |= fourTouch(k) << (k - first);
                    }
                    if (w == wordCount - 1)
                    {
                        word &= lastWord;
                    }
                    for (; word != 0; word &= word - 1)
                    {
                        const TreeLeaf& leaf =
                            leaves[first + static_cast<std::size_t>(std::countr_zero(word))];
                        pair(query, own, leaf.id, leaf.moved, leaf.userData);
                    }
                }
                continue;
            }
            int32* top = bottom;
            if (BoxesTouch(nodes[root].aabb, box))
            {
                *top++ = root;
            }
            while (top != bottom)
            {
                const int32 id = *--top;
                const b2TreeNode& node = nodes[id];
                if (node.IsLeaf())
                {
                    pair(query, own, id, node.moved, node.userData);
                    continue;
                }
                const int32 child1 = node.child1;
                const int32 child2 = node.child2;
                if (BoxesTouch(nodes[child1].aabb, box))
                {
                    *top++ = child1;
                }
                if (BoxesTouch(nodes[child2].aabb, box))
                {
                    *top++ = child2;
                }
            }
        }
    }
    for (int32 i = 0; i < moveCount; ++i)
    {
        if (moves[i] != b2BroadPhase::e_nullProxy)
        {
            nodes[moves[i]].moved = false;
        }
    }
    moveCount = 0;
}

}  // namespace dm::engine::physics
