// Any bytes as an atlas file of a content folder: an atlas, or a refusal naming the file; the picture it
// names is read only from inside the atlas's folder (an absolute name, "..", or a link out is refused
// unread: the fuzzer's folder holds a link to a file outside, which must never load).
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/ScratchFolder.h"

namespace
{

// A 1x1 picture inside the folder, and a link beside it to the same picture outside.
constexpr unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
    0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03,
    0xfd, 0xfb, 0x5e, 0x6b, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

struct Folder : dm::fuzz::ScratchFolder
{
    Folder() : ScratchFolder("dm_fuzz_atlas")
    {
        std::filesystem::create_directories(path / "Atlases");
        const auto write = [](const std::filesystem::path& file)
        {
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(kPng), static_cast<std::streamsize>(sizeof kPng));
        };
        write(path / "Atlases" / "in.png");
        write(path / "outside.png");
        std::error_code ec;
        std::filesystem::create_symlink(path / "outside.png", path / "Atlases" / "out.png", ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Folder folder;
    const auto file = folder.path / "Atlases" / "fuzz.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Sizes only: which file is opened is this fuzzer's question, not how a picture decodes.
    std::string error;
    const auto atlas = dm::engine::render::SpriteAtlas::Load(file, error, false);
    if (!atlas && error.empty())
    {
        __builtin_trap();  // a refusal says why
    }
    // The picture outside is reached only through the link or by leaving the folder.
    if (atlas && atlas->GetTexture() &&
        (atlas->GetTexture()->Name() == "out.png" || atlas->GetTexture()->Name() == "outside.png"))
    {
        __builtin_trap();
    }
    return 0;
}
