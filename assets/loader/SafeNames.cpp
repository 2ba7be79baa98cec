#include "assets/loader/SafeNames.h"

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

}  // namespace Resvault
