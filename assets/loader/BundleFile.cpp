/*
 * Reads, searches and writes the bundle container. Parse checks the bytes front to back (header,
 * trailer, entry table, payload ranges) and stops at the first thing that does not hold, so a
 * BundleFile it returns has entries that can be sliced from the same bytes without further range
 * checks. It then builds two hash tables over the entry names, which Find and IndexOf search.
 * BundleWriter collects items in memory and lays them out in the order Parse expects. Parse only
 * finds the signature's place; whether the signature is valid is not decided here.
 */
#include "assets/loader/BundleFile.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Resvault
{

namespace
{

// The caller must have checked that sizeof(T) bytes exist at `at`. The copy goes through memcpy
// because names of varying length leave the fields after them unaligned.
template <typename T>
T ReadLe(std::span<const std::uint8_t> bytes, std::size_t at)
{
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

template <typename T>
void WriteLe(std::vector<std::uint8_t>& out, T value)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

constexpr std::size_t kHeaderBytes = 12;
// Name length, type, offset and length: 19 bytes for an entry before its name is counted.
constexpr std::size_t kMinEntryBytes = 2 + 1 + 8 + 8;

// "a/b/c.txt" gives "c.txt"; a path without a slash is returned whole. The result is a view into
// `path`.
std::string_view FileName(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string BundleError::Describe() const
{
    return bundle + ": " + field + " at byte " + std::to_string(offset) + ": " + message;
}

std::optional<BundleFile> BundleFile::Parse(std::span<const std::uint8_t> bytes, std::string bundleName,
                                            BundleError& error)
{
    // Moves bundleName into the error, so it can run only once per Parse; each use returns at
    // once.
    auto fail = [&](std::string field, std::size_t offset, std::string message)
    {
        error = {std::move(bundleName), std::move(field), offset, std::move(message)};
        return std::nullopt;
    };
    if (bytes.size() < kHeaderBytes)
    {
        return fail("header", 0, "file of " + std::to_string(bytes.size()) + " bytes is too short");
    }
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
    {
        return fail("magic", 0, "not a bundle file");
    }
    const auto version = ReadLe<std::uint16_t>(bytes, 4);
    if (version != kVersion)
    {
        return fail("version", 4, "unsupported version " + std::to_string(version));
    }
    const auto flags = ReadLe<std::uint16_t>(bytes, 6);
    if ((flags & ~kFlagSigned) != 0)
    {
        return fail("flags", 6, "unknown flags " + std::to_string(flags));
    }
    BundleFile file;
    file.signed_ = (flags & kFlagSigned) != 0;
    std::size_t end = bytes.size();
    if (file.signed_)
    {
        // The shortest signed file is 80 bytes: a 12-byte header and a 68-byte trailer. The size
        // is tested first so that stepping back from the end stays inside the buffer.
        if (end < kHeaderBytes + kTrailerBytes ||
            !std::equal(kSignatureMagic.begin(), kSignatureMagic.end(), bytes.end() - kSignatureMagic.size()))
        {
            return fail("signature", end, "signed bundle without its signature");
        }
        end -= kTrailerBytes;
    }
    // From here `end` excludes the trailer, so neither the entry table nor a payload can reach
    // into the signature.
    file.signedLength_ = end;
    const auto count = ReadLe<std::uint32_t>(bytes, 8);
    // Bounds the count before reserve, so a damaged count cannot ask for a huge allocation. With
    // 50 unsigned bytes, (50 - 12) / 19 allows 2 entries at most.
    if (count > (end - kHeaderBytes) / kMinEntryBytes)
    {
        return fail("entries", 8, "entry count " + std::to_string(count) + " does not fit the file");
    }
    file.entries_.reserve(count);
    std::size_t at = kHeaderBytes;
    auto field = [](std::uint32_t i, const char* part)
    { return "entries[" + std::to_string(i) + "]" + part; };
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (end - at < kMinEntryBytes)
        {
            return fail(field(i, ""), at, "entry table runs past the end");
        }
        const auto nameLength = ReadLe<std::uint16_t>(bytes, at);
        if (nameLength == 0 || nameLength > kMaxNameBytes)
        {
            return fail(field(i, ".name"), at, "name length " + std::to_string(nameLength));
        }
        // The first size test covered only an entry with no name; this one adds the name length
        // just read, before the name is copied.
        if (end - at < kMinEntryBytes + nameLength)
        {
            return fail(field(i, ".name"), at, "entry table runs past the end");
        }
        BundleEntry& entry = file.entries_.emplace_back();
        entry.name.assign(reinterpret_cast<const char*>(bytes.data() + at + 2), nameLength);
        at += 2 + nameLength;
        const auto type = bytes[at];
        if (type == 0 || type > kLastAssetType)
        {
            return fail(field(i, ".type"), at, "unknown asset type " + std::to_string(type));
        }
        entry.type = static_cast<AssetType>(type);
        entry.offset = ReadLe<std::uint64_t>(bytes, at + 1);
        entry.length = ReadLe<std::uint64_t>(bytes, at + 9);
        at += 17;
    }
    for (std::size_t i = 0; i < file.entries_.size(); ++i)
    {
        const BundleEntry& e = file.entries_[i];
        // `at` is now the first byte after the entry table, so a payload cannot start inside it.
        // The length is compared with end - offset because offset + length could wrap around in 64
        // bits; testing the offset first keeps that subtraction from wrapping too.
        if (e.offset < at || e.offset > end || e.length > end - e.offset)
        {
            return fail("entries[" + std::to_string(i) + "].offset", e.offset,
                        e.name + ": payload of " + std::to_string(e.length) + " bytes lies outside the file");
        }
    }
    file.Index();
    // Index counts distinct paths, so a repeated name leaves the count below the number of
    // entries.
    if (file.paths_ != file.entries_.size())
    {
        return fail("entries", 12, "two entries share one name");
    }
    return file;
}

std::span<const std::uint8_t, BundleFile::kSignatureBytes> BundleFile::Signature(
    std::span<const std::uint8_t> bytes) const
{
    return std::span<const std::uint8_t, kSignatureBytes>(bytes.data() + signedLength_, kSignatureBytes);
}

// Linear probing from the name's hash. The mask works only for a power-of-two size, and the loop
// ends because Index leaves at least half the slots empty. `slots` must not be empty.
BundleFile::NameSlot& BundleFile::Probe(std::vector<NameSlot>& slots, std::string_view name)
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = std::hash<std::string_view>{}(name)&mask;; i = (i + 1) & mask)
    {
        if (slots[i].at == kEmpty || slots[i].name == name)
        {
            return slots[i];
        }
    }
}

std::ptrdiff_t BundleFile::Lookup(const std::vector<NameSlot>& slots, std::string_view name)
{
    if (slots.empty())
    {
        return -1;
    }
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = std::hash<std::string_view>{}(name)&mask; slots[i].at != kEmpty; i = (i + 1) & mask)
    {
        if (slots[i].name == name)
        {
            return slots[i].at;
        }
    }
    return -1;
}

