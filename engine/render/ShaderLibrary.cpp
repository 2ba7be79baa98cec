/*
 * Shades a draw on the CPU by rewriting its vertices, indices, texture and clip in place. Apply
 * looks up the material's shader name and runs the function registered for it, which may replace
 * the geometry altogether; it then tints, flashes and fogs whatever vertices result, and last
 * narrows the clip. The order matters, because the later steps see the shader function's output
 * and not the draw's input. The grey texture cache and the outline's scratch buffers outlive a
 * call, so each use has to check or clear what the previous one left.
 */
#include "engine/render/ShaderLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace dm::engine::render
{

namespace
{

Color Multiply(Color a, Color b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// A grey copy of a texture, made once per texture version.
std::shared_ptr<Texture> GrayCopy(const std::shared_ptr<Texture>& source)
{
    struct Entry
    {
        // Held weakly, so the cache does not keep the source alive. The map's key is a bare
        // address that a later texture may reuse; comparing the locked pointer with the caller's
        // tells such a newcomer from the texture the copy was made of.
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        std::shared_ptr<Texture> gray;
    };
    static std::map<const Texture*, Entry> cache;
    Entry& e = cache[source.get()];
    if (e.gray && e.source.lock() == source && e.version == source->Version())
    {
        return e.gray;
    }
    auto gray = std::make_shared<Texture>(source->Name() + " (Gray)", source->Width(), source->Height());
    std::vector<std::uint8_t> px = source->Pixels();
    // Four bytes a pixel, of which the fourth, alpha, stays as it is. The weights add up to 1, so
    // the sum fits a byte: (200, 100, 50) gives 59.8 + 58.7 + 5.7 = 124.2, stored as 124.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
    {
        auto l =
            static_cast<std::uint8_t>(std::lround(0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2]));
        px[i] = px[i + 1] = px[i + 2] = l;
    }
    gray->Blit(0, 0, gray->Width(), gray->Height(), px.data(), gray->Width() * 4);
    e = {source, source->Version(), gray};
    return gray;
}

void AddQuad(DrawItem& item, float x0, float y0, float x1, float y1, Color c)
{
    // An empty or inverted quad adds nothing. GuideMask relies on this when its hole touches an
    // edge of the area and a strip shrinks to no size.
    if (x1 <= x0 || y1 <= y0)
    {
        return;
    }
    // Taken before the corners go in, so the indices below point at this quad's own four vertices
    // and several quads can share one item.
    auto base = static_cast<std::uint32_t>(item.vertices.size());
    // The whole (white) texture over the quad, as sprite quads have it (v down), so the back end may
    // draw it as a plain copy.
    const std::pair<Vector2, Vector2> corners[] = {{{x0, y0}, {0.0f, 1.0f}},
                                                   {{x0, y1}, {0.0f, 0.0f}},
                                                   {{x1, y1}, {1.0f, 0.0f}},
                                                   {{x1, y0}, {1.0f, 1.0f}}};
    for (const auto& [at, uv] : corners)
    {
        Vertex v;
        v.position = {at.x, at.y, 0.0f};
        v.color = c;
        v.uv[0] = uv;
        item.vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
    {
        item.indices.push_back(base + i);
    }
}

Color BaseColor(const DrawItem& item)
{
    // The first vertex speaks for the whole draw; without vertices the answer is opaque black.
    return item.vertices.empty() ? Color{0.0f, 0.0f, 0.0f, 1.0f} : item.vertices.front().color;
}

// The screen rect the draw's own geometry covers (a shader colours only what its image covers).
Rect Bounds(const DrawItem& item, const ShadeContext& ctx)
{
    if (item.vertices.empty())
    {
        return {0.0f, 0.0f, static_cast<float>(ctx.screenWidth), static_cast<float>(ctx.screenHeight)};
    }
    float x0 = item.vertices.front().position.x;
    float y0 = item.vertices.front().position.y;
    float x1 = x0;
    float y1 = y0;
    for (const Vertex& v : item.vertices)
    {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Full screen, with a round hole of radius "_Silder" round "_Center", both measured from the screen's
// centre in units of "_CanvasScale" pixels (1 when unset).
void CircleWipe(DrawItem& item, const ShadeContext& ctx)
{
    // The hole in screen pixels. On a 1920 x 1080 screen with a scale of 2, a centre of (100, -50)
    // and a radius of 150 give the point (960 + 200, 540 - 100) = (1160, 440) and a radius of 300.
    auto centre = item.properties.GetVector("_Center").value_or(std::array<float, 4>{0, 0, 0, 0});
    const float scale = item.properties.GetFloat("_CanvasScale").value_or(1.0f);
    float radius = std::max(0.0f, item.properties.GetFloat("_Silder").value_or(0.0f)) * scale;
    Color c = item.properties.GetColor("_Color").value_or(BaseColor(item));
    float cx = static_cast<float>(ctx.screenWidth) * 0.5f + centre[0] * scale;
    float cy = static_cast<float>(ctx.screenHeight) * 0.5f + centre[1] * scale;
    // Twice the screen's diagonal, about 4406 pixels at 1920 x 1080, so the ring still reaches
    // past the corners when the hole is well off the middle. The clip set below cuts away the
    // surplus.
    float outer =
        std::hypot(static_cast<float>(ctx.screenWidth), static_cast<float>(ctx.screenHeight)) * 2.0f;
    // Bounds, like BaseColor above, reads the original vertices, so both must run before the
    // clear.
    const Rect area = Bounds(item, ctx);
    item.clip = item.clip ? Rect::Intersect(*item.clip, area) : area;
    item.vertices.clear();
    item.indices.clear();
    item.texture = Texture::White();
    constexpr int kSegments = 48;
    // One step more than there are segments: the last pair repeats the first position, which lets
    // the final segment use a + 2 and a + 3 like the others. That makes 98 vertices, and the
    // highest index is 94 + 3 = 97.
    for (int i = 0; i <= kSegments; ++i)
    {
        float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        // Inner point first, so even indices lie on the hole's edge and odd ones on the outer
        // edge; the triangles below depend on it.
        for (float r : {radius, outer})
        {
            Vertex v;
            v.position = {cx + std::cos(a) * r, cy + std::sin(a) * r, 0.0f};
            v.color = c;
            item.vertices.push_back(v);
        }
    }
    for (std::uint32_t i = 0; i < kSegments; ++i)
    {
        std::uint32_t a = i * 2;
        for (std::uint32_t k : {a, a + 1, a + 3, a + 3, a + 2, a})
        {
            item.indices.push_back(k);
        }
    }
}

// Four quads around a rectangular hole of half size "_SliderX" / "_SliderY" round "_Center", measured
// from the screen's centre in units of "_CanvasScale" pixels (1 when unset).
void GuideMask(DrawItem& item, const ShadeContext& ctx)
{
    auto centre = item.properties.GetVector("_Center").value_or(std::array<float, 4>{0, 0, 0, 0});
    const float scale = item.properties.GetFloat("_CanvasScale").value_or(1.0f);
    float hx = std::max(0.0f, item.properties.GetFloat("_SliderX").value_or(0.0f)) * scale;
    float hy = std::max(0.0f, item.properties.GetFloat("_SliderY").value_or(0.0f)) * scale;
    Color c = item.properties.GetColor("_Color").value_or(BaseColor(item));
    const float cx = static_cast<float>(ctx.screenWidth) * 0.5f + centre[0] * scale;
    const float cy = static_cast<float>(ctx.screenHeight) * 0.5f + centre[1] * scale;
    const Rect area = Bounds(item, ctx);
    const float l = area.x;
    const float b = area.y;
    const float r = area.XMax();
    const float t = area.YMax();
    // Clamping keeps the strips inside the area even if the hole reaches beyond it. With an area
    // of 1920 x 1080, a centred hole and half sizes of 100 and 50, the hole spans x 860 to 1060
    // and y 490 to 590.
    float x0 = std::clamp(cx - hx, l, r);
    float x1 = std::clamp(cx + hx, l, r);
    float y0 = std::clamp(cy - hy, b, t);
    float y1 = std::clamp(cy + hy, b, t);
    item.vertices.clear();
    item.indices.clear();
    item.texture = Texture::White();
    // Bottom and top strips take the full width, left and right only the hole's height, so no two
    // overlap and a translucent colour is not blended twice.
    AddQuad(item, l, b, r, y0, c);
    AddQuad(item, l, y1, r, t, c);
    AddQuad(item, l, y0, x0, y1, c);
    AddQuad(item, x1, y0, r, y1, c);
}

// Whether a mesh effect packed the outline into the vertices: uv1 and uv2 the glyph's texture rect,
// uv3 and the tangent's z and w the colour, the normal's z the width.
bool HasOutlineChannels(const DrawItem& item)
{
    // One marked vertex is enough to switch the whole draw to the packed values.
    for (const Vertex& v : item.vertices)
    {
        if (v.normal.z > 0.0f || v.uv[2].x > 0.0f || v.uv[2].y > 0.0f)
        {
            return true;
        }
    }
    return false;
}

// The glyph as it was before the effect grew it: each corner pulled back to the glyph's texture rect,
// its position by the same fraction towards the triangle's centre.
void RestoreGlyph(Vertex* t)
{
    // The centre is the middle of the triangle's bounding box, not the mean of its corners: for
    // either half of an upright quad that is the quad's own centre, so both halves shrink towards
    // the same point.
    float minX = t[0].position.x;
    float maxX = minX;
    float minY = t[0].position.y;
    float maxY = minY;
    for (int k = 1; k < 3; ++k)
    {
        minX = std::min(minX, t[k].position.x);
        maxX = std::max(maxX, t[k].position.x);
        minY = std::min(minY, t[k].position.y);
        maxY = std::max(maxY, t[k].position.y);
    }
    const float cx = (minX + maxX) * 0.5f;
    const float cy = (minY + maxY) * 0.5f;
    for (int k = 0; k < 3; ++k)
    {
        Vertex& v = t[k];
        const Vector2 lo = v.uv[1];
        const Vector2 hi = v.uv[2];
        const float cu = (lo.x + hi.x) * 0.5f;
        const float cv = (lo.y + hi.y) * 0.5f;
        const float u = std::clamp(v.uv[0].x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
        const float w = std::clamp(v.uv[0].y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
        // The share of the corner's distance from the centre that remains. With a texture rect
        // from 0.2 to 0.4 and a grown u of 0.1, u clamps to 0.2 and fx is (0.2 - 0.3) / (0.1 -
        // 0.3) = 0.5, so a corner 10 pixels out moves to 5. A corner already at the middle would
        // divide by zero and keeps its place.
        const float fx = v.uv[0].x != cu ? (u - cu) / (v.uv[0].x - cu) : 1.0f;
        const float fy = v.uv[0].y != cv ? (w - cv) / (v.uv[0].y - cv) : 1.0f;
        v.position.x = cx + (v.position.x - cx) * fx;
        v.position.y = cy + (v.position.y - cy) * fy;
        v.uv[0] = {u, w};
    }
}

// The glyph quads drawn again, offset in eight directions in the outline colour, under the glyphs. The
// colour and width come from the vertices when a mesh effect put them there, else from the material's
// "_OutlineColor" and "_OutlineWidth".
void TextOutline(DrawItem& item, const ShadeContext&)
{
    // Kept per thread so their storage is reused from call to call; they must be cleared before
    // they are filled.
    thread_local std::vector<Vertex> glyphs;
    thread_local std::vector<std::uint32_t> indices;
    thread_local std::vector<float> widths;  // per triangle, in screen pixels
    const bool channels = HasOutlineChannels(item);
    const Color fixedColour =
        item.properties.GetColor("_OutlineColor").value_or(Color{0.0f, 0.0f, 0.0f, 1.0f});
    const float fixedWidth = item.properties.GetFloat("_OutlineWidth").value_or(1.0f);
    glyphs.clear();
    indices.clear();
    widths.clear();
    // Triangle by triangle, so every glyph can be restored on its own.
    for (std::size_t i = 0; i + 2 < item.indices.size(); i += 3)
    {
        Vertex t[3];
        for (int k = 0; k < 3; ++k)
        {
            const std::uint32_t index = item.indices[i + static_cast<std::size_t>(k)];
            // An index past the vertices yields a default vertex instead of a read out of bounds.
            t[k] = index < item.vertices.size() ? item.vertices[index] : Vertex{};
        }
        float width = fixedWidth;
        if (channels)
        {
            // Must be read before RestoreGlyph moves the corner. The horizontal shift of this one
            // corner serves as the width for the whole triangle.
            const float before = t[0].position.x;
            RestoreGlyph(t);
            // How far the effect had moved the corners out, now in screen pixels.
            width = std::abs(before - t[0].position.x);
        }
        widths.push_back(width);
        for (const Vertex& v : t)
        {
            indices.push_back(static_cast<std::uint32_t>(glyphs.size()));
            glyphs.push_back(v);
        }
    }
    item.vertices.clear();
    item.indices.clear();
    for (int dir = 0; dir < 8; ++dir)
    {
        static constexpr float kDx[8] = {-1.0f, 1.0f, 0.0f, 0.0f, -0.7071f, 0.7071f, -0.7071f, 0.7071f};
        static constexpr float kDy[8] = {0.0f, 0.0f, -1.0f, 1.0f, -0.7071f, -0.7071f, 0.7071f, 0.7071f};
        const auto base = static_cast<std::uint32_t>(item.vertices.size());
        for (std::size_t k = 0; k < glyphs.size(); ++k)
        {
            Vertex v = glyphs[k];
            // Each triangle put exactly three unshared vertices into glyphs, so k / 3 is its
            // number.
            const float width = widths[k / 3];
            Color outline = fixedColour;
            if (channels)
            {
                outline = {v.uv[3].x, v.uv[3].y, v.tangent[2], v.tangent[3]};
            }
            v.position.x += kDx[dir] * width;
            v.position.y += kDy[dir] * width;
            // The glyph's own alpha scales the outline's, so text that fades out takes its outline
            // along.
            v.color = {outline.r, outline.g, outline.b, outline.a * v.color.a};
            item.vertices.push_back(v);
        }
        for (std::uint32_t i : indices)
        {
            item.indices.push_back(base + i);
        }
    }
    // The glyphs go in last so that they are drawn over the eight copies. A quad of two triangles
    // ends up as 9 x 6 = 54 vertices.
    const auto base = static_cast<std::uint32_t>(item.vertices.size());
    item.vertices.insert(item.vertices.end(), glyphs.begin(), glyphs.end());
    for (std::uint32_t i : indices)
    {
        item.indices.push_back(base + i);
    }
}

}  // namespace

ShaderLibrary::ShaderLibrary()
{
    Register("UI/UIGray",
             [](DrawItem& item, const ShadeContext&)
             {
                 if (item.texture)
                 {
                     item.texture = GrayCopy(item.texture);
                 }
                 // Vertex colours are greyed as well as the texture, since a coloured vertex would
                 // tint the grey picture again. Apply's "_TintColor" and "_Color" come later and
                 // can still colour the result.
                 for (auto& v : item.vertices)
                 {
                     float l = 0.299f * v.color.r + 0.587f * v.color.g + 0.114f * v.color.b;
                     v.color = {l, l, l, v.color.a};
                 }
             });
    Register("FX/CircleWipe", CircleWipe);
    Register("Custom/Guide_Mask", GuideMask);
    Register("UI/TextOutline", TextOutline);
}

const ShaderLibrary& ShaderLibrary::Builtin()
{
    static const ShaderLibrary library;
    return library;
}

void ShaderLibrary::Apply(DrawItem& item, const ShadeContext& context) const
{
    // A draw without a material, or with a shader name nobody registered, skips only this step;
    // the property effects below still apply.
    if (item.material)
    {
        auto it = byName_.find(item.material->ShaderName());
        if (it != byName_.end())
        {
            it->second(item, context);
        }
    }
    const ShaderProperties& p = item.properties;
    float hit = std::max(p.GetFloat("_isHit").value_or(0.0f), p.GetFloat("_isHit1").value_or(0.0f));
    auto tint = p.GetColor("_TintColor");
    auto colour = p.GetColor("_Color");
    bool fog = context.settings != nullptr && context.settings->fog && item.pass != DrawPass::Canvas;
    for (auto& v : item.vertices)
    {
        if (tint)
        {
            v.color = Multiply(v.color, *tint);
        }
        // CircleWipe and GuideMask have already used "_Color" as their vertex colour. Multiplying
        // again would square it, turning 0.5 into 0.25.
        if (colour && !(item.material && (item.material->ShaderName() == "FX/CircleWipe" ||
                                          item.material->ShaderName() == "Custom/Guide_Mask")))
        {
            v.color = Multiply(v.color, *colour);
        }
        // Comes after the tints so that a full hit is pure white whatever the tint. A hit of 0.25
        // lifts a channel of 0.4 to 0.55; alpha is put back, so the flash does not make a
        // translucent draw more solid.
        if (hit > 0.0f)
        {
            float a = v.color.a;
            v.color = Color::LerpUnclamped(v.color, Color{1.0f, 1.0f, 1.0f, 1.0f}, Clamp01(hit));
            v.color.a = a;
        }
        if (fog)
        {
            const RenderSettings& s = *context.settings;
            float span = s.fogEndDistance - s.fogStartDistance;
            // The share of its own colour a vertex keeps, by its z. With fog from 10 to 50, a z of
            // 20 gives (50 - 20) / 40 = 0.75. A span that is zero or negative leaves the colour
            // unfogged.
            float f = span > 0.0f ? Clamp01((s.fogEndDistance - v.position.z) / span) : 1.0f;
            float a = v.color.a;
            v.color = Color::LerpUnclamped(s.fogColor, v.color, f);
            v.color.a = a;
        }
    }
    if (item.material && item.material->IsKeywordEnabled(kClipKeyword))
    {
        if (auto r = p.GetVector("_CClipRect"))
        {
            // The property holds two corners, not a size: (100, 50, 300, 200) becomes a rect of
            // 200 x 150 at (100, 50). Swapped corners give an empty rect, and a clip already set,
            // such as CircleWipe's, can only get smaller.
            Rect clip{(*r)[0], (*r)[1], std::max(0.0f, (*r)[2] - (*r)[0]), std::max(0.0f, (*r)[3] - (*r)[1])};
            item.clip = item.clip ? Rect::Intersect(*item.clip, clip) : clip;
        }
    }
}

}  // namespace dm::engine::render
