/*
 * Draws small lists of quads with the CPU rasteriser and reads the pixels back. The first tests
 * compare single pixels with values worked out by hand. The incremental ones render a sequence of
 * frames on one long-lived backend and compare each with a fresh backend that has no earlier frame
 * to reuse, so any stale or missed region shows as a difference. The last one sweeps texture and
 * quad widths for samples taken from the wrong texel row.
 */
#include "engine/render/CpuRasterBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using namespace dm::engine::render;

// Corners run bottom-left, bottom-right, top-right, top-left with y pointing up, while v runs
// downwards, so texture row 0 lands at the top of the quad. A null texture is replaced by the
// white one, leaving the vertex colour as it is.
DrawItem Quad(float x, float y, float w, float h, Color color, std::shared_ptr<Texture> texture = nullptr)
{
    DrawItem d;
    d.texture = texture ? texture : Texture::White();
    const Vector2 uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    const Vector2 at[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (int i = 0; i < 4; ++i)
    {
        Vertex v;
        v.position = {at[i].x, at[i].y, 0.0f};
        v.color = color;
        v.uv[0] = uv[i];
        d.vertices.push_back(v);
    }
    // Two triangles share the diagonal from corner 2 to corner 0. Pixels on it must be filled
    // once, or translucent quads would show a seam.
    d.indices = {0, 1, 2, 2, 3, 0};
    return d;
}

TEST(CpuRaster, FillsExactlyThePixelsWhoseCentresAQuadCovers)
{
    DrawList list;
    list.Add(Quad(2.0f, 2.0f, 3.0f, 2.0f, {1.0f, 0.0f, 0.0f, 1.0f}));
    CpuRasterBackend b;
    b.Render(list, 8, 8, {0.0f, 0.0f, 0.0f, 1.0f});
    int red = 0;
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            // Pixels are packed with red in the top byte and alpha in the lowest, so this is
            // opaque red.
            red += b.PixelAt(x, y) == 0xFF0000FFu ? 1 : 0;
        }
    }
    // The quad spans x 2..5 and y 2..4, which holds the centres 2.5, 3.5 and 4.5 across and 2.5
    // and 3.5 up: 3 times 2 pixels.
    EXPECT_EQ(red, 6);
    // y counts up from the bottom in the draw, down from the top in the picture.
    EXPECT_EQ(b.PixelAt(2, 4), 0xFF0000FFu);
    // In a picture 8 rows high, y 2 from the bottom is row 7 - 2 = 5 and y 3 is row 4. Row 3 lies
    // just above the quad and keeps the clear colour.
    EXPECT_EQ(b.PixelAt(2, 5), 0xFF0000FFu);
    EXPECT_EQ(b.PixelAt(2, 3), 0x000000FFu);
    EXPECT_EQ(b.TrianglesDrawn(), 2u);
}

