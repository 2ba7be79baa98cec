#pragma once

#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dm::engine::nav
{

/// How a scan from the physics world decides that a node is walkable.
struct GridScanSettings
{
    /// A node whose circle touches a collider of these layers is not walkable.
    physics::LayerMask obstacleMask = 0;
    /// The node circle's diameter as a share of the node size.
    float collisionDiameter = 1.0f;
    /// When not zero, a node needs a collider of these layers under its centre (a floor).
    physics::LayerMask floorMask = 0;
};

/// A rectangular grid of square nodes in the graph plane, axis-aligned, nodes at cell centres.
struct GridGraphDef
{
    std::string name;
    /// The lower-left corner of cell (0, 0).
    FloatVector2 origin{};
    int width = 0;
    int depth = 0;
    float nodeSize = 1.0f;
    /// Whether a diagonal step may pass a corner where only one of its two side cells is walkable.
    bool cutCorners = false;
    GridScanSettings scan{};
};

/// Limits every graph definition is checked against, from code or from a baked file.
inline constexpr int kMaxGridSide = 2048;
inline constexpr int kMaxGraphNodes = 1 << 21;
inline constexpr std::size_t kMaxGraphName = 64;
inline constexpr float kMinNodeSize = 0.01f;
inline constexpr float kMaxNodeSize = 1000.0f;

/// Empty when the definition is usable, otherwise what is wrong with it.
std::string ValidateGridGraphDef(const GridGraphDef& def);

/// Neighbour directions of a cell: the four sides first, then the four diagonals. A diagonal
/// direction d (4..7) lies between the sides d - 4 and (d - 3) % 4.
inline constexpr std::array<int, 8> kNeighbourDx{0, 1, 0, -1, 1, 1, -1, -1};
inline constexpr std::array<int, 8> kNeighbourDz{-1, 0, 1, 0, -1, 1, 1, -1};
/// The direction back: kOppositeDirection[d] points from the neighbour in direction d to the cell.
inline constexpr std::array<int, 8> kOppositeDirection{2, 3, 0, 1, 6, 7, 4, 5};

/// One grid graph's nodes. Indexes are x + z * width. Changing walkability does not change the
/// connections until they are recalculated (NavWorld does that for its own updates).
class GridGraph
{
public:
    /// The definition must pass ValidateGridGraphDef.
    explicit GridGraph(const GridGraphDef& def);

    const GridGraphDef& Def() const { return def_; }
    const std::string& Name() const { return def_.name; }
    int Width() const { return def_.width; }
    int Depth() const { return def_.depth; }
    int NodeCount() const { return def_.width * def_.depth; }
    std::int64_t NodeSizeMm() const { return nodeMm_; }
    Int2 OriginMm() const { return originMm_; }
    /// Step costs: a side step costs the node size in millimetres, a diagonal its length rounded up,
    /// so no step costs less than its straight-line length.
    std::int64_t SideCost() const { return nodeMm_; }
    std::int64_t DiagonalCost() const { return diagonalMm_; }

    bool InRange(int x, int z) const { return x >= 0 && z >= 0 && x < def_.width && z < def_.depth; }
    int IndexOf(int x, int z) const { return x + z * def_.width; }
    int XOf(int index) const { return index % def_.width; }
    int ZOf(int index) const { return index / def_.width; }
    Int2 PositionMm(int index) const { return PositionMm(XOf(index), ZOf(index)); }
    FloatVector2 Position(int index) const { return FromMm(PositionMm(index)); }
    /// The same for the cell (x, z) of the grid, without dividing its index.
    Int2 PositionMm(int x, int z) const
    {
        return {originMm_.x + x * nodeMm_ + nodeMm_ / 2, originMm_.y + z * nodeMm_ + nodeMm_ / 2};
    }
    /// The cell a point lies in, clamped into the grid.
    void ClampedCellOf(Int2 p, int& x, int& z) const;
    /// The point moved into the square of a node.
    FloatVector2 ClampToNode(int index, FloatVector2 p) const;

    bool Walkable(int index) const { return (flags_[index] & kWalkableFlag) != 0; }
    void SetWalkable(int index, bool walkable);
    std::uint8_t Tag(int index) const { return tags_[index]; }
    /// Tags above 31 are refused (kept as they were).
    void SetTag(int index, std::uint8_t tag)
    {
        if (tag < kTagCount)
        {
            tags_[index] = tag;
        }
    }
    std::uint32_t Penalty(int index) const { return penalties_[index]; }
    void SetPenalty(int index, std::uint32_t penalty) { penalties_[index] = penalty; }
    /// Bit d is set when the node connects to its neighbour in direction d.
    std::uint8_t Connections(int index) const { return connections_[index]; }
    bool HasAllEightConnections(int index) const { return connections_[index] == 0xFF; }
    std::uint32_t Region(int index) const { return regions_[index]; }
    void SetRegion(int index, std::uint32_t region) { regions_[index] = region; }
    bool HasLinks(int index) const { return (flags_[index] & kHasLinks) != 0; }
    void SetHasLinks(int index, bool has);
    /// The walkable bit of a node's flags.
    static constexpr std::uint8_t kWalkableFlag = 1;
    /// Every node's flags (walkable, has links) and connection bits, in node order.
    std::span<const std::uint8_t> FlagBytes() const { return flags_; }
    std::span<const std::uint8_t> ConnectionBytes() const { return connections_; }

    /// Recomputes the connections of one cell from the walkability of it and its neighbours.
    void CalculateConnections(int x, int z);
    /// Recomputes the connections of every cell in the (clamped) rectangle.
    void CalculateConnections(int xMin, int zMin, int xMax, int zMax);
    void CalculateAllConnections() { CalculateConnections(0, 0, def_.width - 1, def_.depth - 1); }

    /// Which physics query a scan asks first; the answer is the same, only the queries saved differ.
    enum class ScanOrder
    {
        /// Most cells of a whole graph lie off the floor (the ring around an arena).
        FloorFirst,
        /// A rescan is asked where an obstacle moved: its cells are mostly decided by the obstacle.
        ObstacleFirst,
    };
    /// Walkability of a node read from the physics world by the scan settings.
    bool ScanWalkable(int index, const physics::PhysicsWorld& physics,
                      ScanOrder order = ScanOrder::FloorFirst) const;
    /// The colliders that the scans of a rectangle's cells may meet, gathered once for all of them.
    struct ScanArea
    {
        physics::PhysicsWorld::AreaOverlaps floors;
        physics::PhysicsWorld::AreaOverlaps obstacles;
        // The floors are gathered when a cell first asks for them: a rectangle whose every cell the
        // obstacles block (a moving obstacle's own) never does.
        const physics::PhysicsWorld* physics = nullptr;
        physics::Bounds floorBox{};
        bool floorsGathered = false;
    };
    /// Gathers area for the cells of the rectangle (inside the grid), as the world is now.
    void GatherScanArea(ScanArea& area, const physics::PhysicsWorld& physics, int xMin, int zMin, int xMax,
                        int zMax) const;
    /// ScanWalkable of the cell (x, z) of the gathered rectangle, while the world is as it was gathered.
    /// Here to be inlined into a re-check's loop over its cells.
    bool ScanWalkable(int x, int z, ScanArea& area, ScanOrder order) const
    {
        const FloatVector2 p = FromMm(PositionMm(x, z));
        return WalkableBy(
            order, [&] { return def_.scan.floorMask != 0 && !Floors(area).AnyPoint(p); },
            [&] { return def_.scan.obstacleMask != 0 && area.obstacles.AnyCircle(p, ScanRadius()); });
    }
    /// Every node from the physics world: walkability, penalty 0, tag 0, then the connections.
    void Scan(const physics::PhysicsWorld& physics);

    /// A value that changes with every node field (not the regions).
    std::uint64_t StateHash() const;

    /// The area's floors, gathered now if no cell has asked for them yet.
    const physics::PhysicsWorld::AreaOverlaps& Floors(ScanArea& area) const
    {
        if (!area.floorsGathered)
        {
            area.floors.Gather(*area.physics, area.floorBox, def_.scan.floorMask);
            area.floorsGathered = true;
        }
        return area.floors;
    }
    /// The radius of a node's obstacle circle.
    float ScanRadius() const { return def_.scan.collisionDiameter * def_.nodeSize * 0.5f; }

private:
    static constexpr std::uint8_t kHasLinks = 2;
    /// Walkability from the two tests, in the order asked; the answer does not depend on it.
    template <typename NoFloor, typename Blocked>
    static bool WalkableBy(ScanOrder order, NoFloor noFloor, Blocked blocked)
    {
        return order == ScanOrder::FloorFirst ? !noFloor() && !blocked() : !blocked() && !noFloor();
    }

    GridGraphDef def_;
    Int2 originMm_;
    std::int64_t nodeMm_ = 0;
    std::int64_t diagonalMm_ = 0;
    std::vector<std::uint8_t> flags_;
    std::vector<std::uint8_t> tags_;
    std::vector<std::uint8_t> connections_;
    std::vector<std::uint32_t> penalties_;
    std::vector<std::uint32_t> regions_;
};

}  // namespace dm::engine::nav
