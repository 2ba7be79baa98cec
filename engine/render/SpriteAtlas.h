#pragma once

#include "engine/render/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::render
{

/// Named sprites cut from one PNG, described by a JSON file next to it:
///
///     {"texture": "common.png",
///      "sprites": [{"name": "panel", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5], "border": [16, 16, 16,
///      16]}]}
///
/// "rect" is x, y, width, height in pixels with y from the picture's bottom; pivot and border are optional,
/// and so is the atlas's "pixelsPerUnit" (100), the pixels of its sprites that make one world unit.
class SpriteAtlas
{
public:
    /// Nothing (and `error` naming the file and entry) when the JSON or the picture is bad. Without
    /// `pixels` the picture's header alone is read: a texture of its size that holds no pixels.
    static std::optional<SpriteAtlas> Load(const std::filesystem::path& json, std::string& error,
                                           bool pixels = true);
    static std::optional<SpriteAtlas> Parse(std::string_view json, std::shared_ptr<Texture> texture,
                                            const std::string& file, std::string& error);

    const std::string& Name() const { return name_; }
    /// Null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    std::size_t SpriteCount() const { return sprites_.size(); }
    /// Every sprite's name, in name order.
    std::vector<std::string> SpriteNames() const;
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }

private:
    struct Plain;
    /// An atlas read by the plain reader: every entry already known to be sound.
    static SpriteAtlas FromPlain(const Plain& plain, std::shared_ptr<Texture> texture);
    /// The sprites of an atlas document already parsed, as Parse reads them.
    static std::optional<SpriteAtlas> FromDocument(const nlohmann::json& doc,
                                                   std::shared_ptr<Texture> texture, const std::string& file,
                                                   std::string& error);

    std::string name_;
    std::shared_ptr<Texture> texture_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace dm::engine::render
