/*
 * Checks that CirclesOverlap, PolygonCircleOverlap and PolygonCircleSearch give the same answer as
 * Box2D's b2TestOverlap, including on input where rounding decides. Each test lists kinds of
 * cases, from ordinary poses to arbitrary bit patterns, with a function that makes one case from a
 * seeded random stream. ExpectAgreement runs through them, asks a judge for both answers and
 * reports what differs. Many cases are aimed at the overlap boundary, because random shapes would
 * seldom come near enough to show a difference in the last bit.
 */
#include "engine/physics/TriggerOverlap.h"

#include <box2d/b2_distance.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>

namespace dm::engine::physics::testing
{
namespace
{

// Two circles, each with its own pose. The fields are set directly, so a case may hold radii and
// rotations that a real body would not have.
struct CirclePair
{
    b2CircleShape a;
    b2CircleShape b;
    b2Transform xfA;
    b2Transform xfB;
};

// Moves v by a number of neighbouring floats, up for a positive count and down for a negative one;
// one of the loops at most has work to do. Unlike adding a fixed amount, this is the smallest
// possible change at any magnitude.
float Ulps(float v, int ulps)
{
    for (; ulps > 0; --ulps)
    {
        v = std::nextafter(v, std::numeric_limits<float>::infinity());
    }
    for (; ulps < 0; ++ulps)
    {
        v = std::nextafter(v, -std::numeric_limits<float>::infinity());
    }
    return v;
}

// The distance Box2D finds between the two centres (what the overlap test compares with the radii).
float CentreDistance(const CirclePair& p)
{
    // Both centres go to world space through Box2D's own b2Mul, in float, so that the rounding
    // resembles what the overlap test works with.
    const b2Vec2 d = b2Mul(p.xfA, p.a.m_p) - b2Mul(p.xfB, p.b.m_p);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float denormal = std::numeric_limits<float>::denorm_min();

// The random numbers the cases are made of.
struct Draw
{
    std::mt19937 random;
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    float Pick(std::initializer_list<float> values)
    {
        // The candidates are evaluated before the call, so a Uniform among them uses up a random
        // number even if another value is picked.
        return *(values.begin() + std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random));
    }
    // Any of the 2^32 patterns may come out, so this also yields infinities, NaNs and denormals.
    float Bits() { return std::bit_cast<float>(static_cast<std::uint32_t>(random())); }
    /// A pose within range of the origin (scaled), turned anyhow.
    b2Transform Pose(float range, float scale = 1.0f)
    {
        // Each coordinate is drawn in a statement of its own, which fixes their order; as
        // arguments of one call they could be drawn in either.
        const float x = Uniform(-range, range);
        const float y = Uniform(-range, range);
        return {scale * b2Vec2(x, y), b2Rot(Uniform(-7.0f, 7.0f))};
    }
    /// A radius within a few ulps of where distance less it and other is 10 epsilon, or where
    /// distance is both radii.
    float RadiusAtTheBoundary(float distance, float other)
    {
        // For a distance of 3 and another radius of 1 the edge is 2, or about 1.9999988 with the
        // 10 epsilon taken off, which is the margin within which Box2D already calls shapes
        // overlapping.
        const float edge = random() % 2 == 0 ? distance - other - 10.0f * b2_epsilon : distance - other;
        // The remainder runs from 0 to 8, so the shift is between -4 and 4 floats and includes the
        // edge itself.
        return Ulps(edge, static_cast<int>(random() % 9) - 4);
    }
};

// A kind of case, made count times from one random stream.
template <typename Case>
struct Kind
{
    const char* name;
    // The kinds of a test draw from one stream, so changing this number also changes the cases of
    // the kinds listed after it.
    int count;
    std::function<Case()> make;
};

// Expects the replica to agree with Box2D on every case of every kind (judge(case) gives Box2D's
// answer and whether the replica's is the same), and each kind to have cases on both sides.
template <typename Case, std::size_t N, typename Judge>
void ExpectAgreement(const Kind<Case> (&kinds)[N], Judge judge)
{
    for (const Kind<Case>& kind : kinds)
    {
        int overlapping = 0;
        int mismatches = 0;
        for (int i = 0; i < kind.count; ++i)
        {
            const auto [box2d, agrees] = judge(kind.make());
            overlapping += box2d ? 1 : 0;
            // The count goes up for each disagreement, but only the first five of a kind are
            // printed, so that a broad failure does not flood the output.
            if (!agrees && ++mismatches <= 5)
            {
                ADD_FAILURE() << kind.name << ": case " << i << " differs";
            }
        }
        EXPECT_EQ(mismatches, 0) << kind.name;
        // If a kind gave the same answer throughout, a function returning a constant would pass
        // it, so at least one case must overlap and at least one must not.
        EXPECT_GT(overlapping, 0) << kind.name;
        EXPECT_LT(overlapping, kind.count) << kind.name;
    }
}

// Both orders of a pair of circles are compared with Box2D's own test.
TEST(CirclesOverlap, AgreesWithBox2DBitForBitOnEveryKindOfInput)
{
    // The fixed seed makes a reported case number refer to the same case in the next run of the
    // same build.
    Draw draw{std::mt19937(20240611u)};
    const auto general = [&](float range)
    {
        CirclePair p;
        // The local centres stay within a tenth of the range, so the distance between the circles
        // comes mostly from the poses.
        p.a.m_p.Set(draw.Uniform(-range, range) * 0.1f, draw.Uniform(-range, range) * 0.1f);
        p.b.m_p.Set(draw.Uniform(-range, range) * 0.1f, draw.Uniform(-range, range) * 0.1f);
        p.a.m_radius = draw.Uniform(0.01f, 5.0f);
        p.b.m_radius = draw.Uniform(0.01f, 5.0f);
        p.xfA = draw.Pose(range);
        p.xfB = draw.Pose(range);
        return p;
    };
    const Kind<CirclePair> kinds[] = {
        {"anywhere", 400000, [&] { return general(10.0f); }},
        {"at the boundary", 1000000,
         [&]
         {
             // The range changes the size of the coordinates and with it the gap between
             // neighbouring floats, so the boundary is met at several precisions.
             CirclePair p = general(draw.Pick({1.0f, 10.0f, 1000.0f}));
             // The distance does not depend on the radii, so it can be taken before this one is
             // set. The result may be negative when the centres are closer than the first radius.
             p.b.m_radius = draw.RadiusAtTheBoundary(CentreDistance(p), p.a.m_radius);
             return p;
         }},
        {"centres a few epsilon apart", 300000,
         [&]
         {
             CirclePair p = general(1.0f);
             // With equal poses the centres differ just by the local offset, of up to 16 epsilon
             // per axis. Together with radii of zero this falls on both sides of the 10 epsilon
             // margin.
             p.xfB = p.xfA;
             p.b.m_p = p.a.m_p + b2Vec2(draw.Uniform(-16.0f, 16.0f) * b2_epsilon,
                                        draw.Uniform(-16.0f, 16.0f) * b2_epsilon);
             p.a.m_radius = draw.Pick({0.0f, -0.0f, b2_epsilon, draw.Uniform(0.0f, 1.0f)});
             p.b.m_radius = draw.Pick({0.0f, -0.0f, b2_epsilon, draw.Uniform(0.0f, 1.0f)});
             return p;
         }},
        {"negative zeros", 200000,
         [&]
         {
             // Each listed field turns into a zero of random sign one time in three. The two zeros
             // compare equal but can lead to different bits further on.
             CirclePair p = general(1.0f);
             for (float* v : {&p.a.m_p.x, &p.a.m_p.y, &p.b.m_p.x, &p.b.m_p.y, &p.xfA.p.x, &p.xfA.p.y,
                              &p.xfB.p.x, &p.xfB.p.y, &p.xfA.q.s, &p.xfB.q.s, &p.a.m_radius, &p.b.m_radius})
             {
                 *v = draw.random() % 3 == 0 ? draw.Pick({0.0f, -0.0f}) : *v;
             }
             return p;
         }},
        {"large coordinates", 300000,
         [&]
         {
             CirclePair p = general(draw.Pick({1e6f, 1e18f, 1e30f, 3e38f}));
             p.a.m_radius = draw.Uniform(0.0f, 1e6f);
             p.b.m_radius = draw.Pick({draw.Uniform(0.0f, 1e6f), 1e30f, 3e38f});
             return p;
         }},
        {"denormals", 200000,
         [&]
         {
             CirclePair p = general(1e-37f);
             p.a.m_radius = denormal * draw.Uniform(0.0f, 64.0f);
             p.b.m_radius = draw.Pick({0.0f, denormal, 1e-38f, b2_epsilon});
             p.xfB.q.s = draw.Pick({p.xfB.q.s, denormal, -denormal});
             // The other coordinates are so tiny that the centres practically coincide and the
             // pair overlaps. Adding 1 sets some pairs apart, which gives this kind the separate
             // cases that ExpectAgreement asks for.
             p.xfB.p.x += draw.Pick({0.0f, 2.0f * b2_epsilon, 1.0f});
             return p;
         }},
        {"infinities and not a number", 300000,
         [&]
         {
             // Comparisons with NaN are false, so "less than" and "not greater or equal" part ways
             // here; the replica has to agree with Box2D on these too.
             CirclePair p = general(10.0f);
             for (float* v :
                  {&p.a.m_p.x, &p.b.m_p.y, &p.xfA.p.x, &p.xfB.p.y, &p.xfA.q.c, &p.a.m_radius, &p.b.m_radius})
             {
                 *v = draw.random() % 4 == 0 ? draw.Pick({inf, -inf, nan}) : *v;
             }
             return p;
         }},
        {"any bits", 300000,
         [&]
         {
             CirclePair p;
             p.a.m_p.Set(draw.Bits(), draw.Bits());
             p.b.m_p.Set(draw.Bits(), draw.Bits());
             p.a.m_radius = draw.Bits();
             p.b.m_radius = draw.Bits();
             p.xfA.p.Set(draw.Bits(), draw.Bits());
             p.xfB.p.Set(draw.Bits(), draw.Bits());
             // Sine and cosine are drawn independently, so the rotation is not of unit length and
             // no shortcut may assume that it is.
             p.xfA.q.s = draw.Bits();
             p.xfA.q.c = draw.Bits();
             p.xfB.q.s = draw.Bits();
             p.xfB.q.c = draw.Bits();
             return p;
         }},
    };
    ExpectAgreement(kinds,
                    [](const CirclePair& p)
                    {
                        const bool box2d = b2TestOverlap(&p.a, 0, &p.b, 0, p.xfA, p.xfB);
                        // The order of the shapes can change the rounding, so each order is
                        // compared with Box2D's answer for that same order; the two answers need
                        // not be equal to each other.
                        const bool reversed = b2TestOverlap(&p.b, 0, &p.a, 0, p.xfB, p.xfA);
                        const bool agrees = CirclesOverlap(p.a, p.xfA, p.b, p.xfB) == box2d &&
                                            CirclesOverlap(p.b, p.xfB, p.a, p.xfA) == reversed;
                        return std::pair{box2d, agrees};
                    });
}

// Only the polygon's corners, their count and its radius are filled in by the tests. Box2D's
// distance search reads nothing else of it, so normals and centroid are left unset and this
// polygon should not be used for anything that needs them.
struct PolygonCircle
{
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2Transform xfA;
    b2Transform xfB;
};

// Box2D's distance between the polygon and the circle's centre, without radii.
float GjkDistance(const PolygonCircle& p)
{
    b2DistanceInput input;
    input.proxyA.Set(&p.polygon, 0);
    input.proxyB.Set(&p.circle, 0);
    input.transformA = p.xfA;
    input.transformB = p.xfB;
    // Without radii the circle counts as its centre point, so the caller can work out which radius
    // would just reach the polygon.
    input.useRadii = false;
    b2SimplexCache cache;
    // The cache has no initial values of its own. A count of zero tells b2Distance to start afresh
    // instead of from an earlier result.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance;
}

// The polygon comes first, as in every contact Box2D makes of a polygon and a circle.
TEST(PolygonCircleOverlap, AgreesWithBox2DBitForBitOnEveryKindOfInput)
{
    Draw draw{std::mt19937(20240612u)};
    // A convex polygon of 3 to 8 corners about a centre (a box now and then), a circle near it.
    const auto general = [&](float range)
    {
        PolygonCircle p;
        // The remainder is 0 to 5, which gives 3 to 8 corners, the most a Box2D polygon can hold.
        const int count = 3 + static_cast<int>(draw.random() % 6);
        const b2Vec2 centre(draw.Uniform(-range, range) * 0.1f, draw.Uniform(-range, range) * 0.1f);
        const float rx = draw.Uniform(0.05f, 3.0f) * std::max(range * 0.1f, 1.0f);
        const float ry =
            draw.random() % 2 == 0 ? rx : draw.Uniform(0.05f, 3.0f) * std::max(range * 0.1f, 1.0f);
        const float turn = draw.Uniform(0.0f, 6.2831853f);
        for (int i = 0; i < count; ++i)
        {
            // Each corner strays from its even place by at most 0.3 of the spacing, so neighbours
            // stay at least 0.4 of it apart. With eight corners that is 18 of 45 degrees. They
            // keep their counterclockwise order on an ellipse, and the polygon is therefore
            // convex.
            const float angle = turn + 6.2831853f * (static_cast<float>(i) + draw.Uniform(-0.3f, 0.3f)) /
                                           static_cast<float>(count);
            p.polygon.m_vertices[i] = centre + b2Vec2(rx * std::cos(angle), ry * std::sin(angle));
        }
        p.polygon.m_count = count;
        p.polygon.m_radius = draw.Pick({0.0f, b2_polygonRadius});
        p.circle.m_p.Set(draw.Uniform(-range, range) * 0.1f, draw.Uniform(-range, range) * 0.1f);
        p.circle.m_radius = draw.Uniform(0.01f, 3.0f);
        // The smaller scale draws the poses together, so that more of the pairs touch.
        p.xfA = draw.Pose(range, 0.3f);
        p.xfB = draw.Pose(range, 0.3f);
        return p;
    };
    const Kind<PolygonCircle> kinds[] = {
        {"anywhere", 400000, [&] { return general(10.0f); }},
        {"at the boundary", 800000,
         [&]
         {
             PolygonCircle p = general(draw.Pick({1.0f, 10.0f, 1000.0f}));
             // This radius is set last, as the distance needs the finished corners and poses but
             // not the radius.
             p.circle.m_radius = draw.RadiusAtTheBoundary(GjkDistance(p), p.polygon.m_radius);
             return p;
         }},
        {"centred on a corner, an edge or within a few epsilon of one", 300000,
         [&]
         {
             PolygonCircle p = general(1.0f);
             p.xfB = p.xfA;
             const int i = static_cast<int>(draw.random() % static_cast<std::uint32_t>(p.polygon.m_count));
             const b2Vec2 corner = p.polygon.m_vertices[i];
             const b2Vec2 next = p.polygon.m_vertices[(i + 1) % p.polygon.m_count];
             // Half of the cases start from the corner and half from the middle of the edge,
             // places where the nearest feature of the polygon changes or is shared.
             p.circle.m_p = draw.Pick({0.0f, 1.0f}) == 0.0f ? corner : 0.5f * (corner + next);
             // The factor of 0 or 1 leaves half of the centres where they are and shifts the
             // others by up to 16 epsilon per axis.
             p.circle.m_p += (b2_epsilon * draw.Pick({0.0f, 1.0f})) *
                             b2Vec2(draw.Uniform(-16.0f, 16.0f), draw.Uniform(-16.0f, 16.0f));
             p.polygon.m_radius = draw.Pick({0.0f, -0.0f, b2_polygonRadius});
             p.circle.m_radius = draw.Pick({0.0f, -0.0f, b2_epsilon, draw.Uniform(0.0f, 1.0f)});
             return p;
         }},
        // Where the corners tell it without the search, as close to its thresholds as they allow:
        // the radius a few times their room off the boundary, or the centre that far inside an edge.
        {"just off the boundary", 600000,
         [&]
         {
             PolygonCircle p = general(draw.Pick({1.0f, 10.0f, 1000.0f}));
             // The room grows with the polygon's position, as rounding does. At the origin it is 4
             // / 16384, about 0.00024, and the radius ends up half to four times that off the
             // boundary.
             const float room = (1.0f + std::fabs(p.xfA.p.x) + std::fabs(p.xfA.p.y) + 3.0f) / 16384.0f;
             p.circle.m_radius =
                 std::max(0.0f, GjkDistance(p) - p.polygon.m_radius +
                                    draw.Pick({-1.0f, 1.0f}) * room * draw.Uniform(0.5f, 4.0f));
             return p;
         }},
        {"just inside an edge", 300000,
         [&]
         {
             PolygonCircle p = general(draw.Pick({1.0f, 10.0f}));
             const int i = static_cast<int>(draw.random() % static_cast<std::uint32_t>(p.polygon.m_count));
             const b2Vec2 v = p.polygon.m_vertices[i];
             const b2Vec2 edge = p.polygon.m_vertices[(i + 1) % p.polygon.m_count] - v;
             // The corners run counterclockwise, so a quarter turn of the edge to the left points
             // into the polygon; dividing by the length makes it a unit vector.
             const b2Vec2 inward = (1.0f / edge.Length()) * b2Vec2(-edge.y, edge.x);
             const float scale = 1.0f + std::fabs(v.x) + std::fabs(v.y);
             // Negative offsets put the centre just outside the edge and positive ones inside. For
             // a corner at (1, 0) the scale is 2, and the offset runs from about -0.00098 to
             // 0.00195.
             p.circle.m_p = v + draw.Uniform(0.0f, 1.0f) * edge +
                            (scale * draw.Uniform(-8.0f, 16.0f) / 16384.0f) * inward;
             p.circle.m_radius = draw.Pick({0.0f, b2_epsilon, draw.Uniform(0.0f, 0.01f)});
             p.polygon.m_radius = draw.Pick({0.0f, b2_polygonRadius});
             // Sharing one pose keeps the circle's local centre in the polygon's frame, where the
             // offset from the edge was measured.
             p.xfB = p.xfA;
             return p;
         }},
        {"negative zeros", 200000,
         [&]
         {
             // Zeroing single coordinates can bend the polygon out of its convex shape; the
             // answers still have to match.
             PolygonCircle p = general(1.0f);
             for (float* v : {&p.polygon.m_vertices[0].x, &p.polygon.m_vertices[1].y, &p.circle.m_p.x,
                              &p.circle.m_p.y, &p.xfA.p.x, &p.xfA.p.y, &p.xfB.p.x, &p.xfB.p.y, &p.xfA.q.s,
                              &p.xfB.q.s, &p.circle.m_radius})
             {
                 *v = draw.random() % 3 == 0 ? draw.Pick({0.0f, -0.0f}) : *v;
             }
             return p;
         }},
        {"large coordinates", 200000,
         [&]
         {
             PolygonCircle p = general(draw.Pick({1e6f, 1e18f, 1e30f, 3e38f}));
             p.circle.m_radius = draw.Pick({draw.Uniform(0.0f, 1e6f), 1e30f, 3e38f});
             return p;
         }},
        {"denormals", 200000,
         [&]
         {
             PolygonCircle p = general(1.0f);
             for (int i = 0; i < p.polygon.m_count; ++i)
             {
                 // Each corner is shrunk on its own, so some polygons fall partly or wholly
                 // together at their local origin and have edges of almost no length.
                 p.polygon.m_vertices[i] *= draw.Pick({1.0f, 1e-38f, denormal});
             }
             p.circle.m_p *= draw.Pick({1.0f, 1e-38f, denormal});
             p.circle.m_radius = draw.Pick({0.0f, denormal, 1e-38f, b2_epsilon, 1.0f});
             p.xfB.q.s = draw.Pick({p.xfB.q.s, denormal, -denormal});
             return p;
         }},
        {"infinities and not a number", 300000,
         [&]
         {
             // Corner 2 exists in each case, as a polygon here has at least three corners.
             PolygonCircle p = general(10.0f);
             for (float* v : {&p.polygon.m_vertices[0].x, &p.polygon.m_vertices[2].y, &p.circle.m_p.y,
                              &p.xfA.p.x, &p.xfB.p.y, &p.xfA.q.c, &p.polygon.m_radius, &p.circle.m_radius})
             {
                 *v = draw.random() % 5 == 0 ? draw.Pick({inf, -inf, nan}) : *v;
             }
             return p;
         }},
        {"any bits", 300000,
         [&]
         {
             PolygonCircle p;
             // The count alone is kept in its range, because it limits the reads from the array of
             // corners; the other values may be anything.
             p.polygon.m_count = 3 + static_cast<int>(draw.random() % 6);
             for (int i = 0; i < p.polygon.m_count; ++i)
             {
                 p.polygon.m_vertices[i].Set(draw.Bits(), draw.Bits());
             }
             p.polygon.m_radius = draw.Bits();
             p.circle.m_p.Set(draw.Bits(), draw.Bits());
             p.circle.m_radius = draw.Bits();
             p.xfA.p.Set(draw.Bits(), draw.Bits());
             p.xfB.p.Set(draw.Bits(), draw.Bits());
             p.xfA.q.s = draw.Bits();
             p.xfA.q.c = draw.Bits();
             p.xfB.q.s = draw.Bits();
             p.xfB.q.c = draw.Bits();
             return p;
         }},
    };
    ExpectAgreement(
        kinds,
        [](const PolygonCircle& p)
        {
            const bool box2d = b2TestOverlap(&p.polygon, 0, &p.circle, 0, p.xfA, p.xfB);
            // The search alone as well, which the corners spare on most of these.
            const bool search =
                PolygonCircleSearch(p.polygon, p.xfA, p.circle, p.xfB, b2Mul(p.xfB, p.circle.m_p));
            // Both functions must match. Otherwise a wrong answer of the search could hide behind
            // cases that PolygonCircleOverlap settles from the corners.
            return std::pair{
                box2d, PolygonCircleOverlap(p.polygon, p.xfA, p.circle, p.xfB) == box2d && search == box2d};
        });
}

}  // namespace
}  // namespace dm::engine::physics::testing
