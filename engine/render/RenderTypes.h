#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include <algorithm>
#include <array>

namespace dm::engine::render
{

using scene::Color;
using scene::Vector2;
using scene::Vector3;

/// An axis-aligned rectangle: x, y is the minimum corner.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const
    {
        return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
    /// The overlap of two rectangles (empty, never negative, when they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b)
    {
        float x0 = std::max(a.x, b.x);
        float y0 = std::max(a.y, b.y);
        float x1 = std::min(a.XMax(), b.XMax());
        float y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

/// One vertex as the back ends draw it: screen pixels (y up, origin bottom-left) once a camera or
/// canvas has placed it, a colour and up to four uv channels (channel 0 samples the texture).
struct Vertex
{
    Vector3 position{};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<Vector2, 4> uv{};
    /// Spare channels a mesh effect may fill for its shader (the UI text outline does).
    Vector3 normal{};
    std::array<float, 4> tangent{};
};

}  // namespace dm::engine::render
