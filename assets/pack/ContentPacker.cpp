/*
 * Turns a content source tree into bundle files plus a manifest, and checks such a folder
 * afterwards. ContentTree reads source files into PackItems (project path, kind, bytes).
 * ContentPacker::Pack adds the sprite index, code signatures and lookup tables, checks the items,
 * groups them with BundleOf and writes one file per group; the manifest follows the bundles and
 * its signature comes last. ContentVerifier::Verify goes from the manifest to its bundles and on
 * to their assets. Problems are gathered as text in an `errors` or `problems` vector, so one run
 * can report several.
 */
#include "assets/pack/ContentPacker.h"

#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"

#include "core/crypto/Digest.h"
#include "core/storage/AtomicFile.h"

#include "assets/loader/AssetObjects.h"
#include "assets/loader/Assets.h"
#include "assets/loader/BundleFile.h"
#include "assets/loader/PublisherSignature.h"
#include "assets/loader/SafeNames.h"
#include "assets/lookup/ILLookupTable.h"
#include "assets/lookup/PathDefine.h"
#include "assets/update/AssetsUpdate.h"
#include "assets/update/Utility.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace dm::assets::pack
{

namespace
{

using Resvault::AssetType;
namespace fs = std::filesystem;

// A source file of the content tree past this is no asset of this client's.
constexpr std::size_t kMaxSourceBytes = std::size_t{256} << 20;
// A detached Ed25519 signature is 64 bytes; anything much larger is no signature.
constexpr std::size_t kMaxSignatureBytes = 4096;

// The whole file, or none with the reader's error (the path named) added to `errors`.
std::optional<std::vector<std::uint8_t>> ReadAll(const fs::path& path, std::size_t limit,
                                                 std::vector<std::string>& errors)
{
    engine::text::FileBytes read = engine::text::ReadFileBytes(path, limit);
    if (!read)
    {
        errors.push_back(read.error);
        return std::nullopt;
    }
    // The bytes are a member of `read`, which a plain return would copy. The explicit move hands
    // over the buffer instead, which matters for source files of up to 256 MiB.
    return std::move(read.bytes);
}

std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The length test comes first because the subtraction in compare would wrap for a text shorter
// than the suffix. The comparison is case-sensitive: "A.PNG" does not end in ".png".
bool EndsWith(const std::string& text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A code file the client loads and checks itself (not the detached signature packed beside it).
bool IsCodeFile(const std::string& path)
{
    return Resvault::Assets::IsCodeAsset(path) && EndsWith(path, ".bytes") && !EndsWith(path, ".sig.bytes");
}

// The file name without folders and extension: "Assets/A/Login.prefab" with ".prefab" gives
// "Login". The extension is cut off by its length without being compared, so the path has to end
// in it.
std::string Stem(const std::string& path, std::string_view extension)
{
    const auto slash = path.rfind('/');
    std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return file.substr(0, file.size() - extension.size());
}

// Files below `root`, as "/"-separated relative paths in sorted order.
std::vector<std::string> FilesBelow(const fs::path& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that does not exist yields an empty list and no error, so a source tree may lack
    // "assets", "ui" or one of the built-in folders.
    if (!fs::is_directory(root, ec))
    {
        return out;
    }
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    {
        if (it->is_regular_file(ec))
        {
            // generic_string separates folders with "/" on Windows too; the prefix, suffix and
            // folder tests made on these paths depend on that.
            out.push_back(fs::relative(it->path(), root, ec).generic_string());
        }
    }
    // Directory iteration has no defined order. Sorting makes the same tree give the same sequence
    // of items and errors on different machines.
    std::sort(out.begin(), out.end());
    return out;
}

// The atlas JSON and the PNG it names, as one stored atlas; `png` is the PNG's path for the caller.
std::optional<PackItem> Atlas(const fs::path& json, const std::string& projectPath, fs::path& png,
                              std::vector<std::string>& errors)
{
    const auto read = ReadAll(json, kMaxSourceBytes, errors);
    if (!read)
    {
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& text = *read;
    engine::text::JsonError error;
    const auto doc = engine::text::ParseJson(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), error);
    // `doc` is const, and operator[] on a const JSON object must not be asked for a key it lacks,
    // so contains comes before the lookup. The parser's message is appended when parsing failed;
    // valid JSON without a usable "texture" gets the plain sentence.
    if (!doc || !doc->is_object() || !doc->contains("texture") || !(*doc)["texture"].is_string())
    {
        errors.push_back(json.string() + ": an atlas needs a \"texture\" file name" +
                         (doc ? "" : ": " + error.message));
        return std::nullopt;
    }
    // The texture is looked up beside the JSON: "ui/Atlases/Common.json" naming "Common.png" means
    // "ui/Atlases/Common.png". `png` is first set here, so callers use it after an atlas has come
    // back.
    png = json.parent_path() / (*doc)["texture"].get<std::string>();
    std::error_code ec;
    // Tested ahead of ReadAll so that the error names the atlas JSON that asks for the picture as
    // well as the picture itself.
    if (!fs::is_regular_file(png, ec))
    {
        errors.push_back(json.string() + ": texture " + png.string() + " is missing");
        return std::nullopt;
    }
    auto picture = ReadAll(png, kMaxSourceBytes, errors);
    if (!picture)
    {
        return std::nullopt;
    }
    // JSON and picture become a single payload. AtlasIndex later reads the JSON back from behind a
    // four-byte length at its start.
    return PackItem{projectPath, AssetType::SpriteAtlas,
                    Resvault::EncodeAtlasPayload(
                        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), *picture)};
}

// Tells Pack which payloads to parse when it looks for references to other bundles. A sprite atlas
// is left out because its payload is not bare JSON, and text assets are not searched even when
// they come from a .json file.
bool IsJsonKind(AssetType type)
{
    switch (type)
    {
        case AssetType::GameObject:
        case AssetType::Panel:
        case AssetType::Scene:
        case AssetType::Material:
        case AssetType::AnimationClip:
        case AssetType::AnimatorController:
        case AssetType::ScriptableObject:
            return true;
        default:
            return false;
    }
}

// Walks the document depth first and pairs each string value with the nearest object key above it.
// Array elements inherit the key of their array: {"items":[{"icon":"a"},"b"]} gives ("icon","a")
// and ("items","b"). Object keys themselves are not collected, and numbers, booleans and nulls are
// passed over.
void CollectStrings(const nlohmann::json& value, const std::string& key,
                    std::vector<std::pair<std::string, std::string>>& out)
{
    if (value.is_string())
    {
        out.emplace_back(key, value.get<std::string>());
    }
    else if (value.is_object())
    {
        for (const auto& [k, v] : value.items())
        {
            CollectStrings(v, k, out);
        }
    }
    else if (value.is_array())
    {
        for (const auto& v : value)
        {
            CollectStrings(v, key, out);
        }
    }
}

// Writes four bytes, highest first: 258 becomes 00 00 01 02. The cast to unsigned keeps the sign
// bit out of the shift.
void PutInt(std::vector<std::uint8_t>& out, std::int32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> shift) & 0xFF));
    }
}

