/*
 * Formats, caches and measures text. The tag builders hand a pattern and its values to Format,
 * while FormatStr writes into a string borrowed from a pool. GetLength and GetPreferredWidth both
 * walk UTF-8 through NextCodePoint but count in UTF-16 units. The pool and the number cache are
 * function-local statics that last until the program ends, and the cache takes no lock.
 */
#include "core/util/StringExt.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

#include "core/pools/FrameworkObjectPool.h"

#include <unordered_map>

using Quillmere::Core::FormatArg;

namespace
{

Framework::ObjectPool<std::string>& BuilderPool()
{
    static Framework::ObjectPool<std::string> s_builderPool({}, [](std::string& b) { b.clear(); });
    return s_builderPool;
}

// Decodes one UTF-8 sequence; a malformed byte comes back as U+FFFD and advances by one.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    // The caller must keep i below s.size(). Each path moves i on by at least one byte, which is
    // what ends the callers' loops.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80)
    {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0)
    {
        len = 2;
        cp = b0 & 0x1F;
    }
    else if ((b0 & 0xF0) == 0xE0)
    {
        len = 3;
        cp = b0 & 0x0F;
    }
    else if ((b0 & 0xF8) == 0xF0)
    {
        len = 4;
        cp = b0 & 0x07;
    }
    else
    {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text uses up its lead byte only, so the bytes left over
    // are decoded again one by one.
    if (i + static_cast<std::size_t>(len) > s.size())
    {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k)
    {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80)
        {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E4 BD A0 starts at 4, becomes 0x13D, then 0x4F60.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

std::uint32_t UnitLength(char32_t unit)
{
    const bool ascii =
        (unit >= U'a' && unit <= U'z') || (unit >= U'A' && unit <= U'Z') || (unit >= U'0' && unit <= U'9');
    if (ascii || (unit >= 0x00C0 && unit <= 0x017F) || (unit >= 0x0400 && unit <= 0x052F) || unit == U' ')
    {
        return 1;
    }
    return 2;
}

}  // namespace

std::string StringExt::FormatStr(const char* str, const std::vector<FormatArg>* p)
{
    if (str == nullptr || p == nullptr)
    {
        return "";
    }
    auto builder = BuilderPool().Get();
    builder->clear();
    Quillmere::Core::AppendCompositeFormat(*builder, str, *p);
    // Copied rather than moved, so that the pooled string can keep its buffer. The copy has to
    // come before Release, after which the builder may be cleared or lent out again.
    std::string text = *builder;
    BuilderPool().Release(std::move(builder));
    return text;
}

std::string StringExt::Format(std::string_view str, std::span<const FormatArg> args)
{
    return Quillmere::Core::CompositeFormat(str, args);
}

const std::string& StringExt::ToCacheString(std::int32_t p)
{
    static std::unordered_map<std::string, std::unordered_map<std::int32_t, std::string>>
        singleFormatStringPool;
    auto& inner = singleFormatStringPool[""];
    auto it = inner.find(p);
    if (it == inner.end())
    {
        // Only the first request for a number formats it; emplace returns the new entry, so no
        // second lookup is needed.
        it = inner.emplace(p, std::to_string(p)).first;
    }
    return it->second;  // nodes of an unordered_map never move
}

std::string StringExt::GetQuadTag(std::string_view iconName)
{
    return Format("<quad name={0} />", {iconName});
}

std::string StringExt::GetQuadTag(std::string_view iconName, float sacle)
{
    return Format("<quad name={0} scale={1} />", {iconName, sacle});
}

std::string StringExt::GetQuadTag(std::string_view iconName, float sacle, std::string_view per,
                                  std::string_view sub)
{
    // Placeholders pick values by index, not by place: "coin", 1.5, "x" and "y" give x<quad
    // name=coin scale=1.5 />y.
    return Format("{2}<quad name={0} scale={1} />{3}", {iconName, sacle, per, sub});
}

std::string StringExt::GetColorTag(std::string_view color, std::string_view value)
{
    return Format(NORMAL_COLOR_STR, {color, value});
}

std::uint32_t StringExt::GetLength(std::string_view str)
{
    // "Ab" followed by one CJK character makes 1 + 1 + 2 = 4; a single emoji beyond U+FFFF makes 4
    // by itself.
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < str.size();)
    {
        const char32_t cp = NextCodePoint(str, i);
        // A character beyond the first plane is two UTF-16 units, each counting 2.
        total += cp > 0xFFFF ? 4 : UnitLength(cp);
    }
    return total;
}

std::string StringExt::GetRegMatchStr(const std::string& strSrc, const std::regex& reg)
{
    std::string joined;
    for (auto it = std::sregex_iterator(strSrc.begin(), strSrc.end(), reg); it != std::sregex_iterator();
         ++it)
    {
        // With the pattern [0-9]+ the text "a1b22" gives "122". The iterator refers to both strSrc
        // and reg, so neither may change during the loop.
        joined += it->str();
    }
    return joined;
}

float StringExt::GetPreferredWidth(std::string_view str, const dm::engine::ui::Text& text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < str.size();)
    {
        units += NextCodePoint(str, i) > 0xFFFF ? 2 : 1;
    }
    // Stops empty text before the division by units below.
    if (units == 0)
    {
        return 0.0f;
    }
    // Everything but what the label gives stays at zero; the preferred width is that of one unwrapped line.
    dm::engine::ui::TextSettings settings;
    // Tags are laid out as ordinary characters, in step with the loop above, which counts their
    // characters too.
    settings.richText = false;
    settings.bestFit = false;
    settings.extents = {0.0f, 0.0f};
    settings.font = text.font;
    settings.fontSize = text.fontSize;
    settings.lineSpacing = text.lineSpacing;
    settings.truncateVertical = text.truncateVertical;
    settings.wrap = false;
    const dm::engine::ui::TextLayout layout = dm::engine::ui::TextGenerator::Generate(str, settings);
    return layout.preferredSize.x / static_cast<float>(units);
}
