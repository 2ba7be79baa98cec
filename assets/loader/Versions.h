#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Resvault
{

/// How downloaded files are checked.
enum class VerifyBy : std::uint8_t
{
    Size = 0,
    CRC = 1,
};

/// One asset: its file name (with extension) in folder `dir`, held by bundle `bundle`.
struct AssetRef
{
    std::string name;
    std::int32_t bundle = -1;  ///< position in `Versions::bundles`; outside the list means none
    std::int32_t dir = 0;      ///< position in `Versions::dirs`

    std::string ToString() const;
};

/// One bundle file.
struct BundleRef
{
    std::string name;
    std::vector<std::int32_t> children;  ///< positions in `Versions::bundles` of its dependencies
    std::int64_t len = 0;                ///< bytes
    std::string hash;                    ///< SHA-256 of the file, 64 hex digits (older manifests: anything)
    std::string crc;                     ///< CRC-32 of the file, 8 hex digits, any letter case
    std::int32_t id = 0;                 ///< position in `Versions::bundles`; not stored
    std::uint8_t location = 0;           ///< 1: inside the app package (or read from the server)

    /// Same name, length and crc (ignoring case), and location unless `ignorelocation`.
    bool Equals(const BundleRef& other, bool ignorelocation = false) const;
    std::string ToString() const;
};

/// A named group of bundles.
struct Patch
{
    std::string name;
    std::vector<std::int32_t> files;

    std::string ToString() const;
};

/// Why a manifest did not read: the field and the byte offset where it failed.
struct ManifestError
{
    std::string field;
    std::size_t offset = 0;
    std::string message;

    std::string Describe() const;
};

/// The version manifest "Versions.bundle": little-endian integers, texts as a 7-bit variable-length
/// byte count and UTF-8, with no header, padding or trailer. Reading checks every count against the
/// bytes that remain before it allocates, so a hostile file costs no more memory than its own size.
class Versions
{
public:
    static constexpr std::string_view kEmptyVersion = "0.0.0";

    std::string ver{kEmptyVersion};
    std::vector<std::string> dirs;
    std::vector<std::string> activeVariants;
    std::vector<AssetRef> assets;
    std::vector<BundleRef> bundles;
    std::vector<Patch> patches;
    bool outside = false;  ///< set before reading a server copy: every bundle read gets location 1

    /// The file's bytes.
    std::vector<std::uint8_t> Serialize() const;
    /// Nothing (and `error` set) for bytes that are not a whole manifest. `outside` forces location 1.
    static std::optional<Versions> Deserialize(std::span<const std::uint8_t> bytes, bool outside,
                                               ManifestError& error);
    /// Replaces any file at `path` (through a temporary file, so a crash leaves the old or the new).
    bool Save(const std::filesystem::path& path, std::string& error) const;

    /// The later entry of that name, or null.
    const BundleRef* GetBundle(std::string_view name) const;
    /// True when an entry of the same name equals `bundle`.
    bool Contains(const BundleRef& bundle, bool ignorelocation = false) const;
    /// The bundles of a patch, in the patch's order; empty for an unknown patch.
    std::vector<const BundleRef*> GetFiles(std::string_view patchName) const;
    /// Bundles with location 1, in manifest order.
    std::vector<const BundleRef*> GetFilesInBuild() const;
    /// The asset's project path: dirs[dir] + "/" + name; empty when `dir` is out of range.
    std::string AssetPath(const AssetRef& asset) const;

    std::string ToString() const;

    /// Fills the lookup maps from the lists (called after reading; call again after editing the lists).
    void Reindex();

private:
    std::map<std::string, std::size_t, std::less<>> _bundles;  // name -> position, later wins
    std::map<std::string, std::size_t, std::less<>> _patches;
};

}  // namespace Resvault
