#pragma once

#include "engine/fixmath/FloatVector2.h"

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

namespace dm::engine::nav
{

using fixmath::FloatVector2;

/// A set of graphs, bit i for graph i.
using GraphMask = std::uint32_t;
inline constexpr GraphMask kAllGraphs = 0xFFFFFFFFu;
inline constexpr int kMaxGraphs = 32;

/// A set of the 32 node tags, bit i for tag i.
using TagMask = std::uint32_t;
inline constexpr TagMask kAllTags = 0xFFFFFFFFu;
inline constexpr int kTagCount = 32;

/// Positions inside the graphs are integer millimetres, and path costs are in the same unit: one
/// unit of length costs 1000, so every cost and tie-break is exact and the same in every build.
inline constexpr std::int64_t kMmPerUnit = 1000;
/// Points farther than this from zero (in units) are refused by every query.
inline constexpr float kMaxCoordinate = 1.0e6f;

struct Int2
{
    std::int64_t x = 0;
    std::int64_t y = 0;

    friend constexpr bool operator==(Int2 a, Int2 b) = default;
};

constexpr std::int64_t DistanceSquared(Int2 a, Int2 b)
{
    const std::int64_t dx = a.x - b.x;
    const std::int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

/// Floor of the square root, exact for every input.
constexpr std::uint64_t ISqrt(std::uint64_t v)
{
    if (v < 2)
    {
        return v;
    }
    std::uint64_t r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v)
    {
        --r;
    }
    while ((r + 1) * (r + 1) <= v)
    {
        ++r;
    }
    return r;
}

/// Whether the point is finite and within kMaxCoordinate on both axes.
inline bool IsUsablePoint(FloatVector2 p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

/// Rounds to the nearest millimetre (half away from zero); callers check IsUsablePoint first.
inline std::int64_t ToMm(float v)
{
    const double mm = static_cast<double>(v) * static_cast<double>(kMmPerUnit);
    if (!(std::fabs(mm) < 0x1p52))
    {
        return std::llround(mm);
    }
    // What llround gives, without the call: below 2^52 the cast truncates exactly and the fraction
    // left is exact too.
    const auto whole = static_cast<std::int64_t>(mm);
    const double fraction = mm - static_cast<double>(whole);
    return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
}
inline Int2 ToMm(FloatVector2 p)
{
    return {ToMm(p.x), ToMm(p.y)};
}
inline float FromMm(std::int64_t v)
{
    return static_cast<float>(static_cast<double>(v) / kMmPerUnit);
}
inline FloatVector2 FromMm(Int2 p)
{
    return {FromMm(p.x), FromMm(p.y)};
}

/// A node of a NavWorld: an index over all its graphs. Invalid by default; a graph reload or rescan
/// keeps indexes of the same layout, so refs stay meaningful while the graph list keeps its shape.
struct NodeRef
{
    static constexpr std::uint32_t kInvalid = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t value = kInvalid;

    constexpr bool IsValid() const { return value != kInvalid; }
    constexpr explicit operator bool() const { return IsValid(); }
    friend constexpr bool operator==(NodeRef a, NodeRef b) = default;
    friend constexpr auto operator<=>(NodeRef a, NodeRef b) = default;
};

/// Axis-aligned bounds in the graph plane.
struct NavBounds
{
    FloatVector2 min;
    FloatVector2 max;
};

}  // namespace dm::engine::nav
