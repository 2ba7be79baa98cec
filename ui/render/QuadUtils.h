#pragma once

#include "engine/render/RenderTypes.h"

#include <array>
#include <span>

namespace ExternalAssets::SourceScripts::Utilities
{

/// Texture rectangle of a quad: left u, bottom v, right u, top v.
struct QuadUV
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 1.0f;
    float w = 1.0f;
};

/// One textured quad as four UI vertices, for a graphic that fills its own mesh. Only position (z 0),
/// colour and the first uv set are written; every other member is zero.
class QuadUtils
{
public:
    using Vertex = dm::engine::render::Vertex;
    using Quad = std::array<Vertex, 4>;
    using Vector2 = dm::engine::scene::Vector2;
    using Color = dm::engine::scene::Color;

    /// π/2 as a 32-bit float.
    static constexpr float HalfPi = 1.5707963705062866f;

    /// An axis-aligned quad around `position` with half-extent `size`.
    static Quad GetBillboardNotRotatedQuad(Vector2 position, Vector2 size, Color color, QuadUV uv);
    /// The same quad turned by `rotation` radians around its centre.
    static Quad GetBillboardRotatedQuad(Vector2 position, float rotation, Vector2 size, Color color,
                                        QuadUV uv);
    /// A quad hanging below the origin (top edge on y = 0), `width` wide and `height` × `scalefactor`
    /// deep, its texture a quarter turn round.
    static Quad GenerateModel(float width, float height, float scalefactor, Color color, QuadUV uv);
    /// Turns the first four vertices by `angle` radians and moves them by `position`, in place; the
    /// quad must hold at least four.
    static std::span<Vertex> ApplyPositionAndRotationTransform(std::span<Vertex> quad, Vector2 position,
                                                               float angle);
    static Vector2 GetRotatedAndMovedPoint(Vector2 curr, double sine, double cosine, Vector2 pos);
};

}  // namespace ExternalAssets::SourceScripts::Utilities
