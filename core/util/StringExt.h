#pragma once

#include "core/log/CompositeFormat.h"
#include "core/log/FormatArg.h"

namespace dm::engine::ui
{
class Text;
}

#include <cstdint>
#include <initializer_list>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Text helpers shared by the whole client: pooled composite formatting, cached number texts, the
/// rich-text tags of the label widget, display lengths of player names and pattern matches. Main
/// thread only, except the builder pool, which has its own lock.
class StringExt
{
public:
    static constexpr std::string_view NORMAL_COLOR_STR = "<color={0}>{1}</color>";

    StringExt() = delete;

    /// The composite-formatted text; "" when the format or the value list is none (null).
    static std::string FormatStr(const char* str, const std::vector<Quillmere::Core::FormatArg>* p);
    /// Throws Quillmere::Core::FormatError when the placeholders do not fit the values.
    static std::string Format(std::string_view str, std::span<const Quillmere::Core::FormatArg> args);
    static std::string Format(std::string_view str, std::initializer_list<Quillmere::Core::FormatArg> args)
    {
        return Format(str, std::span<const Quillmere::Core::FormatArg>(args.begin(), args.size()));
    }

    /// The decimal text of `p`; the same text object on every call for the same number (the cache only
    /// grows, by one entry per distinct number).
    static const std::string& ToCacheString(std::int32_t p);

    static std::string GetQuadTag(std::string_view iconName);
    /// The scale in general number form: 1.5 gives "1.5", 1 gives "1".
    static std::string GetQuadTag(std::string_view iconName, float sacle);
    /// `per` right before the tag and `sub` right after it.
    static std::string GetQuadTag(std::string_view iconName, float sacle, std::string_view per,
                                  std::string_view sub);
    static std::string GetColorTag(std::string_view color, std::string_view value);

    /// Display length of a UTF-8 text, counted per UTF-16 code unit: 1 for ASCII letters and digits,
    /// U+00C0 to U+017F, Cyrillic U+0400 to U+052F and the blank; 2 for everything else (CJK, other
    /// punctuation and white space, each half of a surrogate pair). A malformed byte counts 2.
    static std::uint32_t GetLength(std::string_view str);
    /// The average width of one character of `str` (at least one character) laid out on one line with
    /// the label's font, size and line spacing, in layout units per UTF-16 code unit.
    static float GetPreferredWidth(std::string_view str, const dm::engine::ui::Text& text);
    /// Every match of `reg` in order, joined without separator; "" when nothing matches.
    static std::string GetRegMatchStr(const std::string& strSrc, const std::regex& reg);
};
