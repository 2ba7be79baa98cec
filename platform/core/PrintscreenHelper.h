#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace dm::engine::render
{
class CpuRasterBackend;
}

/// Renders the camera of its object once into a PNG file. The fields are the editor's; the operations
/// take their size and path as arguments.
class PrintscreenHelper : public dm::engine::scene::Component
{
public:
    /// The largest side a picture may have: a bigger one would take more memory than any screen needs.
    static constexpr int kMaxSide = 8192;

    std::int32_t Width = 1920;
    std::int32_t Height = 1080;
    std::string FileName = "NewPng";

    /// What this object's camera alone sees at `width` x `height`, written to `path`. False, with the
    /// reason logged, without a camera, for a size outside 1 to kMaxSide or a file that cannot be written.
    bool Printscreen(const std::filesystem::path& path, int width, int height);
    /// The picture drawn into `rt` as a PNG at `path`, replacing a file there; anything else there (a
    /// folder, a pipe, a device) is refused rather than written through.
    static bool SaveRenderTextureToPNG(const dm::engine::render::CpuRasterBackend& rt,
                                       const std::filesystem::path& path);
};
