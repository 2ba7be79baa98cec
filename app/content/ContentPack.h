#pragma once

#include "core/crypto/Ed25519.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dm::app
{

/// What goes into a content tree.
struct ContentPackDef
{
    std::filesystem::path out;
    /// The compiled table blobs: "<tables>/Cfgs/total" and "<tables>/Cfgs/totalm".
    std::filesystem::path tables;
    /// The window panels, terms and sprites (the source tree's content/ui).
    std::filesystem::path ui;
    /// The signed lobby module.
    std::filesystem::path module;
    /// A signed core patch; none when empty.
    std::filesystem::path patch;
    /// The channel configuration as JSON (the packaged tree only).
    std::filesystem::path gameconfig;
    /// A font for both language fonts (the packaged tree only; none when empty).
    std::filesystem::path font;
    std::string version = "1.0.0";
    /// False: the packed channel configuration turns the content update check off.
    bool contentUpdate = true;
    /// The tree a content server serves ("<out>/<platform>/...", manifest signed) instead of the
    /// packaged one ("<out>/gameconfig", "<out>/Bundles/...", "<out>/ui/...").
    bool server = false;
    std::string platform = "Linux";
    core::Ed25519::PrivateKey key{};
};

struct ContentPackResult
{
    std::string error;                 ///< empty on success
    std::vector<std::string> written;  ///< files, relative to `out`
    bool ok() const { return error.empty(); }
};

/// Builds a content tree: the tables, the window panels, the fonts and the lookup table as bundles, the
/// lobby module (and patch) in a publisher-signed code bundle, the version manifest listing them; for the
/// packaged tree also the enciphered, signed channel configuration and the built-in resources.
ContentPackResult PackContent(const ContentPackDef& def);

}  // namespace dm::app
