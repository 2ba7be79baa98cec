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
    if (x1 <= x0 || y1 <= y0)
    {
        return;
    }
    auto base = static_cast<std::uint32_t>(item.vertices.size());
    for (auto [x, y] : {std::pair{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}})
    {
        Vertex v;
        v.position = {x, y, 0.0f};
        v.color = c;
        item.vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
    {
        item.indices.push_back(base + i);
    }
}

Color BaseColor(const DrawItem& item)
{
    return item.vertices.empty() ? Color{0.0f, 0.0f, 0.0f, 1.0f} : item.vertices.front().color;
}

// Full screen, with a round hole of radius "_Silder" (pixels) around "_Center" (viewport 0..1).
void CircleWipe(DrawItem& item, const ShadeContext& ctx)
{
    auto centre = item.properties.GetVector("_Center").value_or(std::array<float, 4>{0.5f, 0.5f, 0, 0});
    float radius = std::max(0.0f, item.properties.GetFloat("_Silder").value_or(0.0f));
    Color c = item.properties.GetColor("_Color").value_or(BaseColor(item));
    float cx = centre[0] * static_cast<float>(ctx.screenWidth);
    float cy = centre[1] * static_cast<float>(ctx.screenHeight);
    float outer =
        std::hypot(static_cast<float>(ctx.screenWidth), static_cast<float>(ctx.screenHeight)) * 2.0f;
    item.vertices.clear();
    item.indices.clear();
    item.texture = Texture::White();
    constexpr int kSegments = 48;
    for (int i = 0; i <= kSegments; ++i)
    {
        float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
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

// Four quads around a rectangular hole: centre "_Center" (pixels), half size "_SliderX" / "_SliderY".
void GuideMask(DrawItem& item, const ShadeContext& ctx)
{
    auto centre = item.properties.GetVector("_Center").value_or(std::array<float, 4>{0, 0, 0, 0});
    float hx = std::max(0.0f, item.properties.GetFloat("_SliderX").value_or(0.0f));
    float hy = std::max(0.0f, item.properties.GetFloat("_SliderY").value_or(0.0f));
    Color c = item.properties.GetColor("_Color").value_or(BaseColor(item));
    auto w = static_cast<float>(ctx.screenWidth);
    auto h = static_cast<float>(ctx.screenHeight);
    float x0 = std::clamp(centre[0] - hx, 0.0f, w);
    float x1 = std::clamp(centre[0] + hx, 0.0f, w);
    float y0 = std::clamp(centre[1] - hy, 0.0f, h);
    float y1 = std::clamp(centre[1] + hy, 0.0f, h);
    item.vertices.clear();
    item.indices.clear();
    item.texture = Texture::White();
    AddQuad(item, 0.0f, 0.0f, w, y0, c);
    AddQuad(item, 0.0f, y1, w, h, c);
    AddQuad(item, 0.0f, y0, x0, y1, c);
    AddQuad(item, x1, y0, w, y1, c);
}

// The glyph quads drawn again, offset in eight directions in the outline colour, under the glyphs.
void TextOutline(DrawItem& item, const ShadeContext&)
{
    Color outline = item.properties.GetColor("_OutlineColor").value_or(Color{0.0f, 0.0f, 0.0f, 1.0f});
    float width = item.properties.GetFloat("_OutlineWidth").value_or(1.0f);
    std::vector<Vertex> glyphs = item.vertices;
    std::vector<std::uint32_t> indices = item.indices;
    item.vertices.clear();
    item.indices.clear();
    const float d = width;
    const float k = width * 0.7071f;
    for (auto [dx, dy] :
         {std::pair{-d, 0.0f}, {d, 0.0f}, {0.0f, -d}, {0.0f, d}, {-k, -k}, {k, -k}, {-k, k}, {k, k}})
    {
        auto base = static_cast<std::uint32_t>(item.vertices.size());
        for (Vertex v : glyphs)
        {
            v.position.x += dx;
            v.position.y += dy;
            v.color = {outline.r, outline.g, outline.b, outline.a * v.color.a};
            item.vertices.push_back(v);
        }
        for (std::uint32_t i : indices)
        {
            item.indices.push_back(base + i);
        }
    }
    auto base = static_cast<std::uint32_t>(item.vertices.size());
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
        if (colour && !(item.material && (item.material->ShaderName() == "FX/CircleWipe" ||
                                          item.material->ShaderName() == "Custom/Guide_Mask")))
        {
            v.color = Multiply(v.color, *colour);
        }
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
            Rect clip{(*r)[0], (*r)[1], std::max(0.0f, (*r)[2] - (*r)[0]), std::max(0.0f, (*r)[3] - (*r)[1])};
            item.clip = item.clip ? Rect::Intersect(*item.clip, clip) : clip;
        }
    }
}

}  // namespace dm::engine::render
