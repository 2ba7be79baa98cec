#include "tests/assets/support/ContentFixture.h"

#include "core/crypto/Digest.h"

#include "assets/loader/BundleFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

namespace dm::tests
{

core::Ed25519::PrivateKey PublisherKey()
{
    std::ifstream in(DM_PUBLISHER_KEY_FILE, std::ios::binary);
    std::stringstream pem;
    pem << in.rdbuf();
    const auto key = core::Ed25519::ReadPrivateKeyPem(pem.str());
    if (!key)
    {
        throw std::runtime_error("no publisher key at " DM_PUBLISHER_KEY_FILE);
    }
    return *key;
}

std::vector<std::uint8_t> MakeBundleBytes(const TestBundle& bundle)
{
    Resvault::BundleWriter writer;
    for (const TestAsset& asset : bundle.assets)
    {
        writer.Add(asset.path, asset.type, std::vector<std::uint8_t>(asset.bytes.begin(), asset.bytes.end()));
    }
    Resvault::BundleWriter::Signer signer;
    if (bundle.signer)
    {
        const auto key = *bundle.signer;
        signer = [key](std::span<const std::uint8_t> data) -> std::optional<core::Ed25519::Signature>
        { return core::Ed25519::Sign(key, data); };
    }
    return *writer.Finish(signer);
}

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::filesystem::path& path, std::string_view text)
{
    WriteFile(path,
              std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Resvault::Versions WriteContent(const std::filesystem::path& folder, const std::vector<TestBundle>& bundles,
                                std::string_view version, bool writeManifest)
{
    Resvault::Versions v;
    v.ver = std::string(version);
    std::map<std::string, std::int32_t> positions;
    for (const TestBundle& b : bundles)
    {
        positions[b.name] = static_cast<std::int32_t>(positions.size());
    }
    std::map<std::string, std::int32_t> dirs;
    for (const TestBundle& b : bundles)
    {
        const auto bytes = MakeBundleBytes(b);
        WriteFile(folder / b.name, bytes);
        Resvault::BundleRef ref;
        ref.name = b.name;
        ref.len = static_cast<std::int64_t>(bytes.size());
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(core::Digest::Crc32(bytes)));
        ref.crc = crc;
        ref.hash = core::Digest::Hex(core::Digest::Sha256(bytes));
        ref.location = 1;
        ref.id = static_cast<std::int32_t>(v.bundles.size());
        for (const std::string& child : b.children)
        {
            ref.children.push_back(positions.at(child));
        }
        v.bundles.push_back(ref);
        for (const TestAsset& a : b.assets)
        {
            const auto slash = a.path.rfind('/');
            const std::string dir = a.path.substr(0, slash);
            const auto [it, added] = dirs.emplace(dir, static_cast<std::int32_t>(v.dirs.size()));
            if (added)
            {
                v.dirs.push_back(dir);
            }
            v.assets.push_back({a.path.substr(slash + 1), ref.id, it->second});
        }
    }
    v.Reindex();
    if (writeManifest)
    {
        WriteFile(folder / "Versions.bundle", v.Serialize());
    }
    return v;
}

void SignFile(const std::filesystem::path& file)
{
    const auto signature = core::Ed25519::Sign(PublisherKey(), ReadFile(file));
    std::filesystem::path sig = file;
    sig += ".sig";
    WriteFile(sig, signature);
}

std::vector<std::uint8_t> SolidPng(int width, int height, std::uint32_t rgba)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_FillRect(surface, nullptr, rgba);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width * height * 4 + 1024));
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    IMG_SavePNG_RW(surface, rw, 0);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return out;
}

}  // namespace dm::tests
