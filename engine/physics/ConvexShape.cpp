#include "engine/physics/ConvexShape.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dm::engine::physics
{

namespace
{

// Below this core distance GJK's witness direction is not trusted and the edge axes decide.
constexpr float kCoreEpsilon = 1e-5f;

void ComputeNormals(ConvexShape& s)
{
    for (int i = 0; i < s.count; ++i)
    {
        const b2Vec2 edge =
            s.vertices[static_cast<std::size_t>((i + 1) % s.count)] - s.vertices[static_cast<std::size_t>(i)];
        b2Vec2 n(edge.y, -edge.x);
        n.Normalize();
        s.normals[static_cast<std::size_t>(i)] = n;
    }
}

// std::fmin's answer without its call: the second when the first is not less (minss), and the other
// one when either is not a number.
float Least(float x, float y)
{
    if (std::isnan(x))
    {
        return y;
    }
    if (std::isnan(y))
    {
        return x;
    }
    return x < y ? x : y;
}

// Smallest projection of b's vertices on axis n, relative to point p.
float MinProjection(const ConvexShape& b, b2Vec2 n, b2Vec2 p)
{
    float least = std::numeric_limits<float>::max();
    for (int j = 0; j < b.count; ++j)
    {
        least = Least(least, b2Dot(n, b.vertices[static_cast<std::size_t>(j)] - p));
    }
    return least;
}

bool RayCircle(b2Vec2 origin, b2Vec2 direction, b2Vec2 centre, float radius, float maxDistance, float& t)
{
    const b2Vec2 m = origin - centre;
    const float b = b2Dot(m, direction);
    const float c = b2Dot(m, m) - radius * radius;
    if (c > 0.0f && b > 0.0f)
    {
        return false;
    }
    const float discriminant = b * b - c;
    if (discriminant < 0.0f)
    {
        return false;
    }
    t = -b - SquareRoot(discriminant);
    return t >= 0.0f && t <= maxDistance;
}

}  // namespace

ConvexShape ConvexShape::Polygon(const b2Vec2* points, int n)
{
    ConvexShape s;
    s.count = n;
    for (int i = 0; i < n; ++i)
    {
        s.vertices[static_cast<std::size_t>(i)] = points[i];
    }
    ComputeNormals(s);
    return s;
}

ConvexShape ConvexShape::Segment(b2Vec2 a, b2Vec2 b)
{
    ConvexShape s;
    s.vertices[0] = a;
    s.vertices[1] = b;
    s.count = 2;
    ComputeNormals(s);
    return s;
}

ConvexShape ConvexShape::FromShape(const b2Shape& shape, int child, const b2Transform& xf)
{
    switch (shape.GetType())
    {
        case b2Shape::e_circle:
        {
            const auto& circle = static_cast<const b2CircleShape&>(shape);
            return Circle(b2Mul(xf, circle.m_p), circle.m_radius);
        }
        case b2Shape::e_polygon:
        {
            const auto& polygon = static_cast<const b2PolygonShape&>(shape);
            std::array<b2Vec2, kMaxVertices> world{};
            for (int i = 0; i < polygon.m_count; ++i)
            {
                world[static_cast<std::size_t>(i)] = b2Mul(xf, polygon.m_vertices[i]);
            }
            ConvexShape s = Polygon(world.data(), polygon.m_count);
            s.radius = polygon.m_radius;
            return s;
        }
        case b2Shape::e_edge:
        {
            const auto& edge = static_cast<const b2EdgeShape&>(shape);
            return Segment(b2Mul(xf, edge.m_vertex1), b2Mul(xf, edge.m_vertex2));
        }
        case b2Shape::e_chain:
        default:
        {
            const auto& chain = static_cast<const b2ChainShape&>(shape);
            b2EdgeShape edge;
            chain.GetChildEdge(&edge, child);
            return Segment(b2Mul(xf, edge.m_vertex1), b2Mul(xf, edge.m_vertex2));
        }
    }
}

ShapeSeparation Separate(const ConvexShape& a, const ConvexShape& b)
{
    b2DistanceInput input;
    input.proxyA.Set(a.vertices.data(), a.count, 0.0f);
    input.proxyB.Set(b.vertices.data(), b.count, 0.0f);
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);

    ShapeSeparation result;
    const bool points = a.count == 1 && b.count == 1;
    if (output.distance > kCoreEpsilon || (points && output.distance > 0.0f))
    {
        result.normal = (1.0f / output.distance) * (output.pointB - output.pointA);
        result.distance = output.distance - a.radius - b.radius;
    }
    else
    {
        float best = points ? 0.0f : -std::numeric_limits<float>::max();
        for (int i = 0; i < a.count && a.count > 1; ++i)
        {
            const b2Vec2 n = a.normals[static_cast<std::size_t>(i)];
            const float s = MinProjection(b, n, a.vertices[static_cast<std::size_t>(i)]);
            if (s > best)
            {
                best = s;
                result.normal = n;
            }
        }
        for (int i = 0; i < b.count && b.count > 1; ++i)
        {
            const b2Vec2 n = b.normals[static_cast<std::size_t>(i)];
            const float s = MinProjection(a, n, b.vertices[static_cast<std::size_t>(i)]);
            if (s > best)
            {
                best = s;
                result.normal = -n;
            }
        }
        result.distance = best - a.radius - b.radius;
    }
    result.pointA = output.pointA + a.radius * result.normal;
    result.pointB = output.pointB - b.radius * result.normal;
    return result;
}

