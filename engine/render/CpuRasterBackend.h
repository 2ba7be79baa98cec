#pragma once

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dm::engine::render
{

/// Draws frames with a triangle rasterizer of its own into an RGBA picture in memory: nearest texel,
/// colour modulation (per vertex when the vertices differ), alpha blending, the draw's clip rect. It
/// needs nothing but the CPU and gives the same pixels every run; a battle frame of 960 x 720 costs a
/// few milliseconds, where the SDL software renderer's textured fills cost tens. SDL is loaded only to
/// write a PNG.
///
/// A frame is drawn in bands of rows, and a band whose draws are those of the frame before (the same
/// triangles, colours, clip and texture content, in the same order) keeps its pixels: a still HUD over
/// a battle costs nothing. A texture is known by its address and `Version`; the last frame's textures
/// are held until the next, so no other texture can take an address in between. Each row's pixels depend on
/// that row alone, so the bands may be drawn by several threads, and every way of drawing gives the pixels of
/// one whole single-threaded pass.
class CpuRasterBackend final : public IRenderBackend
{
public:
    /// Rows top first, `end` exclusive.
    struct RowSpan
    {
        int begin = 0;
        int end = 0;
        bool operator==(const RowSpan&) const = default;
    };
    static constexpr int kBandRows = 16;
    /// A second picture of 32-bit pixels (a window's surface) that every band drawn is copied into by
    /// the thread that drew it, while its rows are at hand: each channel byte moved to its shift, the
    /// bits in `keep` left as they were. Kept bands are not copied: the mirror holds them from before.
    struct Mirror
    {
        std::uint8_t* pixels = nullptr;  ///< null: no mirror
        int pitch = 0;                   ///< bytes a row
        int rShift = 0;
        int gShift = 8;
        int bShift = 16;
        int aShift = 24;
        std::uint32_t aMask = 0;  ///< 0: alpha is not copied
        std::uint32_t keep = 0;
    };

    CpuRasterBackend();
    ~CpuRasterBackend() override;
    CpuRasterBackend(const CpuRasterBackend&) = delete;
    CpuRasterBackend& operator=(const CpuRasterBackend&) = delete;

    void Render(const DrawList& frame, int width, int height, Color clear) override;

    /// Threads that draw a frame's bands, the caller's included (1: the caller alone); at least 1.
    void SetThreads(int threads);
    int Threads() const;
    /// The mirror the next frames are copied into as well (of the frame's size); a default one stops it.
    void SetMirror(const Mirror& mirror) { mirror_ = mirror; }
    /// The next frame is drawn whole, whatever the last one held.
    void Invalidate() { valid_ = false; }
    /// The rows the last frame drew anew, in order and merged; the others kept the frame before's pixels.
    const std::vector<RowSpan>& ChangedRows() const { return changed_; }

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
    struct Workers;
    // What decides a draw's pixels, and the rows it can touch.
    struct ItemMark
    {
        std::uint64_t hash = 0;
        int rowBegin = 0;
        int rowEnd = 0;
        std::size_t firstCorner = 0;
    };
    // A vertex in the picture's rows (y down) with its colour in bytes, made once a frame.
    struct Corner
    {
        float x = 0.0f;
        float y = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        int r = 255;
        int g = 255;
        int b = 255;
        int a = 255;
    };
    void DrawOne(const DrawItem& item, std::size_t firstCorner, int rowBegin, int rowEnd);
    void DrawBand(const DrawList& frame, int band, std::uint32_t clearWord);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::size_t triangles_ = 0;
    bool valid_ = false;
    std::vector<ItemMark> marks_;
    std::vector<Corner> corners_;
    std::vector<std::uint64_t> bands_;  // each band's draws, hashed
    std::vector<int> dirty_;            // the bands this frame draws
    std::vector<RowSpan> changed_;
    std::vector<std::shared_ptr<Texture>> held_;
    std::unique_ptr<Workers> workers_;
    Mirror mirror_;
};

}  // namespace dm::engine::render
