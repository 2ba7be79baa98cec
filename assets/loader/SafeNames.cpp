/*
 * Decides by fixed rules whether names and manifest tables are well formed. IsBundleName is the
 * base rule: Under applies it before joining a name to a folder, and CheckManifest applies it to
 * each bundle along with the hex and index tests. Nothing here touches the disk.
 */
#include "assets/loader/SafeNames.h"

#include "assets/loader/Versions.h"

#include <algorithm>

namespace Resvault
{

namespace
{

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsHexText(std::string_view text, std::size_t length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), IsHex);
}

}  // namespace

// The allowed characters leave out slashes, backslashes and colons, so an accepted name is a
// single path component. A leading dot and ".." anywhere are refused: "ui_main.bundle" passes,
// "a..b" does not.
bool SafeNames::IsBundleName(std::string_view name)
{
    if (name.empty() || name.size() > 200 || name.front() == '.')
    {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c)
                       {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                       }) &&
           name.find("..") == std::string_view::npos;
}

bool SafeNames::IsCrcText(std::string_view text)
{
    return IsHexText(text, 8);
}

bool SafeNames::IsSha256Text(std::string_view text)
{
    return IsHexText(text, 64);
}

// Returns an empty path on refusal, which callers must test for. The comparison is on path text
// alone, so the folder need not exist and links are not followed.
std::filesystem::path SafeNames::Under(const std::filesystem::path& folder, std::string_view name)
{
    if (!IsBundleName(name))
    {
        return {};
    }
    const std::filesystem::path base = folder.lexically_normal();
    const std::filesystem::path joined = (folder / std::filesystem::path(name)).lexically_normal();
    const auto rel = joined.lexically_relative(base);
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..")
    {
        return {};
    }
    return joined;
}

// Returns the first problem found, or an empty text when all entries pass.
std::string SafeNames::CheckManifest(const Versions& v)
{
    const auto bundles = static_cast<std::int64_t>(v.bundles.size());
    for (const BundleRef& b : v.bundles)
    {
        if (!IsBundleName(b.name))
        {
            return "bundle name \"" + b.name + "\" is not a plain file name";
        }
        if (!IsCrcText(b.crc))
        {
            return "bundle " + b.name + ": crc \"" + b.crc + "\" is not 8 hexadecimal digits";
        }
        if (!IsSha256Text(b.hash))
        {
            return "bundle " + b.name + ": hash is not a SHA-256 text";
        }
        if (b.len < 0)
        {
            return "bundle " + b.name + ": negative length";
        }
        // Dependencies are positions in v.bundles: with 3 bundles, 0 to 2 are accepted.
        for (const std::int32_t child : b.children)
        {
            if (child < 0 || child >= bundles)
            {
                return "bundle " + b.name + ": dependency " + std::to_string(child) + " is not in the list";
            }
        }
    }
    for (const AssetRef& a : v.assets)
    {
        if (a.dir < 0 || static_cast<std::size_t>(a.dir) >= v.dirs.size())
        {
            return "asset " + a.name + ": folder " + std::to_string(a.dir) + " is not in the list";
        }
    }
    return {};
}

}  // namespace Resvault