// Rebuilds both tables from entries_. The slots hold views into the entry names, so this must run
// again after entries_ is filled or copied; otherwise the views would refer to other strings.
void BundleFile::Index()
{
    // At least two slots per name, rounded up to a power of two: 3 entries give 8 slots, 5 give
    // 16.
    const std::size_t capacity = entries_.empty() ? 0 : std::bit_ceil(entries_.size() * 2);
    byPath_.assign(capacity, NameSlot{});
    byFileName_.assign(capacity, NameSlot{});
    paths_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
    {
        const std::string_view name = entries_[i].name;
        if (NameSlot& path = Probe(byPath_, name); path.at == kEmpty)
        {
            path = {name, static_cast<std::ptrdiff_t>(i)};
            ++paths_;
        }
        NameSlot& file = Probe(byFileName_, FileName(name));
        // A second entry with that file name makes it ambiguous: found by full path only.
        file = {FileName(name), file.at == kEmpty ? static_cast<std::ptrdiff_t>(i) : -1};
    }
}

// Full paths win over file names. With "a/x.txt" and "b/x.txt" stored, "a/x.txt" gives 0 and
// "x.txt" gives -1.
std::ptrdiff_t BundleFile::IndexOf(std::string_view name) const
{
    if (const std::ptrdiff_t at = Lookup(byPath_, name); at >= 0)
    {
        return at;
    }
    return Lookup(byFileName_, name);
}

// The pointer leads into entries_, so it lasts only as long as this object keeps them.
const BundleEntry* BundleFile::Find(std::string_view name) const
{
    const std::ptrdiff_t i = IndexOf(name);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)];
}

bool BundleWriter::Add(std::string name, AssetType type, std::vector<std::uint8_t> bytes)
{
    // The same name rules as in Parse, so that a written file can be read back. The limit also
    // keeps the length within its 16-bit field.
    if (name.empty() || name.size() > BundleFile::kMaxNameBytes ||
        std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.name == name; }))
    {
        return false;
    }
    items_.push_back({std::move(name), type, std::move(bytes)});
    return true;
}

std::optional<std::vector<std::uint8_t>> BundleWriter::Finish(const Signer& signer) const
{
    std::vector<std::uint8_t> out(BundleFile::kMagic.begin(), BundleFile::kMagic.end());
    WriteLe<std::uint16_t>(out, BundleFile::kVersion);
    WriteLe<std::uint16_t>(out, signer ? BundleFile::kFlagSigned : 0);
    WriteLe<std::uint32_t>(out, static_cast<std::uint32_t>(items_.size()));
    std::uint64_t offset = kHeaderBytes;
    // Sums the table size first, since payload offsets count from the start of the file. Items
    // "a/b" with 5 bytes and "a/c" give 12 + 22 + 22 = 56, so their payloads start at 56 and 61.
    for (const Item& item : items_)
    {
        offset += 2 + item.name.size() + 17;
    }
    for (const Item& item : items_)
    {
        WriteLe<std::uint16_t>(out, static_cast<std::uint16_t>(item.name.size()));
        out.insert(out.end(), item.name.begin(), item.name.end());
        out.push_back(static_cast<std::uint8_t>(item.type));
        WriteLe<std::uint64_t>(out, offset);
        WriteLe<std::uint64_t>(out, item.bytes.size());
        offset += item.bytes.size();
    }
    for (const Item& item : items_)
    {
        out.insert(out.end(), item.bytes.begin(), item.bytes.end());
    }
    if (signer)
    {
        // The signer sees the header with its signed flag, the table and all payloads, so the
        // signature covers them; only the trailer follows.
        const auto signature = signer(out);
        if (!signature)
        {
            return std::nullopt;
        }
        out.insert(out.end(), signature->begin(), signature->end());
        out.insert(out.end(), BundleFile::kSignatureMagic.begin(), BundleFile::kSignatureMagic.end());
    }
    return out;
}

}  // namespace Resvault
