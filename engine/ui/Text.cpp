/*
 * Turns a label's public fields into a cached glyph layout and then into mesh vertices. Settings()
 * takes a snapshot of the fields and the rect's size, Generate() runs the TextGenerator when that
 * snapshot or the string differs from the last run, and OnPopulateMesh() passes the result on
 * through BuildMesh(). MainTexture() and BuildMesh() read whatever layout_ holds, so they follow a
 * change only after Generate() has run.
 */
#include "engine/ui/Text.h"

#include "engine/platform/LogConsole.h"
#include "engine/scene/GameObject.h"

namespace dm::engine::ui
{

void Text::SetText(std::string value)
{
    if (value != text)
    {
        text = std::move(value);
        SetVerticesDirty();
    }
}

void Text::SetTerm(std::string key)
{
    term = std::move(key);
    text.clear();
    // Forgets the last translation, so the comparison in TranslateTerm() fails for a non-empty key
    // even when it is the same key again.
    translatedTerm_.clear();
    termRevision_ = 0;
    translatedParams_.clear();
    SetVerticesDirty();
}

TextSettings Text::Settings() const
{
    TextSettings s;
    s.font = font ? font : FontLibrary::Placeholder();
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.wrap = wrap;
    s.truncateVertical = truncateVertical;
    s.richText = supportRichText;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    s.color = color;
    const auto* rt = GetGameObject().GetComponent<RectTransform>();
    Rect r = rt != nullptr ? rt->GetRect() : Rect{};
    // Only the size enters the settings: a rect that moves without resizing keeps its layout, and
    // BuildMesh() adds the position.
    s.extents = {r.width, r.height};
    return s;
}

const TextLayout& Text::Generate()
{
    return Generate(Settings());
}

const TextLayout& Text::Generate(const TextSettings& settings)
{
    // The fields are public and can be written directly, so the cache compares values instead of
    // relying on SetText().
    if (generated_ && settings == generatedSettings_ && text == generatedText_)
    {
        return layout_;
    }
    // Read before the layout is overwritten, so the warning is logged when the text turns bad and
    // not again while it stays bad.
    bool wasBad = generated_ && layout_.invalidUtf8;
    TextGenerator::Generate(text, settings, layout_);
    generatedText_ = text;
    generatedSettings_ = settings;
    generated_ = true;
    ++revision_;
    if (layout_.invalidUtf8 && !wasBad)
    {
        platform::LogConsole::Global().LogWarning("Text \"" + GetGameObject().Name() +
                                                  "\": invalid UTF-8, shown as U+FFFD");
    }
    return layout_;
}

void Text::TranslateTerm(std::uint64_t revision, const std::function<std::string()>& translate)
{
    if (revision == termRevision_ && term == translatedTerm_ && termParams == translatedParams_)
    {
        return;
    }
    termRevision_ = revision;
    translatedTerm_ = term;
    translatedParams_ = termParams;
    SetText(translate());
}

std::shared_ptr<render::Texture> Text::MainTexture() const
{
    return layout_.quads.empty() ? render::Texture::White() : layout_.quads.front().texture;
}

void Text::OnPopulateMesh(VertexHelper& vh)
{
    Generate();
    BuildMesh(vh);
}

void Text::BuildMesh(VertexHelper& vh) const
{
    Rect r = GetGameObject().GetComponent<RectTransform>() != nullptr
                 ? GetGameObject().GetComponent<RectTransform>()->GetRect()
                 : Rect{};
    const render::Texture* current = nullptr;
    for (const TextQuad& q : layout_.quads)
    {
        // Quads keep their character order, so textures that alternate A, B, A give three
        // segments.
        if (q.texture.get() != current)
        {
            current = q.texture.get();
            vh.BeginSegment(q.texture);
        }
        auto base = static_cast<std::uint32_t>(vh.CurrentVertCount());
        float tw = static_cast<float>(q.texture->Width());
        float th = static_cast<float>(q.texture->Height());
        float x0 = r.x + q.box.x;
        // Boxes are measured from the rect's top edge: with y = -15 and height 30 the top is 15,
        // and a box at -12 starts at 3.
        float y0 = r.YMax() + q.box.y;
        // Corners run bottom-left, top-left, top-right, bottom-right. The slant moves the two top
        // ones, and the bottom ones take the larger v because texture pixels count downwards.
        const float xs[4] = {x0, x0 + q.slant, x0 + q.box.width + q.slant, x0 + q.box.width};
        const float ys[4] = {y0, y0 + q.box.height, y0 + q.box.height, y0};
        const float us[4] = {q.pixels.x, q.pixels.x, q.pixels.XMax(), q.pixels.XMax()};
        const float vs[4] = {q.pixels.YMax(), q.pixels.y, q.pixels.y, q.pixels.YMax()};
        for (int k = 0; k < 4; ++k)
        {
            render::Vertex v;
            v.position = {xs[k], ys[k], 0.0f};
            v.color = q.color;
            v.uv[0] = {us[k] / tw, vs[k] / th};
            vh.AddVert(v);
        }
        vh.AddTriangle(base, base + 1, base + 2);
        vh.AddTriangle(base + 2, base + 3, base);
    }
}

}  // namespace dm::engine::ui
