#pragma once

#include "engine/nav/NavTypes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dm::engine::nav
{

class NavWorld;
struct Path;
struct PathQuery;

/// The A* search of a NavWorld with its reusable scratch: no allocation per search once the buffers
/// have grown to the graphs. Ties go to the lower heuristic, then to the lower node index, so the
/// same graphs and query always give the same path.
///
/// The heuristic is the octile distance at the allowed graphs' flattest diagonal cost, a lower bound
/// of every grid step. Custom connections cheaper than that distance (teleporters) would make it
/// overestimate, so they enter it as shortcuts: the heuristic is the shortest way to the target over
/// octile legs and those connections, which stays a lower bound. Past 32 shortcuts the search falls
/// back to Dijkstra.
class PathSearch
{
public:
    /// With regionsCurrent, an end in another region than the start is refused without searching.
    void Run(const NavWorld& world, const PathQuery& query, Path& out, bool regionsCurrent);
    /// Whether the last search ended within the expansions after which an end walled into a few cells
    /// is looked for: a failure told that soon costs less than a region fill.
    bool EndedSoon() const { return expanded_ <= kExpandedBeforeWalledOff; }

private:
    struct Leg
    {
        Int2 from;
        std::uint64_t cost;
    };
    static constexpr Leg kEndLeg{{}, ~std::uint64_t{0}};
    // The heuristic and what it reads, copied into a search's loop: the open list's writes could
    // otherwise be taken to change it, and it would be read again for every node.
    struct Estimate
    {
        std::uint64_t side = 1;
        std::uint64_t diagonal = 1;
        Int2 target;
        // Ends with a leg of the greatest cost, which no heuristic reaches.
        const Leg* legs = nullptr;
        bool dijkstra = false;

        std::uint64_t Distance(Int2 a, Int2 b) const
        {
            const std::uint64_t dx = static_cast<std::uint64_t>(a.x > b.x ? a.x - b.x : b.x - a.x);
            const std::uint64_t dy = static_cast<std::uint64_t>(a.y > b.y ? a.y - b.y : b.y - a.y);
            const std::uint64_t lo = std::min(dx, dy);
            const std::uint64_t hi = std::max(dx, dy);
            return lo * diagonal / side + (hi - lo);
        }
        std::uint64_t operator()(Int2 p) const
        {
            if (dijkstra)
            {
                return 0;
            }
            std::uint64_t h = Distance(p, target);
            // By rising cost: a leg that costs as much as the best so far cannot lower it, nor can the rest.
            for (const Leg* leg = legs; leg->cost < h; ++leg)
            {
                h = std::min(h, Distance(p, leg->from) + leg->cost);
            }
            return h;
        }
    };
    // 16 bytes: the open list's moves and compares are most of a short search. The order is (f, h,
    // node): tie holds h above the node. h fits 32 bits, as no heuristic exceeds the octile distance
    // between two node centres of valid graphs (under 2e9 mm a side at a diagonal of at most 1.5 sides).
    struct HeapEntry
    {
        std::uint64_t f;
        std::uint64_t tie;

        std::uint64_t H() const { return tie >> 32; }
        std::uint32_t Node() const { return static_cast<std::uint32_t>(tie); }
    };
    // A node's search state in one place: its cost, its parent and the search that set them.
    struct NodeState
    {
        std::uint64_t g;
        std::uint32_t parent;
        std::uint32_t stamp;
    };
    struct Shortcut
    {
        Int2 from;
        Int2 to;
        std::uint64_t cost;
    };

    void Prepare(std::uint32_t totalNodes);
    // Whether the end lies walled into at most kMaxWalledOff nodes without the start: the nodes with a
    // grid connection into the end, into those, and so on (a superset of those it can be reached from,
    // as their walkability and tags are not looked at), none the target of a custom connection. The
    // search would then fail only after walking all the start reaches: with stale regions, as far as
    // the whole arena.
    bool EndWalledOff(const NavWorld& world, std::uint32_t start, std::uint32_t end);
    static constexpr std::size_t kMaxWalledOff = 8;
    static constexpr std::size_t kExpandedBeforeWalledOff = 32;
    void FindShortcuts(const NavWorld& world, std::uint32_t mask);
    void PrepareShortcuts(const NavWorld& world, std::uint32_t mask, Int2 target);
    // Enters the node at cost g unless it was reached as cheaply before.
    void Relax(std::uint32_t node, std::uint64_t g, std::uint32_t parent, Int2 position);
    // Inlined into the expansion loop, where most of a search's pushes happen: a call there costs as
    // much as the push's own work.
    [[gnu::always_inline]] void Push(const Estimate& estimate, NodeState& state, NodeState reached,
                                     std::uint32_t node, Int2 position)
    {
        state = reached;
        const std::uint64_t h = estimate(position);
        const HeapEntry entry{reached.g + h, (h << 32) | node};
        if (topHeld_)
        {
            topHeld_ = false;
            ReplaceTop(entry);
            return;
        }
        heap_.push_back(entry);
        SiftUp(entry);
    }
    // The last entry moved up to its place, as std::push_heap does.
    void SiftUp(const HeapEntry& entry)
    {
        HeapEntry* const heap = heap_.data();
        std::size_t i = heap_.size() - 1;
        while (i > 0)
        {
            const std::size_t parent = (i - 1) / 2;
            if (!Later(heap[parent], entry))
            {
                break;
            }
            heap[i] = heap[parent];
            i = parent;
        }
        heap[i] = entry;
    }
    // The entry in place of the first, sifted down: the expanded node's first push takes its place,
    // one pass where a pop and a push take two.
    void ReplaceTop(const HeapEntry& entry)
    {
        const std::size_t n = heap_.size();
        std::size_t i = 0;
        for (std::size_t child = 1; child < n; child = 2 * i + 1)
        {
            if (child + 1 < n && Later(heap_[child], heap_[child + 1]))
            {
                ++child;
            }
            if (!Later(entry, heap_[child]))
            {
                break;
            }
            heap_[i] = heap_[child];
            i = child;
        }
        heap_[i] = entry;
    }
    // Min-heap order on (f, h, node).
    static bool Later(const HeapEntry& a, const HeapEntry& b)
    {
        return a.f != b.f ? a.f > b.f : a.tie > b.tie;
    }

    std::size_t expanded_ = 0;
    std::vector<NodeState> nodes_;
    std::uint32_t currentStamp_ = 0;
    std::vector<HeapEntry> heap_;
    // The first entry is the node being expanded, still to be taken off.
    bool topHeld_ = false;
    // The shortcuts and the graphs' step costs of one graph mask, kept while the links and the layout
    // stay (most searches find them as the last left them).
    bool ReuseShortcuts(const NavWorld& world, std::uint32_t mask);
    bool shortcutsKept_ = false;
    std::uint64_t shortcutsSerial_ = 0;
    std::uint32_t shortcutsMask_ = 0;
    std::vector<Shortcut> shortcuts_;
    // The shortest way between each two shortcut ends (2i: from, 2i+1: to) over straight lines and
    // shortcuts, row by row: the target only adds the last straight leg.
    std::vector<std::uint64_t> shortcutPaths_;
    // The straight distance from each shortcut end to the target.
    std::vector<std::uint64_t> shortcutToTarget_;
    // The heuristic's legs: each shortcut start once, with its least cost to the target, cheapest first,
    // then the end mark.
    std::vector<Leg> legs_;
    Estimate estimate_;
    std::vector<std::uint32_t> chain_;
};

}  // namespace dm::engine::nav
