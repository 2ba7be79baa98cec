#include "engine/render/CpuRasterBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace dm::engine::render;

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
            red += b.PixelAt(x, y) == 0xFF0000FFu ? 1 : 0;
        }
    }
    EXPECT_EQ(red, 6);
    // y counts up from the bottom in the draw, down from the top in the picture.
    EXPECT_EQ(b.PixelAt(2, 4), 0xFF0000FFu);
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
    EXPECT_NEAR(static_cast<int>(mixed >> 24), 128, 1);
    EXPECT_EQ((mixed >> 16) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 127, 1);
    // The texture's white top-left texel tinted, its black one, and its see-through one over the clear.
    EXPECT_EQ(b.PixelAt(4, 4), 0xFF80FFFFu);
    EXPECT_EQ(b.PixelAt(6, 4), 0x000000FFu);
    EXPECT_EQ(b.PixelAt(7, 7), 0x000000FFu);
    EXPECT_EQ(b.PixelAt(5, 7), 0x000000FFu);
    // Green only inside its clip.
    EXPECT_EQ(b.PixelAt(1, 1), 0x00FF00FFu);
    EXPECT_NE(b.PixelAt(3, 1), 0x00FF00FFu);
}

TEST(CpuRaster, SkipsIndicesPastTheVerticesAndDegenerateTriangles)
{
    DrawList list;
    DrawItem d = Quad(0.0f, 0.0f, 4.0f, 4.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    d.indices = {0, 1, 9, 0, 0, 0, 0, 1};
    list.Add(std::move(d));
    CpuRasterBackend b;
    b.Render(list, 4, 4, {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(b.PixelAt(1, 1), 0x000000FFu);
    std::string error;
    CpuRasterBackend empty;
    EXPECT_FALSE(empty.SavePng("/tmp/never.png", error));
    EXPECT_NE(error.find("no frame"), std::string::npos);
}

}  // namespace
