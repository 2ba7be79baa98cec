/*
 * Lays a UTF-8 string out in a rect as lines, characters and textured quads. Generate() decodes
 * the text, turns its markup into a flat list of styled glyphs, measures their advances, breaks
 * them into lines and places the lines that are shown. The passes share one per-thread Scratch and
 * depend on their order: Break() reads the advances that Measure() wrote, so both run again for
 * each size that best fit tries. The glyph list itself does not depend on the base size and is
 * built once per call.
 */
#include "engine/ui/TextGenerator.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

namespace dm::engine::ui
{

namespace
{

constexpr int kMaxTagSize = 512;

enum class TagKind : std::uint8_t
{
    Color,
    Bold,
    Italic,
    Size,
    Quad,
};

struct Tag
{
    std::size_t begin = 0;  // '<'
    std::size_t end = 0;    // one past '>'
    TagKind kind = TagKind::Color;
    bool close = false;
    // True for a quad at once, and for other tags when opener and closer have been paired. A tag
    // left false is drawn as text.
    bool valid = false;
    Color color{};
    int size = 0;
    float quadSize = 0.0f;   // 0: the current size
    float quadWidth = 1.0f;  // advance as a multiple of the size
};

struct Glyph
{
    char32_t code = 0;
    Color color{};
    int size = 0;  // 0: the base size
    bool italic = false;
    bool quad = false;
    float quadSize = 0.0f;
    float quadWidth = 1.0f;
    int source = 0;
    float advance = 0.0f;
};

// Working storage that keeps its capacity between calls. The stack holds indices into tags, since
// growing that vector moves its elements, and lines holds glyph ranges whose end is exclusive.
struct Scratch
{
    std::u32string decoded;
    std::vector<Tag> tags;
    std::vector<std::size_t> stack;
    std::vector<Glyph> glyphs;
    std::vector<Color> colors;
    std::vector<int> sizes;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
};

Scratch& Buffers()
{
    // One set per thread, so layouts on different threads do not share buffers. A second layout
    // started on the same thread in the middle of one would overwrite them.
    thread_local Scratch scratch;
    return scratch;
}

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
    if ((v.size() != 7 && v.size() != 9) || v[0] != U'#')
    {
        return std::nullopt;
    }
    float ch[4] = {1, 1, 1, 1};
    // Reads the digits in pairs at 1, 3, 5 and, when present, 7, so i / 2 is the channel. #FF8000
    // gives 255, 128 and 0, that is 1, about 0.502 and 0, and alpha stays 1.
    for (std::size_t i = 1; i + 1 < v.size(); i += 2)
    {
        int value = 0;
        for (std::size_t k = 0; k < 2; ++k)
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

std::optional<float> ParseNumber(std::u32string_view v)
{
    char buffer[32];
    // from_chars works on char, so the digits are copied into a fixed buffer first; 32 or more
    // characters are refused.
    if (v.empty() || v.size() >= sizeof buffer)
    {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        if (v[i] > 0x7F)
        {
            return std::nullopt;
        }
        buffer[i] = static_cast<char>(v[i]);
    }
    float out = 0.0f;
    auto [end, ec] = std::from_chars(buffer, buffer + v.size(), out);
    // The whole text must be a number, so "12px" fails, and so does "inf", which from_chars itself
    // accepts.
    if (ec != std::errc() || end != buffer + v.size() || !std::isfinite(out))
    {
        return std::nullopt;
    }
    return out;
}

// "<quad name=N [scale=..] [size=..] [width=..] [height=..] />": the attributes after the name.
bool ReadQuad(std::u32string_view body, Tag& tag)
{
    if (!body.starts_with(U"quad name=") || !body.ends_with(U" /"))
    {
        return false;
    }
    // 10 is the length of the prefix and 12 adds the two closing characters. Prefix and suffix
    // cannot overlap, so the body has at least 12 characters and the subtraction cannot wrap.
    std::u32string_view rest = body.substr(10, body.size() - 12);
    if (rest.empty())
    {
        return false;
    }
    // Only size and width affect the layout; name, scale and height are not read. A value that
    // does not parse or is not positive leaves the default, and larger ones are capped at 4096.
    for (std::u32string_view key : {U" size=", U" width="})
    {
        std::size_t at = rest.find(key);
        if (at == std::u32string_view::npos)
        {
            continue;
        }
        std::u32string_view value = rest.substr(at + key.size());
        value = value.substr(0, value.find(U' '));
        auto number = ParseNumber(value);
        if (number && *number > 0.0f)
        {
            (key == U" size=" ? tag.quadSize : tag.quadWidth) = std::min(*number, 4096.0f);
        }
    }
    return true;
}

// The tag at text[i] == '<', or nothing when it is no tag this generator knows.
std::optional<Tag> ReadTag(const std::u32string& text, std::size_t i)
{
    std::size_t close = text.find(U'>', i);
    if (close == std::u32string::npos)
    {
        return std::nullopt;
    }
    std::u32string_view body(text.data() + i + 1, close - i - 1);
    Tag tag;
    tag.begin = i;
    tag.end = close + 1;
    if (body.starts_with(U"/"))
    {
        tag.close = true;
        body.remove_prefix(1);
        if (body == U"color")
        {
            tag.kind = TagKind::Color;
        }
        else if (body == U"b")
        {
            tag.kind = TagKind::Bold;
        }
        else if (body == U"i")
        {
            tag.kind = TagKind::Italic;
        }
        else if (body == U"size")
        {
            tag.kind = TagKind::Size;
        }
        else
        {
            return std::nullopt;
        }
        return tag;
    }
    if (body.starts_with(U"color="))
    {
        auto c = ParseColor(body.substr(6));
        if (!c)
        {
            return std::nullopt;
        }
        tag.kind = TagKind::Color;
        tag.color = *c;
        return tag;
    }
    if (body == U"b" || body == U"i")
    {
        tag.kind = body == U"b" ? TagKind::Bold : TagKind::Italic;
        return tag;
    }
    if (body.starts_with(U"size="))
    {
        auto n = ParseNumber(body.substr(5));
        // Sizes must be whole numbers from 1 to 512. With 0 or 12.5 the tag is not recognised and
        // stays in the text.
        if (!n || *n < 1.0f || *n > static_cast<float>(kMaxTagSize) || *n != std::floor(*n))
        {
            return std::nullopt;
        }
        tag.kind = TagKind::Size;
        tag.size = static_cast<int>(*n);
        return tag;
    }
    if (ReadQuad(body, tag))
    {
        tag.kind = TagKind::Quad;
        tag.valid = true;
        return tag;
    }
    return std::nullopt;
}

// Finds the tags and marks those that open and close in good order within the nesting limit.
void FindTags(Scratch& s)
{
    s.tags.clear();
    s.stack.clear();
    const std::u32string& text = s.decoded;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != U'<')
        {
            continue;
        }
        auto tag = ReadTag(text, i);
        if (!tag)
        {
            // Only this one character is passed over. In "a < b" followed by a real tag, the stray
            // sign fails to parse up to the next '>', and the scan still finds the tag that starts
            // in between.
            continue;
        }
        const std::size_t index = s.tags.size();
        s.tags.push_back(*tag);
        Tag& t = s.tags.back();
        if (t.kind != TagKind::Quad)
        {
            if (!t.close)
            {
                // An opener beyond the limit is not pushed, so nothing can pair with it and it
                // stays invalid.
                if (s.stack.size() < static_cast<std::size_t>(TextGenerator::kMaxTagDepth))
                {
                    s.stack.push_back(index);
                }
            }
            else if (!s.stack.empty() && s.tags[s.stack.back()].kind == t.kind)
            {
                // A closer pairs only with the innermost open tag. When b opens, i opens, b closes
                // and i closes, the closing b meets i on the stack and is left as text; the
                // closing i then pairs with its opener, and the opening b, never closed, is drawn
                // as well.
                s.tags[s.stack.back()].valid = true;
                t.valid = true;
                s.stack.pop_back();
            }
        }
        // Leaves i on the '>', so the loop's increment moves to the character after the tag.
        i = t.end - 1;
    }
}

void BuildGlyphs(Scratch& s, bool rich, Color base)
{
    s.glyphs.clear();
    // The bottom entries are the base colour and the base size. They are never popped, because a
    // valid closer has a valid opener before it, so back() has an element to return.
    s.colors.assign(1, base);
    s.sizes.assign(1, 0);
    int italic = 0;
    if (rich)
    {
        FindTags(s);
    }
    else
    {
        s.tags.clear();
    }
    const std::u32string& text = s.decoded;
    std::size_t nextTag = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Steps past invalid tags whose '<' has already been emitted as ordinary text.
        while (nextTag < s.tags.size() && s.tags[nextTag].begin < i)
        {
            ++nextTag;
        }
        if (nextTag < s.tags.size() && s.tags[nextTag].begin == i && s.tags[nextTag].valid)
        {
            const Tag& t = s.tags[nextTag];
            switch (t.kind)
            {
                case TagKind::Color:
                    if (t.close)
                    {
                        s.colors.pop_back();
                    }
                    else
                    {
                        s.colors.push_back(t.color);
                    }
                    break;
                case TagKind::Size:
                    if (t.close)
                    {
                        s.sizes.pop_back();
                    }
                    else
                    {
                        s.sizes.push_back(t.size);
                    }
                    break;
                case TagKind::Italic:
                    italic += t.close ? -1 : 1;
                    break;
                // Bold changes nothing in the glyphs; a valid pair is merely taken out of the
                // text.
                case TagKind::Bold:
                    break;
                case TagKind::Quad:
                {
                    Glyph g;
                    g.code = TextGenerator::kQuadCharacter;
                    g.color = s.colors.back();
                    g.size = s.sizes.back();
                    g.quad = true;
                    g.quadSize = t.quadSize;
                    g.quadWidth = t.quadWidth;
                    g.source = static_cast<int>(i);
                    s.glyphs.push_back(g);
                    break;
                }
            }
            i = t.end - 1;
            ++nextTag;
            continue;
        }
        // Dropped so that a "\r\n" pair counts as one line break.
        if (text[i] == U'\r')
        {
            continue;
        }
        Glyph g;
        g.code = text[i];
        g.color = s.colors.back();
        g.size = s.sizes.back();
        g.italic = italic > 0;
        g.source = static_cast<int>(i);
        s.glyphs.push_back(g);
    }
}