TEST(CpuRaster, BlendsByAlphaModulatesTexelsAndKeepsToTheClip)
{
    auto texture = std::make_shared<Texture>("checker", 2, 2);
    texture->SetPixel(0, 0, 255, 255, 255, 255);
    texture->SetPixel(1, 0, 0, 0, 0, 255);
    texture->SetPixel(0, 1, 0, 0, 0, 255);
    // White but fully transparent: if alpha were ignored, this texel would show as white over the
    // clear colour.
    texture->SetPixel(1, 1, 255, 255, 255, 0);
    DrawList list;
    list.Add(Quad(0.0f, 0.0f, 4.0f, 4.0f, {0.0f, 0.0f, 1.0f, 1.0f}));
    list.Add(Quad(0.0f, 0.0f, 4.0f, 4.0f, {1.0f, 0.0f, 0.0f, 0.5f}));
    DrawItem textured = Quad(4.0f, 0.0f, 4.0f, 4.0f, {1.0f, 0.5f, 1.0f, 1.0f}, texture);
    textured.clip = Rect{4.0f, 0.0f, 4.0f, 4.0f};
    list.Add(std::move(textured));
    DrawItem clipped = Quad(0.0f, 4.0f, 8.0f, 4.0f, {0.0f, 1.0f, 0.0f, 1.0f});
    clipped.clip = Rect{0.0f, 4.0f, 2.0f, 4.0f};
    list.Add(std::move(clipped));
    CpuRasterBackend b;
    b.Render(list, 8, 8, {0.0f, 0.0f, 0.0f, 1.0f});
    // Half red over blue.
    const std::uint32_t mixed = b.PixelAt(1, 6);
    // Red at alpha 0.5 gives 255 * 0.5 = 127.5, and the blue beneath keeps the other half. The
    // tolerance of 1 allows either rounding.
    EXPECT_NEAR(static_cast<int>(mixed >> 24), 128, 1);
    EXPECT_EQ((mixed >> 16) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 127, 1);
    // The texture's white top-left texel tinted, its black one, and its see-through one over the clear.
    EXPECT_EQ(b.PixelAt(4, 4), 0xFF80FFFFu);
    // The textured quad fills columns 4..7 and rows 4..7, two pixels to a texel. Pixel (6, 4) has
    // u = 2.5 / 4 = 0.625, which is texel column 1 in row 0, the black one.
    EXPECT_EQ(b.PixelAt(6, 4), 0x000000FFu);
    EXPECT_EQ(b.PixelAt(7, 7), 0x000000FFu);
    EXPECT_EQ(b.PixelAt(5, 7), 0x000000FFu);
    // Green only inside its clip.
    EXPECT_EQ(b.PixelAt(1, 1), 0x00FF00FFu);
    // The green quad is 8 wide, but its clip ends at x 2, so column 3 is inside the quad and
    // outside the clip.
    EXPECT_NE(b.PixelAt(3, 1), 0x00FF00FFu);
}

