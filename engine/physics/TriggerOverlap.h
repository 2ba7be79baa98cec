#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace dm::engine::physics
{

/// Box2D's radii step on the distance between two shapes' cores, and b2TestOverlap's test of its
/// result: apart only when farther than both radii and than b2_epsilon, and then by the distance less
/// their sum; overlapping below 10 b2_epsilon.
inline bool WithinRadii(float distance, float radiusA, float radiusB)
{
    const float radii = radiusA + radiusB;
    if (!(distance > radii && distance > b2_epsilon))
    {
        return true;
    }
    return distance - radii < 10.0f * b2_epsilon;
}

/// b2TestOverlap of two circles, the same bit for bit: Box2D's distance of one vertex each (their
/// centres placed by b2Mul, the length of their difference), then its radii step. Box2D's distance
/// runs its whole search for these two vertices only to find nothing better.
inline bool CirclesOverlap(const b2CircleShape& a, const b2Transform& xfA, const b2CircleShape& b,
                           const b2Transform& xfB)
{
    return WithinRadii(b2Distance(b2Mul(xfA, a.m_p), b2Mul(xfB, b.m_p)), a.m_radius, b.m_radius);
}

/// b2TestOverlap of a polygon a (3 to b2_maxPolygonVertices corners) and a circle's centre wB where the
/// corners alone tell it: 1 overlapping, 0 apart, -1 left to the search. Box2D's search works on the hull of
/// the corners as b2Mul places them; what it reports is the distance from the centre to a point within
/// rounding of that hull (its weights sum to one within rounding), and it ends only when no corner comes
/// nearer than rounding allows, so it is the hull's distance give or take some 2^-20 of the largest
/// coordinate (each step comes nearer, so it ends long before its iteration limit). Told in the polygon's
/// frame, which a rotation of length one within 2^-20 keeps to as much again: beyond the corners' box by
/// clearly more than the radii is apart; clearly nearer than the radii to a point of an edge is overlapping;
/// and clearly left of every edge is inside the hull (by winding, convex or not), where every simplex edge
/// the search makes is as long as that depth and it ends in a triangle about the centre or below b2_epsilon:
/// overlapping whatever the radii. The room left is 2^-14 of the largest coordinate.
inline int PolygonCircleToldByCorners(const b2PolygonShape& a, const b2Transform& xfA, b2Vec2 wB, float radii)
{
    const b2Vec2 p = b2MulT(xfA, wB);
    const int n = a.m_count;
    b2Vec2 lower = a.m_vertices[0];
    b2Vec2 upper = lower;
    // Not finite when any coordinate is not, which the box may have dropped.
    float sum = p.x + p.y + lower.x + lower.y + radii;
    for (int i = 1; i < n; ++i)
    {
        const b2Vec2 v = a.m_vertices[i];
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
        sum += v.x + v.y;
    }
    const float length = xfA.q.c * xfA.q.c + xfA.q.s * xfA.q.s;
    // The largest coordinate plus one, what the rounding grows with (at most 2^40, so that squares stay
    // far from overflow).
    const float scale = 1.0f + std::max(std::max(std::max(-lower.x, upper.x), std::max(-lower.y, upper.y)),
                                        std::max(std::max(std::fabs(p.x), std::fabs(p.y)), radii));
    constexpr float kLargest = 1099511627776.0f;
    if (!(sum - sum == 0.0f && scale <= kLargest && radii >= 0.0f &&
          std::fabs(length - 1.0f) <= 1.0f / 1048576.0f))
    {
        return -1;
    }
    const float room = scale * (1.0f / 16384.0f);
    const float gap =
        std::max(std::max(lower.x - p.x, p.x - upper.x), std::max(lower.y - p.y, p.y - upper.y));
    if (gap > radii + 10.0f * b2_epsilon + room)
    {
        return 0;
    }
    // Left of an edge by 4·room·scale is at least room·4/3 from its line, an edge being shorter than
    // 3·scale.
    const float least = 4.0f * room * scale;
    const float reach = radii - room;
    const float within = reach > 0.0f ? reach * reach : -1.0f;
    bool inside = true;
    for (int i = 0; i < n; ++i)
    {
        const b2Vec2 v = a.m_vertices[i];
        const b2Vec2 w = a.m_vertices[i + 1 < n ? i + 1 : 0];
        const b2Vec2 e = w - v;
        const b2Vec2 d = p - v;
        if (b2Cross(e, d) >= least)
        {
            continue;
        }
        inside = false;
        const float along = b2Dot(d, e);
        const float span = b2Dot(e, e);
        const b2Vec2 foot = along <= 0.0f ? v : along >= span ? w : v + (along / span) * e;
        if (b2DistanceSquared(p, foot) < within)
        {
            return 1;
        }
    }
    return inside ? 1 : -1;
}

/// b2TestOverlap of a polygon a and a circle whose centre b2Mul places at wB, the same bit for bit:
/// Box2D's distance (GJK from an empty cache, with the operations of b2_math.h in its order)
/// specialised to a second shape of one vertex, then its radii step. The circle's support is always its
/// centre, so a new simplex vertex is a duplicate exactly when its polygon vertex is. A search that runs
/// out of iterations (Box2D then reads weights it never set) is left to Box2D itself. Out of line: most
/// pairs are told without it.
[[gnu::noinline]] inline bool PolygonCircleSearch(const b2PolygonShape& a, const b2Transform& xfA,
                                                  const b2CircleShape& b, const b2Transform& xfB, b2Vec2 wB)
{
    struct Vertex
    {
        b2Vec2 wA;
        b2Vec2 w;
        float weight;
        int index;
    };
    const auto vertexOf = [&](int index)
    {
        const b2Vec2 wA = b2Mul(xfA, a.m_vertices[index]);
        return Vertex{wA, wB - wA, 0.0f, index};
    };
    std::array<Vertex, 3> v{vertexOf(0), {}, {}};
    v[0].weight = 1.0f;
    int count = 1;
    constexpr int kMaxIterations = 20;
    int iteration = 0;
    for (; iteration < kMaxIterations; ++count)
    {
        std::array<int, 3> saved{};
        const int savedCount = count;
        for (int i = 0; i < count; ++i)
        {
            saved[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)].index;
        }
        // The weights of two vertices on the segment between them, and one vertex alone.
        const auto segment = [](Vertex& p, Vertex& q, float dp, float dq)
        {
            const float inv = 1.0f / (dp + dq);
            p.weight = dp * inv;
            q.weight = dq * inv;
        };
        const auto alone = [&v, &count](std::size_t k)
        {
            v[k].weight = 1.0f;
            count = 1;
            v[0] = v[k];
        };
        if (count == 2)
        {
            const b2Vec2 e12 = v[1].w - v[0].w;
            const float d12_2 = -b2Dot(v[0].w, e12);
            const float d12_1 = b2Dot(v[1].w, e12);
            if (d12_2 <= 0.0f)
            {
                alone(0);
            }
            else if (d12_1 <= 0.0f)
            {
                alone(1);
            }
            else
            {
                segment(v[0], v[1], d12_1, d12_2);
            }
        }
        else if (count == 3)
        {
            const b2Vec2 w1 = v[0].w;
            const b2Vec2 w2 = v[1].w;
            const b2Vec2 w3 = v[2].w;
            const b2Vec2 e12 = w2 - w1;
            const float d12_1 = b2Dot(w2, e12);
            const float d12_2 = -b2Dot(w1, e12);
            const b2Vec2 e13 = w3 - w1;
            const float d13_1 = b2Dot(w3, e13);
            const float d13_2 = -b2Dot(w1, e13);
            const b2Vec2 e23 = w3 - w2;
            const float d23_1 = b2Dot(w3, e23);
            const float d23_2 = -b2Dot(w2, e23);
            const float n123 = b2Cross(e12, e13);
            const float d123_1 = n123 * b2Cross(w2, w3);
            const float d123_2 = n123 * b2Cross(w3, w1);
            const float d123_3 = n123 * b2Cross(w1, w2);
            // Box2D's regions in its order; a segment keeps its vertices' order, the third one first
            // where it ends the segment from the second.
            if (d12_2 <= 0.0f && d13_2 <= 0.0f)
            {
                alone(0);
            }
            else if (d12_1 > 0.0f && d12_2 > 0.0f && d123_3 <= 0.0f)
            {
                segment(v[0], v[1], d12_1, d12_2);
                count = 2;
            }
            else if (d13_1 > 0.0f && d13_2 > 0.0f && d123_2 <= 0.0f)
            {
                segment(v[0], v[2], d13_1, d13_2);
                count = 2;
                v[1] = v[2];
            }
            else if (d12_1 <= 0.0f && d23_2 <= 0.0f)
            {
                alone(1);
            }
            else if (d13_1 <= 0.0f && d23_1 <= 0.0f)
            {
                alone(2);
            }
            else if (d23_1 > 0.0f && d23_2 > 0.0f && d123_1 <= 0.0f)
            {
                segment(v[1], v[2], d23_1, d23_2);
                count = 2;
                v[0] = v[2];
            }
            else
            {
                // The origin is inside the triangle: the witness points coincide.
                return true;
            }
        }
        b2Vec2 d;
        if (count == 1)
        {
            d = -v[0].w;
        }
        else
        {
            const b2Vec2 e12 = v[1].w - v[0].w;
            d = b2Cross(e12, -v[0].w) > 0.0f ? b2Cross(1.0f, e12) : b2Cross(e12, 1.0f);
        }
        if (d.LengthSquared() < b2_epsilon * b2_epsilon)
        {
            break;
        }
        const b2Vec2 search = b2MulT(xfA.q, -d);
        int best = 0;
        float bestValue = b2Dot(a.m_vertices[0], search);
        for (int i = 1; i < a.m_count; ++i)
        {
            const float value = b2Dot(a.m_vertices[i], search);
            if (value > bestValue)
            {
                best = i;
                bestValue = value;
            }
        }
        ++iteration;
        if (std::find(saved.begin(), saved.begin() + savedCount, best) != saved.begin() + savedCount)
        {
            break;
        }
        v[static_cast<std::size_t>(count)] = vertexOf(best);
    }
    if (iteration == kMaxIterations)
    {
        return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
    }
    b2Vec2 pa = v[0].wA;
    b2Vec2 pb = wB;
    if (count == 2)
    {
        pa = v[0].weight * v[0].wA + v[1].weight * v[1].wA;
        pb = v[0].weight * wB + v[1].weight * wB;
    }
    return WithinRadii(b2Distance(pa, pb), a.m_radius, b.m_radius);
}

