/*
 * Checks the fast sign functions SeparationForSign and Overlaps against Separate, which serves as
 * the reference, and SquareRoot against std::sqrt. Box, Hexagon and ProbePoints build shapes and
 * the points around their edges where rounding is most likely to flip a sign. The sweeps feed each
 * probe to the fast and the reference function and compare signs, and also compare values where
 * SeparationForSign reports an overlap. They count probes on both sides of the border, so a sweep
 * that drifts to one side fails instead of passing without testing much.
 */
#include "engine/physics/ConvexShape.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace dm::engine::physics::testing
{
namespace
{

// Takes half extents, so Box({0, -1}, 10, 3, 0) spans x from -10 to 10 and y from -4 to 2. The
// corners run counterclockwise, and they are turned about the box's own centre before being moved
// to the given one.
ConvexShape Box(b2Vec2 centre, float hx, float hy, float degrees)
{
    // b2Rot takes radians, hence the conversion from degrees.
    const b2Rot q(degrees * 3.14159265f / 180.0f);
    const std::array<b2Vec2, 4> local{b2Vec2(-hx, -hy), b2Vec2(hx, -hy), b2Vec2(hx, hy), b2Vec2(-hx, hy)};
    std::array<b2Vec2, 4> world{};
    for (std::size_t i = 0; i < local.size(); ++i)
    {
        world[i] = centre + b2Mul(q, local[i]);
    }
    return ConvexShape::Polygon(world.data(), 4);
}

// Corners lie at distance r from the centre, 60 degrees apart and counterclockwise, the first
// straight to the right: Hexagon({-6.25f, 3.5f}, 2) starts at (-4.25, 3.5).
ConvexShape Hexagon(b2Vec2 centre, float r)
{
    std::array<b2Vec2, 6> points{};
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const float a = static_cast<float>(i) * 3.14159265f / 3.0f;
        points[i] = centre + b2Vec2(r * std::cos(a), r * std::sin(a));
    }
    return ConvexShape::Polygon(points.data(), 6);
}

// The points a query meets on a polygon: a grid of exact binary fractions (on the axis-aligned edges
// exactly), every vertex, and points a hair to either side of every edge.
std::vector<b2Vec2> ProbePoints(const ConvexShape& shape)
{
    std::vector<b2Vec2> points;
    const b2AABB box = shape.Bounds();
    // Flooring and then stepping back a half starts the grid on a multiple of 0.5, and 0.125 is a
    // power of two, so the sums stay exact at these sizes. Bounds of exactly -1 and 1 give -1.5,
    // -1.375 and so on to 1.5, which lands on both edges.
    for (float x = std::floor(box.lowerBound.x) - 0.5f; x <= box.upperBound.x + 0.5f; x += 0.125f)
    {
        for (float y = std::floor(box.lowerBound.y) - 0.5f; y <= box.upperBound.y + 0.5f; y += 0.125f)
        {
            points.emplace_back(x, y);
        }
    }
    // Distances along an edge's normal: zero for the edge itself, then pairs of opposite sign so
    // that both sides are probed at the same distance.
    const std::array<float, 9> offsets{0.0f, 1e-6f, -1e-6f, 5e-5f, -5e-5f, 1e-4f, -1e-4f, 2e-4f, -2e-4f};
    for (int i = 0; i < shape.count; ++i)
    {
        const b2Vec2 v0 = shape.vertices[static_cast<std::size_t>(i)];
        // The modulo closes the loop: the last edge runs back to vertex 0.
        const b2Vec2 v1 = shape.vertices[static_cast<std::size_t>((i + 1) % shape.count)];
        const b2Vec2 n = shape.normals[static_cast<std::size_t>(i)];
        points.push_back(v0);
        // Stops short of 1 because the far end of this edge is the start of the next one, which
        // probes it with its own normal.
        for (const float along : {0.0f, 0.25f, 0.5f, 0.999f})
        {
            for (const float off : offsets)
            {
                points.push_back(v0 + along * (v1 - v0) + off * n);
            }
        }
    }
    return points;
}

// The fast function promises less than Separate: its sign must agree everywhere, its value only
// where the shapes touch or overlap. For a point outside, it may return some other positive
// number.
TEST(PointSigns, AgreeWithSeparateInsideOutsideOnEdgesAndAHairAway)
{
    const std::vector<ConvexShape> shapes{
        Box({0, 0}, 1, 1, 0),           Box({0, -1}, 10, 3, 0),     Box({5.3f, -2.7f}, 1.5f, 0.5f, 30),
        Box({8, 0.5f}, 0.4f, 0.4f, 45), Hexagon({-6.25f, 3.5f}, 2), Box({-7, 3.5f}, 1.5f, 1, 0),
    };
    int inside = 0;
    int outside = 0;
    for (const ConvexShape& shape : shapes)
    {
        for (const b2Vec2 p : ProbePoints(shape))
        {
            // A point is written as a circle of radius zero.
            const ConvexShape point = ConvexShape::Circle(p, 0.0f);
            const float exact = Separate(point, shape).distance;
            const float fast = SeparationForSign(point, shape);
            // The two comparisons together tell negative, zero and positive apart. A fast result
            // of 0 against an exact -1e-7 would pass this line and fail the next.
            ASSERT_EQ(fast <= 0.0f, exact <= 0.0f) << p.x << ", " << p.y;
            ASSERT_EQ(fast < 0.0f, exact < 0.0f) << p.x << ", " << p.y;
            if (exact <= 0.0f)
            {
                ASSERT_EQ(fast, exact) << "the depth of an overlap at " << p.x << ", " << p.y;
            }
            // Overlaps tells a point against a bare polygon on its own: the same sign.
            ASSERT_EQ(Overlaps(point, shape, true), exact <= 0.0f) << p.x << ", " << p.y;
            // With false as the last argument a touch does not count, so a point whose distance is
            // exactly 0 must give true above and false here.
            ASSERT_EQ(Overlaps(point, shape, false), exact < 0.0f) << p.x << ", " << p.y;
            (exact <= 0.0f ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

// The old answer is Separate's distance: between two circles (points) the very value; for a circle
// against a polygon the same sign always and the same value when they overlap. The circles are placed
// at random, and a radius away from edges and corners give or take a hair.
TEST(CircleSigns, AgreeWithSeparateAtRandomTangentAndAHairAway)
{
    // A fixed seed repeats the same cases on each run, so the index printed by a failure leads
    // back to the same shapes.
    std::mt19937 random(7);
    const auto uniform = [&random](float lo, float hi)
    { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const std::array<float, 7> hairs{0.0f, 1e-6f, -1e-6f, 1e-4f, -1e-4f, 3e-3f, -3e-3f};
    int overlaps = 0;
    int apart = 0;
    for (int i = 0; i < 3000; ++i)
    {
        const b2Vec2 centre(uniform(-60, 60), uniform(-60, 60));
        // Every fifth circle is a point, and so is every seventh partner below, so indices such as
        // 0, 35 and 70 compare two points.
        const float r = i % 5 == 0 ? 0.0f : uniform(0.05f, 2);
        const ConvexShape other = ConvexShape::Circle(centre + b2Vec2(uniform(-3, 3), uniform(-3, 3)),
                                                      i % 7 == 0 ? 0.0f : uniform(0.05f, 2));
        const ConvexShape circle = ConvexShape::Circle(centre, r);
        ASSERT_EQ(SeparationForSign(circle, other), Separate(circle, other).distance) << i;
        // A circle against itself has coinciding centres, so there is no direction between them to
        // measure along, and the values must still be equal.
        ASSERT_EQ(SeparationForSign(circle, circle), Separate(circle, circle).distance) << i;
        // Overlaps tells two circles apart without SeparationForSign: the same sign, tangent included.
        const ConvexShape tangent =
            ConvexShape::Circle(centre + b2Vec2(r + other.radius, 0.0f), other.radius);
        // A random partner, one placed to touch on the right as closely as rounding allows, and
        // the concentric case.
        for (const ConvexShape& b : {other, tangent, circle})
        {
            const float exact = Separate(circle, b).distance;
            ASSERT_EQ(Overlaps(circle, b, true), exact <= 0.0f) << i;
            ASSERT_EQ(Overlaps(circle, b, false), exact < 0.0f) << i;
        }

        const ConvexShape polygon = i % 3 == 0
                                        ? Hexagon(centre, uniform(0.5f, 4))
                                        : Box(centre, uniform(0.2f, 6), uniform(0.2f, 6), uniform(0, 90));
        std::vector<b2Vec2> probes{centre + b2Vec2(uniform(-8, 8), uniform(-8, 8))};
        for (int k = 0; k < polygon.count; ++k)
        {
            const b2Vec2 v0 = polygon.vertices[static_cast<std::size_t>(k)];
            const b2Vec2 v1 = polygon.vertices[static_cast<std::size_t>((k + 1) % polygon.count)];
            const b2Vec2 n = polygon.normals[static_cast<std::size_t>(k)];
            // Consecutive edges take consecutive hairs, wrapping at the end of the list: a box at
            // i = 5 uses entries 5, 6, 0 and 1.
            const float hair = hairs[static_cast<std::size_t>(i + k) % hairs.size()];
            // Puts the centre a radius plus a hair from the edge, so the rim all but touches it.
            // With r = 0.5 and a hair of 1e-4 the centre is 0.5001 away and the gap is about 1e-4.
            probes.push_back(v0 + uniform(0, 1) * (v1 - v0) + (r + hair) * n);
            // Both kinds of polygon are symmetric about their centre, so the ray from there
            // through a vertex leaves between the normals of its two edges. A circle placed on it
            // is nearest to the vertex and not to an edge.
            b2Vec2 corner = v0 - centre;
            corner.Normalize();
            probes.push_back(v0 + (r + hair) * corner);
        }
        for (const b2Vec2 p : probes)
        {
            const ConvexShape probe = ConvexShape::Circle(p, r);
            const float exact = Separate(probe, polygon).distance;
            const float fast = SeparationForSign(probe, polygon);
            ASSERT_EQ(fast <= 0.0f, exact <= 0.0f) << i << ": " << p.x << ", " << p.y << " r " << r;
            ASSERT_EQ(fast < 0.0f, exact < 0.0f) << i << ": " << p.x << ", " << p.y << " r " << r;
            if (exact <= 0.0f)
            {
                ASSERT_EQ(fast, exact) << "the depth of an overlap, " << i;
            }
            (exact <= 0.0f ? overlaps : apart) += 1;
        }
    }
    EXPECT_GT(overlaps, 3000);
    EXPECT_GT(apart, 3000);
}

// Overlaps is Separate's sign, strict and touching, wherever a query's circle meets a polygon or a
// chain's segment: at random, a radius from edges and corners give or take a hair, just inside a
// polygon's edges, and far from the origin where the rounding is coarse.
TEST(OverlapSigns, AgreeWithSeparateAroundPolygonsAndSegments)
{
    std::mt19937 random(11);
    const auto uniform = [&random](float lo, float hi)
    { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const std::array<float, 9> hairs{0.0f, 1e-6f, -1e-6f, 2e-5f, -2e-5f, 1e-4f, -1e-4f, 3e-3f, -3e-3f};
    int overlaps = 0;
    int apart = 0;
    for (int i = 0; i < 3000; ++i)
    {
        // Every fourth case may lie as far as 900 from the origin on either axis. Neighbouring
        // floats there are about 6e-5 apart, so the smaller hairs vanish in rounding and both
        // functions must round to the same side.
        const float reach = i % 4 == 0 ? 900.0f : 60.0f;
        const b2Vec2 centre(uniform(-reach, reach), uniform(-reach, reach));
        // Every ninth radius is no larger than 1e-4, about the size of the hairs. With r = 5e-5
        // and a hair of -3e-3 the sum is negative and the probe lands on the other side of the
        // edge.
        const float r = i % 9 == 0 ? uniform(0.0f, 1e-4f) : uniform(0.05f, 2);
        const ConvexShape piece =
            i % 3 == 0   ? ConvexShape::Segment(centre, centre + b2Vec2(uniform(-6, 6), uniform(-6, 6)))
            : i % 3 == 1 ? Hexagon(centre, uniform(0.5f, 4))
                         : Box(centre, uniform(0.2f, 6), uniform(0.2f, 6), uniform(0, 90));
        std::vector<b2Vec2> probes{centre + b2Vec2(uniform(-8, 8), uniform(-8, 8))};
        // A segment has two vertices but a single edge. The loop visits both ends for the corner
        // probes and reads only the first normal.
        const int edges = piece.count == 2 ? 1 : piece.count;
        for (int k = 0; k < piece.count; ++k)
        {
            const b2Vec2 v0 = piece.vertices[static_cast<std::size_t>(k)];
            const b2Vec2 v1 = piece.vertices[static_cast<std::size_t>((k + 1) % piece.count)];
            const float hair = hairs[static_cast<std::size_t>(i + k) % hairs.size()];
            // A segment starts at centre, so v0 - centre would be zero at that end. The direction
            // from its other end is used instead, which points out past the end being visited.
            b2Vec2 corner = piece.count == 2 ? v0 - v1 : v0 - centre;
            corner.Normalize();
            probes.push_back(v0 + (r + hair) * corner);
            if (k < edges)
            {
                const b2Vec2 n = piece.normals[static_cast<std::size_t>(k)];
                const b2Vec2 on = v0 + uniform(0, 1) * (v1 - v0);
                probes.push_back(on + (r + hair) * n);
                // For a segment this is its other face. For a polygon it goes inwards, and on a
                // thin box it may come out beyond the opposite edge.
                probes.push_back(on - (r + hair) * n);
                // Here the centre itself sits on the edge or a hair off it, where the nearest
                // point of the edge almost coincides with the centre.
                probes.push_back(on + hair * n);
            }
        }
        for (const b2Vec2 p : probes)
        {
            const ConvexShape probe = ConvexShape::Circle(p, r);
            const float exact = Separate(probe, piece).distance;
            ASSERT_EQ(Overlaps(probe, piece, true), exact <= 0.0f)
                << i << ": " << p.x << ", " << p.y << " r " << r;
            ASSERT_EQ(Overlaps(probe, piece, false), exact < 0.0f)
                << i << ": " << p.x << ", " << p.y << " r " << r;
            (exact <= 0.0f ? overlaps : apart) += 1;
        }
    }
    EXPECT_GT(overlaps, 4000);
    EXPECT_GT(apart, 4000);
}

// For these pairs the value must be Separate's own, not merely its sign.
TEST(PointSigns, EveryOtherPairIsSeparateItself)
{
    const ConvexShape box = Box({0, 0}, 1, 1, 10);
    const struct
    {
        const char* name;
        ConvexShape a;
        ConvexShape b;
    } cases[] = {
        {"a circle probe", ConvexShape::Circle({1.2f, 0}, 0.3f), box},
        {"a segment", ConvexShape::Circle({0.5f, 0.5f}, 0.0f), ConvexShape::Segment({0, 0}, {1, 1})},
        {"two points", ConvexShape::Circle({0, 0}, 0.0f), ConvexShape::Circle({0, 0}, 0.0f)},
        {"a rounded polygon", ConvexShape::Circle({1.05f, 0}, 0.0f),
         [&]
         {
             // The added radius must not be ignored. The point (1.05, 0) is about 1.05 * cos(10
             // degrees) - 1 = 0.034 outside the bare box, yet within the 0.1 of rounding, so the
             // sign differs with and without it.
             ConvexShape rounded = box;
             rounded.radius = 0.1f;
             return rounded;
         }()},
        {"a polygon against a point", box, ConvexShape::Circle({0.2f, 0}, 0.0f)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(SeparationForSign(c.a, c.b), Separate(c.a, c.b).distance) << c.name;
    }
}

TEST(SquareRoot, IsTheLibrarysBitForBit)
{
    // Squares and sums of squares as the queries make them: the ends of the range, values that round
    // either way, and what is not a number.
    std::vector<float> cases{0.0f,
                             -0.0f,
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::min(),
                             2.0f,
                             3.0f,
                             std::nextafter(1.0f, 2.0f),
                             std::nextafter(4.0f, 0.0f),
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(),
                             -std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    for (int i = 0; i < 10000; ++i)
    {
        const float x = coordinate(random);
        const float y = coordinate(random);
        cases.push_back(x * x + y * y);
    }
    for (const float x : cases)
    {
        // Bits are compared because float equality would call 0 and -0 equal and a NaN different
        // from itself.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(SquareRoot(x)), std::bit_cast<std::uint32_t>(std::sqrt(x)))
            << x;
    }
}

}  // namespace
}  // namespace dm::engine::physics::testing
