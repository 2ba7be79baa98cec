#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include <array>
#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

class b2Shape;

namespace dm::engine::physics
{

/// std::sqrt of a square or a sum of squares (never below zero, perhaps not a number), always inline:
/// the instruction rounds as the library does, and gives a not-a-number back as it came; what the
/// compiler may call instead is there only to set errno for a negative.
inline float SquareRoot(float x)
{
#if defined(__SSE__)
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x)));
#else
    return std::sqrt(x);
#endif
}

/// One convex piece of a collider in world space: a point (circle), a segment or a polygon, rounded
/// by radius. All query geometry is done on these, in single precision, without Box2D's polygon skin.
struct ConvexShape
{
    static constexpr int kMaxVertices = 8;

    std::array<b2Vec2, kMaxVertices> vertices{};
    /// Outward normal of the edge from vertex i to vertex i + 1 (a segment has both sides).
    std::array<b2Vec2, kMaxVertices> normals{};
    int count = 0;
    float radius = 0.0f;

    static ConvexShape Circle(b2Vec2 centre, float radius);
    /// A counter-clockwise convex polygon of 3 to kMaxVertices points.
    static ConvexShape Polygon(const b2Vec2* points, int count);
    static ConvexShape Segment(b2Vec2 a, b2Vec2 b);
    /// Child `child` of a Box2D shape placed by transform.
    static ConvexShape FromShape(const b2Shape& shape, int child, const b2Transform& transform);

    b2AABB Bounds() const;
};

// Inline: most queries probe with a circle, whose bounds then need no loop.
inline ConvexShape ConvexShape::Circle(b2Vec2 centre, float r)
{
    ConvexShape s;
    s.vertices[0] = centre;
    s.count = 1;
    s.radius = r;
    return s;
}

// Inline: every query makes the bounds of its probe, and most pieces' are remade as they move.
inline b2AABB ConvexShape::Bounds() const
{
    b2AABB box;
    box.lowerBound = vertices[0];
    box.upperBound = vertices[0];
    for (int i = 1; i < count; ++i)
    {
        box.lowerBound = b2Min(box.lowerBound, vertices[static_cast<std::size_t>(i)]);
        box.upperBound = b2Max(box.upperBound, vertices[static_cast<std::size_t>(i)]);
    }
    const b2Vec2 r(radius, radius);
    box.lowerBound -= r;
    box.upperBound += r;
    return box;
}

/// Minimum separation of two convex shapes.
struct ShapeSeparation
{
    /// Signed: negative when the shapes overlap, by the depth of the overlap.
    float distance = 0.0f;
    /// Unit vector from a toward b: moving b by −normal·distance makes the two just touch.
    b2Vec2 normal{0.0f, 1.0f};
    b2Vec2 pointA{0.0f, 0.0f};
    b2Vec2 pointB{0.0f, 0.0f};
};

/// Exact for circles, segments and polygons: GJK when the cores are apart, the separating axes of the
/// edges when they overlap. Two circles on the same centre report the normal (0, 1).
ShapeSeparation Separate(const ConvexShape& a, const ConvexShape& b);

/// Separate(a, b).distance where its sign is all a query needs: the same sign always, and the same
/// value when they overlap. Two circles (or points) skip GJK; so does a circle against a bare polygon
/// when its centre is well inside every edge, or outside one by clearly more than its radius.
float SeparationForSign(const ConvexShape& a, const ConvexShape& b);

/// Separate(a, b).distance of two circles (or points): what b2Distance does with two single points, in
/// its own arithmetic; the witness points are the points, and their distance is the length of their
/// difference.
inline float CirclesSeparation(const ConvexShape& a, const ConvexShape& b)
{
    const b2Vec2 d = a.vertices[0] - b.vertices[0];
    float core = SquareRoot(d.x * d.x + d.y * d.y);
    if (!(core > 0.0f))
    {
        core = 0.0f;  // Separate's edge axes then find nothing better than touching
    }
    return core - a.radius - b.radius;
}

/// Overlaps for all but two circles.
bool PiecesOverlap(const ConvexShape& a, const ConvexShape& b, bool touching);

/// Whether every point of box lies so deep inside the bare polygon b that Overlaps of a circle of any
/// radius centred there with b is true, told from the box's corners alone (an edge line's distance is
/// greatest at one of them; the margin covers the rounding in between).
bool BoxDeepInside(const b2AABB& box, const ConvexShape& b);

/// Whether Separate(a, b).distance is below zero (touching: at most zero), always its answer. Two
/// circles, the commonest pair of a query, are told here without a call; a circle against a bare
/// polygon or segment is told by its centre's distance to the edges, with GJK only when that is within
/// rounding of the radius.
inline bool Overlaps(const ConvexShape& a, const ConvexShape& b, bool touching)
{
    if (a.count == 1 && b.count == 1)
    {
        const float s = CirclesSeparation(a, b);
        return touching ? s <= 0.0f : s < 0.0f;
    }
    return PiecesOverlap(a, b, touching);
}

struct SweepHit
{
    float distance = 0.0f;
    b2Vec2 normal{0.0f, 0.0f};
};

/// The first contact of a circle of `radius` moving from origin along the unit direction for at
/// most maxDistance against shape (a ray when radius is 0). The caller excludes a start inside shape.
bool SweepCircle(const ConvexShape& shape, b2Vec2 origin, float radius, b2Vec2 direction, float maxDistance,
                 SweepHit& hit);

}  // namespace dm::engine::physics