TEST(CpuRaster, SkipsIndicesPastTheVerticesAndDegenerateTriangles)
{
    DrawList list;
    DrawItem d = Quad(0.0f, 0.0f, 4.0f, 4.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    // The first triangle names vertex 9 of 4, the second has no area, and the last two indices do
    // not make a triangle. The picture must stay clear.
    d.indices = {0, 1, 9, 0, 0, 0, 0, 1};
    list.Add(std::move(d));
    CpuRasterBackend b;
    b.Render(list, 4, 4, {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(b.PixelAt(1, 1), 0x000000FFu);
    std::string error;
    // This backend has rendered nothing, so saving must fail and give that as the reason.
    CpuRasterBackend empty;
    EXPECT_FALSE(empty.SavePng("/tmp/never.png", error));
    EXPECT_NE(error.find("no frame"), std::string::npos);
}

// A frame of a scene as a window would draw it: a size, a clear colour and the draws.
struct SceneFrame
{
    int width = 200;
    int height = 120;
    Color clear{0.1f, 0.1f, 0.2f, 1.0f};
    DrawList list;
};

std::shared_ptr<Texture> Checker(const std::string& name)
{
    auto t = std::make_shared<Texture>(name, 8, 8);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            // Colour changes with column and row as well as with the checker, so sampling a wrong
            // texel alters the pixel. The largest value is 7 * 30 = 210, which fits a byte, and
            // the alpha of 120 makes half the texels blend.
            const bool on = ((x + y) & 1) != 0;
            t->SetPixel(x, y, on ? 250 : 20, static_cast<std::uint8_t>(x * 30),
                        static_cast<std::uint8_t>(y * 30), static_cast<std::uint8_t>(on ? 255 : 120));
        }
    }
    return t;
}

// A still backdrop and HUD: a turned textured quad (texels stepped across rows), a gradient, a
// translucent clipped panel.
void Backdrop(DrawList& list, const std::shared_ptr<Texture>& texture)
{
    // The corners are turned about the quad's centre, (20 + 45, 10 + 35) = (65, 45). Since 0.8 and
    // 0.6 satisfy 0.64 + 0.36 = 1, this is a pure rotation and the size stays the same.
    DrawItem turned = Quad(20.0f, 10.0f, 90.0f, 70.0f, {1.0f, 0.9f, 0.8f, 0.9f}, texture);
    for (Vertex& v : turned.vertices)
    {
        const float x = v.position.x - 65.0f;
        const float y = v.position.y - 45.0f;
        v.position.x = 65.0f + x * 0.8f - y * 0.6f;
        v.position.y = 45.0f + x * 0.6f + y * 0.8f;
    }
    list.Add(std::move(turned));
    DrawItem gradient = Quad(100.0f, 0.0f, 100.0f, 120.0f, {1.0f, 0.0f, 0.0f, 0.7f});
    // One corner with another colour and alpha makes both vary from pixel to pixel across the
    // quad.
    gradient.vertices[2].color = {0.0f, 0.0f, 1.0f, 0.3f};
    list.Add(std::move(gradient));
    DrawItem panel = Quad(0.0f, 90.0f, 200.0f, 30.0f, {0.0f, 0.0f, 0.0f, 0.5f});
    // The clip cuts the panel at the left, right and bottom, and its top, 92 + 40 = 132, lies
    // above a frame of 120 rows, so it also has to be limited to the frame.
    panel.clip = Rect{10.0f, 92.0f, 150.0f, 40.0f};
    list.Add(std::move(panel));
}

// A named sequence of frames. The build function gets the frame number and a SceneFrame with its
// defaults, and changes just what the case is about.
struct IncrementalCase
{
    const char* name;
    int frames;
    std::function<void(int frame, SceneFrame& out)> build;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; otherwise
// it would fall back to dumping the struct's bytes.
void PrintTo(const IncrementalCase& c, std::ostream* out)
{
    *out << c.name;
}

class CpuRasterIncremental : public ::testing::TestWithParam<IncrementalCase>
{
};

// Whatever a frame keeps from the one before and however many threads draw it, its pixels are those
// of one whole pass by one thread.
TEST_P(CpuRasterIncremental, EveryFrameEqualsOneWholePass)
{
    const IncrementalCase& c = GetParam();
    for (const int threads : {1, 3})
    {
        // Lives through all frames of one thread count, so it can carry pixels over from one to
        // the next. The backend it is compared with is new for each frame and has nothing to
        // carry.
        CpuRasterBackend kept;
        kept.SetThreads(threads);
        EXPECT_EQ(kept.Threads(), threads);
        for (int f = 0; f < c.frames; ++f)
        {
            SceneFrame frame;
            c.build(f, frame);
            kept.Render(frame.list, frame.width, frame.height, frame.clear);
            CpuRasterBackend whole;
            whole.Render(frame.list, frame.width, frame.height, frame.clear);
            ASSERT_EQ(kept.Width(), whole.Width());
            ASSERT_EQ(kept.Height(), whole.Height());
            EXPECT_TRUE(kept.Pixels() == whole.Pixels())
                << c.name << ": frame " << f << ", " << threads << " threads";
            // The count covers the frame's whole draw list, even when the kept backend had few
            // rows to redraw.
            EXPECT_EQ(kept.TrianglesDrawn(), whole.TrianglesDrawn()) << c.name << ": frame " << f;
        }
    }
}

const auto kShared = Checker("shared");

// The case names contain spaces and punctuation, which GoogleTest does not accept in test names,
// so the last argument names the tests Case0 to Case4 by index. Failure messages still give the
// sentence.
INSTANTIATE_TEST_SUITE_P(
    Frames, CpuRasterIncremental,
    ::testing::Values(
        IncrementalCase{"a sprite crosses a still backdrop", 6,
                        [](int f, SceneFrame& out)
                        {
                            Backdrop(out.list, kShared);
                            // The sprite moves by (23, 17) and measures 24 by 20, so successive
                            // places just overlap. Both the place it left and the one it reached
                            // need redrawing.
                            out.list.Add(Quad(5.0f + 23.0f * static_cast<float>(f),
                                              3.0f + 17.0f * static_cast<float>(f), 24.0f, 20.0f,
                                              {0.2f, 1.0f, 0.4f, 0.8f}, kShared));
                        }},
        IncrementalCase{"the texture's pixels change under the same draws", 4,
                        [](int f, SceneFrame& out)
                        {
                            // Static, so that every frame draws with the same texture object. The
                            // draws then compare equal while the texels differ from frame 2 on,
                            // and comparing texture pointers alone would leave old pixels
                            // standing.
                            static const auto texture = Checker("changing");
                            if (f >= 2)
                            {
                                texture->SetPixel(f, f, 0, 255, 0, 255);
                            }
                            Backdrop(out.list, texture);
                        }},
        IncrementalCase{"draws go away and the clear colour changes", 4,
                        [](int f, SceneFrame& out)
                        {
                            // Frame 2 has no draws, so the backdrop must give way to the clear
                            // colour. Frame 3 is just as empty and differs in the clear colour
                            // alone.
                            if (f < 2)
                            {
                                Backdrop(out.list, kShared);
                            }
                            if (f == 3)
                            {
                                out.clear = {0.5f, 0.2f, 0.1f, 1.0f};
                            }
                        }},
        IncrementalCase{"the window changes size", 4,
                        [](int f, SceneFrame& out)
                        {
                            // The sizes run 200x120, 150x120, 200x77, 200x77: width and height
                            // change in turn, and the last frame repeats the one before it.
                            out.width = f == 1 ? 150 : 200;
                            out.height = f >= 2 ? 77 : 120;
                            Backdrop(out.list, kShared);
                        }},
        IncrementalCase{
            "broken draws: no corners that are numbers, an empty clip, far off the frame", 3,
            [](int f, SceneFrame& out)
            {
                Backdrop(out.list, kShared);
                DrawItem nan = Quad(10.0f, 10.0f, 30.0f, 30.0f, {1.0f, 1.0f, 1.0f, 1.0f});
                // The corner that is not a number moves with the frame, so both triangles of the
                // quad are hit in turn.
                nan.vertices[f % 4].position.y = std::numeric_limits<float>::quiet_NaN();
                out.list.Add(std::move(nan));
                DrawItem empty = Quad(0.0f, 0.0f, 200.0f, 120.0f, {1.0f, 1.0f, 0.0f, 1.0f});
                empty.clip = Rect{50.0f, 50.0f, 0.0f, 10.0f};
                out.list.Add(std::move(empty));
                out.list.Add(Quad(-1e9f, 1e9f * static_cast<float>(f), 5.0f, 5.0f, {1.0f, 0.0f, 1.0f, 1.0f}));
                // This quad covers the whole frame although its corners lie far beyond the range
                // of a 32-bit integer, so coordinates have to be limited before they are
                // converted.
                out.list.Add(Quad(-1e12f, -1e12f, 2e12f, 2e12f, {0.0f, 1.0f, 1.0f, 0.2f}));
            }}),
    [](const ::testing::TestParamInfo<IncrementalCase>& param)
    { return "Case" + std::to_string(param.index); });

// Frame after frame in quick succession on more threads than bands some frames redraw: a thread woken
// late for one frame must find it over and take nothing of it, and every frame still equals one pass.
TEST(CpuRaster, ManyFramesInARowOnManyThreadsEachEqualOneWholePass)
{
    CpuRasterBackend kept;
    kept.SetThreads(8);
    const Color clear{0.0f, 0.0f, 0.0f, 1.0f};
    for (int f = 0; f < 200; ++f)
    {
        DrawList list;
        Backdrop(list, kShared);
        list.Add(Quad(static_cast<float>((f * 7) % 180), static_cast<float>((f * 3) % 100), 16.0f, 16.0f,
                      {1.0f, 0.5f, 0.2f, 0.6f}, kShared));
        // Every fifth frame is forced to redraw in full, which alternates frames with work for
        // many threads and frames with little.
        if (f % 5 == 0)
        {
            kept.Invalidate();
        }
        kept.Render(list, 200, 120, clear);
        CpuRasterBackend whole;
        whole.Render(list, 200, 120, clear);
        ASSERT_TRUE(kept.Pixels() == whole.Pixels()) << "frame " << f;
    }
}

TEST(CpuRaster, RedrawsOnlyTheRowsAFrameChanged)
{
    CpuRasterBackend b;
    b.SetThreads(2);
    // Builds a new list on each call, with the sprite's height as the one difference, so equal
    // frames are equal by content and not by being the same object.
    const auto frame = [](float spriteY)
    {
        DrawList list;
        Backdrop(list, kShared);
        list.Add(Quad(60.0f, spriteY, 10.0f, 10.0f, {1.0f, 1.0f, 1.0f, 1.0f}));
        return list;
    };
    const Color clear{0.0f, 0.0f, 0.0f, 1.0f};
    b.Render(frame(5.0f), 200, 120, clear);
    using Rows = std::vector<CpuRasterBackend::RowSpan>;
    EXPECT_EQ(b.ChangedRows(), (Rows{{0, 120}}));
    b.Render(frame(5.0f), 200, 120, clear);
    EXPECT_EQ(b.ChangedRows(), Rows{});
    // y 5..15 from the bottom are rows 105..115, band 96..112 and 112..120; y 50..60, rows 60..70.
    b.Render(frame(50.0f), 200, 120, clear);
    // Rows 60..70 touch the bands 48..64 and 64..80. Neighbouring bands are reported as one span,
    // which gives {48, 80}, and likewise {96, 120}.
    EXPECT_EQ(b.ChangedRows(), (Rows{{48, 80}, {96, 120}}));
    // The next list equals the last one, so without this call the result would be no changed rows,
    // as in the second render.
    b.Invalidate();
    b.Render(frame(50.0f), 200, 120, clear);
    EXPECT_EQ(b.ChangedRows(), (Rows{{0, 120}}));
}

// Stepping u across a span adds up rounding that the span's ends, checked against the texture, do not
// show: a sprite drawn wide over a narrow texture could step onto the texel past its row's end (the next
// row's first, or past the texture at its last row). Row 0 is red, row 1 green; the quads sample row 0
// only, axis-aligned and slanted, at many widths and offsets.
TEST(CpuRaster, ATexturedSpanNeverStepsPastItsTexelRow)
{
    int greens = 0;
    std::string first;
    for (const int tw : {3, 7, 13, 29, 61, 257, 431, 862, 1724})
    {
        auto texture = std::make_shared<Texture>("rows", tw, 2);
        for (int x = 0; x < tw; ++x)
        {
            texture->SetPixel(x, 0, 255, 0, 0, 255);
            texture->SetPixel(x, 1, 0, 255, 0, 255);
        }
        for (int width = 5; width <= 300; width += 7)
        {
            // The span's last pixel centre just inside its right edge samples nearest the row's end.
            for (const float offset : {0.0f, 0.37f, 0.5f, 0.5001f, 0.501f, 0.51f, 0.93f, 397.5001f, 397.501f})
            {
                for (const float slant : {0.0f, 0.01f})
                {
                    DrawItem d;
                    d.texture = texture;
                    const float x0 = 1.0f + offset;
                    const float x1 = x0 + static_cast<float>(width);
                    // v from 0 to 0.45: every pixel's texel is in row 0.
                    const Vector2 at[4] = {{x0, 0.0f}, {x1, 0.0f}, {x1, 2.0f}, {x0, 2.0f}};
                    // The four v values follow one linear mapping, slant * u plus a part that
                    // grows with height up to 0.45 - slant. Both triangles therefore sample alike,
                    // and v stays below 0.5, where row 1 begins.
                    const Vector2 uv[4] = {{0.0f, 0.0f}, {1.0f, slant}, {1.0f, 0.45f}, {0.0f, 0.45f - slant}};
                    for (int i = 0; i < 4; ++i)
                    {
                        Vertex v;
                        v.position = {at[i].x, at[i].y, 0.0f};
                        v.color = {1.0f, 1.0f, 1.0f, 1.0f};
                        v.uv[0] = uv[i];
                        d.vertices.push_back(v);
                    }
                    d.indices = {0, 1, 2, 2, 3, 0};
                    DrawList list;
                    list.Add(std::move(d));
                    CpuRasterBackend b;
                    // The right edge is at most 1 + 397.501 + width, so 402 extra columns keep the
                    // whole quad inside the frame.
                    b.Render(list, width + 402, 2, {0.0f, 0.0f, 0.0f, 1.0f});
                    for (int y = 0; y < 2; ++y)
                    {
                        for (int px = 0; px < width + 402; ++px)
                        {
                            // Green without red can come from texel row 1 alone: the vertices are
                            // white and opaque, and the clear colour is black.
                            if ((b.PixelAt(px, y) & 0x00FF0000u) != 0 &&
                                (b.PixelAt(px, y) & 0xFF000000u) == 0)
                            {
                                ++greens;
                                if (first.empty())
                                {
                                    first = "texture " + std::to_string(tw) + ", width " +
                                            std::to_string(width) + ", offset " + std::to_string(offset) +
                                            ", pixel " + std::to_string(px);
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(greens, 0) << "first at " << first;
}

}  // namespace
