/*
 * Builds UI quads as four vertices and moves finished quads on the plane. The three builders pass
 * their corners through Corner in one shared order: bottom left, top left, top right, bottom
 * right, with y up. The transform works on a quad already built, turning its vertices about the
 * origin before adding the position.
 */
#include "ui/render/QuadUtils.h"

#include <cmath>
#include <stdexcept>

namespace ExternalAssets::SourceScripts::Utilities
{

namespace
{

QuadUtils::Vertex Corner(float x, float y, float u, float v, QuadUtils::Color color)
{
    QuadUtils::Vertex vertex{};
    vertex.position = {x, y, 0.0f};
    vertex.color = color;
    vertex.uv[0] = {u, v};
    return vertex;
}

}  // namespace

QuadUtils::Quad QuadUtils::GetBillboardNotRotatedQuad(Vector2 position, Vector2 size, Color color, QuadUV uv)
{
    return {Corner(position.x - size.x, position.y - size.y, uv.x, uv.y, color),
            Corner(position.x - size.x, position.y + size.y, uv.x, uv.w, color),
            Corner(position.x + size.x, position.y + size.y, uv.z, uv.w, color),
            Corner(position.x + size.x, position.y - size.y, uv.z, uv.y, color)};
}

QuadUtils::Quad QuadUtils::GetBillboardRotatedQuad(Vector2 position, float rotation, Vector2 size,
                                                   Color color, QuadUV uv)
{
    // (a, b) is the half-width vector and (c, d) the half-height vector a quarter turn further on.
    // Each corner is the centre plus or minus both; rotation 0 gives the unrotated quad, up to
    // float rounding.
    const float a = std::cos(rotation) * size.x;
    const float b = std::sin(rotation) * size.x;
    const float c = std::cos(rotation + HalfPi) * size.y;
    const float d = std::sin(rotation + HalfPi) * size.y;
    return {Corner((position.x - a) - c, (position.y - b) - d, uv.x, uv.y, color),
            Corner((position.x - a) + c, (position.y - b) + d, uv.x, uv.w, color),
            Corner((position.x + a) + c, (position.y + b) + d, uv.z, uv.w, color),
            Corner((position.x + a) - c, (position.y + b) - d, uv.z, uv.y, color)};
}

QuadUtils::Quad QuadUtils::GenerateModel(float width, float height, float scalefactor, Color color, QuadUV uv)
{
    const float hw = width * 0.5f;
    const float h = height * scalefactor;
    // u runs down the height and v across the width. Width 4, height 3 and factor 2 span x from -2
    // to 2 and y from -6 to 0.
    return {Corner(-hw, -h, uv.z, uv.y, color), Corner(-hw, 0.0f, uv.x, uv.y, color),
            Corner(hw, 0.0f, uv.x, uv.w, color), Corner(hw, -h, uv.z, uv.w, color)};
}

std::span<QuadUtils::Vertex> QuadUtils::ApplyPositionAndRotationTransform(std::span<Vertex> quad,
                                                                          Vector2 position, float angle)
{
    if (quad.size() < 4)
    {
        throw std::out_of_range("QuadUtils: a quad needs four vertices");
    }
    const double sine = std::sin(static_cast<double>(angle));
    const double cosine = std::cos(static_cast<double>(angle));
    for (std::size_t i = 0; i < 4; ++i)
    {
        const Vector2 moved =
            GetRotatedAndMovedPoint({quad[i].position.x, quad[i].position.y}, sine, cosine, position);
        // z is reset to 0, so a depth set earlier is lost; vertices past the fourth stay as they
        // were.
        quad[i].position = {moved.x, moved.y, 0.0f};
    }
    return quad;
}

QuadUtils::Vector2 QuadUtils::GetRotatedAndMovedPoint(Vector2 curr, double sine, double cosine, Vector2 pos)
{
    // A positive angle turns counterclockwise with y up: (1, 0) with sine 1, cosine 0 and pos (5,
    // 5) lands on (5, 6).
    const double x = static_cast<double>(curr.x);
    const double y = static_cast<double>(curr.y);
    return {static_cast<float>(x * cosine - y * sine + static_cast<double>(pos.x)),
            static_cast<float>(y * cosine + x * sine + static_cast<double>(pos.y))};
}

}  // namespace ExternalAssets::SourceScripts::Utilities