namespace
{

// Room for the rounding of GJK's witness points, which grows with the coordinates.
constexpr float kApartMargin = 1e-5f;
// Inside every edge line by this much, GJK finds the overlap and the edge axes give its depth.
constexpr float kInsideMargin = 1e-4f;

// The largest coordinate sum of a circle a and a piece b, plus one: what the rounding grows with.
float ScaleOf(const ConvexShape& a, const ConvexShape& b)
{
    float scale = 1.0f + std::fabs(a.vertices[0].x) + std::fabs(a.vertices[0].y) + a.radius;
    for (int i = 0; i < b.count; ++i)
    {
        const b2Vec2 v = b.vertices[static_cast<std::size_t>(i)];
        scale = std::max(scale, 1.0f + std::fabs(v.x) + std::fabs(v.y));
    }
    return scale;
}

// How far circle a's centre lies outside b's edge lines at most: Separate's edge axes, in its own
// arithmetic.
float OutsideEdges(const ConvexShape& a, const ConvexShape& b)
{
    float best = -std::numeric_limits<float>::max();
    for (int i = 0; i < b.count; ++i)
    {
        const float s =
            MinProjection(a, b.normals[static_cast<std::size_t>(i)], b.vertices[static_cast<std::size_t>(i)]);
        if (s > best)
        {
            best = s;
        }
    }
    return best;
}

}  // namespace

float SeparationForSign(const ConvexShape& a, const ConvexShape& b)
{
    if (a.count == 1 && b.count == 1)
    {
        return CirclesSeparation(a, b);
    }
    if (a.count != 1 || b.count < 3 || b.radius != 0.0f)
    {
        return Separate(a, b).distance;
    }
    // Outside an edge by more than the radius means apart (GJK's distance is never shorter, give or
    // take its rounding), and well inside all of them GJK finds the overlap and this is the depth it
    // reports.
    const float best = OutsideEdges(a, b);
    const float depth = best - a.radius - b.radius;
    if (best <= -kInsideMargin)
    {
        return depth;
    }
    if (best > 0.0f)
    {
        if (a.radius == 0.0f)
        {
            return best;
        }
        if (depth > kApartMargin * ScaleOf(a, b))
        {
            return depth;
        }
    }
    return Separate(a, b).distance;
}

bool BoxDeepInside(const b2AABB& box, const ConvexShape& b)
{
    if (b.count < 3 || b.radius != 0.0f)
    {
        return false;
    }
    const std::array<b2Vec2, 4> corners{box.lowerBound, b2Vec2(box.upperBound.x, box.lowerBound.y),
                                        box.upperBound, b2Vec2(box.lowerBound.x, box.upperBound.y)};
    float scale = 1.0f + std::max(std::fabs(box.lowerBound.x), std::fabs(box.upperBound.x)) +
                  std::max(std::fabs(box.lowerBound.y), std::fabs(box.upperBound.y));
    for (int i = 0; i < b.count; ++i)
    {
        const b2Vec2 v = b.vertices[static_cast<std::size_t>(i)];
        scale = std::max(scale, 1.0f + std::fabs(v.x) + std::fabs(v.y));
    }
    // Each centre's own test reads the edges' distances as well inside by kInsideMargin, and those
    // differ from the corners' by a few roundings of numbers of the scale's size at most.
    const float limit = -(kInsideMargin + 1e-5f * scale);
    for (int i = 0; i < b.count; ++i)
    {
        const std::size_t k = static_cast<std::size_t>(i);
        for (const b2Vec2& c : corners)
        {
            if (!(b2Dot(b.normals[k], c - b.vertices[k]) <= limit))
            {
                return false;
            }
        }
    }
    return true;
}