// A two-byte length, high byte first, then the raw bytes. The length counts bytes, not characters,
// and can express up to 65535.
void PutUtf(std::vector<std::uint8_t>& out, const std::string& s)
{
    out.push_back(static_cast<std::uint8_t>(s.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(s.size() & 0xFF));
    out.insert(out.end(), s.begin(), s.end());
}

// The seven lookup tables of the packed assets, by the tables' own rules.
nlohmann::ordered_json LookupTables(const std::vector<PackItem>& items, std::vector<std::string>& errors)
{
    using Quillmere::Define::PathDefine;
    // One row describes one table: which root and extensions it takes, whether the key keeps the
    // folders below the root, and whether assets in subfolders are left out.
    struct Table
    {
        const char* name;
        std::string_view root;
        std::vector<std::string_view> extensions;
        bool keepFolder;
        bool topOnly;
    };
    const std::vector<Table> tables = {
        {"prefab", PathDefine::pPrefabPath, {".prefab"}, false, false},
        {"panels", PathDefine::pUIPanelPath, {".prefab"}, true, false},
        {"anim", PathDefine::pAnimPath, {".anim"}, false, false},
        {"atlas", PathDefine::pUIAtlasPath, {".spriteatlas"}, false, true},
        {"sound", PathDefine::pAudioPath, {".ogg", ".mp3"}, false, false},
        {"textasset", PathDefine::pTextAssetPath, {".bytes"}, false, false},
        {"scene", PathDefine::pScenePath, {".kerno"}, false, false},
    };
    // The ordered JSON type keeps insertion order, so tables come out in the order listed above
    // and rows in the order of `items`, which Pack sorts by path.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Table& t : tables)
    {
        nlohmann::ordered_json rows = nlohmann::ordered_json::object();
        for (const PackItem& item : items)
        {
            // An item is tried against all the tables; the breaks below end just the loop over
            // extensions, so it may appear in more than one table if their roots overlap.
            if (!item.path.starts_with(t.root))
            {
                continue;
            }
            for (std::string_view ext : t.extensions)
            {
                if (!EndsWith(item.path, ext))
                {
                    continue;
                }
                // The path without root and extension. For an item "Bag/BagView.prefab" below the
                // root this is "Bag/BagView", which is the key when keepFolder is set; otherwise
                // Stem shortens the key to "BagView".
                const std::string below =
                    item.path.substr(t.root.size(), item.path.size() - t.root.size() - ext.size());
                if (t.topOnly && below.find('/') != std::string::npos)
                {
                    break;
                }
                const std::string key = t.keepFolder ? below : Stem(item.path, ext);
                // Without keepFolder, equal file names in different folders claim the same key.
                // The first one keeps the row and the second is reported with both paths; the
                // error then makes Pack stop before it writes.
                if (rows.contains(key))
                {
                    errors.push_back(std::string("lookup table ") + t.name + ": " + key + " names both " +
                                     rows[key].get<std::string>() + " and " + item.path);
                    break;
                }
                rows[key] = item.path;
                break;
            }
        }
        out[t.name] = std::move(rows);
    }
    return out;
}

// The icon atlas index: every sprite of every atlas the resource facade loads by its name (those directly
// in the atlas folder) with the position of its atlas. An atlas elsewhere (the battle's art) is loaded
// by its own path; listed here, the facade would look for it in the atlas folder and fail.
std::vector<std::uint8_t> AtlasIndex(const std::vector<PackItem>& items, std::vector<std::string>& errors)
{
    using Quillmere::Define::PathDefine;
    std::vector<std::string> atlases;
    std::vector<std::pair<std::string, std::int32_t>> sprites;
    std::set<std::string> seen;
    for (const PackItem& item : items)
    {
        // The four-byte minimum is there for the length read below. The search for "/" starts
        // behind the folder prefix, so it finds one just when the atlas lies in a subfolder.
        if (item.type != AssetType::SpriteAtlas || item.bytes.size() < 4 ||
            !item.path.starts_with(PathDefine::pUIAtlasPath) ||
            item.path.find('/', PathDefine::pUIAtlasPath.size()) != std::string::npos)
        {
            continue;
        }
        // Copied with memcpy because the payload is a plain byte buffer with no promise of
        // alignment for a 32-bit read. The length is then capped to the bytes that follow it, so a
        // wrong length cannot make the parser read past the end.
        std::uint32_t length = 0;
        std::memcpy(&length, item.bytes.data(), 4);
        engine::text::JsonError error;
        const auto doc =
            engine::text::ParseJson(std::string_view(reinterpret_cast<const char*>(item.bytes.data() + 4),
                                                     std::min<std::size_t>(length, item.bytes.size() - 4)),
                                    error);
        if (!doc || !doc->contains("sprites") || !(*doc)["sprites"].is_array())
        {
            continue;  // reported when the atlas is decoded
        }
        // The index is taken before the name is appended, so it is the position the name is about
        // to get. Atlases skipped above use up no number.
        const auto index = static_cast<std::int32_t>(atlases.size());
        atlases.push_back(Stem(item.path, ".spriteatlas"));
        for (const auto& sprite : (*doc)["sprites"])
        {
            if (!sprite.contains("name") || !sprite["name"].is_string())
            {
                continue;
            }
            const std::string name = sprite["name"].get<std::string>();
            // `seen` spans all atlases of the index, because a sprite is looked up by its name
            // alone. The first atlas in item order keeps the name, and a repeat inside the same
            // atlas is reported here too.
            if (!seen.insert(name).second)
            {
                errors.push_back("icon atlas index: sprite " + name + " is in two atlases");
                continue;
            }
            sprites.emplace_back(name, index);
        }
    }
    // Layout: atlas count, atlas names, sprite count, then a name and an atlas index per sprite.
    // One atlas "Common" holding one sprite "ok" takes 24 bytes: 4 for the count, 2+6 for the
    // atlas name, 4 for the count, 2+2 for the sprite name and 4 for index 0.
    std::vector<std::uint8_t> out;
    PutInt(out, static_cast<std::int32_t>(atlases.size()));
    for (const auto& a : atlases)
    {
        PutUtf(out, a);
    }
    PutInt(out, static_cast<std::int32_t>(sprites.size()));
    for (const auto& [name, atlas] : sprites)
    {
        PutUtf(out, name);
        PutInt(out, atlas);
    }
    return out;
}

// Creates the parent folders, writes the file through AtomicFile and adds the path to `written` on
// success alone, so that list names files that really were put in place. The outcome of creating
// the folders is not examined; the write into them reports the failure.
bool Write(const fs::path& path, std::span<const std::uint8_t> bytes, std::vector<std::string>& errors,
           std::vector<fs::path>& written)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const auto result = core::AtomicFile::Write(path, bytes);
    if (!result.ok)
    {
        errors.push_back(result.error);
        return false;
    }
    written.push_back(path);
    return true;
}

}  // namespace

