#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dm::engine::render
{

/// An RGBA8 picture in memory, rows top first. `Version` moves on every change so a back end knows when
/// to upload it again.
class Texture
{
public:
    Texture(std::string name, int width, int height);

    /// The largest picture a load accepts: a side, and the pixels in all.
    static constexpr std::uint32_t kMaxSide = 8192;
    static constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;
    /// The largest PNG file a load reads.
    static constexpr std::size_t kMaxPngBytes = 64u << 20;

    /// Null (and `error` set, naming the file) when the file is missing, not a regular file, not a
    /// picture, or larger than the limits below.
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& path, std::string& error);
    /// A texture of the PNG file's size that holds no pixels (reads give 0, writes are dropped), for
    /// what lays sprites out but never draws them: only the file's header is read. Null (and `error`
    /// set, naming the file) when the file is missing or does not start as a PNG picture.
    static std::shared_ptr<Texture> LoadPngSize(const std::filesystem::path& path, std::string& error);
    /// The same from bytes in memory; `name` names the texture and the source in errors.
    static std::shared_ptr<Texture> DecodePng(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string& error);
    /// A 1x1 white texture shared by untextured draws.
    static const std::shared_ptr<Texture>& White();
    /// A magenta and black checker drawn where a picture could not load.
    static const std::shared_ptr<Texture>& Placeholder();

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint64_t Version() const { return version_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    /// Out-of-range pixels are ignored.
    void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    std::uint32_t GetPixelRgba(int x, int y) const;
    /// Copies a block of RGBA rows in at (x, y), clipped to the texture.
    void Blit(int x, int y, int width, int height, const std::uint8_t* rgba, int pitch);
    void Touch() { ++version_; }

private:
    struct NoPixels
    {
    };
    Texture(std::string name, int width, int height, NoPixels);

    std::string name_;
    int width_;
    int height_;
    std::uint64_t version_ = 1;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace dm::engine::render
