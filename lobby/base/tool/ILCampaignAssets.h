#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

/// Names of pictures that come from table content (icons, frames, hero pictures). A name must stay a
/// plain name inside its folder: one that is empty of meaning, absolute, climbs with "..", or holds a
/// backslash or a NUL is refused and nothing is loaded. Main thread.
class ILCampaignAssets
{
public:
    ILCampaignAssets() = delete;

    /// True for a sprite name (a short name or a relative path below the sprite folders).
    static bool IsSafeName(std::string_view name);
    /// "Assets/Sprites/Bg/<frame>.png" for a hero's frame picture, none (the row named in the log) for
    /// a name that would leave the folder.
    static std::optional<std::string> HeroFramePath(std::string_view frame, std::int32_t heroRow);
    /// The name when safe; else empty, logging the table row that named it.
    static std::string Checked(std::string_view name, std::string_view table, std::int32_t row);
};

}  // namespace Quillmere::UI
