#pragma once

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dm::engine::render
{

/// Draws frames with a triangle rasterizer of its own into an RGBA picture in memory: nearest texel,
/// colour modulation (per vertex when the vertices differ), alpha blending, the draw's clip rect. It
/// needs nothing but the CPU and gives the same pixels every run; a battle frame of 960 x 720 costs a
/// few milliseconds, where the SDL software renderer's textured fills cost tens. SDL is loaded only to
/// write a PNG.
class CpuRasterBackend final : public IRenderBackend
{
public:
    void Render(const DrawList& frame, int width, int height, Color clear) override;

    /// The last frame as PNG. False (and `error` naming the file) when it cannot be written or no frame
    /// was drawn.
    bool SavePng(const std::filesystem::path& path, std::string& error) const;
    /// 0xRRGGBBAA of the last frame at (x, y) from the top-left; 0 outside it.
    std::uint32_t PixelAt(int x, int y) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// RGBA rows, top first.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    /// Triangles drawn by the last frame (a cost measure).
    std::size_t TrianglesDrawn() const { return triangles_; }

private:
    void DrawOne(const DrawItem& item);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::size_t triangles_ = 0;
};

}  // namespace dm::engine::render
