#include "engine/render/SpriteAtlas.h"

#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace dm::engine::render
{

namespace
{

bool ReadNumbers(const nlohmann::json& j, std::size_t count, float* out)
{
    if (!j.is_array() || j.size() != count)
    {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        // A double past the float range would make the cast undefined.
        if (!j[i].is_number() ||
            !(std::abs(j[i].get<double>()) <= static_cast<double>(std::numeric_limits<float>::max())))
        {
            return false;
        }
        out[i] = static_cast<float>(j[i].get<double>());
    }
    return true;
}

}  // namespace

std::optional<SpriteAtlas> SpriteAtlas::Load(const std::filesystem::path& json, std::string& error,
                                             bool pixels)
{
    // Read whole at the file's size; a text past the JSON limit is refused by the parse, which names it.
    const engine::text::FileRead text = engine::text::ReadFile(json, std::numeric_limits<std::size_t>::max());
    if (!text)
    {
        error = json.string() + ": cannot open atlas";
        return std::nullopt;
    }
    engine::text::JsonError failure;
    const nlohmann::json doc = engine::text::ParseJson(text.bytes, failure).value_or(nlohmann::json());
    if (!failure.message.empty())
    {
        error = json.string() + ": not valid JSON: " + failure.message;
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("texture") || !doc["texture"].is_string())
    {
        error = json.string() + ": texture: expected an atlas object with a \"texture\" file name";
        return std::nullopt;
    }
    const std::filesystem::path picture = json.parent_path() / doc["texture"].get<std::string>();
    auto texture = pixels ? Texture::LoadPng(picture, error) : Texture::LoadPngSize(picture, error);
    if (texture == nullptr)
    {
        error = json.string() + ": texture: " + error;
        return std::nullopt;
    }
    // The document read above serves the sprites too: the atlas's text is parsed once.
    auto atlas = FromDocument(doc, std::move(texture), json.string(), error);
    if (atlas)
    {
        atlas->name_ = json.stem().string();
    }
    return atlas;
}

std::optional<SpriteAtlas> SpriteAtlas::Parse(std::string_view json, std::shared_ptr<Texture> texture,
                                              const std::string& file, std::string& error)
{
    engine::text::JsonError failure;
    const nlohmann::json doc = engine::text::ParseJson(json, failure).value_or(nlohmann::json());
    if (!failure.message.empty())
    {
        error = file + ": not valid JSON: " + failure.message;
        return std::nullopt;
    }
    return FromDocument(doc, std::move(texture), file, error);
}

std::optional<SpriteAtlas> SpriteAtlas::FromDocument(const nlohmann::json& doc,
                                                     std::shared_ptr<Texture> texture,
                                                     const std::string& file, std::string& error)
{
    if (!doc.is_object())
    {
        error = file + ": not a JSON object";
        return std::nullopt;
    }
    if (!doc.contains("sprites") || !doc["sprites"].is_array())
    {
        error = file + ": sprites: expected an array";
        return std::nullopt;
    }
    SpriteAtlas atlas;
    atlas.texture_ = std::move(texture);
    float ppu = 100.0f;
    if (doc.contains("pixelsPerUnit") &&
        (!ReadNumbers(nlohmann::json::array({doc["pixelsPerUnit"]}), 1, &ppu) || !(ppu > 0.0f)))
    {
        error = file + ": pixelsPerUnit: expected a positive number";
        return std::nullopt;
    }
    const auto& list = doc["sprites"];
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const auto& e = list[i];
        // The entry's place is spelt out only for a fault: an atlas has hundreds of sprites.
        const auto fault = [&](const char* what)
        {
            error = file + ": sprites[" + std::to_string(i) + "]" + what;
            return std::nullopt;
        };
        const auto name = e.find("name");
        if (!e.is_object() || name == e.end() || !name->is_string())
        {
            return fault(".name: expected a string");
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name->get<std::string>();
        sprite->texture = atlas.texture_;
        sprite->pixelsPerUnit = ppu;
        float r[4] = {};
        const auto rect = e.find("rect");
        if (rect == e.end() || !ReadNumbers(*rect, 4, r) || r[2] <= 0 || r[3] <= 0)
        {
            return fault(".rect: expected [x, y, width, height] with a positive size");
        }
        sprite->rect = {r[0], r[1], r[2], r[3]};
        float p[2] = {0.5f, 0.5f};
        if (const auto pivot = e.find("pivot"); pivot != e.end() && !ReadNumbers(*pivot, 2, p))
        {
            return fault(".pivot: expected [x, y]");
        }
        sprite->pivot = {p[0], p[1]};
        if (const auto border = e.find("border");
            border != e.end() && !ReadNumbers(*border, 4, sprite->border.data()))
        {
            return fault(".border: expected [left, bottom, right, top]");
        }
        atlas.sprites_[sprite->name] = std::move(sprite);
    }
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const
{
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const
{
    std::vector<std::string> names;
    names.reserve(sprites_.size());
    for (const auto& [name, sprite] : sprites_)
    {
        names.push_back(name);
    }
    return names;
}

}  // namespace dm::engine::render
