/*
 * Compares the static quad builders and the in-place transform with corners worked out by hand.
 * Both tests run a table of cases and check positions through ExpectAt, with a small tolerance for
 * x and y. Values that are merely copied or left unwritten are compared exactly.
 */
#include "ui/render/QuadUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace
{

using dm::engine::scene::Color;
using dm::engine::scene::Vector2;
using ExternalAssets::SourceScripts::Utilities::QuadUtils;
using ExternalAssets::SourceScripts::Utilities::QuadUV;

// All four numbers differ, as do the tint's channels, so a swapped corner or channel cannot pass
// unnoticed.
constexpr QuadUV kUv{0.1f, 0.2f, 0.7f, 0.9f};
constexpr Color kTint{0.5f, 0.25f, 1.0f, 0.75f};

// Demands a z of exactly 0, so it suits only vertices that have been placed on that plane.
void ExpectAt(const QuadUtils::Vertex& v, float x, float y, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(v.position.x, x, 1e-5f);
    EXPECT_NEAR(v.position.y, y, 1e-5f);
    EXPECT_EQ(v.position.z, 0.0f);
}

// The corners of each quad, in vertex order, with the texture's corners, the tint on all four and
// nothing else written.
TEST(QuadUtils, QuadsCornerByCorner)
{
    struct Case
    {
        const char* name;
        QuadUtils::Quad quad;
        std::array<Vector2, 4> at;
        std::array<Vector2, 4> uv;
    };
    // Vertex order for billboards: lower left, upper left, upper right, lower right.
    const std::array<Vector2, 4> billboardUv{{{0.1f, 0.2f}, {0.1f, 0.9f}, {0.7f, 0.9f}, {0.7f, 0.2f}}};
    // Billboard sizes are half extents: centre 1 with size 2 spans -1 to 3. The quarter turn takes
    // the corner (-2, -0.5) to (0.5, -2). The model takes a full width, 4 giving -2 to 2, and
    // hangs below y = 0 by height times factor, 3 * 0.5 = 1.5; its texture corners start at a
    // different vertex from the billboards'.
    const Case cases[] = {
        {"size 0: all at the centre",
         QuadUtils::GetBillboardNotRotatedQuad({3.0f, -2.0f}, {0.0f, 0.0f}, kTint, kUv),
         {{{3.0f, -2.0f}, {3.0f, -2.0f}, {3.0f, -2.0f}, {3.0f, -2.0f}}},
         billboardUv},
        {"unrotated",
         QuadUtils::GetBillboardNotRotatedQuad({1.0f, 1.0f}, {2.0f, 0.5f}, kTint, kUv),
         {{{-1.0f, 0.5f}, {-1.0f, 1.5f}, {3.0f, 1.5f}, {3.0f, 0.5f}}},
         billboardUv},
        {"rotation 0 is the unrotated quad",
         QuadUtils::GetBillboardRotatedQuad({1.0f, 1.0f}, 0.0f, {2.0f, 0.5f}, kTint, kUv),
         {{{-1.0f, 0.5f}, {-1.0f, 1.5f}, {3.0f, 1.5f}, {3.0f, 0.5f}}},
         billboardUv},
        {"a quarter turn swaps the extents",
         QuadUtils::GetBillboardRotatedQuad({0.0f, 0.0f}, QuadUtils::HalfPi, {2.0f, 0.5f}, kTint, kUv),
         {{{0.5f, -2.0f}, {-0.5f, -2.0f}, {-0.5f, 2.0f}, {0.5f, 2.0f}}},
         billboardUv},
        {"hanging model",
         QuadUtils::GenerateModel(4.0f, 3.0f, 0.5f, kTint, kUv),
         {{{-2.0f, -1.5f}, {-2.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, -1.5f}}},
         {{{0.7f, 0.2f}, {0.1f, 0.2f}, {0.1f, 0.9f}, {0.7f, 0.9f}}}},
        {"scale factor 0: flat on y = 0",
         QuadUtils::GenerateModel(4.0f, 3.0f, 0.0f, kTint, kUv),
         {{{-2.0f, 0.0f}, {-2.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 0.0f}}},
         {{{0.7f, 0.2f}, {0.1f, 0.2f}, {0.1f, 0.9f}, {0.7f, 0.9f}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < 4; ++i)
        {
            const QuadUtils::Vertex& v = c.quad[i];
            ExpectAt(v, c.at[i].x, c.at[i].y, "corner");
            EXPECT_EQ(v.uv[0], c.uv[i]) << i;
            EXPECT_EQ(v.color, kTint) << i;
            EXPECT_EQ(v.uv[1], Vector2{}) << i;
            EXPECT_EQ(v.normal.x + v.normal.y + v.normal.z, 0.0f) << i;
            EXPECT_EQ(v.tangent, (std::array<float, 4>{})) << i;
        }
    }
}

// Turning and moving a quad in place: angle 0 only moves it, a quarter turn takes (1, 0) to (0, 1)
// before the move; a quad of fewer than four vertices is refused.
TEST(QuadUtils, TurnsAndMovesInPlace)
{
    struct Case
    {
        const char* name;
        float angle;
        Vector2 from;
        Vector2 to;
    };
    const Vector2 p{10.0f, -4.0f};
    // In the half turn (1, 2) becomes (-1, -2), and adding (10, -4) gives (9, -6). Turning after
    // the move would give other numbers.
    const Case cases[] = {
        {"angle 0 moves only", 0.0f, {1.0f, 2.0f}, {11.0f, -2.0f}},
        {"quarter turn", std::numbers::pi_v<float> / 2.0f, {1.0f, 0.0f}, {10.0f, -3.0f}},
        {"half turn", std::numbers::pi_v<float>, {1.0f, 2.0f}, {9.0f, -6.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One vertex more than a quad has, to show that the transform stops after four.
        std::array<QuadUtils::Vertex, 5> quad{};
        for (auto& v : quad)
        {
            // The starting z of 3 must become 0 on the first four vertices, which ExpectAt checks,
            // and stay on the fifth.
            v.position = {c.from.x, c.from.y, 3.0f};
        }
        const auto out = QuadUtils::ApplyPositionAndRotationTransform(quad, p, c.angle);
        // The result refers to the caller's own vertices rather than a copy.
        EXPECT_EQ(out.data(), quad.data());
        for (std::size_t i = 0; i < 4; ++i)
        {
            ExpectAt(quad[i], c.to.x, c.to.y, "turned");
        }
        EXPECT_EQ(quad[4].position.z, 3.0f) << "a fifth vertex is left as it is";
        // The sine comes before the cosine. Both are doubles, so swapping them would compile; the
        // angle 0 case, with sine 0 and cosine 1, would show it.
        const Vector2 point = QuadUtils::GetRotatedAndMovedPoint(
            c.from, std::sin(static_cast<double>(c.angle)), std::cos(static_cast<double>(c.angle)), p);
        EXPECT_NEAR(point.x, c.to.x, 1e-5f);
        EXPECT_NEAR(point.y, c.to.y, 1e-5f);
    }
    // Refused even at angle 0, where no turning is needed.
    std::array<QuadUtils::Vertex, 3> shorter{};
    EXPECT_THROW(QuadUtils::ApplyPositionAndRotationTransform(shorter, p, 0.0f), std::out_of_range);
}

}  // namespace
