/*
 * Turns sprites laid over rectangles into vertices and triangle indices, appended to two vectors
 * that grow until Clear. The simple, sliced and tiled methods only decide which piece of the area
 * shows which piece of the sprite; AddQuad does the writing for all of them. Areas are in the
 * caller's units while uv rectangles stay in sprite pixels, so a scale of 1 / pixelsPerUnit links
 * the two.
 */
#include "engine/render/SpriteMesh.h"

#include <algorithm>
#include <array>

namespace dm::engine::render
{

void SpriteMesh::Clear()
{
    vertices.clear();
    indices.clear();
}

void SpriteMesh::AddQuad(const Rect& area, const Rect& uvRect, const Sprite& sprite, Color color)
{
    // Empty quads are dropped here, so AddSliced can pass all nine cells even when a border is
    // zero.
    if (area.width <= 0.0f || area.height <= 0.0f)
    {
        return;
    }
    // Taken before the corners are pushed: with 4 vertices already stored, the new indices are 4,
    // 5, 6, 6, 7, 4.
    auto base = static_cast<std::uint32_t>(vertices.size());
    const std::array<Vector2, 4> corners{Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};
    for (Vector2 c : corners)
    {
        Vertex v;
        v.position = {area.x + c.x * area.width, area.y + c.y * area.height, 0.0f};
        v.color = color;
        v.uv[0] = sprite.Uv(uvRect.x + c.x * uvRect.width, uvRect.y + c.y * uvRect.height);
        vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
    {
        indices.push_back(base + i);
    }
}

void SpriteMesh::AddSimple(const Rect& area, const Sprite& sprite, Color color)
{
    AddQuad(area, {0.0f, 0.0f, sprite.rect.width, sprite.rect.height}, sprite, color);
}

void SpriteMesh::AddSliced(const Rect& area, const Sprite& sprite, Color color, float pixelsPerUnit)
{
    const auto& b = sprite.border;
    if (b[0] + b[1] + b[2] + b[3] <= 0.0f)
    {
        AddSimple(area, sprite, color);
        return;
    }
    float scale = pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1.0f;
    float l = b[0] * scale;
    float r = b[2] * scale;
    float bo = b[1] * scale;
    float t = b[3] * scale;
    // Borders wider than the area shrink in proportion.
    if (l + r > area.width && l + r > 0.0f)
    {
        // Borders of 16 and 16 over a width of 24 give k = 0.75, so each becomes 12 and no width
        // is left for the middle column.
        float k = area.width / (l + r);
        l *= k;
        r *= k;
    }
    if (bo + t > area.height && bo + t > 0.0f)
    {
        float k = area.height / (bo + t);
        bo *= k;
        t *= k;
    }
    const float xs[4] = {area.x, area.x + l, area.XMax() - r, area.XMax()};
    const float ys[4] = {area.y, area.y + bo, area.YMax() - t, area.YMax()};
    // The uv cuts use the unscaled, unshrunk borders, so a squeezed corner still shows its whole
    // picture.
    const float us[4] = {0.0f, b[0], sprite.rect.width - b[2], sprite.rect.width};
    const float vs[4] = {0.0f, b[1], sprite.rect.height - b[3], sprite.rect.height};
    for (int iy = 0; iy < 3; ++iy)
    {
        for (int ix = 0; ix < 3; ++ix)
        {
            AddQuad({xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]},
                    {us[ix], vs[iy], us[ix + 1] - us[ix], vs[iy + 1] - vs[iy]}, sprite, color);
        }
    }
}

void SpriteMesh::AddTiled(const Rect& area, const Sprite& sprite, Color color, float pixelsPerUnit)
{
    float scale = pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1.0f;
    float tw = sprite.rect.width * scale;
    float th = sprite.rect.height * scale;
    if (tw <= 0.0f || th <= 0.0f)
    {
        return;
    }
    // A runaway count (a huge area with a tiny sprite) is capped rather than allowed to eat memory.
    constexpr int kMaxTiles = 4096;
    int tiles = 0;
    for (float y = area.y; y < area.YMax() && tiles < kMaxTiles; y += th)
    {
        float h = std::min(th, area.YMax() - y);
        for (float x = area.x; x < area.XMax() && tiles < kMaxTiles; x += tw, ++tiles)
        {
            float w = std::min(tw, area.XMax() - x);
            // Dividing by scale turns the cut size back into sprite pixels: a 64-pixel sprite over
            // a width of 100 at scale 1 gives tiles of 64 and 36, the second showing only its left
            // 36 pixels.
            AddQuad({x, y, w, h}, {0.0f, 0.0f, w / scale, h / scale}, sprite, color);
        }
    }
}

}  // namespace dm::engine::render