// Decides by suffix alone and gives nothing for an extension outside the table. A ".prefab" counts
// as GameObject here; Scan sets the Panel kind itself for files it builds from ui/, since the
// extension cannot tell the two apart.
std::optional<AssetType> ContentTree::KindOf(const std::string& path)
{
    struct Ext
    {
        std::string_view ext;
        AssetType type;
    };
    static const std::vector<Ext> kinds = {
        {".prefab", AssetType::GameObject},
        {".kerno", AssetType::Scene},
        {".bytes", AssetType::TextAsset},
        {".txt", AssetType::TextAsset},
        {".json", AssetType::TextAsset},
        {".png", AssetType::Texture2D},
        {".spriteatlas", AssetType::SpriteAtlas},
        {".mat", AssetType::Material},
        {".ttf", AssetType::Font},
        {".otf", AssetType::Font},
        {".ogg", AssetType::AudioClip},
        {".mp3", AssetType::AudioClip},
        {".wav", AssetType::AudioClip},
        {".anim", AssetType::AnimationClip},
        {".controller", AssetType::AnimatorController},
        {".asset", AssetType::ScriptableObject},
    };
    for (const Ext& k : kinds)
    {
        if (EndsWith(path, k.ext))
        {
            return k.type;
        }
    }
    return std::nullopt;
}

