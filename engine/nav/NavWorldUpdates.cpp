#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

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

// Inside or on the edge of a convex polygon of either winding.
bool InConvex(const std::vector<FloatVector2>& shape, FloatVector2 p)
{
    bool positive = false;
    bool negative = false;
    for (std::size_t i = 0; i < shape.size(); ++i)
    {
        const FloatVector2 a = shape[i];
        const FloatVector2 b = shape[(i + 1) % shape.size()];
        const double abx = static_cast<double>(b.x) - static_cast<double>(a.x);
        const double aby = static_cast<double>(b.y) - static_cast<double>(a.y);
        const double apx = static_cast<double>(p.x) - static_cast<double>(a.x);
        const double apy = static_cast<double>(p.y) - static_cast<double>(a.y);
        const double cross = abx * apy - aby * apx;
        positive |= cross > 0.0;
        negative |= cross < 0.0;
    }
    return !(positive && negative);
}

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
        for (int z = zMin; z <= zMax; ++z)
        {
            for (int x = xMin; x <= xMax; ++x)
            {
                const int i = g.IndexOf(x, z);
                if (update.updatePhysics && physics_ != nullptr)
                {
                    g.SetWalkable(i, g.ScanWalkable(i, *physics_, GridGraph::ScanOrder::ObstacleFirst));
                    g.SetPenalty(i, 0);
                }
                if (!modifies || (!update.shape.empty() && !InConvex(update.shape, g.Position(i))))
                {
                    continue;
                }
                if (update.setWalkable)
                {
                    g.SetWalkable(i, *update.setWalkable);
                }
                if (update.setTag)
                {
                    g.SetTag(i, *update.setTag);
                }
                const std::uint64_t penalty = std::uint64_t{g.Penalty(i)} + update.addPenalty;
                g.SetPenalty(i, static_cast<std::uint32_t>(std::min<std::uint64_t>(penalty, 0xFFFFFFFFu)));
            }
        }
        g.CalculateConnections(xMin - 1, zMin - 1, xMax + 1, zMax + 1);
        Changed(static_cast<int>(gi), xMin - 1, zMin - 1, xMax + 1, zMax + 1);
        changed = true;
    }
    return changed;
}

void NavWorld::Scan(const physics::PhysicsWorld& physics)
{
    links_.clear();
    ChangedAnything();
    for (GridGraph& g : graphs_)
    {
        g.Scan(physics);
    }
    regionsKnown_ = false;  // the scan cleared the regions
    FloodFill();
}

}  // namespace dm::engine::nav
