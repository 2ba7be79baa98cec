/*
 * Vets picture names from table rows before they are used as asset names or paths. HeroFramePath
 * and Checked send non-empty names through IsSafeName; a refused one is logged with its row and
 * comes back as no value or an empty string.
 */
#include "lobby/base/tool/ILCampaignAssets.h"

#include "core/log/BDebug.h"

#include <cstdint>

namespace Quillmere::UI
{

bool ILCampaignAssets::IsSafeName(std::string_view name)
{
    // The colon test also shuts out drive prefixes such as "C:".
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
    {
        return false;
    }
    std::size_t start = 0;
    // The bound includes name.size() so that a trailing slash is caught: for "a/" the second pass
    // starts at 2, finds an empty part and refuses.
    while (start <= name.size())
    {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ILCampaignAssets::HeroFramePath(std::string_view frame, std::int32_t heroRow)
{
    if (frame.empty())
    {
        return std::nullopt;  // the row names no picture
    }
    if (!IsSafeName(frame))
    {
        BDebug::LogError("the hero row " + std::to_string(heroRow) + " names the picture \"" +
                         std::string(frame) + "\", which would leave Assets/Sprites/Bg: refused");
        return std::nullopt;
    }
    return "Assets/Sprites/Bg/" + std::string(frame) + ".png";
}

std::string ILCampaignAssets::Checked(std::string_view name, std::string_view table, std::int32_t row)
{
    // An empty name means no picture and is not logged, unlike a refused one.
    if (name.empty())
    {
        return {};
    }
    if (!IsSafeName(name))
    {
        BDebug::LogError("the table \"" + std::string(table) + "\" row " + std::to_string(row) +
                         " names the picture \"" + std::string(name) +
                         "\", which would leave its folder: refused");
        return {};
    }
    return std::string(name);
}

}  // namespace Quillmere::UI
