#pragma once

#include "core/crypto/Ed25519.h"

#include "assets/loader/AssetType.h"
#include "assets/loader/Versions.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dm::assets::pack
{

/// One asset to pack.
struct PackItem
{
    std::string path;  ///< project path ("Assets/HotfixRes/Prefab/Entity/Player.prefab")
    Resvault::AssetType type = Resvault::AssetType::TextAsset;
    std::vector<std::uint8_t> bytes;
};

/// Gathers the assets of an editable content tree. What goes where:
///   assets/<rest>                    -> "Assets/<rest>", the kind from the extension
///   ui/<Folder>/<Name>.json          -> "Assets/HotfixRes/Prefab/Panel/<Folder>/<Name>.prefab" (window
///   panels) ui/Atlases/<name>.json (+ PNG)   -> "Assets/SpriteAtlas/<name>.spriteatlas" ui/Terms/<lang>.json
///   -> "Assets/HotfixRes/TextAsset/Terms/<lang>.bytes"
/// ui/Prefabs/ holds the built-in resources, which are copied, not bundled; tables and the channel
/// configuration are compiled by their own tools and added by the caller.
class ContentTree
{
public:
    /// The items of `source`, in path order; a file that cannot be placed is an error naming it.
    static std::vector<PackItem> Scan(const std::filesystem::path& source, std::vector<std::string>& errors);
    /// The kind an extension stands for under assets/; nothing for an unknown one.
    static std::optional<Resvault::AssetType> KindOf(const std::string& path);
    /// One file as the item of that project path: an atlas JSON is stored with the PNG it names beside
    /// it. Nothing (and an error naming the file) when it cannot be read or placed.
    static std::optional<PackItem> Item(const std::filesystem::path& file, const std::string& projectPath,
                                        std::vector<std::string>& errors);
    /// Every file below `folder` as the item of `projectFolder` + "/" + its path below `folder` (a tree
    /// of generated assets, as the sample sounds); hidden files are left out, and a file of no known
    /// kind is an error naming it.
    static std::vector<PackItem> Folder(const std::filesystem::path& folder, const std::string& projectFolder,
                                        std::vector<std::string>& errors);
    /// Copies the built-in resources, ui/Prefabs/**, ui/Atlases/** and ui/Terms/** of `source`, under
    /// `out`; returns the files written.
    static std::vector<std::filesystem::path> CopyBuiltinResources(const std::filesystem::path& source,
                                                                   const std::filesystem::path& out,
                                                                   std::vector<std::string>& errors);
};

/// Why a code asset (a ".bytes" file under "Assets/HotfixRes/TextAsset/Dll/") would be refused by the
/// client that loads it, or empty when it would not. The code file's own format lives with its loader.
using CodeCheck = std::function<std::string(const std::string& path, std::span<const std::uint8_t> bytes)>;

struct PackOptions
{
    std::string version = "1.0.0";
    /// Signs the manifest and the code bundles; without one nothing is signed (the client refuses it).
    std::optional<core::Ed25519::PrivateKey> key;
    /// Run on every code asset; one it refuses is an error, so no content ships code its client refuses.
    CodeCheck checkCode;
};

struct PackResult
{
    Resvault::Versions manifest;
    std::vector<std::filesystem::path> written;
    std::vector<std::string> errors;
};

/// Packs items into bundles in `out`. One bundle per asset folder: the project path's folders below
/// "Assets/HotfixRes/" (else below "Assets/"), at most two of them, lower-cased and joined by "_"
/// ("Assets/HotfixRes/Prefab/Panel/Common/X.prefab" -> "prefab_panel", "Assets/SpriteAtlas/a" ->
/// "spriteatlas"). A bundle depends on the bundles of the assets its JSON names by project path, and a
/// panel on the atlas of each "atlas/sprite" it shows. Writes the lookup tables, the icon atlas index,
/// "Versions.bundle" (CRC-32, length and SHA-256 of every bundle) and its signature "Versions.bundle.sig";
/// bundles holding code are signed inside, and each code asset gets a signature asset beside it.
/// The same input gives the same bytes.
class ContentPacker
{
public:
    static PackResult Pack(std::vector<PackItem> items, const std::filesystem::path& out,
                           const PackOptions& options);
    /// The bundle an asset goes into.
    static std::string BundleOf(const std::string& path);
};

/// What `content verify` finds wrong with a bundle folder: the manifest and its signature, each bundle's
/// length, CRC-32, SHA-256, container and code signature, and the assets each bundle should hold.
class ContentVerifier
{
public:
    struct Report
    {
        std::vector<std::string> problems;
        std::size_t bundles = 0;
        std::size_t assets = 0;
    };
    /// `checkCode` (when given) judges every code asset the bundles hold.
    static Report Verify(const std::filesystem::path& folder, const CodeCheck& checkCode = {});
};

}  // namespace dm::assets::pack
