#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace dm::engine::render
{

/// Quads of a sprite over a rectangle, shared by sprite renderers and UI images.
struct SpriteMesh
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear();
    /// One quad with the uv of `uvRect` (sprite pixels).
    void AddQuad(const Rect& area, const Rect& uvRect, const Sprite& sprite, Color color);
    /// The whole sprite stretched over `area`.
    void AddSimple(const Rect& area, const Sprite& sprite, Color color);
    /// Nine slices: the corners keep their border size (shrunk when `area` is smaller), the edges and the
    /// centre stretch.
    void AddSliced(const Rect& area, const Sprite& sprite, Color color, float pixelsPerUnit = 1.0f);
    /// The sprite repeated at its own size from the bottom-left, the last row and column cut.
    void AddTiled(const Rect& area, const Sprite& sprite, Color color, float pixelsPerUnit = 1.0f);
};

}  // namespace dm::engine::render
