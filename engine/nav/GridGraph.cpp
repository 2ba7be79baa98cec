#include "engine/nav/GridGraph.h"

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace dm::engine::nav
{

std::string ValidateGridGraphDef(const GridGraphDef& def)
{
    if (def.name.size() > kMaxGraphName)
    {
        return "name longer than 64 bytes";
    }
    if (def.width < 1 || def.depth < 1 || def.width > kMaxGridSide || def.depth > kMaxGridSide)
    {
        return "width and depth must be 1 to 2048";
    }
    if (static_cast<std::int64_t>(def.width) * def.depth > kMaxGraphNodes)
    {
        return "more than 2097152 nodes";
    }
    if (!std::isfinite(def.nodeSize) || def.nodeSize < kMinNodeSize || def.nodeSize > kMaxNodeSize)
    {
        return "node size must be 0.01 to 1000";
    }
    if (!IsUsablePoint(def.origin))
    {
        return "origin is not a finite point within 1e6";
    }
    const double far =
        static_cast<double>(std::max(def.width, def.depth)) * static_cast<double>(def.nodeSize);
    const double limit = static_cast<double>(kMaxCoordinate);
    if (std::fabs(static_cast<double>(def.origin.x)) + far > limit ||
        std::fabs(static_cast<double>(def.origin.y)) + far > limit)
    {
        return "graph reaches beyond 1e6";
    }
    const float d = def.scan.collisionDiameter;
    if (!std::isfinite(d) || d < 0.0f || d > 16.0f)
    {
        return "collision diameter must be 0 to 16";
    }
    return {};
}

GridGraph::GridGraph(const GridGraphDef& def)
    : def_(def),
      originMm_(ToMm(def.origin)),
      nodeMm_(std::max<std::int64_t>(1, ToMm(def.nodeSize))),
      flags_(static_cast<std::size_t>(NodeCount()), 0),
      tags_(flags_.size(), 0),
      connections_(flags_.size(), 0),
      penalties_(flags_.size(), 0),
      regions_(flags_.size(), 0)
{
    const std::uint64_t twice = static_cast<std::uint64_t>(2 * nodeMm_ * nodeMm_);
    const std::uint64_t root = ISqrt(twice);
    diagonalMm_ = static_cast<std::int64_t>(root * root == twice ? root : root + 1);
}

void GridGraph::ClampedCellOf(Int2 p, int& x, int& z) const
{
    // Floor division, so points left of or below the origin land in column or row -1 before clamping.
    auto cell = [this](std::int64_t offset)
    {
        std::int64_t c = offset / nodeMm_;
        if (offset % nodeMm_ != 0 && offset < 0)
        {
            --c;
        }
        return c;
    };
    x = static_cast<int>(std::clamp<std::int64_t>(cell(p.x - originMm_.x), 0, def_.width - 1));
    z = static_cast<int>(std::clamp<std::int64_t>(cell(p.y - originMm_.y), 0, def_.depth - 1));
}

FloatVector2 GridGraph::ClampToNode(int index, FloatVector2 p) const
{
    const float size = FromMm(nodeMm_);
    const float minX = FromMm(originMm_.x + XOf(index) * nodeMm_);
    const float minY = FromMm(originMm_.y + ZOf(index) * nodeMm_);
    return {std::clamp(p.x, minX, minX + size), std::clamp(p.y, minY, minY + size)};
}

void GridGraph::SetWalkable(int index, bool walkable)
{
    flags_[index] = static_cast<std::uint8_t>(walkable ? (flags_[index] | kWalkableFlag)
                                                       : (flags_[index] & ~kWalkableFlag));
}

void GridGraph::SetHasLinks(int index, bool has)
{
    flags_[index] =
        static_cast<std::uint8_t>(has ? (flags_[index] | kHasLinks) : (flags_[index] & ~kHasLinks));
}

namespace
{

// The connection bits of a walkable cell from which of its eight neighbours exist and are walkable
// (bit d for direction d), by the corner rule.
constexpr std::uint8_t ConnectionsFrom(unsigned open, bool cutCorners)
{
    const unsigned sides = open & 0x0Fu;
    // Diagonal d (4..7) lies between the sides d - 4 and (d - 3) % 4: side pairs (0,1), (1,2), (2,3), (3,0).
    const unsigned first = sides;
    const unsigned second = (sides >> 1) | ((sides & 1u) << 3);
    const unsigned corners = cutCorners ? (first | second) : (first & second);
    return static_cast<std::uint8_t>(sides | (open & 0xF0u & (corners << 4)));
}

// A cell's 3 x 3 block as three columns of three bits (left, own, right; in each the rows below,
// own and above), 1 where the cell is in the grid and walkable.
constexpr unsigned kBlockCells = 512;

// The connection bits of every block's middle cell.
constexpr std::array<std::uint8_t, kBlockCells> ConnectionTable(bool cutCorners)
{
    std::array<std::uint8_t, kBlockCells> table{};
    for (unsigned block = 0; block < kBlockCells; ++block)
    {
        const unsigned left = block & 7u;
        const unsigned own = (block >> 3) & 7u;
        const unsigned right = (block >> 6) & 7u;
        if ((own & 2u) == 0)
        {
            continue;
        }
        // Bit d: the neighbour in direction d (kNeighbourDx, kNeighbourDz).
        const unsigned open = (own & 1u) | (right & 2u) | ((own & 4u) << 0) | ((left & 2u) << 2) |
                              ((right & 1u) << 4) | ((right & 4u) << 3) | ((left & 4u) << 4) |
                              ((left & 1u) << 7);
        table[block] = ConnectionsFrom(open, cutCorners);
    }
    return table;
}

constexpr std::array<std::array<std::uint8_t, kBlockCells>, 2> kConnectionTables{ConnectionTable(false),
                                                                                 ConnectionTable(true)};

// Reads for the rows beside the grid: no cell there is walkable.
constexpr std::array<std::uint8_t, kMaxGridSide> kNoCells{};

}  // namespace

void GridGraph::CalculateConnections(int x, int z)
{
    CalculateConnections(x, z, x, z);
}

void GridGraph::CalculateConnections(int xMin, int zMin, int xMax, int zMax)
{
    xMin = std::max(xMin, 0);
    zMin = std::max(zMin, 0);
    xMax = std::min(xMax, def_.width - 1);
    zMax = std::min(zMax, def_.depth - 1);
    if (xMin > xMax)
    {
        return;
    }
    const int w = def_.width;
    const std::array<std::uint8_t, kBlockCells>& table = kConnectionTables[def_.cutCorners ? 1 : 0];
    for (int z = zMin; z <= zMax; ++z)
    {
        const std::uint8_t* row = flags_.data() + static_cast<std::ptrdiff_t>(z) * w;
        const std::uint8_t* below = z > 0 ? row - w : kNoCells.data();
        const std::uint8_t* above = z < def_.depth - 1 ? row + w : kNoCells.data();
        // The column of three bits at x, inside the grid: a sum of single bits, which compiles to
        // scaled adds where shifts and ors take more.
        auto column = [&](int x) -> unsigned {
            return (below[x] & kWalkableFlag) + 2u * (row[x] & kWalkableFlag) +
                   4u * (above[x] & kWalkableFlag);
        };
        unsigned block = (xMin > 0 ? column(xMin - 1) : 0u) | (column(xMin) << 3);
        std::uint8_t* out = connections_.data() + static_cast<std::ptrdiff_t>(z) * w;
        // The last column of the grid has none to its right.
        const int inner = std::min(xMax, w - 2);
        for (int x = xMin; x <= inner; ++x)
        {
            block |= column(x + 1) << 6;
            out[x] = table[block];
            block >>= 3;
        }
        if (xMax == w - 1)
        {
            out[xMax] = table[block];
        }
    }
}

bool GridGraph::ScanWalkable(int index, const physics::PhysicsWorld& physics, ScanOrder order) const
{
    std::array<physics::ColliderHandle, 1> hit{};
    const FloatVector2 p = Position(index);
    return WalkableBy(
        order,
        [&] { return def_.scan.floorMask != 0 && physics.OverlapPoint(p, def_.scan.floorMask, hit) == 0; },
        [&]
        {
            return def_.scan.obstacleMask != 0 &&
                   physics.OverlapCircle(p, ScanRadius(), def_.scan.obstacleMask, hit) > 0;
        });
}

void GridGraph::GatherScanArea(ScanArea& area, const physics::PhysicsWorld& physics, int xMin, int zMin,
                               int xMax, int zMax) const
{
    // The cells' centres grow with x and z, and so do their probes' bounds.
    const FloatVector2 lo = Position(IndexOf(xMin, zMin));
    const FloatVector2 hi = Position(IndexOf(xMax, zMax));
    const float r = ScanRadius();
    area.physics = &physics;
    area.floorBox = {lo, hi};
    area.floorsGathered = false;
    area.obstacles.Gather(physics, {{lo.x - r, lo.y - r}, {hi.x + r, hi.y + r}}, def_.scan.obstacleMask);
}

void GridGraph::Scan(const physics::PhysicsWorld& physics)
{
    // Tile by tile: one walk of the world's tree gathers what a tile's cells may meet. A tile whose
    // answer the gathered pieces tell at once (no floor, wholly blocked, floor throughout and no obstacle
    // near: most of the ring around an arena and of its middle) is filled so; in any other each cell
    // tests the pieces, skipping the test whose answer the tile told. The answers are the per-cell
    // queries' (ScanWalkable of an index).
    constexpr int kTile = 8;
    using Answer = physics::PhysicsWorld::AreaOverlaps::Answer;
    ScanArea area;
    // A cell's centre is made of its column's and its row's coordinates alone.
    std::vector<float> columnX(static_cast<std::size_t>(def_.width));
    for (int x = 0; x < def_.width; ++x)
    {
        columnX[static_cast<std::size_t>(x)] = FromMm(PositionMm(x, 0).x);
    }
    const float r = ScanRadius();
    const bool floors = def_.scan.floorMask != 0;
    const bool obstacles = def_.scan.obstacleMask != 0;
    for (int z0 = 0; z0 < def_.depth; z0 += kTile)
    {
        const int z1 = std::min(z0 + kTile, def_.depth) - 1;
        for (int x0 = 0; x0 < def_.width; x0 += kTile)
        {
            const int x1 = std::min(x0 + kTile, def_.width) - 1;
            const physics::Bounds centres{
                {columnX[static_cast<std::size_t>(x0)], FromMm(PositionMm(0, z0).y)},
                {columnX[static_cast<std::size_t>(x1)], FromMm(PositionMm(0, z1).y)}};
            auto fill = [&](std::uint8_t value)
            {
                for (int z = z0; z <= z1; ++z)
                {
                    std::fill_n(flags_.begin() + IndexOf(x0, z), x1 - x0 + 1, value);
                }
            };
            Answer floor = Answer::Yes;
            if (floors)
            {
                area.floors.Gather(physics, centres, def_.scan.floorMask);
                floor = area.floors.AnswerFor(centres, 0.0f);
                if (floor == Answer::No)
                {
                    fill(0);  // its obstacles are never gathered
                    continue;
                }
            }
            Answer blocked = Answer::No;
            if (obstacles)
            {
                area.obstacles.Gather(
                    physics, {{centres.min.x - r, centres.min.y - r}, {centres.max.x + r, centres.max.y + r}},
                    def_.scan.obstacleMask);
                blocked = area.obstacles.AnswerFor(centres, r);
            }
            if (blocked == Answer::Yes || (blocked == Answer::No && floor == Answer::Yes))
            {
                fill(blocked == Answer::No ? kWalkableFlag : 0);
                continue;
            }
            for (int z = z0; z <= z1; ++z)
            {
                const float y = FromMm(PositionMm(0, z).y);
                std::uint8_t* row = flags_.data() + IndexOf(0, z);
                for (int x = x0; x <= x1; ++x)
                {
                    const FloatVector2 p{columnX[static_cast<std::size_t>(x)], y};
                    const bool walkable = (floor == Answer::Yes || area.floors.AnyPoint(p)) &&
                                          !(blocked == Answer::Mixed && area.obstacles.AnyCircle(p, r));
                    row[x] = walkable ? kWalkableFlag : 0;
                }
            }
        }
    }
    std::fill(tags_.begin(), tags_.end(), std::uint8_t{0});
    std::fill(penalties_.begin(), penalties_.end(), 0u);
    std::fill(regions_.begin(), regions_.end(), 0u);
    CalculateAllConnections();
}

std::uint64_t GridGraph::StateHash() const
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
        {
            h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
        }
    };
    mix(static_cast<std::uint64_t>(def_.width));
    mix(static_cast<std::uint64_t>(def_.depth));
    mix(static_cast<std::uint64_t>(originMm_.x));
    mix(static_cast<std::uint64_t>(originMm_.y));
    mix(static_cast<std::uint64_t>(nodeMm_));
    for (std::size_t i = 0; i < flags_.size(); ++i)
    {
        mix(flags_[i] | (static_cast<std::uint64_t>(tags_[i]) << 8) |
            (static_cast<std::uint64_t>(connections_[i]) << 16) |
            (static_cast<std::uint64_t>(penalties_[i]) << 24));
    }
    return h;
}

}  // namespace dm::engine::nav