// The kind comes from the project path, not from the source file's name, so a file may be packed
// under another extension than it has on disk. For an atlas, `file` is the JSON, and the picture
// it names is read along with it.
std::optional<PackItem> ContentTree::Item(const fs::path& file, const std::string& projectPath,
                                          std::vector<std::string>& errors)
{
    const auto kind = KindOf(projectPath);
    std::error_code ec;
    if (!kind || !fs::is_regular_file(file, ec))
    {
        errors.push_back(file.string() + ": expected an existing file and a known extension for " +
                         projectPath);
        return std::nullopt;
    }
    if (*kind == AssetType::SpriteAtlas)
    {
        fs::path png;
        return Atlas(file, projectPath, png, errors);
    }
    auto bytes = ReadAll(file, kMaxSourceBytes, errors);
    if (!bytes)
    {
        return std::nullopt;
    }
    return PackItem{projectPath, *kind, std::move(*bytes)};
}

// Maps the two source folders to project paths: "assets/x" becomes "Assets/x", while files below
// "ui" are converted according to their first folder. Files that fail are reported and left out,
// and the scan goes on.
std::vector<PackItem> ContentTree::Scan(const fs::path& source, std::vector<std::string>& errors)
{
    std::vector<PackItem> items;
    std::set<fs::path> atlasTextures;
    const fs::path assets = source / "assets";
    // Atlases go first, in a pass of their own, because the next pass must already know which PNG
    // files they contain. Otherwise a picture sorted before its atlas would be packed a second
    // time as a texture.
    for (const std::string& rel : FilesBelow(assets))
    {
        if (EndsWith(rel, ".spriteatlas"))
        {
            fs::path png;
            if (auto atlas = Atlas(assets / rel, "Assets/" + rel, png, errors))
            {
                items.push_back(std::move(*atlas));
                // Stored in canonical form so that a texture written as "../Art/a.png" in the JSON
                // compares equal to the path found by walking the tree.
                atlasTextures.insert(fs::weakly_canonical(png));
            }
        }
    }
    for (const std::string& rel : FilesBelow(assets))
    {
        const auto kind = KindOf(rel);
        if (EndsWith(rel, ".spriteatlas") || atlasTextures.contains(fs::weakly_canonical(assets / rel)))
        {
            continue;
        }
        if (!kind)
        {
            errors.push_back((assets / rel).string() + ": no asset kind for this extension");
            continue;
        }
        if (auto bytes = ReadAll(assets / rel, kMaxSourceBytes, errors))
        {
            items.push_back({"Assets/" + rel, *kind, std::move(*bytes)});
        }
    }
    const fs::path ui = source / "ui";
    for (const std::string& rel : FilesBelow(ui))
    {
        // Splits at the first slash: "Login/LoginView.json" gives folder "Login" and name
        // "LoginView.json". A file directly in ui/ gets an empty folder and is refused further
        // down.
        const auto slash = rel.find('/');
        const std::string folder = slash == std::string::npos ? "" : rel.substr(0, slash);
        const std::string name = rel.substr(slash == std::string::npos ? 0 : slash + 1);
        if (folder == "Prefabs")
        {
            continue;  // built-in resources
        }
        if (folder == "Atlases")
        {
            // PNG files need no item of their own here, as Atlas embeds them. JSON in a deeper
            // subfolder fails this test and ends in the error below, because Stem would drop that
            // subfolder from the project path.
            if (EndsWith(name, ".json") && name.find('/') == std::string::npos)
            {
                fs::path png;
                if (auto atlas = Atlas(ui / rel,
                                       std::string(Quillmere::Define::PathDefine::pUIAtlasPath) +
                                           Stem(name, ".json") + ".spriteatlas",
                                       png, errors))
                {
                    items.push_back(std::move(*atlas));
                }
            }
            else if (!EndsWith(name, ".png"))
            {
                errors.push_back((ui / rel).string() +
                                 ": an atlas folder holds atlas JSON and PNG files only");
            }
            continue;
        }
        if (!EndsWith(rel, ".json") || folder.empty())
        {
            errors.push_back((ui / rel).string() + ": panels are JSON files in a folder below ui/");
            continue;
        }
        auto bytes = ReadAll(ui / rel, kMaxSourceBytes, errors);
        if (!bytes)
        {
            continue;
        }
        // Terms become text assets: "Terms/en.json" is stored as "Terms/en.bytes" below the text
        // asset root. Stem drops deeper folders, so two files of the same name there would share
        // one path, which Pack reports as packed twice.
        if (folder == "Terms")
        {
            items.push_back({std::string(Quillmere::Define::PathDefine::pTextAssetPath) + "Terms/" +
                                 Stem(name, ".json") + ".bytes",
                             AssetType::TextAsset, std::move(*bytes)});
            continue;
        }
        // The 5 is the length of ".json", which was checked above. The folder stays in the path:
        // "Login/LoginView.json" becomes "Login/LoginView.prefab" below the panel root.
        items.push_back({std::string(Quillmere::Define::PathDefine::pUIPanelPath) +
                             rel.substr(0, rel.size() - 5) + ".prefab",
                         AssetType::Panel, std::move(*bytes)});
    }
    // Items from assets/ and ui/ are merged into one order by path. Equal paths are kept, and Pack
    // is the one that reports them.
    std::sort(items.begin(), items.end(),
              [](const PackItem& a, const PackItem& b) { return a.path < b.path; });
    return items;
}