int SizeOf(const Glyph& g, int base)
{
    return g.size > 0 ? g.size : base;
}

float QuadSize(const Glyph& g, int base)
{
    // The quad's own size comes first, then the enclosing size tag, then the base size.
    return g.quadSize > 0.0f ? g.quadSize : static_cast<float>(SizeOf(g, base));
}

void Measure(std::vector<Glyph>& glyphs, Font& font, int base)
{
    for (Glyph& g : glyphs)
    {
        if (g.code == U'\n')
        {
            g.advance = 0.0f;
        }
        else if (g.quad)
        {
            // A quad of size 20 and width 1.5 advances by 30.
            g.advance = QuadSize(g, base) * g.quadWidth;
        }
        else
        {
            g.advance = font.Advance(g.code, SizeOf(g, base));
        }
    }
}

// What Break() reports besides s.lines: the widest line, the sum of the line heights, and whether
// a line exceeded the width, which makes best fit reject a size.
struct Broken
{
    float widest = 0.0f;
    float height = 0.0f;
    bool tooWide = false;
};

// Closing punctuation, iteration marks and small kana: a line never starts with one.
bool NoLineStart(char32_t c)
{
    static constexpr std::u32string_view kClosing =
        U"、。，．：；！？）］｝」』】〉》"
        U"〕〗〙〟”’…‥・･ー々ゝゞヽヾ"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェ"
        U"ォッャュョヮヵヶ｡､｣"
        U",.!?:;)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Opening brackets and quotes: a line never ends with one.
bool NoLineEnd(char32_t c)
{
    static constexpr std::u32string_view kOpening = U"（［｛「『【〈《〔〖〘〝“‘｢([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// A line may end before glyph k when k follows a blank, or when k or the glyph before it is CJK; never
// before closing punctuation or after an opening bracket, which stay with the character they belong to.
bool BreakBefore(const std::vector<Glyph>& glyphs, std::size_t k)
{
    const char32_t c = glyphs[k].code;
    // Needs k to be at least 1; Break() ensures this by asking only for glyphs after the start of
    // the line.
    const char32_t before = glyphs[k - 1].code;
    if (NoLineStart(c) || NoLineEnd(before))
    {
        return false;
    }
    // A preceding blank is not tested here, because Break() records blanks as cuts itself.
    return IsCjk(c) || IsCjk(before);
}

float LineHeightOf(const Scratch& s, std::size_t begin, std::size_t end, Font& font, int base, float spacing)
{
    // Starting from the base size gives an empty line its height and keeps smaller size tags from
    // shrinking a line.
    int tallest = base;
    for (std::size_t k = begin; k < end; ++k)
    {
        tallest = std::max(tallest, SizeOf(s.glyphs[k], base));
    }
    return font.LineHeight(tallest) * spacing;
}

// Breaks greedily: x is the width since start, and cut is the last place where the current line
// may end. When a glyph overflows, the line ends there or, failing that, right before the glyph.
Broken Break(Scratch& s, Font& font, int base, float width, bool wrap, float spacing)
{
    Broken b;
    s.lines.clear();
    const std::vector<Glyph>& glyphs = s.glyphs;
    std::size_t start = 0;
    float x = 0.0f;
    // Where the line may end: at a blank (dropped) or before a glyph.
    std::size_t cut = std::string::npos;
    bool cutAtBlank = false;
    // Closes the line from start up to end and begins the next one at next. The width is summed
    // again because x may include glyphs behind the cut.
    auto finish = [&](std::size_t end, std::size_t next)
    {
        float w = 0.0f;
        for (std::size_t k = start; k < end; ++k)
        {
            w += glyphs[k].advance;
        }
        b.widest = std::max(b.widest, w);
        // The slack of 0.01 keeps a line that fits exactly from failing through float rounding.
        b.tooWide = b.tooWide || w > width + 0.01f;
        b.height += LineHeightOf(s, start, end, font, base, spacing);
        s.lines.emplace_back(start, end);
        start = next;
        cut = std::string::npos;
        x = 0.0f;
    };
    for (std::size_t i = 0; i < glyphs.size(); ++i)
    {
        char32_t c = glyphs[i].code;
        if (c == U'\n')
        {
            finish(i, i + 1);
            continue;
        }
        float adv = glyphs[i].advance;
        const bool breakHere = i > start && !IsBlank(c) && BreakBefore(glyphs, i);
        // Blanks never start a wrap. Requiring i > start leaves at least one glyph on a wrapped
        // line, so a width of 0 puts "abc" on three lines and creates no empty ones.
        if (wrap && !IsBlank(c) && x + adv > width + 0.01f && i > start)
        {
            if (breakHere)
            {
                finish(i, i);
            }
            else if (cut != std::string::npos && cut > start)
            {
                // With advances of 10 and a width of 50, "ab cdef" overflows at e. The cut is the
                // blank at index 2, so the line is "ab", the next starts at c, and x is recounted
                // as 20 for c and d before e is added.
                std::size_t end = cut;
                std::size_t next = cutAtBlank ? cut + 1 : cut;
                finish(end, next);
                for (std::size_t k = start; k < i; ++k)
                {
                    x += glyphs[k].advance;
                }
            }
            else
            {
                finish(i, i);
            }
        }
        // A no-break space is not recorded as a cut. A leading blank is recorded but not used,
        // since the cut must lie after start.
        if (IsBlank(c) && c != U'\u00A0')
        {
            cut = i;
            cutAtBlank = true;
        }
        else if (breakHere)
        {
            cut = i;
            cutAtBlank = false;
        }
        x += adv;
    }
    // Closes the last line. Empty text therefore yields one empty line, and a trailing line break
    // adds one.
    finish(glyphs.size(), glyphs.size());
    return b;
}

}  // namespace

TextLayout TextGenerator::Generate(std::string_view text, const TextSettings& settings)
{
    TextLayout out;
    Generate(text, settings, out);
    return out;
}

void TextGenerator::Generate(std::string_view text, const TextSettings& settings, TextLayout& out)
{
    out.lines.clear();
    out.characters.clear();
    out.quads.clear();
    out.fontSizeUsed = 0;
    out.characterCountVisible = 0;
    out.characterCountTotal = 0;
    out.preferredSize = {};
    out.invalidUtf8 = false;

    Scratch& s = Buffers();
    std::shared_ptr<Font> font = settings.font ? settings.font : FontLibrary::Placeholder();
    DecodeUtf8(text, s.decoded, &out.invalidUtf8);
    BuildGlyphs(s, settings.richText, settings.color);
    for (const Glyph& g : s.glyphs)
    {
        // Counts before any truncation, so characters on dropped lines are included.
        out.characterCountTotal += g.code == U'\n' ? 0 : 1;
    }
    float width = std::max(0.0f, settings.extents.x);
    float height = std::max(0.0f, settings.extents.y);

    int size = std::clamp(settings.fontSize, 1, kMaxTagSize);
    Broken broken;
    if (settings.bestFit)
    {
        // A minimum above the maximum is pulled down to it: 40 and 10 leave only size 10 to try.
        int lo = std::clamp(std::min(settings.minSize, settings.maxSize), 1, kMaxTagSize);
        int hi = std::clamp(settings.maxSize, lo, kMaxTagSize);
        size = lo;
        // Tries sizes downwards, so the first that fits is the largest. If none fits, size stays
        // at lo and the text overflows or is truncated.
        for (int candidate = hi; candidate >= lo; --candidate)
        {
            Measure(s.glyphs, *font, candidate);
            broken = Break(s, *font, candidate, width, settings.wrap, settings.lineSpacing);
            if (broken.height <= height + 0.01f && !broken.tooWide)
            {
                size = candidate;
                break;
            }
        }
    }
    // Without best fit this is the first measurement; after a search it leaves advances and lines
    // matching the chosen size.
    Measure(s.glyphs, *font, size);
    broken = Break(s, *font, size, width, settings.wrap, settings.lineSpacing);
    out.fontSizeUsed = size;
    out.preferredSize = {broken.widest, broken.height};

    // Lines below the rect are dropped when truncating.
    std::size_t shown = 0;
    float usedHeight = 0.0f;
    for (auto [begin, end] : s.lines)
    {
        float h = LineHeightOf(s, begin, end, *font, size, settings.lineSpacing);
        // Stops at the first line that does not fit, which may be the very first. At height 30,
        // lines of 14 give two shown lines (28), as a third would need 42.
        if (settings.truncateVertical && usedHeight + h > height + 0.01f)
        {
            break;
        }
        usedHeight += h;
        ++shown;
    }
    // Relies on TextAnchor listing left, centre and right within upper, middle and lower:
    // MiddleRight is 5, so column 2 and row 1.
    int column = static_cast<int>(settings.alignment) % 3;
    int row = static_cast<int>(settings.alignment) / 3;
    // Down is negative: with height 30 and 20 used, middle starts at -5 and lower at -10. Text 50
    // high, not truncated, starts at +10 in the middle rows, above the rect.
    float top = row == 0 ? 0.0f : row == 1 ? -(height - usedHeight) * 0.5f : -(height - usedHeight);

    int visibleIndex = 0;
    float lineTop = top;
    for (std::size_t l = 0; l < shown; ++l)
    {
        auto [begin, end] = s.lines[l];
        float lineWidth = 0.0f;
        int tallest = size;
        for (std::size_t k = begin; k < end; ++k)
        {
            lineWidth += s.glyphs[k].advance;
            tallest = std::max(tallest, SizeOf(s.glyphs[k], size));
        }
        float lineHeight = font->LineHeight(tallest) * settings.lineSpacing;
        // A line wider than the rect sticks out on both sides when centred: 120 in 100 starts at
        // -10.
        float x = column == 0 ? 0.0f : column == 1 ? (width - lineWidth) * 0.5f : width - lineWidth;
        out.lines.push_back({visibleIndex, lineHeight, lineTop});
        // All glyphs of a line share the baseline of its tallest size, so mixed sizes stand on one
        // level.
        float baseline = lineTop - font->Ascent(tallest);
        for (std::size_t k = begin; k < end; ++k)
        {
            const Glyph& g = s.glyphs[k];
            out.characters.push_back({g.code, {x, baseline}, g.advance, g.color, g.source});
            const int glyphSize = SizeOf(g, size);
            if (g.quad)
            {
                // The placeholder reaches from 0.2 of its size below the baseline to 0.8 above: -4
                // to 16 for size 20.
                const float q = QuadSize(g, size);
                out.quads.push_back({render::Texture::White(),
                                     {x, baseline - 0.2f * q, g.advance, q},
                                     {0.0f, 0.0f, 1.0f, 1.0f},
                                     g.color,
                                     0.0f});
            }
            else if (!IsBlank(g.code))
            {
                GlyphImage image;
                if (font->HasGlyph(g.code, glyphSize))
                {
                    image = font->Glyph(g.code, glyphSize);
                }
                // Covers both a font without the glyph and an image without a texture, which
                // upholds the rule of one quad per non-blank character.
                if (!image.texture)
                {
                    // A hollow box keeps the character's place visible.
                    const auto gs = static_cast<float>(glyphSize);
                    image.texture = Font::MissingGlyphTexture();
                    // An advance of 10 at size 20 gives a box 8 wide, inset by 1, from -2 to 14
                    // around the baseline.
                    image.box = {0.1f * g.advance, -0.1f * gs, 0.8f * g.advance, 0.8f * gs};
                    image.pixels = {0.0f, 0.0f, 8.0f, 8.0f};
                }
                // An italic glyph 20 high leans 4 to the right at its top.
                const float slant = g.italic ? 0.2f * image.box.height : 0.0f;
                out.quads.push_back(
                    {image.texture,
                     {x + image.box.x, baseline + image.box.y, image.box.width, image.box.height},
                     image.pixels,
                     g.color,
                     slant});
            }
            x += g.advance;
            // Blanks count here although they get no quad, so this index can run ahead of the quad
            // index.
            ++visibleIndex;
        }
        lineTop -= lineHeight;
    }
    out.characterCountVisible = visibleIndex;
}

}  // namespace dm::engine::ui
