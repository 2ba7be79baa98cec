#pragma once

#include "engine/nav/GridGraph.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <cstdint>
#include <memory>

namespace dm::engine::nav
{

/// The cells' walkability of the last rescans of rectangles, each kept with all that decided it: the
/// cells' places and scan settings, and the pieces their tests met, bit for bit. A rotating obstacle
/// comes back to the same poses, and its rescans meet the same pieces again.
///
/// The tests of a rescan that asked only the gathered pieces are a function of those pieces, the box
/// and mask of the gather and the probes (the cells' centres and radius): the same again gives the
/// same cells. The floors count only where a cell asked for them; a rescan that never did had every
/// cell decided by the obstacles alone.
///
/// Bounded: kSets * kWays entries, the least recently used of a set replaced. Every entry and the room
/// of its copies are made at the first rescan, so the later ones allocate nothing: a rescan whose pieces
/// would not fit in an entry's room is not kept (it is answered afresh each time, as without the memo).
class RescanMemo
{
public:
    static constexpr int kMaxCells = 256;
    using Cells = std::array<std::uint64_t, kMaxCells / 64>;
    static bool Walkable(const Cells& cells, int cell)
    {
        return ((cells[cell / 64] >> (cell % 64)) & 1) != 0;
    }
    static void SetWalkable(Cells& cells, int cell, bool walkable)
    {
        cells[cell / 64] |= std::uint64_t{walkable} << (cell % 64);
    }

    /// The kept cells of the graph's rectangle, just gathered into area, or null. Either way the
    /// rescan's entry is remembered for Keep.
    const Cells* Find(const GridGraph& g, int graph, int xMin, int zMin, int xMax, int zMax,
                      GridGraph::ScanArea& area);
    /// Keeps the cells of the rectangle Find was last asked for and did not have, unless a test
    /// asked the world beyond the gathered pieces.
    void Keep(const GridGraph::ScanArea& area, const Cells& cells);

private:
    struct Key
    {
        int graph = -1;
        int xMin = 0;
        int zMin = 0;
        int xMax = 0;
        int zMax = 0;
        Int2 originMm{};
        std::int64_t nodeMm = 0;
        float radius = 0.0f;
        physics::LayerMask obstacleMask = 0;
        physics::LayerMask floorMask = 0;
        bool operator==(const Key& other) const;
    };
    struct Entry
    {
        Key key;
        std::uint64_t used = 0;  // when last found or kept
        physics::PhysicsWorld::AreaOverlaps::Kept obstacles;
        bool floorsRead = false;
        physics::PhysicsWorld::AreaOverlaps::Kept floors;
        Cells cells{};
    };
    static constexpr std::size_t kSets = 64;
    static constexpr std::size_t kWays = 4;
    // Made at the first rescan: the memo stays small in a world that never rescans, and freeing it
    // frees no block big enough to make the allocator sort all its free lists.
    std::array<std::unique_ptr<Entry>, kSets * kWays> entries_{};
    std::uint64_t clock_ = 0;
    Key pendingKey_;
    std::unique_ptr<Entry>* pending_ = nullptr;
};

}  // namespace dm::engine::nav
