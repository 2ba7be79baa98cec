#include "battle/hud/pointers/PointerPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using dm::engine::render::Vector2;
using Quillmere::UI::PlacePointer;
using Quillmere::UI::PlayerPointerAlpha;
using Quillmere::UI::PointerPlacement;

// A target strictly inside the viewport needs no pointer; one on its border or beyond gets a pointer at
// the clamped edge point, turned towards it.
TEST(PlacePointer, ClampsToTheEdgeAndTurnsTowardsTheTarget)
{
    const Vector2 canvas{1000.0f, 600.0f};
    const Vector2 screen{1000.0f, 600.0f};
    struct Case
    {
        const char* name;
        Vector2 viewport;
        bool shown;
        Vector2 anchored;
        float angle;
    };
    const Case cases[] = {
        {"on screen", {0.5f, 0.5f}, false, {}, 0.0f},
        {"on the left border", {0.0f, 0.5f}, true, {-470.0f, 0.0f}, 90.0f},
        {"on the right border", {1.0f, 0.5f}, true, {470.0f, 0.0f}, -90.0f},
        {"above", {0.5f, 1.5f}, true, {0.0f, 282.0f}, 0.0f},
        {"below", {0.5f, -0.2f}, true, {0.0f, -282.0f}, 180.0f},
        {"far off the top-left corner", {-2.0f, 3.0f}, true, {-470.0f, 282.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PointerPlacement p = PlacePointer(c.viewport, canvas, screen);
        EXPECT_EQ(p.shown, c.shown);
        if (!c.shown)
        {
            continue;
        }
        EXPECT_NEAR(p.anchored.x, c.anchored.x, 1e-3);
        EXPECT_NEAR(p.anchored.y, c.anchored.y, 1e-3);
        if (c.viewport.x > -1.0f)
        {
            EXPECT_NEAR(std::abs(p.angle), std::abs(c.angle), 1e-3);
            if (std::abs(c.angle) < 180.0f)  // straight down is either way round
            {
                EXPECT_EQ(p.angle < 0.0f, c.angle < 0.0f);
            }
        }
        else
        {
            // Up and to the left: between up (0) and left (90).
            EXPECT_GT(p.angle, 0.0f);
            EXPECT_LT(p.angle, 90.0f);
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(PlacePointer({nan, 0.5f}, canvas, screen).shown);
}

// The player's arrow grows more opaque the farther beyond the edge the player stands.
TEST(PlayerPointerAlpha, GrowsWithTheDistanceBeyondTheEdge)
{
    const Vector2 screen{960.0f, 720.0f};
    struct Case
    {
        Vector2 at;
        float alpha;
    };
    const Case cases[] = {{{480.0f, 360.0f}, 0.0f},
                          {{965.0f, 360.0f}, 0.35f},
                          {{980.0f, 360.0f}, 1.4f},
                          {{-5.0f, 360.0f}, 0.35f},
                          {{963.0f, 724.0f}, 0.35f}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(PlayerPointerAlpha(c.at, screen), c.alpha, 1e-4) << c.at.x << "," << c.at.y;
    }
}

}  // namespace
