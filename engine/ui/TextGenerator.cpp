#include "engine/ui/TextGenerator.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace dm::engine::ui
{

namespace
{

struct Glyph
{
    char32_t code;
    Color color;
};

std::optional<Color> ParseColor(std::u32string_view v)
{
    static const std::map<std::u32string_view, Color> named{
        {U"red", {1, 0, 0, 1}},        {U"green", {0, 0.5f, 0, 1}},     {U"blue", {0, 0, 1, 1}},
        {U"white", {1, 1, 1, 1}},      {U"black", {0, 0, 0, 1}},        {U"yellow", {1, 0.92f, 0.016f, 1}},
        {U"orange", {1, 0.65f, 0, 1}}, {U"grey", {0.5f, 0.5f, 0.5f, 1}}};
    if (auto it = named.find(v); it != named.end())
    {
        return it->second;
    }
    if (v.size() != 7 && v.size() != 9)
    {
        return std::nullopt;
    }
    if (v[0] != U'#')
    {
        return std::nullopt;
    }
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i + 1 < v.size(); i += 2)
    {
        int value = 0;
        for (std::size_t k = 1; k <= 2; ++k)
        {
            char32_t c = v[i + k];
            int d = c >= U'0' && c <= U'9'   ? static_cast<int>(c - U'0')
                    : c >= U'a' && c <= U'f' ? static_cast<int>(c - U'a') + 10
                    : c >= U'A' && c <= U'F' ? static_cast<int>(c - U'A') + 10
                                             : -1;
            if (d < 0)
            {
                return std::nullopt;
            }
            value = value * 16 + d;
        }
        ch[i / 2] = static_cast<float>(value) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

std::vector<Glyph> Parse(const std::u32string& text, bool rich, Color base)
{
    std::vector<Glyph> out;
    std::vector<Color> colors{base};
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (rich && text[i] == U'<')
        {
            std::size_t end = text.find(U'>', i);
            if (end != std::u32string::npos)
            {
                std::u32string_view tag(text.data() + i + 1, end - i - 1);
                bool known = true;
                if (tag.starts_with(U"color="))
                {
                    auto c = ParseColor(tag.substr(6));
                    known = c.has_value();
                    if (c)
                    {
                        colors.push_back(*c);
                    }
                }
                else if (tag == U"/color")
                {
                    if (colors.size() > 1)
                    {
                        colors.pop_back();
                    }
                }
                else
                {
                    known = tag == U"b" || tag == U"/b" || tag == U"i" || tag == U"/i" ||
                            tag.starts_with(U"size=") || tag == U"/size";
                }
                if (known)
                {
                    i = end;
                    continue;
                }
            }
        }
        out.push_back({text[i], colors.back()});
    }
    return out;
}

struct Broken
{
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // [begin, end) into the glyphs
    float widest = 0.0f;
    bool tooWide = false;
};

Broken Break(const std::vector<Glyph>& glyphs, Font& font, int size, float width, bool wrap)
{
    Broken b;
    std::size_t start = 0;
    float x = 0.0f;
    std::size_t lastSpace = std::string::npos;
    auto finish = [&](std::size_t end, std::size_t next)
    {
        float w = 0.0f;
        for (std::size_t k = start; k < end; ++k)
        {
            w += font.Advance(glyphs[k].code, size);
        }
        b.widest = std::max(b.widest, w);
        b.tooWide = b.tooWide || w > width + 0.01f;
        b.lines.emplace_back(start, end);
        start = next;
        lastSpace = std::string::npos;
        x = 0.0f;
        for (std::size_t k = start; k < next; ++k)
        {
            x += font.Advance(glyphs[k].code, size);
        }
    };
    for (std::size_t i = 0; i < glyphs.size(); ++i)
    {
        char32_t c = glyphs[i].code;
        if (c == U'\n')
        {
            finish(i, i + 1);
            continue;
        }
        float adv = font.Advance(c, size);
        if (wrap && c != U' ' && x + adv > width + 0.01f && i > start)
        {
            if (lastSpace != std::string::npos && !IsCjk(c))
            {
                finish(lastSpace, lastSpace + 1);
                // The word carried over keeps its width in x (finish re-measured it).
                float carried = 0.0f;
                for (std::size_t k = start; k < i; ++k)
                {
                    carried += font.Advance(glyphs[k].code, size);
                }
                x = carried;
            }
            else
            {
                finish(i, i);
            }
        }
        if (c == U' ')
        {
            lastSpace = i;
        }
        else if (IsCjk(c))
        {
            lastSpace = std::string::npos;
        }
        x += adv;
    }
    finish(glyphs.size(), glyphs.size());
    return b;
}

}  // namespace

TextLayout TextGenerator::Generate(std::string_view text, const TextSettings& settings)
{
    TextLayout out;
    std::shared_ptr<Font> font = settings.font ? settings.font : FontLibrary::Placeholder();
    std::u32string decoded = DecodeUtf8(text, &out.invalidUtf8);
    std::vector<Glyph> glyphs = Parse(decoded, settings.richText, settings.color);
    float width = std::max(0.0f, settings.extents.x);
    float height = std::max(0.0f, settings.extents.y);
    auto heightOf = [&](const Broken& b, int size)
    { return static_cast<float>(b.lines.size()) * font->LineHeight(size) * settings.lineSpacing; };

    int size = std::max(settings.fontSize, 1);
    Broken broken;
    if (settings.bestFit)
    {
        int lo = std::max(std::min(settings.minSize, settings.maxSize), 1);
        size = lo;
        for (int s = std::max(settings.maxSize, lo); s >= lo; --s)
        {
            broken = Break(glyphs, *font, s, width, settings.wrap);
            if (heightOf(broken, s) <= height + 0.01f && !broken.tooWide)
            {
                size = s;
                break;
            }
        }
    }
    broken = Break(glyphs, *font, size, width, settings.wrap);
    out.fontSizeUsed = size;
    float lineHeight = font->LineHeight(size) * settings.lineSpacing;
    float ascent = font->Ascent(size);
    float total = heightOf(broken, size);
    out.preferredSize = {broken.widest, total};

    std::size_t shown = broken.lines.size();
    if (settings.truncateVertical)
    {
        shown = std::min(shown, static_cast<std::size_t>(std::floor((height + 0.01f) / lineHeight)));
    }
    float usedHeight = static_cast<float>(shown) * lineHeight;
    int column = static_cast<int>(settings.alignment) % 3;
    int row = static_cast<int>(settings.alignment) / 3;
    float top = row == 0 ? 0.0f : row == 1 ? -(height - usedHeight) * 0.5f : -(height - usedHeight);

    int visibleIndex = 0;
    for (std::size_t l = 0; l < shown; ++l)
    {
        auto [begin, end] = broken.lines[l];
        float lineWidth = 0.0f;
        for (std::size_t k = begin; k < end; ++k)
        {
            lineWidth += font->Advance(glyphs[k].code, size);
        }
        float x = column == 0 ? 0.0f : column == 1 ? (width - lineWidth) * 0.5f : width - lineWidth;
        float lineTop = top - static_cast<float>(l) * lineHeight;
        out.lines.push_back({visibleIndex, lineHeight, lineTop});
        float baseline = lineTop - ascent;
        for (std::size_t k = begin; k < end; ++k)
        {
            const Glyph& g = glyphs[k];
            float adv = font->Advance(g.code, size);
            out.characters.push_back({g.code, {x, baseline}, adv, g.color});
            GlyphImage image = font->Glyph(g.code, size);
            if (image.box.width > 0.0f && image.box.height > 0.0f && image.texture)
            {
                out.quads.push_back(
                    {image.texture,
                     {x + image.box.x, baseline + image.box.y, image.box.width, image.box.height},
                     image.pixels,
                     g.color});
            }
            x += adv;
            ++visibleIndex;
        }
    }
    out.characterCountVisible = visibleIndex;
    return out;
}

}  // namespace dm::engine::ui
