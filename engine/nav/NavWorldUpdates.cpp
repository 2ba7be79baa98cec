#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <limits>

namespace dm::engine::nav
{

namespace
{

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if (a % b != 0 && a < 0)
    {
        --q;
    }
    return q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
    return -FloorDiv(-a, b);
}

// Inside or on the edge of a convex polygon of either winding. An update tests many cells against one
// shape: its edges are taken apart once (for shapes of up to kKeptEdges corners; the doubles are those
// each test would compute), and a cell is out as soon as it lies on both sides of some edges.
class ConvexArea
{
public:
    explicit ConvexArea(const std::vector<FloatVector2>& shape) : shape_(shape)
    {
        if (shape.size() > kKeptEdges)
        {
            return;
        }
        for (std::size_t i = 0; i < shape.size(); ++i)
        {
            const FloatVector2 a = shape[i];
            const FloatVector2 b = shape[(i + 1) % shape.size()];
            edges_[i] = {static_cast<double>(a.x), static_cast<double>(a.y),
                         static_cast<double>(b.x) - static_cast<double>(a.x),
                         static_cast<double>(b.y) - static_cast<double>(a.y)};
        }
        kept_ = shape.size();
    }

    /// Whether Sides (and ForRow) can be asked: the shape's edges are kept.
    bool Kept() const { return kept_ > 0; }

    /// Calls apply(x0, x1, inside) over the cells first..last of a row at height y, whose centres'
    /// x (xAt) grow with the cell, in pieces whose cells Contains answers alike. Each edge's cross product
    /// is monotonic along the row, rounding included, so an edge on one side at both ends of a piece is
    /// on that side throughout: a piece whose ends agree on every edge is told by one of them.
    template <typename XAt, typename Apply>
    void ForRow(int first, int last, float y, const XAt& xAt, const Apply& apply) const
    {
        Piece(first, Sides({xAt(first), y}), last, Sides({xAt(last), y}), y, xAt, apply);
    }

    bool Contains(FloatVector2 p) const
    {
        bool positive = false;
        bool negative = false;
        const std::size_t n = kept_ > 0 ? kept_ : shape_.size();
        for (std::size_t i = 0; i < n && !(positive && negative); ++i)
        {
            const Edge e = kept_ > 0 ? edges_[i] : EdgeOf(i);
            const double cross =
                e.abx * (static_cast<double>(p.y) - e.ay) - e.aby * (static_cast<double>(p.x) - e.ax);
            positive |= cross > 0.0;
            negative |= cross < 0.0;
        }
        return !(positive && negative);
    }

private:
    static constexpr std::size_t kKeptEdges = 8;

    // Each kept edge's side of p as two bits (left of its line, right of it), by Contains' arithmetic.
    std::uint32_t Sides(FloatVector2 p) const
    {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < kept_; ++i)
        {
            const Edge& e = edges_[i];
            const double cross =
                e.abx * (static_cast<double>(p.y) - e.ay) - e.aby * (static_cast<double>(p.x) - e.ax);
            bits |= ((cross > 0.0 ? 1u : 0u) | (cross < 0.0 ? 2u : 0u)) << (2 * i);
        }
        return bits;
    }
    // Contains' answer from the sides: not on both sides of some edges.
    static bool Inside(std::uint32_t sides) { return (sides & 0x5555u) == 0 || (sides & 0xAAAAu) == 0; }

    template <typename XAt, typename Apply>
    void Piece(int x0, std::uint32_t s0, int x1, std::uint32_t s1, float y, const XAt& xAt,
               const Apply& apply) const
    {
        if (s0 == s1)
        {
            apply(x0, x1, Inside(s0));
            return;
        }
        if (x1 - x0 <= 1)
        {
            apply(x0, x0, Inside(s0));
            apply(x1, x1, Inside(s1));
            return;
        }
        const int mid = x0 + (x1 - x0) / 2;
        Piece(x0, s0, mid, Sides({xAt(mid), y}), y, xAt, apply);
        Piece(mid + 1, Sides({xAt(mid + 1), y}), x1, s1, y, xAt, apply);
    }
    struct Edge
    {
        double ax;
        double ay;
        double abx;
        double aby;
    };
    Edge EdgeOf(std::size_t i) const
    {
        const FloatVector2 a = shape_[i];
        const FloatVector2 b = shape_[(i + 1) % shape_.size()];
        return {static_cast<double>(a.x), static_cast<double>(a.y),
                static_cast<double>(b.x) - static_cast<double>(a.x),
                static_cast<double>(b.y) - static_cast<double>(a.y)};
    }

