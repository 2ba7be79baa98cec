/*
 * Loads PNG files into RGBA byte arrays and edits them in place. LoadPng reads the file and hands
 * its bytes to DecodePng, which checks the header before SDL allocates anything, then FromSurface
 * converts the result and copies it in with Blit. LoadPngSize stops at the header and yields a
 * texture with a size but an empty pixel array, which the pixel methods must therefore test for.
 * Failures return null with a message in `error`.
 */
#include "engine/render/Texture.h"

#include "engine/render/SdlLibrary.h"
#include "engine/text/FileRead.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace dm::engine::render
{

// Sizes below 1 become 1. The array is sized from the clamped members, which works because width_
// and height_ are declared, and so initialised, before pixels_. It starts as transparent black.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0)
{
}

Texture::Texture(std::string name, int width, int height, NoPixels)
    : name_(std::move(name)), width_(std::max(width, 1)), height_(std::max(height, 1))
{
}

namespace
{

// Takes over `loaded` and frees it whether or not the conversion succeeds, so the caller must not
// touch it afterwards. SDL names this format by its packed value; on a little-endian machine the
// bytes lie in memory as R, G, B, A, the order Blit copies.
std::shared_ptr<Texture> FromSurface(const SdlLibrary& sdl, SDL_Surface* loaded, std::string name,
                                     std::string& error)
{
    SDL_Surface* rgba = sdl.SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    sdl.SDL_FreeSurface(loaded);
    if (rgba == nullptr)
    {
        error = name + ": cannot convert picture: " + sdl.SDL_GetError();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(std::move(name), rgba->w, rgba->h);
    sdl.SDL_LockSurface(rgba);
    // The surface's pitch is passed on because SDL may pad its rows beyond width * 4 bytes.
    texture->Blit(0, 0, rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels), rgba->pitch);
    sdl.SDL_UnlockSurface(rgba);
    sdl.SDL_FreeSurface(rgba);
    return texture;
}

// The signature, then the header chunk: its length (13), "IHDR"; the width and the height follow.
constexpr std::uint8_t kPngStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                        0,    0,   0,   13,  'I',  'H',  'D',  'R'};

std::uint32_t Big32(std::span<const std::uint8_t> b, std::size_t at)
{
    // The highest byte comes first, so 0, 0, 1, 0 reads as 256. The caller must make sure that at
    // + 3 is inside the span.
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// The decoder trusts the header's size: it allocates the whole picture and inflates row by row, so a
// few hundred hostile bytes that claim a huge picture cost seconds and hundreds of megabytes. Refuse a
// size past the largest texture we draw, and one whose rows the data could never hold: deflate packs
// at most 1032 bytes into one.
bool PlausiblePng(std::span<const std::uint8_t> bytes, std::string& why)
{
    // The fields read below end at byte 25: width at 16, height at 20, bit depth at 24 and colour
    // type at 25.
    if (bytes.size() < 26 || std::memcmp(bytes.data(), kPngStart, sizeof kPngStart) != 0)
    {
        why = "not a PNG file";
        return false;
    }
    const std::uint64_t width = Big32(bytes, 16);
    const std::uint64_t height = Big32(bytes, 20);
    const std::uint64_t depth = bytes[24];
    std::uint64_t channels = 0;
    switch (bytes[25])
    {
        case 0:
            channels = 1;
            break;  // grey
        case 2:
            channels = 3;
            break;  // RGB
        case 3:
            channels = 1;
            break;  // palette
        case 4:
            channels = 2;
            break;  // grey and alpha
        case 6:
            channels = 4;
            break;  // RGBA
        default:
            why = "not a PNG file";
            return false;
    }
    if (width == 0 || height == 0 || depth == 0 || depth > 16)
    {
        why = "not a PNG file";
        return false;
    }
    // Both limits apply: 8192x2048 just fits, while 8192x8192 passes the side limit but has too
    // many pixels. The 64-bit product of two 32-bit sizes cannot overflow.
    if (width > Texture::kMaxSide || height > Texture::kMaxSide || width * height > Texture::kMaxPixels)
    {
        why = "picture too large (" + std::to_string(width) + "x" + std::to_string(height) + ", at most " +
              std::to_string(Texture::kMaxSide) + " a side and " + std::to_string(Texture::kMaxPixels) +
              " pixels)";
        return false;
    }
    // Each row has one filter byte, then its bits rounded up to whole bytes: 10 grey pixels of 1
    // bit take 1 + 17 / 8 = 3 bytes.
    const std::uint64_t rowBytes = 1 + (width * channels * depth + 7) / 8;
    // An 8-bit RGBA picture of 4096x4096 unpacks to 67,112,960 bytes, so a file of fewer than
    // 65,032 bytes is refused.
    if (rowBytes * height > 1032 * static_cast<std::uint64_t>(bytes.size()))
    {
        why = "picture data too short for its " + std::to_string(width) + "x" + std::to_string(height) +
              " size";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& path, std::string& error)
{
    // Read through the bounded reader so a FIFO or a device named as a picture is refused, not waited on.
    text::FileRead file = text::ReadFile(path, kMaxPngBytes);
    if (!file)
    {
        error = path.string() + ": cannot read picture: " + file.error;
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes = file.Take();
    auto texture = DecodePng(bytes, path.filename().string(), error);
    if (texture == nullptr)
    {
        // DecodePng starts its messages with the name it was given, here the bare file name; that
        // prefix is swapped for the full path. An error there without the prefix would lose its
        // first characters.
        error = path.string() + error.substr(path.filename().string().size());
    }
    return texture;
}

std::shared_ptr<Texture> Texture::LoadPngSize(const std::filesystem::path& path, std::string& error)
{
    // Only the head is read, through the reader that refuses a FIFO (whose open would wait) or a device.
    std::uint8_t head[24] = {};
    std::size_t got = 0;
    std::string why;
    const text::FileFault fault = text::ReadFilePieces(
        path, kMaxPngBytes,
        [&](std::span<const std::uint8_t> piece)
        {
            // A piece may be shorter or longer than the space left, so the copy is cut to what
            // still fits in `head`.
            const std::size_t take = std::min(piece.size(), sizeof head - got);
            std::memcpy(head + got, piece.data(), take);
            got += take;
            return got < sizeof head;
        },
        why);
    if (fault != text::FileFault::None)
    {
        error = path.string() + ": cannot read picture: " + why;
        return nullptr;
    }
    const std::span<const std::uint8_t> bytes(head, got);
    // A file shorter than 24 bytes gives 0 here instead of a read past the span, and the test
    // below then rejects it.
    const std::uint32_t width = bytes.size() == sizeof head ? Big32(bytes, 16) : 0;
    const std::uint32_t height = bytes.size() == sizeof head ? Big32(bytes, 20) : 0;
    // The size only has to fit the int members; kMaxSide and kMaxPixels are not applied, as no
    // pixels are allocated.
    const auto most = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    if (bytes.size() != sizeof head || std::memcmp(head, kPngStart, sizeof kPngStart) != 0 || width == 0 ||
        height == 0 || width > most || height > most)
    {
        error = path.string() + ": cannot read picture: not a PNG file";
        return nullptr;
    }
    // Uses new because std::make_shared cannot reach the private constructor.
    return std::shared_ptr<Texture>(
        new Texture(path.filename().string(), static_cast<int>(width), static_cast<int>(height), NoPixels{}));
}

std::shared_ptr<Texture> Texture::DecodePng(std::span<const std::uint8_t> bytes, std::string name,
                                            std::string& error)
{
    // SDL takes the length as an int, so a larger one is refused before the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    {
        error = name + ": picture too large";
        return nullptr;
    }
    std::string why;
    if (!PlausiblePng(bytes, why))
    {
        error = name + ": cannot read picture: " + why;
        return nullptr;
    }
    const SdlLibrary* sdl = SdlLibrary::Get(why);
    if (sdl == nullptr)
    {
        error = name + ": cannot read picture: " + why;
        return nullptr;
    }
    SDL_RWops* source = sdl->SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = source != nullptr ? sdl->IMG_LoadPNG_RW(source) : nullptr;
    if (source != nullptr)
    {
        // IMG_LoadPNG_RW leaves its source open, so it is closed here whether or not the decoding
        // worked.
        sdl->SDL_RWclose(source);
    }
    if (loaded == nullptr)
    {
        error = name + ": cannot read picture: " + sdl->SDL_GetError();
        return nullptr;
    }
    return FromSurface(*sdl, loaded, std::move(name), error);
}

const std::shared_ptr<Texture>& Texture::White()
{
    // Built on the first call and then shared, so a change made through the returned pointer shows
    // for every user.
    static const std::shared_ptr<Texture> white = []
    {
        auto t = std::make_shared<Texture>("White", 1, 1);
        t->SetPixel(0, 0, 255, 255, 255, 255);
        return t;
    }();
    return white;
}

const std::shared_ptr<Texture>& Texture::Placeholder()
{
    static const std::shared_ptr<Texture> placeholder = []
    {
        auto t = std::make_shared<Texture>("Placeholder", 8, 8);
        for (int y = 0; y < 8; ++y)
        {
            for (int x = 0; x < 8; ++x)
            {
                // Cells are 4 pixels wide: (5, 2) gives 1 + 0, odd, so black; (5, 6) gives 1 + 1,
                // even, so magenta.
                bool on = ((x / 4) + (y / 4)) % 2 == 0;
                t->SetPixel(x, y, on ? 255 : 0, 0, on ? 255 : 0, 255);
            }
        }
        return t;
    }();
    return placeholder;
}

void Texture::SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty())
    {
        return;
    }
    // Rows lie end to end at 4 bytes a pixel: in a texture 8 wide, (3, 2) starts at byte (2 * 8 +
    // 3) * 4 = 76.
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
    ++version_;
}

std::uint32_t Texture::GetPixelRgba(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty())
    {
        return 0;
    }
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    // Red lands in the top byte and alpha in the lowest, so opaque magenta reads as 0xFF00FFFF.
    return (std::uint32_t{pixels_[i]} << 24) | (std::uint32_t{pixels_[i + 1]} << 16) |
           (std::uint32_t{pixels_[i + 2]} << 8) | std::uint32_t{pixels_[i + 3]};
}

void Texture::Blit(int x, int y, int width, int height, const std::uint8_t* rgba, int pitch)
{
    for (int row = 0; row < height && !pixels_.empty(); ++row)
    {
        int ty = y + row;
        if (ty < 0 || ty >= height_)
        {
            continue;
        }
        int x0 = std::max(x, 0);
        int x1 = std::min(x + width, width_);
        if (x1 <= x0)
        {
            continue;
        }
        // Columns cut off on the left are skipped in the source too: x = -2 with width 5 copies 3
        // pixels, starting at source pixel 2. `pitch` counts bytes, not pixels.
        const std::uint8_t* src = rgba + static_cast<std::ptrdiff_t>(row) * pitch + (x0 - x) * 4;
        std::uint8_t* dst =
            pixels_.data() +
            (static_cast<std::size_t>(ty) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x0)) *
                4;
        std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * 4);
    }
    // Moves once per call, even when clipping left nothing to copy.
    ++version_;
}

}  // namespace dm::engine::render
