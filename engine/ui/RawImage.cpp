/*
 * Draws one texture over the object's rect as a quad of two triangles, with the graphic's colour
 * on each corner.
 */
#include "engine/ui/RawImage.h"

namespace dm::engine::ui
{

std::shared_ptr<render::Texture> RawImage::MainTexture() const
{
    return texture ? texture : render::Texture::White();
}

void RawImage::OnPopulateMesh(VertexHelper& vh)
{
    const Rect r = GetRectTransform().GetRect();
    // uv v runs down the texture, as the sprite meshes have it.
    const float u0 = uvRect.x;
    const float u1 = uvRect.x + uvRect.width;
    // Flipped because uvRect counts from the bottom: y 0.25 with height 0.5 gives v0 0.75 at the
    // lower edge and v1 0.25 at the upper.
    const float v0 = 1.0f - uvRect.y;
    const float v1 = 1.0f - (uvRect.y + uvRect.height);
    auto vert = [&](float x, float y, float u, float v)
    {
        render::Vertex out;
        out.position = {x, y, 0.0f};
        out.color = color;
        out.uv[0] = {u, v};
        vh.AddVert(out);
    };
    vert(r.x, r.y, u0, v0);
    vert(r.x, r.y + r.height, u0, v1);
    vert(r.x + r.width, r.y + r.height, u1, v1);
    vert(r.x + r.width, r.y, u1, v0);
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

}  // namespace dm::engine::ui