    const std::vector<FloatVector2>& shape_;
    std::array<Edge, kKeptEdges> edges_;
    std::size_t kept_ = 0;
};

// Cells in a rectangle, grown by each added; empty until the first.
struct Rect
{
    int xMin = std::numeric_limits<int>::max();
    int zMin = std::numeric_limits<int>::max();
    int xMax = std::numeric_limits<int>::min();
    int zMax = std::numeric_limits<int>::min();

    bool Empty() const { return xMin > xMax; }
    void Add(int x, int z)
    {
        xMin = std::min(xMin, x);
        zMin = std::min(zMin, z);
        xMax = std::max(xMax, x);
        zMax = std::max(zMax, z);
    }
};

}  // namespace

bool NavWorld::ApplyUpdate(const GraphUpdate& update)
{
    NavBounds bounds = update.bounds;
    if (!update.shape.empty())
    {
        if (update.shape.size() < 3)
        {
            return false;
        }
        bounds = {update.shape.front(), update.shape.front()};
        for (const FloatVector2 p : update.shape)
        {
            if (!IsUsablePoint(p))
            {
                return false;
            }
            bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
            bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
        }
    }
    if (!IsUsablePoint(bounds.min) || !IsUsablePoint(bounds.max) || bounds.min.x > bounds.max.x ||
        bounds.min.y > bounds.max.y)
    {
        return false;
    }
    const Int2 lo = ToMm(bounds.min);
    const Int2 hi = ToMm(bounds.max);
    const bool modifies =
        update.setWalkable.has_value() || update.setTag.has_value() || update.addPenalty != 0;
    bool changed = false;
    const ConvexArea inShape(update.shape);
    for (std::size_t gi = 0; gi < graphs_.size(); ++gi)
    {
        if ((update.graphMask & MaskOf(static_cast<int>(gi))) == 0)
        {
            continue;
        }
        GridGraph& g = graphs_[gi];
        const std::int64_t size = g.NodeSizeMm();
        const Int2 first{g.OriginMm().x + size / 2, g.OriginMm().y + size / 2};
        const int xMin = static_cast<int>(std::max<std::int64_t>(0, CeilDiv(lo.x - first.x, size)));
        const int zMin = static_cast<int>(std::max<std::int64_t>(0, CeilDiv(lo.y - first.y, size)));
        const int xMax =
            static_cast<int>(std::min<std::int64_t>(g.Width() - 1, FloorDiv(hi.x - first.x, size)));
        const int zMax =
            static_cast<int>(std::min<std::int64_t>(g.Depth() - 1, FloorDiv(hi.y - first.y, size)));
        if (xMin > xMax || zMin > zMax)
        {
            continue;
        }
        if (update.updatePhysics && physics_ != nullptr && !modifies &&
            !LaggingNear(static_cast<int>(gi), xMin - 2, zMin - 2, xMax + 2, zMax + 2))
        {
            changed |= Rescan(static_cast<int>(gi), xMin, zMin, xMax, zMax);
            continue;
        }
        if (update.updatePhysics && physics_ != nullptr)
        {
            g.GatherScanArea(scanArea_, *physics_, xMin, zMin, xMax, zMax);
        }
        auto modify = [&](int i)
        {
            if (update.setWalkable)
            {
                g.SetWalkable(i, *update.setWalkable);
            }
            if (update.setTag)
            {
                g.SetTag(i, *update.setTag);
            }
            if (update.addPenalty != 0)
            {
                const std::uint64_t penalty = std::uint64_t{g.Penalty(i)} + update.addPenalty;
                g.SetPenalty(i, static_cast<std::uint32_t>(std::min<std::uint64_t>(penalty, 0xFFFFFFFFu)));
            }
        };
        // A cell's re-check comes before its own modification; cells do not read each other.
        const bool byRows = modifies && !update.shape.empty() && inShape.Kept();
        for (int z = zMin; z <= zMax; ++z)
        {
            for (int x = xMin; x <= xMax; ++x)
            {
                const int i = g.IndexOf(x, z);
                if (update.updatePhysics && physics_ != nullptr)
                {
                    g.SetWalkable(i, g.ScanWalkable(x, z, scanArea_, GridGraph::ScanOrder::ObstacleFirst));
                    g.SetPenalty(i, 0);
                }
                if (byRows || !modifies ||
                    (!update.shape.empty() && !inShape.Contains(FromMm(g.PositionMm(x, z)))))
                {
                    continue;
                }
                modify(i);
            }
            if (byRows)
            {
                inShape.ForRow(
                    xMin, xMax, FromMm(g.PositionMm(0, z).y),
                    [&](int x) { return FromMm(g.PositionMm(x, 0).x); },
                    [&](int x0, int x1, bool inside)
                    {
                        for (int x = x0; inside && x <= x1; ++x)
                        {
                            modify(g.IndexOf(x, z));
                        }
                    });
            }
        }
        g.CalculateConnections(xMin - 1, zMin - 1, xMax + 1, zMax + 1);
        CaughtUp(static_cast<int>(gi), xMin, zMin, xMax, zMax);
        Changed(static_cast<int>(gi), xMin - 1, zMin - 1, xMax + 1, zMax + 1);
        changed = true;
    }
    return changed;
}