// Packs one folder under a chosen project path, for content outside the layout Scan expects. Files
// get their kind from their extension through Item, so a .json file here is a text asset and not a
// panel.
std::vector<PackItem> ContentTree::Folder(const fs::path& folder, const std::string& projectFolder,
                                          std::vector<std::string>& errors)
{
    std::vector<PackItem> items;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
    {
        errors.push_back(folder.string() + ": not a folder");
        return items;
    }
    std::string root = projectFolder;
    // Trailing slashes go so that the join below puts exactly one between root and file:
    // "Assets/Map//" and "a.png" give "Assets/Map/a.png".
    while (!root.empty() && root.back() == '/')
    {
        root.pop_back();
    }
    for (const std::string& rel : FilesBelow(folder))
    {
        // A hidden file (a tool's stamp) is no asset.
        if (rel.starts_with('.') || rel.find("/.") != std::string::npos)
        {
            continue;
        }
        const std::string path = root + "/" + rel;
        if (auto item = Item(folder / rel, path, errors))
        {
            items.push_back(std::move(*item));
        }
    }
    return items;
}

// Copies the files unchanged, keeping their folders, and returns those that were written. Scan
// skips Prefabs, so those templates exist just as these copies, whereas Atlases and Terms are also
// packed as assets. A file that fails is reported and the rest are still copied.
std::vector<fs::path> ContentTree::CopyBuiltinResources(const fs::path& source, const fs::path& out,
                                                        std::vector<std::string>& errors)
{
    std::vector<fs::path> written;
    // The screens before any bundle is read show built-in templates, with sprites and terms of their own.
    for (const char* folder : {"Prefabs", "Atlases", "Terms"})
    {
        const fs::path from = source / "ui" / folder;
        for (const std::string& rel : FilesBelow(from))
        {
            if (const auto bytes = ReadAll(from / rel, kMaxSourceBytes, errors))
            {
                Write(out / folder / rel, *bytes, errors, written);
            }
        }
    }
    return written;
}

// The bundle depends on the first two folders of the path.
// "Assets/HotfixRes/UI/Panel/Login/A.prefab" loses its prefix, leaving the folders "UI" and
// "Panel", and gives "ui_panel". Files in the same folder therefore share a bundle.
std::string ContentPacker::BundleOf(const std::string& path)
{
    std::string rest = path;
    // The longer prefix has to be tried first: "Assets/" matches the same paths and would leave
    // "HotfixRes" as the first folder.
    for (std::string_view prefix : {"Assets/HotfixRes/", "Assets/"})
    {
        if (rest.starts_with(prefix))
        {
            rest = rest.substr(prefix.size());
            break;
        }
    }
    std::vector<std::string> folders;
    std::size_t start = 0;
    // A part counts as a folder when a slash follows it, so the file name is not taken for one.
    // "UI/a.png" gives "ui", and "a.png" gives no folder and ends up as "root".
    while (folders.size() < 2)
    {
        const auto slash = rest.find('/', start);
        if (slash == std::string::npos)
        {
            break;
        }
        folders.push_back(rest.substr(start, slash - start));
        start = slash + 1;
    }
    std::string name;
    for (const std::string& f : folders)
    {
        name += (name.empty() ? "" : "_") + f;
    }
    if (name.empty())
    {
        name = "root";
    }
    // The name becomes a file name on disk and in the manifest, so it is reduced to a-z, 0-9 and
    // "_". Different folders can meet in one name, as "UI-Art" and "ui_art" do; their assets then
    // simply share a bundle.
    for (char& c : name)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
        {
            c = '_';
        }
    }
    return name;
}

