#include "engine/nav/PathModifiers.h"

#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cmath>

namespace dm::engine::nav
{

void EdgeModifier::Apply(Path& path, const NavWorld& world)
{
    if (path.IsError() || path.waypoints.size() <= 2 || path.nodes.empty())
    {
        return;
    }
    if (!world.HasAllEightConnections(path.nodes.back()))
    {
        path.waypoints.pop_back();
    }
}

void SmoothModifier::Apply(Path& path, const NavWorld&)
{
    std::vector<FloatVector2>& points = path.waypoints;
    if (path.IsError() || points.size() < 2)
    {
        return;
    }
    // Resampling puts a point every step along the polyline; the remainder of one segment carries
    // into the next, so the spacing stays even across corners.
    const float step = std::max(maxSegmentLength, 0.005f);
    // Bounded so a huge path with a tiny step cannot ask for unbounded memory.
    constexpr float kMaxPoints = 100000.0f;
    // The sides of each segment bound its length: a path that is short by far by them keeps the step
    // without its length summed (the bound's rounding is nothing beside the margin of a half).
    float sides = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        sides += std::fabs(points[i].x - points[i - 1].x) + std::fabs(points[i].y - points[i - 1].y);
    }
    float effectiveStep = step;
    if (!(sides < 0.5f * step * kMaxPoints))
    {
        float length = 0.0f;
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        }
        effectiveStep = std::max(step, length / kMaxPoints);
    }
    scratch_.clear();
    float along = 0.0f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        const FloatVector2 a = points[i];
        const FloatVector2 b = points[i + 1];
        const float segment = std::hypot(b.x - a.x, b.y - a.y);
        while (along < segment)
        {
            const float t = along / segment;
            scratch_.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            along += effectiveStep;
        }
        along -= segment;
    }
    scratch_.push_back(points.back());

    for (int it = 0; it < iterations && strength > 0.0f; ++it)
    {
        FloatVector2 previous = scratch_.front();
        for (std::size_t i = 1; i + 1 < scratch_.size(); ++i)
        {
            const FloatVector2 current = scratch_[i];
            const FloatVector2 middle{(previous.x + scratch_[i + 1].x) * 0.5f,
                                      (previous.y + scratch_[i + 1].y) * 0.5f};
            scratch_[i] = {current.x + (middle.x - current.x) * strength,
                           current.y + (middle.y - current.y) * strength};
            previous = current;
        }
    }
    points.swap(scratch_);
}

}  // namespace dm::engine::nav