bool NavWorld::Rescan(int graph, int xMin, int zMin, int xMax, int zMax)
{
    // What the whole ring's recalculation would give: only cells within one of a changed walkability
    // can get other connections. Penalties go back to 0 as in every physics re-check.
    GridGraph& g = graphs_[static_cast<std::size_t>(graph)];
    Rect walk;
    Rect penalty;
    g.GatherScanArea(scanArea_, *physics_, xMin, zMin, xMax, zMax);
    const RescanMemo::Cells* const kept = rescanMemo_.Find(g, graph, xMin, zMin, xMax, zMax, scanArea_);
    RescanMemo::Cells found{};
    int cell = 0;
    for (int z = zMin; z <= zMax; ++z)
    {
        for (int x = xMin; x <= xMax; ++x, ++cell)
        {
            const int i = g.IndexOf(x, z);
            const bool walkable = kept != nullptr
                                      ? RescanMemo::Walkable(*kept, cell)
                                      : g.ScanWalkable(x, z, scanArea_, GridGraph::ScanOrder::ObstacleFirst);
            if (kept == nullptr && cell < RescanMemo::kMaxCells)
            {
                RescanMemo::SetWalkable(found, cell, walkable);
            }
            if (walkable != g.Walkable(i))
            {
                g.SetWalkable(i, walkable);
                walk.Add(x, z);
            }
            if (g.Penalty(i) != 0)
            {
                g.SetPenalty(i, 0);
                penalty.Add(x, z);
            }
        }
    }
    if (kept == nullptr)
    {
        rescanMemo_.Keep(scanArea_, found);
    }
    if (walk.Empty() && penalty.Empty())
    {
        return false;
    }
    Rect touched = penalty;
    if (!walk.Empty())
    {
        g.CalculateConnections(walk.xMin - 1, walk.zMin - 1, walk.xMax + 1, walk.zMax + 1);
        touched.Add(walk.xMin - 1, walk.zMin - 1);
        touched.Add(walk.xMax + 1, walk.zMax + 1);
    }
    Changed(graph, touched.xMin, touched.zMin, touched.xMax, touched.zMax);
    // Only the walkability and the connections make the regions.
    return !walk.Empty();
}

void NavWorld::Lagging(NodeRef node)
{
    if (std::find(lagging_.begin(), lagging_.end(), node) != lagging_.end())
    {
        return;
    }
    if (lagging_.size() == kKeptLagging)
    {
        anyLagging_ = true;
        return;
    }
    lagging_.push_back(node);
}

bool NavWorld::NodeIn(NodeRef node, int graph, int xMin, int zMin, int xMax, int zMax) const
{
    int i = 0;
    if (GraphOf(node, &i) != graph)
    {
        return false;
    }
    const GridGraph& g = graphs_[static_cast<std::size_t>(graph)];
    const int x = g.XOf(i);
    const int z = g.ZOf(i);
    return x >= xMin && x <= xMax && z >= zMin && z <= zMax;
}

void NavWorld::CaughtUp(int graph, int xMin, int zMin, int xMax, int zMax)
{
    std::erase_if(lagging_, [&](NodeRef node) { return NodeIn(node, graph, xMin, zMin, xMax, zMax); });
}

bool NavWorld::LaggingNear(int graph, int xMin, int zMin, int xMax, int zMax) const
{
    return anyLagging_ ||
           std::any_of(lagging_.begin(), lagging_.end(),
                       [&](NodeRef node) { return NodeIn(node, graph, xMin, zMin, xMax, zMax); });
}

void NavWorld::Scan(const physics::PhysicsWorld& physics)
{
    links_.clear();
    ChangedAnything();
    for (GridGraph& g : graphs_)
    {
        g.Scan(physics);
    }
    lagging_.clear();
    anyLagging_ = false;    // every connection recalculated
    regionsKnown_ = false;  // the scan cleared the regions
    FloodFill();
}

}  // namespace dm::engine::nav