// Runs in fixed stages: check paths, add generated assets, check contents, then write. Errors of
// the first three stages are collected together, and nothing reaches the disk if there is one.
PackResult ContentPacker::Pack(std::vector<PackItem> items, const fs::path& out, const PackOptions& options)
{
    PackResult result;
    auto& errors = result.errors;
    std::set<std::string> paths;
    for (const PackItem& item : items)
    {
        // The leading "Assets/" also guarantees a slash in the path, which the split into folder
        // and file name further down relies on.
        if (!item.path.starts_with("Assets/") || item.path.find("..") != std::string::npos ||
            item.path.size() > Resvault::BundleFile::kMaxNameBytes)
        {
            errors.push_back(item.path + ": not a project path below Assets/");
        }
        if (!paths.insert(item.path).second)
        {
            errors.push_back(item.path + ": packed twice");
        }
    }
    // Generated assets go through the same `paths` set as the given ones, so a file in the content
    // tree cannot silently take the place of a generated one or be packed beside it.
    auto add = [&](std::string path, std::vector<std::uint8_t> bytes)
    {
        if (!paths.insert(path).second)
        {
            errors.push_back(path + ": generated, but the content holds it already");
            return;
        }
        items.push_back({std::move(path), AssetType::TextAsset, std::move(bytes)});
    };
    add(std::string(Quillmere::Define::PathDefine::pTextAssetPath) + "Cfgs/iconatlasdic.bytes",
        AtlasIndex(items, errors));
    if (options.key)
    {
        // Signatures are gathered apart and added after the loop, because add appends to `items`
        // and would invalidate the iteration over it. They are added before the lookup tables so
        // that the tables list them.
        std::vector<PackItem> signatures;
        for (const PackItem& item : items)
        {
            if (IsCodeFile(item.path))
            {
                const auto sig = core::Ed25519::Sign(*options.key, item.bytes);
                // The 6 is the length of ".bytes", which IsCodeFile has checked: "Main.bytes" gets
                // its signature as "Main.sig.bytes". The signature covers the item's bytes exactly
                // as they are packed.
                signatures.push_back({item.path.substr(0, item.path.size() - 6) + ".sig.bytes",
                                      AssetType::TextAsset,
                                      std::vector<std::uint8_t>(sig.begin(), sig.end())});
            }
        }
        for (auto& s : signatures)
        {
            add(std::move(s.path), std::move(s.bytes));
        }
    }
    // The tables list themselves too, as the generated tables of the content do.
    const std::string tablePath =
        std::string(Quillmere::Define::PathDefine::pTextAssetPath) + "Cfgs/lookuptable.bytes";
    std::vector<PackItem> listed = items;
    listed.push_back({tablePath, AssetType::TextAsset, {}});
    std::sort(listed.begin(), listed.end(),
              [](const PackItem& a, const PackItem& b) { return a.path < b.path; });
    add(tablePath, Bytes(LookupTables(listed, errors).dump(1)));
    std::sort(items.begin(), items.end(),
              [](const PackItem& a, const PackItem& b) { return a.path < b.path; });

    // Every asset must load as the client would load it.
    for (const PackItem& item : items)
    {
        if (options.checkCode && IsCodeFile(item.path))
        {
            // An empty answer from checkCode means the code is accepted; other text is the reason
            // for refusing it.
            if (const std::string refused = options.checkCode(item.path, item.bytes); !refused.empty())
            {
                errors.push_back(item.path + ": " + refused);
            }
        }
        // For a scene it is enough that the JSON parses; it does not go through DecodeAsset below.
        if (item.type == AssetType::Scene)
        {
            engine::text::JsonError error;
            if (!engine::text::ParseJson(
                    std::string_view(reinterpret_cast<const char*>(item.bytes.data()), item.bytes.size()),
                    error))
            {
                errors.push_back(item.path + ": not valid JSON: " + error.message);
            }
            continue;
        }
        auto shared = std::make_shared<const std::vector<std::uint8_t>>(item.bytes);
        std::string error;
        if (!Resvault::DecodeAsset(item.path, item.type, item.type, shared, 0, shared->size(), error))
        {
            errors.push_back(error);
        }
    }
    if (!errors.empty())
    {
        return result;
    }

    // The pointers refer into `items`, so from here on that vector must not grow or be sorted
    // again. The map orders bundles by name, and members stay in path order.
    std::map<std::string, std::vector<const PackItem*>> bundles;
    for (const PackItem& item : items)
    {
        bundles[BundleOf(item.path)].push_back(&item);
    }
    // Numbers bundles 0, 1, 2 in name order. In an assignment the right side is evaluated first,
    // so size() is read before operator[] inserts the new name, and the first bundle gets 0. All
    // positions must be known before the main loop, as a bundle may depend on one written later.
    std::map<std::string, std::int32_t> positions;
    for (const auto& [name, members] : bundles)
    {
        positions[name] = static_cast<std::int32_t>(positions.size());
    }
    std::map<std::string, std::string> bundleOfPath;
    for (const PackItem& item : items)
    {
        bundleOfPath[item.path] = BundleOf(item.path);
    }

    Resvault::Versions& v = result.manifest;
    v.ver = options.version;
    std::map<std::string, std::int32_t> dirs;
    for (const auto& [name, members] : bundles)
    {
        // Positions of the other bundles this one refers to directly. The set removes repeats and
        // keeps them ascending, so the manifest does not depend on the order of the references.
        std::set<std::int32_t> children;
        Resvault::BundleWriter writer;
        bool code = false;
        for (const PackItem* item : members)
        {
            writer.Add(item->path, item->type, item->bytes);
            code = code || Resvault::Assets::IsCodeAsset(item->path);
            if (!IsJsonKind(item->type))
            {
                continue;
            }
            engine::text::JsonError error;
            const auto doc = engine::text::ParseJson(
                std::string_view(reinterpret_cast<const char*>(item->bytes.data()), item->bytes.size()),
                error);
            std::vector<std::pair<std::string, std::string>> strings;
            if (doc)
            {
                CollectStrings(*doc, "", strings);
            }
            // No schema is consulted: a string counts as a reference when it equals the project
            // path of a packed asset. Text that merely looks like a path finds no entry and is
            // ignored.
            for (const auto& [key, value] : strings)
            {
                std::string target = value;
                // Panels name sprites as atlas/sprite, which is not a project path.
                // "Common/btn_ok" is turned into the path of "Common.spriteatlas" in the UI atlas
                // folder, so the panel's bundle depends on the one with that atlas.
                if (item->type == AssetType::Panel && key == "sprite" && value.find('/') != std::string::npos)
                {
                    target = std::string(Quillmere::Define::PathDefine::pUIAtlasPath) +
                             value.substr(0, value.find('/')) + ".spriteatlas";
                }
                if (const auto it = bundleOfPath.find(target); it != bundleOfPath.end() && it->second != name)
                {
                    children.insert(positions.at(it->second));
                }
            }
        }
        Resvault::BundleWriter::Signer signer;
        // A bundle is signed when it holds a code asset and a key was given; otherwise Finish
        // receives an empty signer. Verify applies the same rule and demands a signature just for
        // bundles with code.
        if (code && options.key)
        {
            const auto key = *options.key;
            signer = [key](std::span<const std::uint8_t> data) -> std::optional<core::Ed25519::Signature>
            { return core::Ed25519::Sign(key, data); };
        }
        const auto bytes = writer.Finish(signer);
        // Stopping here leaves the bundles already written on disk and listed in `written`, while
        // the manifest that would name them is not written.
        if (!bytes || !Write(out / name, *bytes, errors, result.written))
        {
            return result;
        }
        Resvault::BundleRef ref;
        ref.name = name;
        // Length, CRC-32 and SHA-256 are taken from the very bytes that were written. Verify
        // computes them again from the file and compares.
        ref.len = static_cast<std::int64_t>(bytes->size());
        ref.crc = Resvault::Utility::GetCRC32Hash(*bytes);
        ref.hash = core::Digest::Hex(core::Digest::Sha256(*bytes));
        ref.children.assign(children.begin(), children.end());
        ref.location = 1;
        // Equals positions.at(name), because this loop visits the same map in the same order and
        // appends one entry per pass. Assets and children refer to bundles by that number, so
        // skipping a bundle here would shift the references.
        ref.id = static_cast<std::int32_t>(v.bundles.size());
        v.bundles.push_back(std::move(ref));
        for (const PackItem* item : members)
        {
            // The path is stored in two parts: the folder once in `dirs`, and the file name with
            // its bundle and folder numbers. The first asset of a folder adds it, using the size
            // before the append as its number.
            const auto slash = item->path.rfind('/');
            const std::string dir = item->path.substr(0, slash);
            const auto [it, added] = dirs.emplace(dir, static_cast<std::int32_t>(v.dirs.size()));
            if (added)
            {
                v.dirs.push_back(dir);
            }
            v.assets.push_back({item->path.substr(slash + 1), positions.at(name), it->second});
        }
    }
    // The one patch, "base", lists the position of every bundle, so the complete content belongs
    // to it.
    Resvault::Patch base{"base", {}};
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(v.bundles.size()); ++i)
    {
        base.files.push_back(i);
    }
    v.patches.push_back(std::move(base));
    v.Reindex();
    const auto manifest = v.Serialize();
    // Written after the bundles, so a run that stops early does not leave a new manifest naming
    // bundles it failed to write.
    if (!Write(out / Resvault::Assets::VersionsName, manifest, errors, result.written))
    {
        return result;
    }
    if (options.key)
    {
        // Signs the same buffer that was written, since the signature has to match the manifest
        // file byte for byte. Verify looks for it under the manifest's name with ".sig" added.
        const auto sig = core::Ed25519::Sign(*options.key, manifest);
        Write(out / (std::string(Resvault::Assets::VersionsName) + ".sig"), sig, errors, result.written);
    }
    return result;
}

