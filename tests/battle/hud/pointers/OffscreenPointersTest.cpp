#include "battle/hud/pointers/OffscreenPointers.h"

#include <gtest/gtest.h>

namespace
{

using dm::engine::render::Color;
using dm::engine::render::DrawList;
using dm::engine::render::Vector2;
using Quillmere::UI::DrawPointer;
using Quillmere::UI::MarkFor;
using Quillmere::UI::PointerMark;

// The mark sits at the clamped edge point in screen pixels; a target exactly on the border counts as off
// screen; a player's arrow fades in with the pixels beyond the edge (opaque from about 14 on), a
// monster's keeps its colour.
TEST(MarkFor, PutsTheArrowOnTheEdgeAndFadesPlayersIn)
{
    const Vector2 screen{1000.0f, 600.0f};
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    struct Case
    {
        const char* name;
        Vector2 viewport;
        bool player;
        bool shown;
        Vector2 at;
        float alpha;
    };
    const Case cases[] = {
        {"on screen", {0.5f, 0.5f}, true, false, {}, 0.0f},
        {"exactly on the left border", {0.0f, 0.5f}, false, true, {30.0f, 300.0f}, 1.0f},
        {"exactly on the right border", {1.0f, 0.5f}, false, true, {970.0f, 300.0f}, 1.0f},
        {"a player 5 pixels beyond the right edge", {1.005f, 0.5f}, true, true, {970.0f, 300.0f}, 0.35f},
        {"a player 20 pixels beyond the top edge",
         {0.5f, 620.0f / 600.0f},
         true,
         true,
         {500.0f, 582.0f},
         1.0f},
        {"far off the top-left corner", {-2.0f, 3.0f}, false, true, {30.0f, 582.0f}, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector2 target{c.viewport.x * screen.x, c.viewport.y * screen.y};
        const PointerMark m = MarkFor(c.viewport, target, screen, c.player, red);
        ASSERT_EQ(m.shown, c.shown);
        if (!c.shown)
        {
            continue;
        }
        EXPECT_NEAR(m.at.x, c.at.x, 1e-3);
        EXPECT_NEAR(m.at.y, c.at.y, 1e-3);
        EXPECT_NEAR(m.colour.a, c.alpha, 1e-4);
        EXPECT_EQ(m.colour.r, 1.0f);
    }
}

// An arrow is two triangles on the screen canvas turned about its point; a hidden or transparent mark
// draws nothing.
TEST(DrawPointer, DrawsATurnedArrowOnlyWhenVisible)
{
    DrawList out;
    DrawPointer(out, PointerMark{}, -9);
    PointerMark faded{
        .shown = true, .at = {100.0f, 100.0f}, .angle = 0.0f, .colour = {1.0f, 1.0f, 1.0f, 0.0f}};
    DrawPointer(out, faded, -9);
    EXPECT_EQ(out.Size(), 0u);
    PointerMark left{
        .shown = true, .at = {100.0f, 100.0f}, .angle = 90.0f, .colour = {1.0f, 0.0f, 0.0f, 1.0f}};
    DrawPointer(out, left, -9);
    ASSERT_EQ(out.Size(), 2u);
    const auto& arrow = out.Items()[1];
    EXPECT_EQ(arrow.pass, dm::engine::render::DrawPass::Canvas);
    EXPECT_EQ(arrow.sortingOrder, -9);
    // Turned a quarter counter-clockwise, the tip points left.
    EXPECT_NEAR(arrow.vertices[0].position.x, 87.0f, 1e-3);
    EXPECT_NEAR(arrow.vertices[0].position.y, 100.0f, 1e-3);
}

}  // namespace