bool PiecesOverlap(const ConvexShape& a, const ConvexShape& b, bool touching)
{
    if (a.count == 1 && a.radius == 0.0f && b.count >= 3 && b.radius == 0.0f)
    {
        // A point against a bare polygon, as SeparationForSign tells it without the call: outside one
        // edge line (or not a number there, which its projection also counts as outside) is apart
        // whatever the other edges say; well inside all of them, the depth is below zero.
        const b2Vec2 p = a.vertices[0];
        float best = -std::numeric_limits<float>::max();
        for (int i = 0; i < b.count; ++i)
        {
            const std::size_t k = static_cast<std::size_t>(i);
            const float s = b2Dot(b.normals[k], p - b.vertices[k]);
            if (!(s <= 0.0f))
            {
                return false;
            }
            best = s > best ? s : best;
        }
        if (best <= -kInsideMargin)
        {
            return true;
        }
        const float s = Separate(a, b).distance;
        return touching ? s <= 0.0f : s < 0.0f;
    }
    if (a.count != 1 || !(a.radius > 0.0f) || b.count < 2 || b.radius != 0.0f)
    {
        const float s = SeparationForSign(a, b);
        return touching ? s <= 0.0f : s < 0.0f;
    }
    // A circle against a bare polygon or segment: Separate's sign is the distance from its centre to
    // the piece against its radius, unless the two are within rounding of each other.
    const b2Vec2 p = a.vertices[0];
    const bool polygon = b.count >= 3;
    const int edges = polygon ? b.count : 1;
    std::array<float, ConvexShape::kMaxVertices> across{};
    float best = -std::numeric_limits<float>::max();
    constexpr float kMost = std::numeric_limits<float>::max();
    for (int i = 0; i < edges; ++i)
    {
        const std::size_t k = static_cast<std::size_t>(i);
        // MinProjection of the one centre, without its loop: the largest float in place of a number
        // above it or not a number, as its Least with the largest float gives it.
        const float s = b2Dot(b.normals[k], p - b.vertices[k]);
        across[k] = s < kMost ? s : kMost;
        best = across[k] > best ? across[k] : best;
    }
    if (polygon && best <= -kInsideMargin)
    {
        return true;  // well inside: the depth Separate reports, below zero
    }
    const float scale = ScaleOf(a, b);
    const float band = kApartMargin * scale;
    if (polygon && best - a.radius > band)
    {
        return false;  // outside an edge by more than the radius, as SeparationForSign tells it
    }
    // Inside a polygon (or within rounding of its edges) the distance is nothing; outside, the nearest
    // point of the edges is a corner or the foot on an edge's line.
    float d = 0.0f;
    if (!polygon || best > 0.0f)
    {
        float least = std::numeric_limits<float>::max();
        for (int i = 0; i < edges; ++i)
        {
            const std::size_t k = static_cast<std::size_t>(i);
            const b2Vec2 v0 = b.vertices[k];
            const b2Vec2 v1 = b.vertices[(k + 1) % static_cast<std::size_t>(b.count)];
            const b2Vec2 edge = v1 - v0;
            const float along = b2Dot(p - v0, edge);
            const float d2 = along <= 0.0f                ? b2DistanceSquared(p, v0)
                             : along >= b2Dot(edge, edge) ? b2DistanceSquared(p, v1)
                                                          : across[k] * across[k];
            least = std::min(least, d2);
        }
        d = SquareRoot(least);
    }
    if (d < a.radius - band)
    {
        return true;
    }
    // Apart only where GJK's witness points decide, well beyond the core margin of its edge axes.
    if (d > a.radius + band && d > 2.0f * kCoreEpsilon * scale)
    {
        return false;
    }
    const float s = Separate(a, b).distance;
    return touching ? s <= 0.0f : s < 0.0f;
}

bool SweepCircle(const ConvexShape& shape, b2Vec2 origin, float radius, b2Vec2 direction, float maxDistance,
                 SweepHit& hit)
{
    // The swept circle against the shape is a ray against the shape grown by the circle's radius: its
    // edges pushed out along their normals, with a round cap at every vertex.
    const float grown = radius + shape.radius;
    float best = std::numeric_limits<float>::max();
    b2Vec2 bestNormal(0.0f, 0.0f);
    if (shape.count > 1)
    {
        for (int i = 0; i < shape.count; ++i)
        {
            const b2Vec2 n = shape.normals[static_cast<std::size_t>(i)];
            const float approach = b2Dot(n, direction);
            if (approach >= 0.0f)
            {
                continue;
            }
            const b2Vec2 v0 = shape.vertices[static_cast<std::size_t>(i)];
            const b2Vec2 v1 = shape.vertices[static_cast<std::size_t>((i + 1) % shape.count)];
            const b2Vec2 p0 = v0 + grown * n;
            const float t = b2Dot(n, p0 - origin) / approach;
            if (t < 0.0f || t > maxDistance || t >= best)
            {
                continue;
            }
            const b2Vec2 q = origin + t * direction;
            const b2Vec2 edge = v1 - v0;
            const float along = b2Dot(q - p0, edge);
            if (along >= 0.0f && along <= b2Dot(edge, edge))
            {
                best = t;
                bestNormal = n;
            }
        }
    }
    if (grown > 0.0f)
    {
        for (int i = 0; i < shape.count; ++i)
        {
            const b2Vec2 v = shape.vertices[static_cast<std::size_t>(i)];
            float t = 0.0f;
            if (RayCircle(origin, direction, v, grown, maxDistance, t) && t < best)
            {
                best = t;
                bestNormal = (1.0f / grown) * (origin + t * direction - v);
            }
        }
    }
    if (best > maxDistance)
    {
        return false;
    }
    hit.distance = best;
    hit.normal = bestNormal;
    return true;
}

}  // namespace dm::engine::physics