// Returns early when the manifest is missing, unreadable or cannot be parsed, because the rest is
// driven by it. Other problems are noted and checking goes on, so the report can cover several
// bundles. The folder is acceptable when `problems` is empty.
ContentVerifier::Report ContentVerifier::Verify(const fs::path& folder, const CodeCheck& checkCode)
{
    Report report;
    auto& problems = report.problems;
    const fs::path manifestFile = folder / Resvault::Assets::VersionsName;
    std::error_code ec;
    if (!fs::is_regular_file(manifestFile, ec))
    {
        problems.push_back(manifestFile.string() + ": missing");
        return report;
    }
    const auto manifestRead = ReadAll(manifestFile, Resvault::AssetsUpdate::kMaxManifestBytes, problems);
    if (!manifestRead)
    {
        return report;
    }
    const std::vector<std::uint8_t>& manifestBytes = *manifestRead;
    const fs::path sigFile = folder / (std::string(Resvault::Assets::VersionsName) + ".sig");
    // A missing or failing signature does not end the check; the bundles are still examined. Pack
    // writes this file when it has a key, so a folder packed without one is reported here.
    if (!fs::is_regular_file(sigFile, ec))
    {
        problems.push_back(sigFile.string() + ": missing");
    }
    else if (const auto sig = ReadAll(sigFile, kMaxSignatureBytes, problems);
             sig && !Resvault::PublisherSignature::Verify(manifestBytes, *sig))
    {
        problems.push_back(sigFile.string() + ": the publisher signature does not verify");
    }
    Resvault::ManifestError failure;
    const auto v = Resvault::Versions::Deserialize(manifestBytes, true, failure);
    if (!v)
    {
        problems.push_back(manifestFile.string() + ": " + failure.Describe());
        return report;
    }
    // These counts are what the manifest declares, not what passed the checks below.
    report.bundles = v->bundles.size();
    report.assets = v->assets.size();
    for (const Resvault::BundleRef& b : v->bundles)
    {
        const std::string where = (folder / b.name).string();
        // The name comes from the manifest, so it is turned into a path through SafeNames, and an
        // empty result rejects it. `where` serves the messages and is not opened.
        const fs::path file = Resvault::SafeNames::Under(folder, b.name);
        if (file.empty())
        {
            problems.push_back(manifestFile.string() + ": bundle name \"" + b.name +
                               "\" is not a plain file name");
            continue;
        }
        if (const fs::file_status status = fs::status(file, ec); status.type() == fs::file_type::not_found)
        {
            problems.push_back(where + ": missing");
            continue;
        }
        else if (status.type() != fs::file_type::regular)
        {
            ReadAll(file, 0, problems);  // a FIFO, a device, a folder or a loop, named as what it is
            continue;
        }
        // Read no further than the manifest says the bundle is: one byte more already tells it is not.
        const std::uintmax_t size = fs::file_size(file, ec);
        // A negative length is tested before the cast, which would turn -1 into a huge unsigned
        // number. It also keeps the read limit below meaningful.
        if (ec || b.len < 0 || size != static_cast<std::uintmax_t>(b.len))
        {
            problems.push_back(where + ": " + (ec ? ec.message() : std::to_string(size) + " bytes") +
                               ", the manifest says " + std::to_string(b.len));
            continue;
        }
        const auto read = ReadAll(file, static_cast<std::size_t>(b.len), problems);
        if (!read)
        {
            continue;
        }
        const std::vector<std::uint8_t>& bytes = *read;
        // A wrong checksum is noted without skipping the bundle, so the SHA-256 and the structure
        // are still checked and one damaged file can give several problems.
        if (!Resvault::Utility::VerifyCrc32Hash(Resvault::Utility::GetCRC32Hash(bytes), b.crc))
        {
            problems.push_back(where + ": CRC-32 " + Resvault::Utility::GetCRC32Hash(bytes) +
                               ", the manifest says " + b.crc);
        }
        const std::string sha = core::Digest::Hex(core::Digest::Sha256(bytes));
        if (!Resvault::Utility::VerifyCrc32Hash(sha, b.hash))
        {
            problems.push_back(where + ": SHA-256 " + sha + ", the manifest says \"" + b.hash + "\"");
        }
        Resvault::BundleError error;
        const auto parsed = Resvault::BundleFile::Parse(bytes, b.name, error);
        // Without a parsed entry table there is nothing to look assets up in, so the remaining
        // checks of this bundle are skipped.
        if (!parsed)
        {
            problems.push_back(where + ": " + error.Describe());
            continue;
        }
        // Set from the paths in the manifest, also for an asset the bundle turns out not to hold.
        // A bundle that is supposed to carry code must therefore be signed either way.
        bool code = false;
        for (const Resvault::AssetRef& a : v->assets)
        {
            if (a.bundle != b.id)
            {
                continue;
            }
            const std::string path = v->AssetPath(a);
            code = code || Resvault::Assets::IsCodeAsset(path);
            const Resvault::BundleEntry* entry = parsed->Find(path);
            if (entry == nullptr)
            {
                problems.push_back(where + ": does not hold " + path);
            }
            else if (checkCode && IsCodeFile(path))
            {
                // A view into `bytes`, not a copy; offset and length come from the parsed entry.
                // checkCode thus sees the code as it lies in the bundle.
                const auto payload = std::span(bytes).subspan(entry->offset, entry->length);
                if (const std::string refused = checkCode(path, payload); !refused.empty())
                {
                    problems.push_back(where + ": " + path + ": " + refused);
                }
            }
        }
        // The signature covers the first SignedLength() bytes, so exactly that part is passed on.
        // IsSigned is tested first, so the signature is fetched from bundles that have one.
        if (code && !(parsed->IsSigned() &&
                      Resvault::PublisherSignature::Verify(std::span(bytes).first(parsed->SignedLength()),
                                                           parsed->Signature(bytes))))
        {
            problems.push_back(where + ": holds code without a valid publisher signature");
        }
    }
    // Runs once on the manifest as a whole, after the bundles, so its finding joins theirs in the
    // report. An empty text means there is no objection.
    if (const std::string unsafe = Resvault::AssetsUpdate::CheckManifest(*v); !unsafe.empty())
    {
        problems.push_back(manifestFile.string() + ": " + unsafe);
    }
    return report;
}

}  // namespace dm::assets::pack
