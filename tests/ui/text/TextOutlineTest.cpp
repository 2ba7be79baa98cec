/*
 * Checks the geometry and colour handling of a text outline. The width is first adjusted to the
 * screen height, then the glyph triangles are grown in place by it, and the data the shader needs
 * is written into spare vertex channels. Most tests call these static functions on hand-made
 * vertices and need no scene. The last one uses a live label, because the component remembers its
 * original colour in its start step.
 */
#include "engine/render/RenderTypes.h"
#include "engine/scene/GameObject.h"

#include "ui/text/TextOutline.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace dm::tests
{
namespace
{

using engine::render::Color;
using engine::render::Vertex;
using Quillmere::UI::TextOutline;

// One glyph quad as two triangles: bottom-left, top-left, top-right; top-right, bottom-right,
// bottom-left. Texture rect (0.5, 0.25) to (0.75, 0.5) with v down, as labels lay their glyphs.
std::vector<Vertex> Glyph(float x, float y, float w, float h)
{
    auto v = [](float px, float py, float u, float vv)
    {
        Vertex out;
        out.position = {px, py, 0.0f};
        out.uv[0] = {u, vv};
        out.color = {0.2f, 0.4f, 0.6f, 1.0f};
        return out;
    };
    const Vertex bl = v(x, y, 0.5f, 0.5f);
    const Vertex tl = v(x, y + h, 0.5f, 0.25f);
    const Vertex tr = v(x + w, y + h, 0.75f, 0.25f);
    const Vertex br = v(x + w, y, 0.75f, 0.5f);
    // Index 0 is the bottom-left corner and index 2 the top-right one, the two the checks below
    // use. Shared corners are separate copies, so each triangle is processed on its own.
    return {bl, tl, tr, tr, br, bl};
}

TEST(TextOutline, TheWidthFollowsTheScreenHeightAndIsAtLeastOneAndAHalf)
{
    struct Case
    {
        float authored;
        float screen;
        float width;
    };
    // The width scales with height / 1080: at 2160 a width of 2 becomes 4. At 720 it would be 1.33
    // and is raised to 1.5. Zero and negative widths are returned unchanged, so an outline of
    // width 0 stays off.
    for (const Case& c :
         std::vector<Case>{{2, 720, 1.5f}, {2, 2160, 4}, {2, 1080, 2}, {0, 1080, 0}, {-1, 1080, -1}})
    {
        EXPECT_FLOAT_EQ(TextOutline::CalOutlineWith(c.authored, c.screen), c.width)
            << c.authored << " at " << c.screen;
    }
}

TEST(TextOutline, GlyphsGrowByTheWidthWithTheirTextureAndCarryRectColourAndWidth)
{
    auto list = Glyph(0, 0, 10, 20);
    // A second glyph, 20 units to the right, shows that growth is worked out for each triangle and
    // not for the whole list. Its first vertex is at index 6.
    auto second = Glyph(20, 0, 10, 20);
    list.insert(list.end(), second.begin(), second.end());
    const Color outline{0.1f, 0.2f, 0.3f, 0.9f};
    // Edits the list in place. The last two arguments are the shear, zero here so that only the
    // growth shows.
    TextOutline::ProcessVertices(list, 2.0f, outline, 0.0f, 0.0f);
    // The first glyph's bottom-left and top-right corners.
    EXPECT_FLOAT_EQ(list[0].position.x, -2.0f);
    EXPECT_FLOAT_EQ(list[0].position.y, -2.0f);
    EXPECT_FLOAT_EQ(list[2].position.x, 12.0f);
    EXPECT_FLOAT_EQ(list[2].position.y, 22.0f);
    // 0.025 of u per unit across, 0.0125 of v per unit up (v falls going up).
    EXPECT_FLOAT_EQ(list[0].uv[0].x, 0.5f - 2 * 0.025f);
    EXPECT_FLOAT_EQ(list[0].uv[0].y, 0.5f + 2 * 0.0125f);
    EXPECT_FLOAT_EQ(list[2].uv[0].x, 0.75f + 2 * 0.025f);
    EXPECT_FLOAT_EQ(list[2].uv[0].y, 0.25f - 2 * 0.0125f);
    // The channels are packed as follows: uv1 and uv2 hold the smallest and largest corner of the
    // glyph's original texture rect, uv3 the outline's red and green, tangent 2 and 3 its blue and
    // alpha, and normal z the width. The rect is the one from before the growth, although uv0 has
    // been widened.
    for (const Vertex& v : list)
    {
        EXPECT_EQ(v.uv[1], (engine::render::Vector2{0.5f, 0.25f}));
        EXPECT_EQ(v.uv[2], (engine::render::Vector2{0.75f, 0.5f}));
        EXPECT_EQ(v.uv[3], (engine::render::Vector2{0.1f, 0.2f}));
        EXPECT_FLOAT_EQ(v.tangent[2], 0.3f);
        EXPECT_FLOAT_EQ(v.tangent[3], 0.9f);
        EXPECT_FLOAT_EQ(v.normal.z, 2.0f);
        EXPECT_EQ(v.color, (Color{0.2f, 0.4f, 0.6f, 1.0f})) << "the glyph keeps its own colour";
    }
    // The glyph starts at 20 and its left edge moves out by the width, to 18.
    EXPECT_FLOAT_EQ(list[6].position.x, 18.0f) << "the second glyph grows about its own centre";
}

TEST(TextOutline, EdgeCasesOfTheVertexList)
{
    // Width 0: nothing moves, the channels are still filled.
    auto flat = Glyph(0, 0, 10, 10);
    TextOutline::ProcessVertices(flat, 0.0f, {1, 0, 0, 1}, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(flat[2].position.x, 10.0f);
    EXPECT_FLOAT_EQ(flat[2].uv[0].x, 0.75f);
    EXPECT_EQ(flat[2].uv[3], (engine::render::Vector2{1.0f, 0.0f}));

    // A vertex exactly at the centre's x moves left.
    std::vector<Vertex> peak(3);
    // The corners span 0 to 10, so the centre is at x = 5, exactly where the top vertex lies. With
    // width 1 it ends at 4.
    peak[0].position = {0, 0, 0};
    peak[1].position = {5, 10, 0};
    peak[2].position = {10, 0, 0};
    TextOutline::ProcessVertices(peak, 1.0f, {1, 1, 1, 1}, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(peak[1].position.x, 4.0f);

    // Five vertices: one triangle, the last two untouched.
    auto five = Glyph(0, 0, 10, 10);
    five.resize(5);
    // A copy, since the call below works on the list itself.
    const Vertex fourth = five[3];
    TextOutline::ProcessVertices(five, 2.0f, {1, 1, 1, 1}, 0.0f, 0.0f);
    EXPECT_EQ(five[3].position.x, fourth.position.x);
    // The width is written to normal z of every processed vertex, so a zero here shows that the
    // leftover pair was skipped.
    EXPECT_EQ(five[3].normal.z, 0.0f);
    EXPECT_NE(five[0].normal.z, 0.0f);

    // Shear: y first, then x with the sheared y.
    auto sheared = Glyph(0, 0, 10, 10);
    TextOutline::ProcessVertices(sheared, 0.0f, {1, 1, 1, 1}, 0.5f, 0.1f);
    // The corner (10, 10) first gets y = 10 + 0.1 * 10 = 11, then x = 10 + 0.5 * 11 = 15.5. The
    // other order would give x = 15.
    EXPECT_FLOAT_EQ(sheared[2].position.y, 10.0f + 0.1f * 10.0f);
    EXPECT_FLOAT_EQ(sheared[2].position.x, 10.0f + 0.5f * 11.0f);
}

// The colour to return to is copied in the start step, during the first frame. Before that the
// stored copy is all zeros, which is what switching gray off yields at that point.
TEST_F(WidgetFixture, AnOutlineGoesGrayAndBackToTheColourItStartedWith)
{
    TextRe& label = Label("outlined");
    auto& outline = label.GetGameObject().AddComponent<TextOutline>();
    outline.SetOutlineColorToGray(false);
    EXPECT_EQ(outline.OutlineColor, (Color{0, 0, 0, 0})) << "before the start step copies the colour";
    // Set before the first frame, so this is the colour that the start step keeps.
    outline.OutlineColor = {0, 0, 1, 1};
    h->RunFrames(1);
    outline.SetOutlineColorToGray(true);
    EXPECT_EQ(outline.OutlineColor, TextOutline::outlineGrayColor);
    outline.SetOutlineColorToGray(false);
    EXPECT_EQ(outline.OutlineColor, (Color{0, 0, 1, 1}));
    EXPECT_NE(canvas->GetComponent<engine::ui::Canvas>()->additionalShaderChannels, 0)
        << "the canvas passes the outline's channels";
}

}  // namespace
}  // namespace dm::tests
