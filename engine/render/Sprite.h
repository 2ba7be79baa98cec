#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace dm::engine::render
{

/// Part of a texture: its pixel rect (y up from the texture's bottom), pivot (0..1) and nine-slice
/// border in pixels (left, bottom, right, top).
struct Sprite
{
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect{};
    Vector2 pivot{0.5f, 0.5f};
    std::array<float, 4> border{};
    float pixelsPerUnit = 100.0f;
    bool placeholder = false;  ///< stands in for a sprite that did not load

    /// uv of a point given in the sprite's pixels from its bottom-left.
    Vector2 Uv(float px, float py) const
    {
        float w = static_cast<float>(texture ? texture->Width() : 1);
        float h = static_cast<float>(texture ? texture->Height() : 1);
        return {(rect.x + px) / w, 1.0f - (rect.y + py) / h};
    }
    /// The whole of `texture`.
    static std::shared_ptr<Sprite> Whole(std::string name, std::shared_ptr<Texture> texture);
    static const std::shared_ptr<Sprite>& Placeholder();
};

inline std::shared_ptr<Sprite> Sprite::Whole(std::string name, std::shared_ptr<Texture> texture)
{
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->rect = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    s->texture = std::move(texture);
    return s;
}

inline const std::shared_ptr<Sprite>& Sprite::Placeholder()
{
    static const std::shared_ptr<Sprite> placeholder = []
    {
        auto s = Whole("Placeholder", Texture::Placeholder());
        s->placeholder = true;
        return s;
    }();
    return placeholder;
}

}  // namespace dm::engine::render