/// b2TestOverlap of a polygon a and a circle b, the same bit for bit: told by the corners where they
/// tell it, by Box2D's search where not.
inline bool PolygonCircleOverlap(const b2PolygonShape& a, const b2Transform& xfA, const b2CircleShape& b,
                                 const b2Transform& xfB)
{
    const b2Vec2 wB = b2Mul(xfB, b.m_p);
    if (a.m_count >= 3 && a.m_count <= b2_maxPolygonVertices)
    {
        const int told = PolygonCircleToldByCorners(a, xfA, wB, a.m_radius + b.m_radius);
        if (told >= 0)
        {
            return told == 1;
        }
    }
    return PolygonCircleSearch(a, xfA, b, xfB, wB);
}

/// b2TestOverlap of two one-piece shapes, a as Box2D's contact has it first.
inline bool TriggerOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB)
{
    if (a.GetType() == b2Shape::e_circle && b.GetType() == b2Shape::e_circle)
    {
        return CirclesOverlap(static_cast<const b2CircleShape&>(a), xfA, static_cast<const b2CircleShape&>(b),
                              xfB);
    }
    if (a.GetType() == b2Shape::e_polygon && b.GetType() == b2Shape::e_circle)
    {
        return PolygonCircleOverlap(static_cast<const b2PolygonShape&>(a), xfA,
                                    static_cast<const b2CircleShape&>(b), xfB);
    }
    return b2TestOverlap(&a, 0, &b, 0, xfA, xfB);
}

}  // namespace dm::engine::physics
