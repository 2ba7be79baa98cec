/*
 * Converts a version manifest between its stored bytes and the lists in memory, and answers
 * lookups on those lists by bundle or patch name. Serialize and Deserialize walk the fields in one
 * shared order, so a change to the layout has to be made in both, and in the minimum item sizes
 * too. Reading goes through a cursor that keeps its first error and turns later reads into empty
 * values, which lets the parser check for failure at few points. A manifest that reads whole is
 * indexed before it is returned; code that edits the lists afterwards has to call Reindex before
 * looking up names again.
 */
#include "assets/loader/Versions.h"

#include "core/storage/AtomicFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Resvault
{

namespace
{

// Folds ASCII letters without consulting the locale, so "1A2B" equals "1a2b". The size test has to
// come first: this form of std::equal reads as many characters from `b` as `a` holds.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y)
                      {
                          const auto lx = (x >= 'A' && x <= 'Z') ? char(x - 'A' + 'a') : x;
                          const auto ly = (y >= 'A' && y <= 'Z') ? char(y - 'A' + 'a') : y;
                          return lx == ly;
                      });
}

std::string Join(const std::vector<std::int32_t>& values)
{
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        out += (i ? "," : "") + std::to_string(values[i]);
    }
    return out;
}

// Smallest stored size of each repeated item, so a count can be checked before anything is allocated.
constexpr std::size_t kMinText = 1;
constexpr std::size_t kMinAsset = kMinText + 4 + 4;
// 16 bytes: 1 for the location, 8 for the length, one length byte for each of three empty texts,
// and 4 for the child count.
constexpr std::size_t kMinBundle = 1 + 8 + 3 * kMinText + 4;
constexpr std::size_t kMinPatch = kMinText + 4;
constexpr std::size_t kInt = 4;

// Cursor over the manifest bytes. The first failure is written to the caller's `error` and is
// sticky: from then on reads return zero or empty text and the position stays put. A zero or empty
// result may therefore be real data, and Ok() tells the two apart. The bytes and the error object
// must outlive the reader, which refers to both.
class Reader
{
public:
    Reader(std::span<const std::uint8_t> bytes, ManifestError& error) : bytes_(bytes), error_(error) {}

