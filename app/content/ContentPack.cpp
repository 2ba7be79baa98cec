/*
 * Packs tables, UI panels, the lobby module, an optional patch and fonts into bundles, then writes
 * them with a manifest under one output root. PackContent gathers the bundle inputs in memory
 * first, so an unreadable one fails before the first file is written. Each bundle is then built
 * and written, and its length, checksums and asset positions go into the manifest, which therefore
 * comes last. A server tree ends with the manifest's signature; a packaged tree goes on to the
 * channel configuration and a plain copy of the ui folder. Failures travel as text in the result's
 * error.
 */
#include "app/content/ContentPack.h"

#include "engine/text/SafeJson.h"

#include "core/crypto/Digest.h"
#include "core/storage/UtilFiles.h"

#include "assets/loader/BundleFile.h"
#include "assets/loader/Versions.h"
#include "assets/lookup/PathDefine.h"

#include "app/config/GameConfigError.h"
#include "app/config/PGameConfig.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <optional>

namespace dm::app
{

namespace
{

using Quillmere::Define::PathDefine;
using Resvault::AssetType;

// One asset to be packed; its path is split at the last slash when the manifest is built, so it
// needs a folder part.
struct Item
{
    std::string path;  ///< project path
    AssetType type;
    std::vector<std::uint8_t> bytes;
};

// A bundle still in memory; code marks the one that is built with a signer.
struct Bundle
{
    std::string name;
    std::vector<Item> items;
    bool code = false;
};

// Gives none and fills error on failure; error is left alone on success, so callers test the
// returned value.
std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& file, std::string& error)
{
    auto bytes = Util::ReadBinaryFile(file);
    if (!bytes)
    {
        error = "cannot read " + file.string();
    }
    return bytes;
}

// Maps a short name to its project path: "Cfgs/total" becomes the text asset folder followed by
// "Cfgs/total.bytes".
std::string TextAssetPath(std::string_view shortName)
{
    return std::string(PathDefine::pTextAssetPath) + std::string(shortName) + ".bytes";
}

std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Every panel under the ui folder but the built-in ones, keyed by its path below the folder.
bool CollectPanels(const std::filesystem::path& ui, Bundle& bundle, nlohmann::json& panels,
                   std::string& error)
{
    std::map<std::string, std::filesystem::path> found;  // sorted, so the bundle is the same every build
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(ui, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        if (!it->is_regular_file() || it->path().extension() != ".json")
        {
            continue;
        }
        // Forward slashes on every platform, so the prefix tests below hold. They match at the
        // start only: "Terms/a.json" is skipped, while "Login/Terms/a.json" is packed.
        const auto rel = std::filesystem::relative(it->path(), ui).generic_string();
        if (rel.starts_with("Prefabs/") || rel.starts_with("Terms/") || rel.starts_with("Atlases/"))
        {
            continue;
        }
        // Drops the five characters of ".json", so "Login/Main.json" gets the key "Login/Main".
        found.emplace(rel.substr(0, rel.size() - 5), it->path());
    }
    // A listing error ends the loop just as reaching the end does, so only this test tells a
    // partial listing from a full one.
    if (ec)
    {
        error = "cannot list " + ui.string() + ": " + ec.message();
        return false;
    }
    for (const auto& [key, file] : found)
    {
        auto bytes = Read(file, error);
        if (!bytes)
        {
            return false;
        }
        // Parsing only proves that the panel is valid JSON; the bytes are packed as read. The text
        // view points into those bytes, so it must not be used once they are moved into the item.
        engine::text::JsonError bad;
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (!engine::text::ParseJson(text, bad))
        {
            error = file.string() + ": " + bad.message;
            return false;
        }
        const std::string path = std::string(PathDefine::pUIPanelPath) + key + ".prefab";
        bundle.items.push_back({path, AssetType::Panel, std::move(*bytes)});
        panels[key] = path;
    }
    return true;
}

std::string Crc(std::span<const std::uint8_t> bytes)
{
    // Eight hex digits and the terminating null; small values are padded with zeros, so 0x1a2b
    // gives "00001a2b".
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(core::Digest::Crc32(bytes)));
    return text;
}

