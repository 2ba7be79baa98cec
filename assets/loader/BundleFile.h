#pragma once

#include "assets/loader/AssetType.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Resvault
{

/// Why bundle bytes were refused: the bundle, the field, the byte offset and what was wrong.
struct BundleError
{
    std::string bundle;
    std::string field;
    std::size_t offset = 0;
    std::string message;

    std::string Describe() const;
};

/// One stored asset: its project path, type and where its bytes lie in the file.
struct BundleEntry
{
    std::string name;
    AssetType type = AssetType::TextAsset;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

/// The bundle container (all integers little-endian):
///
///     magic "DMBN" | version u16 = 1 | flags u16 (bit 0: signed) | entry count u32
///     entries: name length u16, name (UTF-8 project path), type u8, offset u64, length u64
///     payloads, each at its entry's offset
///     when signed: a 64-byte Ed25519 signature of every byte before it, then "DMSG"
///
/// Entry names are unique; every payload lies between the entry table and the signature.
class BundleFile
{
public:
    BundleFile() = default;
    BundleFile(const BundleFile& other)
        : entries_(other.entries_), signed_(other.signed_), signedLength_(other.signedLength_)
    {
        Index();
    }
    BundleFile(BundleFile&& other) noexcept = default;  // moving keeps the names, and so the views, in place
    BundleFile& operator=(const BundleFile& other)
    {
        if (this != &other)
        {
            entries_ = other.entries_;
            signed_ = other.signed_;
            signedLength_ = other.signedLength_;
            Index();
        }
        return *this;
    }
    BundleFile& operator=(BundleFile&& other) noexcept = default;

    static constexpr std::array<std::uint8_t, 4> kMagic{'D', 'M', 'B', 'N'};
    static constexpr std::array<std::uint8_t, 4> kSignatureMagic{'D', 'M', 'S', 'G'};
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::uint16_t kFlagSigned = 1;
    static constexpr std::size_t kSignatureBytes = 64;
    static constexpr std::size_t kTrailerBytes = kSignatureBytes + kSignatureMagic.size();
    static constexpr std::size_t kMaxNameBytes = 1024;

    /// The entry table of `bytes`; nothing (and `error` naming `bundleName`) when it does not hold.
    static std::optional<BundleFile> Parse(std::span<const std::uint8_t> bytes, std::string bundleName,
                                           BundleError& error);

    const std::vector<BundleEntry>& Entries() const { return entries_; }
    bool IsSigned() const { return signed_; }
    /// Bytes the signature covers (the whole file without its trailer).
    std::size_t SignedLength() const { return signedLength_; }
    /// The stored signature; empty unless signed.
    std::span<const std::uint8_t, kSignatureBytes> Signature(std::span<const std::uint8_t> bytes) const;

    /// The entry with that project path, else the one whose file name (text after the last "/") is
    /// `name` when exactly one has it; null otherwise.
    const BundleEntry* Find(std::string_view name) const;
    /// Position of Find's entry in Entries(), or -1.
    std::ptrdiff_t IndexOf(std::string_view name) const;

private:
    void Index();

    // A name to an entry's position, open-addressed in one array (at most half full): a bundle of
    // thousands of small assets would otherwise pay a node per entry and name.
    struct NameSlot
    {
        std::string_view name;
        std::ptrdiff_t at = kEmpty;
    };
    static constexpr std::ptrdiff_t kEmpty = -2;
    // The slot of `name` in `slots`: its own, or the empty one where it would go.
    static NameSlot& Probe(std::vector<NameSlot>& slots, std::string_view name);
    static std::ptrdiff_t Lookup(const std::vector<NameSlot>& slots, std::string_view name);

    std::vector<BundleEntry> entries_;
    // Views into entries_' names (which never move after parsing): path -> position, and file name ->
    // position, or -1 when two entries share that file name.
    std::vector<NameSlot> byPath_;
    std::vector<NameSlot> byFileName_;
    std::size_t paths_ = 0;  // distinct paths
    bool signed_ = false;
    std::size_t signedLength_ = 0;
};

/// Builds bundle bytes.
class BundleWriter
{
public:
    using Signer = std::function<std::optional<std::array<std::uint8_t, BundleFile::kSignatureBytes>>(
        std::span<const std::uint8_t>)>;

    /// False when the name is empty, too long or already added.
    bool Add(std::string name, AssetType type, std::vector<std::uint8_t> bytes);
    /// The file; with a signer, signed (nothing when the signer fails).
    std::optional<std::vector<std::uint8_t>> Finish(const Signer& signer = {}) const;

private:
    struct Item
    {
        std::string name;
        AssetType type;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Item> items_;
};

}  // namespace Resvault
