/*
 * Turns a centre, size and angle into four corners and appends them to a world batch as two
 * triangles. Both public functions only work out the corners and share one helper for vertices,
 * texture coordinates and indices.
 */
#include "battle/view/effects/Billboard.h"

#include <array>
#include <cmath>

namespace GamePlay
{

using dm::engine::render::Vertex;
using dm::engine::render::WorldBatch;
using dm::engine::scene::Color;
using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

namespace
{

// Corners run low left, low right, high right, high left, and the texture coordinates follow the
// same order. Without a sprite the low edge gets v = 1.
void AppendQuad(WorldBatch& batch, const std::array<Vector3, 4>& corner, Color color,
                const dm::engine::render::Sprite* sprite)
{
    const std::array<Vector2, 4> uv =
        sprite != nullptr
            ? std::array<Vector2, 4>{sprite->Uv(0.0f, 0.0f), sprite->Uv(sprite->rect.width, 0.0f),
                                     sprite->Uv(sprite->rect.width, sprite->rect.height),
                                     sprite->Uv(0.0f, sprite->rect.height)}
            : std::array<Vector2, 4>{{{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}}};
    // Taken before the vertices are added: a batch holding 8 vertices gets the indices 8, 9, 10,
    // 10, 11, 8.
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    for (std::size_t i = 0; i < 4; ++i)
    {
        Vertex v;
        v.position = corner[i];
        v.color = color;
        v.uv[0] = uv[i];
        batch.vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
    {
        batch.indices.push_back(base + i);
    }
}

}  // namespace

void AppendBillboard(WorldBatch& batch, const BillboardAxes& axes, Vector3 centre, float size, float angle,
                     Color color, const dm::engine::render::Sprite* sprite)
{
    const float h = size * 0.5f;
    const float c = std::cos(angle) * h;
    const float s = std::sin(angle) * h;
    // Both vectors are half the size long and stay perpendicular, so the quad turns without
    // shearing.
    const Vector3 r = axes.right * c + axes.up * s;
    const Vector3 u = axes.up * c - axes.right * s;
    AppendQuad(batch, {centre - r - u, centre + r - u, centre + r + u, centre - r + u}, color, sprite);
}

void AppendFloorQuad(WorldBatch& batch, Vector3 centre, float width, float height, float angle, float pivotY,
                     Color color, const dm::engine::render::Sprite* sprite)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector3 r{c * width * 0.5f, s * width * 0.5f, 0.0f};
    const Vector3 u{-s * height, c * height, 0.0f};
    // Here u spans the full height: with height 4 and pivotY 0.25 the low edge lies 1 unit behind
    // the centre.
    const Vector3 low = centre - u * pivotY;
    AppendQuad(batch, {low - r, low + r, low + r + u, low - r + u}, color, sprite);
}

}  // namespace GamePlay
