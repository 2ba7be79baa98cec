#include "engine/render/SpriteAtlas.h"

#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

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

// An atlas as its files spell it: the picture's name and, for each sprite, a name of plain bytes, a
// rect and maybe a border in whole numbers. Read without a document; anything else (another member,
// an escape, a fraction, a key named twice, a fault) gives up, and the document path reads the text
// instead and names any fault, so a sound plain text gives the very atlas that path would.
struct SpriteAtlas::Plain
{
    struct Entry
    {
        std::string_view name;
        std::array<float, 4> rect{};
        std::optional<std::array<float, 4>> border;
    };
    std::string_view texture;
    std::vector<Entry> sprites;

    bool Read(std::string_view text)
    {
        p_ = text.data();
        end_ = text.data() + text.size();
        bool sawTexture = false;
        bool sawSprites = false;
        const bool read = Object(
            [&](std::string_view key)
            {
                if (key == "texture" && !std::exchange(sawTexture, true))
                {
                    return String(texture);
                }
                return key == "sprites" && !std::exchange(sawSprites, true) && Sprites();
            });
        Skip();
        return read && p_ == end_ && sawTexture && sawSprites;
    }

private:
    bool Sprites()
    {
        return Items(']',
                     [&]
                     {
                         Entry entry;
                         bool name = false;
                         bool rect = false;
                         const bool read = Object(
                             [&](std::string_view key)
                             {
                                 if (key == "name" && !std::exchange(name, true))
                                 {
                                     return String(entry.name);
                                 }
                                 if (key == "rect" && !std::exchange(rect, true))
                                 {
                                     return Numbers(entry.rect);
                                 }
                                 return key == "border" && !entry.border && Numbers(entry.border.emplace());
                             });
                         // A size that is not positive is a fault, named by the document path.
                         if (!read || !name || !rect || !(entry.rect[2] > 0) || !(entry.rect[3] > 0))
                         {
                             return false;
                         }
                         sprites.push_back(entry);
                         return true;
                     });
    }

    template <class Member>
    bool Object(Member&& member)
    {
        Skip();
        if (!Take('{'))
        {
            return false;
        }
        Skip();
        if (Take('}'))
        {
            return true;
        }
        return Items(
            '}',
            [&]
            {
                std::string_view key;
                if (!String(key))
                {
                    return false;
                }
                Skip();
                if (!Take(':'))
                {
                    return false;
                }
                Skip();
                return member(key);
            },
            false);
    }

    // The items up to `close`, each read by `item` from its first byte; p_ is on the opening byte when
    // `open` is true, else past it and its space and not on `close`.
    template <class Item>
    bool Items(char close, Item&& item, bool open = true)
    {
        if (open)
        {
            Skip();
            if (!Take('['))
            {
                return false;
            }
            Skip();
            if (Take(close))
            {
                return true;
            }
        }
        for (;;)
        {
            if (!item())
            {
                return false;
            }
            Skip();
            if (Take(close))
            {
                return true;
            }
            if (!Take(','))
            {
                return false;
            }
            Skip();
        }
    }

    bool Numbers(std::array<float, 4>& out)
    {
        std::size_t count = 0;
        return Items(']', [&] { return count < out.size() && Whole(out[count++]); }) && count == out.size();
    }

    // A whole number of at most nine digits as JSON spells it; the document path's double of it, as a
    // float, is the same value.
    bool Whole(float& out)
    {
        const bool negative = Take('-');
        const char* first = p_;
        long value = 0;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9' && p_ - first < 9)
        {
            value = value * 10 + (*p_++ - '0');
        }
        const bool more =
            p_ != end_ && ((*p_ >= '0' && *p_ <= '9') || *p_ == '.' || *p_ == 'e' || *p_ == 'E');
        if (p_ == first || (p_ - first > 1 && *first == '0') || more)
        {
            return false;
        }
        out = static_cast<float>(static_cast<double>(negative ? -value : value));
        return true;
    }

    // A string of printable ASCII without escapes.
    bool String(std::string_view& out)
    {
        if (!Take('"'))
        {
            return false;
        }
        const char* first = p_;
        while (p_ != end_ && Printable(static_cast<unsigned char>(*p_)))
        {
            ++p_;
        }
        out = std::string_view(first, static_cast<std::size_t>(p_ - first));
        return Take('"');
    }

    static bool Printable(unsigned char c) { return c >= 0x20 && c <= 0x7F && c != '"' && c != '\\'; }

    bool Take(char c)
    {
        if (p_ != end_ && *p_ == c)
        {
            ++p_;
            return true;
        }
        return false;
    }

    void Skip()
    {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
        {
            ++p_;
        }
    }

    const char* p_ = nullptr;
    const char* end_ = nullptr;
};

SpriteAtlas SpriteAtlas::FromPlain(const Plain& plain, std::shared_ptr<Texture> texture)
{
    SpriteAtlas atlas;
    atlas.texture_ = std::move(texture);
    for (const Plain::Entry& entry : plain.sprites)
    {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::string(entry.name);
        sprite->texture = atlas.texture_;
        sprite->rect = {entry.rect[0], entry.rect[1], entry.rect[2], entry.rect[3]};
        if (entry.border)
        {
            sprite->border = *entry.border;
        }
        atlas.sprites_[sprite->name] = std::move(sprite);
    }
    return atlas;
}

std::optional<SpriteAtlas> SpriteAtlas::Load(const std::filesystem::path& json, std::string& error,
                                             bool pixels)
{
    // No more than the JSON reader would take: a larger file is refused before it is read.
    const engine::text::FileRead text = engine::text::ReadFile(json, engine::text::JsonLimits{}.maxBytes);
    if (!text)
    {
        error = "cannot open atlas " + text.error;
        return std::nullopt;
    }
    Plain plain;
    const bool isPlain = text.bytes.size() <= engine::text::JsonLimits{}.maxBytes && plain.Read(text.bytes);
    nlohmann::json doc;
    if (!isPlain)
    {
        engine::text::JsonError failure;
        doc = engine::text::ParseJson(text.bytes, failure).value_or(nlohmann::json());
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
    }
    // The picture lies beside its atlas: a name that leads out of that folder (absolute, "..", a link
    // out) is refused unread.
    std::filesystem::path picture;
    std::string outside;
    if (engine::text::PathInside(json.parent_path(),
                                 isPlain ? std::string(plain.texture) : doc["texture"].get<std::string>(),
                                 picture, outside) != engine::text::FileFault::None)
    {
        error = json.string() + ": texture: " + outside;
        return std::nullopt;
    }
    auto texture = pixels ? Texture::LoadPng(picture, error) : Texture::LoadPngSize(picture, error);
    if (texture == nullptr)
    {
        error = json.string() + ": texture: " + error;
        return std::nullopt;
    }
    // The document read above serves the sprites too: the atlas's text is parsed once.
    std::optional<SpriteAtlas> atlas = isPlain ? FromPlain(plain, std::move(texture))
                                               : FromDocument(doc, std::move(texture), json.string(), error);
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