// Creates missing parent folders, writes the file and records it relative to the output root, as
// in "Bundles/ui.bundle". A failed write sets the error and is not recorded.
bool Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
           const std::filesystem::path& out, ContentPackResult& result)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The error code is tested rather than the return value of create_directories, which is also
    // false when the folder already exists.
    if (ec || !Util::WriteBinaryFile(bytes, file))
    {
        result.error = "cannot write " + file.string();
        return false;
    }
    result.written.push_back(std::filesystem::relative(file, out).generic_string());
    return true;
}

// Copies the regular files below a folder, keeping their relative paths, and stops at the first
// failure. Files copied before that stay on disk and in the written list.
bool CopyTree(const std::filesystem::path& from, const std::filesystem::path& to,
              const std::filesystem::path& out, ContentPackResult& result)
{
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(from, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        if (!it->is_regular_file())
        {
            continue;
        }
        std::string error;
        auto bytes = Read(it->path(), error);
        if (!bytes)
        {
            result.error = error;
            return false;
        }
        if (!Write(to / std::filesystem::relative(it->path(), from), *bytes, out, result))
        {
            return false;
        }
    }
    if (ec)
    {
        result.error = "cannot list " + from.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

ContentPackResult PackContent(const ContentPackDef& def)
{
    ContentPackResult result;
    std::string error;
    // Returns a copy of the result with the error set, so files written before the failure are
    // still listed.
    auto fail = [&](std::string why)
    {
        result.error = std::move(why);
        return result;
    };

    Bundle tables{"tables.bundle", {}, false};
    for (const char* name : {"total", "totalm"})
    {
        auto bytes = Read(def.tables / "Cfgs" / name, error);
        if (!bytes)
        {
            return fail(error);
        }
        tables.items.push_back(
            {TextAssetPath(std::string("Cfgs/") + name), AssetType::TextAsset, std::move(*bytes)});
    }

    Bundle ui{"ui.bundle", {}, false};
    nlohmann::json lookup = nlohmann::json::object();
    nlohmann::json panels = nlohmann::json::object();
    if (!CollectPanels(def.ui, ui, panels, error))
    {
        return fail(error);
    }
    lookup["panels"] = panels;
    lookup["textasset"] = {{"total", TextAssetPath("Cfgs/total")},
                           {"totalm", TextAssetPath("Cfgs/totalm")},
                           {"hvmhf", TextAssetPath("Dll/hvmhf")}};

    Bundle code{"code.bundle", {}, true};
    auto module = Read(def.module, error);
    if (!module)
    {
        return fail(error);
    }
    code.items.push_back({TextAssetPath("Dll/hvmhf"), AssetType::TextAsset, std::move(*module)});
    // The patch is optional, but once named it must be readable. It joins the signed code bundle
    // and gets its own lookup entry.
    if (!def.patch.empty())
    {
        auto patch = Read(def.patch, error);
        if (!patch)
        {
            return fail(error);
        }
        code.items.push_back(
            {TextAssetPath("Dll/Android_MainPro.patch"), AssetType::TextAsset, std::move(*patch)});
        lookup["textasset"]["Android_MainPro.patch"] = TextAssetPath("Dll/Android_MainPro.patch");
    }
    // The lookup table is serialised only here because the panels and the optional patch had to be
    // entered first; later changes to lookup would not reach the bundle.
    tables.items.push_back({TextAssetPath("Cfgs/lookuptable"), AssetType::TextAsset, Bytes(lookup.dump(1))});
    // The sprite-atlas index: no atlas and no sprite (window sprites come from the built-in folder).
    tables.items.push_back(
        {TextAssetPath("Cfgs/iconatlasdic"), AssetType::TextAsset, std::vector<std::uint8_t>(8, 0)});

    // The order decides the bundle ids in the manifest: tables 0, ui 1, code 2 and, when a font is
    // given, fonts 3. The locals are moved from, so their items must be complete by now.
    std::vector<Bundle> bundles{std::move(tables), std::move(ui), std::move(code)};
    if (!def.font.empty())
    {
        auto font = Read(def.font, error);
        if (!font)
        {
            return fail(error);
        }
        Bundle fonts{"fonts.bundle", {}, false};
        for (const char* name : {"SourceHanSansCN-Medium.otf", "AlegreyaSansSC-Medium.ttf"})
        {
            // The one font file is copied under both names, so the two assets have identical
            // bytes.
            fonts.items.push_back({std::string("Assets/HotfixRes/Font/") + name, AssetType::Font, *font});
        }
        bundles.push_back(std::move(fonts));
    }

    const auto sign = [&](std::span<const std::uint8_t> data) -> std::optional<core::Ed25519::Signature>
    { return core::Ed25519::Sign(def.key, data); };
    // Bundles and manifest share this folder: "<out>/Linux" for a server tree with the default
    // platform, "<out>/Bundles" for the packaged one.
    const std::filesystem::path folder = def.server ? def.out / def.platform : def.out / "Bundles";

    Resvault::Versions versions;
    versions.ver = def.version;
    std::map<std::string, std::int32_t> dirs;
    for (const Bundle& b : bundles)
    {
        Resvault::BundleWriter writer;
        for (const Item& item : b.items)
        {
            writer.Add(item.path, item.type, item.bytes);
        }
        // Only the code bundle gets a real signer; the others pass an empty one.
        const auto bytes =
            writer.Finish(b.code ? Resvault::BundleWriter::Signer(sign) : Resvault::BundleWriter::Signer{});
        if (!bytes)
        {
            return fail("cannot build " + b.name);
        }
        if (!Write(folder / b.name, *bytes, def.out, result))
        {
            return result;
        }
        Resvault::BundleRef ref;
        ref.name = b.name;
        ref.len = static_cast<std::int64_t>(bytes->size());
        // Length, checksum and hash are taken from the finished bundle bytes, exactly as written
        // to disk, not from the separate items.
        ref.crc = Crc(*bytes);
        ref.hash = core::Digest::Hex(core::Digest::Sha256(*bytes));
        ref.location = 1;
        // The id is the bundle's position in the list, so it has to be read before the push.
        ref.id = static_cast<std::int32_t>(versions.bundles.size());
        versions.bundles.push_back(ref);
        for (const Item& item : b.items)
        {
            const auto slash = item.path.rfind('/');
            const std::string dir = item.path.substr(0, slash);
            // Each folder is stored once: emplace leaves a known one alone and yields its existing
            // index. Both fonts thus share the index of "Assets/HotfixRes/Font", and only their
            // file names are stored per asset.
            const auto [it, added] = dirs.emplace(dir, static_cast<std::int32_t>(versions.dirs.size()));
            if (added)
            {
                versions.dirs.push_back(dir);
            }
            versions.assets.push_back({item.path.substr(slash + 1), ref.id, it->second});
        }
    }
    versions.Reindex();
    const auto manifest = versions.Serialize();
    if (!Write(folder / "Versions.bundle", manifest, def.out, result))
    {
        return result;
    }
    if (def.server)
    {
        // The signature covers the serialised manifest, byte for byte as written. If writing it
        // fails, Write has already set the error in the result returned next.
        const auto signature = core::Ed25519::Sign(def.key, manifest);
        Write(folder / "Versions.bundle.sig", signature, def.out, result);
        return result;
    }

    auto json = Read(def.gameconfig, error);
    if (!json)
    {
        return fail(error);
    }
    std::string text(json->begin(), json->end());
    // With content updates on, the JSON text goes to the encoder unchanged; only switching them
    // off needs a parse and a new dump, and hence a JSON object at the top level.
    if (!def.contentUpdate)
    {
        engine::text::JsonError bad;
        auto parsed = engine::text::ParseOrderedJson(text, bad);
        if (!parsed || !parsed->is_object())
        {
            return fail(def.gameconfig.string() + ": " + (parsed ? "not a JSON object" : bad.message));
        }
        (*parsed)["isOpenHotfix"] = false;
        text = parsed->dump(2);
    }
    std::vector<std::uint8_t> gameconfig;
    // The encoder reports bad input by throwing; it is turned into an error text here, like the
    // other failures.
    try
    {
        gameconfig = Quillmere::Config::PGameConfig::Encode(text);
    }
    catch (const Quillmere::Config::GameConfigError& e)
    {
        return fail(def.gameconfig.string() + ": " + e.what());
    }
    // The signature is made over the encoded bytes, not the JSON, and is written only if the
    // configuration itself was.
    if (!Write(def.out / "gameconfig", gameconfig, def.out, result) ||
        !Write(def.out / "gameconfig.sig", core::Ed25519::Sign(def.key, gameconfig), def.out, result))
    {
        return result;
    }
    // The built-in resources: the screens shown before any content is loaded, the terms and sprites.
    CopyTree(def.ui, def.out / "ui", def.out, result);
    // CopyTree leaves any failure in the result's error, so returning the result reports it.
    return result;
}

}  // namespace dm::app