    bool Ok() const { return ok_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    std::size_t Pos() const { return pos_; }

    template <typename T>
    T Fixed(const char* field)
    {
        T value{};
        if (!Need(sizeof(T), field))
        {
            return value;
        }
        // Copied rather than read through a cast pointer, because fields follow one another
        // without padding and may start at an unaligned address.
        std::memcpy(&value, bytes_.data() + pos_, sizeof(T));  // the file is little-endian, as is the host
        pos_ += sizeof(T);
        return value;
    }

    // Reads the length seven bits at a time, lowest group first, with the high bit of a byte
    // meaning that another follows. The bytes AC 02 give 0x2C + (2 << 7) = 300, so 300 bytes of
    // text come next. The characters are copied out as they are, with no UTF-8 check.
    std::string Text(const char* field)
    {
        const std::size_t start = pos_;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7)
        {
            // Shifts 0, 7, 14, 21 and 28 cover five bytes; asking for a sixth fails here, before
            // the shift could reach the width of the 32-bit length.
            if (shift > 28)
            {
                Fail(field, start, "text length longer than 5 bytes");
                return {};
            }
            const auto byte = Fixed<std::uint8_t>(field);
            if (!ok_)
            {
                return {};
            }
            length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
            {
                break;
            }
        }
        // Lengths count as signed 32-bit values, so 0x80000000 and above are refused as negative.
        if (length > std::numeric_limits<std::int32_t>::max())
        {
            Fail(field, start, "text length " + std::to_string(length) + " is negative");
            return {};
        }
        if (!Need(length, field))
        {
            return {};
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return text;
    }

    /// A count, refused when negative or when `minItem`-byte items of that many could not fit.
    std::size_t Count(const char* field, std::size_t minItem)
    {
        const std::size_t start = pos_;
        const auto count = Fixed<std::int32_t>(field);
        if (!ok_)
        {
            return 0;
        }
        if (count < 0)
        {
            Fail(field, start, "negative count " + std::to_string(count));
            return 0;
        }
        // Dividing the remaining bytes avoids the overflow that multiplying the count could cause.
        // With 100 bytes left and 9-byte items, 11 passes (100 / 9 = 11) and 12 is refused.
        // `minItem` must not be zero.
        if (static_cast<std::size_t>(count) > Remaining() / minItem)
        {
            Fail(field, start,
                 "count " + std::to_string(count) + " needs more than the " + std::to_string(Remaining()) +
                     " bytes left");
            return 0;
        }
        return static_cast<std::size_t>(count);
    }

    void Fail(const char* field, std::size_t offset, std::string message)
    {
        // Keeps the first failure, since errors reported after it would merely be consequences of
        // it.
        if (ok_)
        {
            error_ = {field, offset, std::move(message)};
            ok_ = false;
        }
    }

private:
    bool Need(std::size_t n, const char* field)
    {
        if (!ok_)
        {
            return false;
        }
        // Compares with what is left instead of adding `n` to the position, so a huge `n` cannot
        // wrap around.
        if (n > Remaining())
        {
            Fail(field, pos_,
                 "needs " + std::to_string(n) + " bytes, " + std::to_string(Remaining()) + " left");
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    ManifestError& error_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Counterpart of Reader: appends values to `out` in host byte order, which matches the file on a
// little-endian host.
class Writer
{
public:
    template <typename T>
    void Fixed(T value)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        out.insert(out.end(), p, p + sizeof(T));
    }
    void Text(std::string_view text)
    {
        auto length = static_cast<std::uint32_t>(text.size());
        // Emits the low seven bits with the high bit set while more remain. For 300 that is AC,
        // then 300 >> 7 = 2 as the final byte 02; an empty text is the single byte 00.
        while (length >= 0x80)
        {
            out.push_back(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), text.begin(), text.end());
    }
    void Count(std::size_t n) { Fixed(static_cast<std::int32_t>(n)); }

    std::vector<std::uint8_t> out;
};

}  // namespace

std::string ManifestError::Describe() const
{
    return field + " at byte " + std::to_string(offset) + ": " + message;
}

// Hash, children and id are not compared, so entries that differ only in those count as equal.
bool BundleRef::Equals(const BundleRef& other, bool ignorelocation) const
{
    return name == other.name && len == other.len && (ignorelocation || location == other.location) &&
           EqualsIgnoreCase(crc, other.crc);
}

std::string AssetRef::ToString() const
{
    return "name=" + name + ", bundle=" + std::to_string(bundle) + ", dir=" + std::to_string(dir);
}

std::string BundleRef::ToString() const
{
    return "id=" + std::to_string(id) + ", name=" + name + ", len=" + std::to_string(len) +
           ", location=" + std::to_string(location) + " hash=" + hash + ", crc=" + crc +
           ", children=" + Join(children);
}

std::string Patch::ToString() const
{
    return "name=" + name + ", files=" + Join(files);
}

// Bundle ids are not written, because Deserialize derives them from the order of the list.
// Reordering `bundles` therefore changes what the stored positions in assets, children and patches
// refer to.
std::vector<std::uint8_t> Versions::Serialize() const
{
    Writer w;
    w.Text(ver);
    w.Count(dirs.size());
    for (const auto& d : dirs)
    {
        w.Text(d);
    }
    w.Count(activeVariants.size());
    for (const auto& v : activeVariants)
    {
        w.Text(v);
    }
    w.Count(assets.size());
    for (const auto& a : assets)
    {
        w.Text(a.name);
        w.Fixed(a.bundle);
        w.Fixed(a.dir);
    }
    w.Count(bundles.size());
    for (const auto& b : bundles)
    {
        w.Fixed(b.location);
        w.Fixed(b.len);
        w.Text(b.name);
        w.Text(b.hash);
        w.Text(b.crc);
        w.Count(b.children.size());
        for (const auto c : b.children)
        {
            w.Fixed(c);
        }
    }
    w.Count(patches.size());
    for (const auto& p : patches)
    {
        w.Text(p.name);
        w.Count(p.files.size());
        for (const auto f : p.files)
        {
            w.Fixed(f);
        }
    }
    // `out` is a member of the local writer, not a local itself, so without the move the whole
    // buffer would be copied.
    return std::move(w.out);
}

std::optional<Versions> Versions::Deserialize(std::span<const std::uint8_t> bytes, bool outside,
                                              ManifestError& error)
{
    Reader r(bytes, error);
    Versions v;
    v.outside = outside;
    v.ver = r.Text("ver");
    const std::size_t dirCount = r.Count("dirs", kMinText);
    // The Ok() test in this and the later loops stops at the first bad item instead of running
    // through the rest of the count. A half-read item may still be appended, but the whole result
    // is dropped at the end.
    for (std::size_t i = 0; i < dirCount && r.Ok(); ++i)
    {
        v.dirs.push_back(r.Text("dirs"));
    }
    const std::size_t variantCount = r.Count("activeVariants", kMinText);
    for (std::size_t i = 0; i < variantCount && r.Ok(); ++i)
    {
        v.activeVariants.push_back(r.Text("activeVariants"));
    }
    const std::size_t assetCount = r.Count("assets", kMinAsset);
    v.assets.reserve(assetCount);
    for (std::size_t i = 0; i < assetCount && r.Ok(); ++i)
    {
        AssetRef a;
        a.name = r.Text("assets.name");
        a.bundle = r.Fixed<std::int32_t>("assets.bundle");
        a.dir = r.Fixed<std::int32_t>("assets.dir");
        v.assets.push_back(std::move(a));
    }
    const std::size_t bundleCount = r.Count("bundles", kMinBundle);
    v.bundles.reserve(bundleCount);
    for (std::size_t i = 0; i < bundleCount && r.Ok(); ++i)
    {
        BundleRef b;
        b.location = r.Fixed<std::uint8_t>("bundles.location");
        b.len = r.Fixed<std::int64_t>("bundles.len");
        b.name = r.Text("bundles.name");
        b.hash = r.Text("bundles.hash");
        b.crc = r.Text("bundles.crc");
        const std::size_t childCount = r.Count("bundles.children", kInt);
        b.children.reserve(childCount);
        for (std::size_t c = 0; c < childCount && r.Ok(); ++c)
        {
            b.children.push_back(r.Fixed<std::int32_t>("bundles.children"));
        }
        b.id = static_cast<std::int32_t>(i);
        // The stored byte is still consumed above to keep the cursor aligned with the layout; only
        // its value is replaced. GetFilesInBuild on such a manifest thus returns the full bundle
        // list.
        if (outside)
        {
            b.location = 1;
        }
        v.bundles.push_back(std::move(b));
    }
    const std::size_t patchCount = r.Count("patches", kMinPatch);
    v.patches.reserve(patchCount);
    for (std::size_t i = 0; i < patchCount && r.Ok(); ++i)
    {
        Patch p;
        p.name = r.Text("patches.name");
        const std::size_t fileCount = r.Count("patches.files", kInt);
        p.files.reserve(fileCount);
        for (std::size_t f = 0; f < fileCount && r.Ok(); ++f)
        {
            p.files.push_back(r.Fixed<std::int32_t>("patches.files"));
        }
        v.patches.push_back(std::move(p));
    }
    // The format has no trailer, so leftover bytes mean the data is not exactly one manifest.
    // Failing here sends it down the same path as a read error.
    if (r.Ok() && r.Remaining() != 0)
    {
        r.Fail("end", r.Pos(), std::to_string(r.Remaining()) + " bytes after the last patch");
    }
    if (!r.Ok())
    {
        return std::nullopt;
    }
    v.Reindex();
    return v;
}

void Versions::Reindex()
{
    _bundles.clear();
    _patches.clear();
    // The maps hold positions rather than pointers, so they stay valid when a Versions is copied
    // or moved. Assigning through operator[] lets a later duplicate name replace the earlier one.
    for (std::size_t i = 0; i < bundles.size(); ++i)
    {
        _bundles[bundles[i].name] = i;
    }
    for (std::size_t i = 0; i < patches.size(); ++i)
    {
        _patches[patches[i].name] = i;
    }
}

// `error` is written on failure only; after a success it keeps whatever the caller had in it.
bool Versions::Save(const std::filesystem::path& path, std::string& error) const
{
    const std::vector<std::uint8_t> bytes = Serialize();
    const auto result = dm::core::AtomicFile::Write(path, bytes);
    if (!result.ok)
    {
        error = result.error;
    }
    return result.ok;
}

// The range check covers a list that has shrunk since the last Reindex. The pointer refers into
// `bundles` and is valid until that list is changed or destroyed.
const BundleRef* Versions::GetBundle(std::string_view name) const
{
    const auto it = _bundles.find(name);
    return it == _bundles.end() || it->second >= bundles.size() ? nullptr : &bundles[it->second];
}

bool Versions::Contains(const BundleRef& bundle, bool ignorelocation) const
{
    const BundleRef* mine = GetBundle(bundle.name);
    return mine != nullptr && mine->Equals(bundle, ignorelocation);
}

std::vector<const BundleRef*> Versions::GetFiles(std::string_view patchName) const
{
    std::vector<const BundleRef*> out;
    const auto it = _patches.find(patchName);
    if (it == _patches.end() || it->second >= patches.size())
    {
        return out;
    }
    // Positions outside the bundle list are skipped, so the result can be shorter than the patch's
    // own list. With 3 bundles, files {2, 5, 0} yield bundles 2 and 0.
    for (const std::int32_t file : patches[it->second].files)
    {
        if (file >= 0 && static_cast<std::size_t>(file) < bundles.size())
        {
            out.push_back(&bundles[static_cast<std::size_t>(file)]);
        }
    }
    return out;
}

std::vector<const BundleRef*> Versions::GetFilesInBuild() const
{
    std::vector<const BundleRef*> out;
    for (const auto& b : bundles)
    {
        if (b.location == 1)
        {
            out.push_back(&b);
        }
    }
    return out;
}

std::string Versions::AssetPath(const AssetRef& asset) const
{
    if (asset.dir < 0 || static_cast<std::size_t>(asset.dir) >= dirs.size())
    {
        return {};
    }
    return dirs[static_cast<std::size_t>(asset.dir)] + "/" + asset.name;
}

std::string Versions::ToString() const
{
    std::string out = "ver:\n" + ver + "\nactiveVariants:\n";
    for (std::size_t i = 0; i < activeVariants.size(); ++i)
    {
        out += (i ? "," : "") + activeVariants[i];
    }
    out += "\ndirs:\n";
    for (const auto& d : dirs)
    {
        out += d + "\n";
    }
    out += "assets:\n";
    for (const auto& a : assets)
    {
        out += a.ToString() + "\n";
    }
    out += "bundles:\n";
    for (const auto& b : bundles)
    {
        out += b.ToString() + "\n";
    }
    out += "patches:\n";
    for (const auto& p : patches)
    {
        out += p.ToString() + "\n";
    }
    return out;
}

}  // namespace Resvault
