/*
 * Turns a sprite and a rect into the mesh of an image. OnPopulateMesh first shrinks the rect if
 * the aspect must be kept, then chooses by type. Simple, sliced and tiled images go through a
 * scratch SpriteMesh that is appended to the helper, while filled ones write their vertices
 * straight into it. Without a sprite, a shared white one stands in, so the same paths draw plain
 * colour.
 */
#include "engine/ui/Image.h"

#include "engine/render/SpriteMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dm::engine::ui
{

namespace
{

const render::Sprite& SpriteOrWhite(const std::shared_ptr<render::Sprite>& s)
{
    static const auto white = render::Sprite::Whole("White", render::Texture::White());
    return s ? *s : *white;
}

// Where a ray from the rect's centre at `angle` (radians, counter-clockwise from +x) leaves the rect.
Vector2 EdgePoint(const Rect& r, float angle)
{
    Vector2 c = r.Center();
    float dx = std::cos(angle);
    float dy = std::sin(angle);
    float hx = r.width * 0.5f;
    float hy = r.height * 0.5f;
    // A direction nearly parallel to an axis does not meet those sides, so its distance becomes
    // huge and the other one wins. In a 100 x 50 rect, 45 degrees gives about 70.7 and 35.4, so
    // the ray leaves through the top edge at (25, 25) from the centre.
    float tx = std::abs(dx) > 1e-6f ? hx / std::abs(dx) : 1e30f;
    float ty = std::abs(dy) > 1e-6f ? hy / std::abs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

void AddRadial(VertexHelper& vh, const Rect& r, const render::Sprite& s, Color color, float amount,
               bool clockwise, Image::Origin360 origin)
{
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
    {
        return;
    }
    constexpr float kPi = std::numbers::pi_v<float>;
    // Indexed by Origin360, so the order must match Bottom, Right, Top, Left.
    const float starts[] = {-kPi / 2, 0.0f, kPi / 2, kPi};
    float start = starts[static_cast<int>(origin)];
    float sweep = amount * 2.0f * kPi * (clockwise ? -1.0f : 1.0f);
    // The fan passes through every rect corner the sweep crosses, so the edge stays straight.
    std::vector<float> angles{start};
    const float corners[] = {std::atan2(r.height, r.width), std::atan2(r.height, -r.width),
                             std::atan2(-r.height, -r.width), std::atan2(-r.height, r.width)};
    // The sweep can reach from -450 to 540 degrees, while atan2 gives corners within one turn, so
    // each corner is also tried whole turns away.
    for (int turn = -2; turn <= 2; ++turn)
    {
        for (float c : corners)
        {
            float a = c + static_cast<float>(turn) * 2.0f * kPi;
            // The fraction of the sweep at which the corner lies. Dividing by the signed sweep
            // makes it run from 0 to 1 in both directions.
            float rel = (a - start) / sweep;
            if (rel > 0.0f && rel < 1.0f)
            {
                angles.push_back(a);
            }
        }
    }
    angles.push_back(start + sweep);
    // Start and end stay in place and only the corners between them are ordered, along the
    // direction of the sweep.
    std::sort(angles.begin() + 1, angles.end() - 1,
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    auto vertexAt = [&](Vector2 p)
    {
        render::Vertex v;
        v.position = {p.x, p.y, 0.0f};
        v.color = color;
        // Texture coordinates follow the position in the full rect, so the sprite is uncovered
        // rather than squeezed as the fill grows.
        v.uv[0] = s.Uv((p.x - r.x) / r.width * s.rect.width, (p.y - r.y) / r.height * s.rect.height);
        return v;
    };
    auto centre = static_cast<std::uint32_t>(vh.CurrentVertCount());
    vh.AddVert(vertexAt(r.Center()));
    for (float a : angles)
    {
        vh.AddVert(vertexAt(EdgePoint(r, a)));
    }
    for (std::uint32_t i = 1; i < angles.size(); ++i)
    {
        vh.AddTriangle(centre, centre + i, centre + i + 1);
    }
}

// The left `amount` of the rect, with the sprite cut to match.
void AddHorizontal(VertexHelper& vh, const Rect& r, const render::Sprite& s, Color color, float amount)
{
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
    {
        return;
    }
    const auto base = static_cast<std::uint32_t>(vh.CurrentVertCount());
    // With a 200 wide rect and an amount of 0.25 the quad is 50 wide. Its right edge then samples
    // a 64 pixel wide sprite at pixel 16.
    const float w = r.width * amount;
    const Vector2 corners[] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + w, r.y + r.height}, {r.x + w, r.y}};
    for (const Vector2 p : corners)
    {
        render::Vertex v;
        v.position = {p.x, p.y, 0.0f};
        v.color = color;
        v.uv[0] = s.Uv((p.x - r.x) / r.width * s.rect.width, (p.y - r.y) / r.height * s.rect.height);
        vh.AddVert(v);
    }
    vh.AddTriangle(base, base + 1, base + 2);
    vh.AddTriangle(base + 2, base + 3, base);
}

}  // namespace

void Image::SetNativeSize()
{
    if (!sprite)
    {
        return;
    }
    // A multiplier of 2 makes a 128 pixel sprite 64 wide; zero or less counts as 1.
    float k = pixelsPerUnitMultiplier > 0.0f ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
    RectTransform& rt = GetRectTransform();
    // With both anchors at one point, sizeDelta is the size itself rather than an addition to the
    // anchored span.
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = {sprite->rect.width * k, sprite->rect.height * k};
    SetVerticesDirty();
}

std::shared_ptr<render::Texture> Image::MainTexture() const
{
    const auto& s = SpriteOrWhite(sprite);
    return s.texture ? s.texture : render::Texture::White();
}

void Image::OnPopulateMesh(VertexHelper& vh)
{
    const render::Sprite& s = SpriteOrWhite(sprite);
    Rect r = GetRectTransform().GetRect();
    // Fits the sprite's shape inside the rect and centres it. A square sprite in a 200 x 100 rect
    // gets the middle 100 x 100, starting 50 from the left.
    if (preserveAspect && s.rect.height > 0.0f && r.height > 0.0f)
    {
        float want = s.rect.width / s.rect.height;
        if (r.width / r.height > want)
        {
            float w = r.height * want;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        }
        else
        {
            float h = r.width / want;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    // One scratch mesh per thread: rebuilt every frame, it keeps its storage.
    thread_local render::SpriteMesh mesh;
    mesh.Clear();
    switch (type)
    {
        case Type::Simple:
            mesh.AddSimple(r, s, color);
            break;
        case Type::Sliced:
            mesh.AddSliced(r, s, color, pixelsPerUnitMultiplier);
            break;
        case Type::Tiled:
            mesh.AddTiled(r, s, color, pixelsPerUnitMultiplier);
            break;
        case Type::Filled:
            if (fillMethod == FillMethod::Horizontal)
            {
                AddHorizontal(vh, r, s, color, fillAmount);
            }
            else
            {
                AddRadial(vh, r, s, color, fillAmount, fillClockwise, fillOrigin);
            }
            // The fill is already in the helper and the scratch mesh is empty, so there is nothing
            // to append.
            return;
    }
    vh.Append(mesh.vertices, mesh.indices);
}

}  // namespace dm::engine::ui
