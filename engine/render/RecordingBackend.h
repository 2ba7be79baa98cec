#pragma once

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace dm::engine::render
{

/// Keeps the last frame's sorted draw list, for tests and headless runs.
class RecordingBackend final : public IRenderBackend
{
public:
    void Render(const DrawList& frame, int width, int height, Color clear) override;

    const DrawList& LastFrame() const { return last_; }
    std::uint64_t FrameCount() const { return frames_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Items drawn by objects of that name, in draw order.
    std::vector<const DrawItem*> BySource(std::string_view source) const;

private:
    DrawList last_;
    std::uint64_t frames_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace dm::engine::render
