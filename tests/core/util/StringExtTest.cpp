// GCC 12 at -O1 with the sanitizers warns inside libstdc++'s regex compiler (a false positive in
// std::function's move); only this file builds a pattern.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "core/util/StringExt.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace
{

using Quillmere::Core::FormatArg;

TEST(StringExt, ToCacheStringHandsOutOneTextPerNumber)
{
    // Holds the reference over later calls, so the address check proves that equal numbers share
    // one stored text instead of getting a new string each time.
    const std::string& seven = StringExt::ToCacheString(7);
    EXPECT_EQ(&StringExt::ToCacheString(7), &seven);
    EXPECT_EQ(seven, "7");
    EXPECT_EQ(StringExt::ToCacheString(-120), "-120");
    EXPECT_EQ(StringExt::ToCacheString(1234567), "1234567") << "no grouping";
}

// Width is counted per character and not per byte: three Chinese characters take 6 columns though
// UTF-8 stores them in 9 bytes. Letters, including ç and Cyrillic, and the space count 1. The tab,
// the dot, Hangul and the invalid byte 0xFF count 2, and the emoji counts 4.
TEST(StringExt, GetLengthCountsDisplayWidth)
{
    struct Case
    {
        const char* text;
        std::uint32_t expected;
    };
    for (const Case c : {
             Case{"abc", 3},
             Case{"a b", 3},
             Case{"中文字", 6},
             Case{"ç", 1},
             Case{"\t", 2},
             Case{".", 2},
             Case{"Жж", 2},
             Case{"한", 2},
             Case{"😀", 4},
             Case{"\xff", 2},
             Case{"", 0},
         })
    {
        EXPECT_EQ(StringExt::GetLength(c.text), c.expected) << c.text;
    }
}

TEST(StringExt, BuildsTheRichTextTags)
{
    EXPECT_EQ(StringExt::GetQuadTag("coin"), "<quad name=coin />");
    EXPECT_EQ(StringExt::GetQuadTag("coin", 1.5f), "<quad name=coin scale=1.5 />");
    // An explicit scale of 1 is still written, and without decimals; the tag omits it when no
    // scale is passed.
    EXPECT_EQ(StringExt::GetQuadTag("coin", 1.0f), "<quad name=coin scale=1 />");
    // The last two texts go outside the tag, before and after it.
    EXPECT_EQ(StringExt::GetQuadTag("coin", 2.0f, "x", "y"), "x<quad name=coin scale=2 />y");
    EXPECT_EQ(StringExt::GetColorTag("#FF0000", "hot"), "<color=#FF0000>hot</color>");
}

TEST(StringExt, FormatsAndMatches)
{
    const std::vector<FormatArg> args{"a", 2};
    EXPECT_EQ(StringExt::FormatStr("{0}-{1}", &args), "a-2");
    EXPECT_EQ(StringExt::FormatStr("{0}", nullptr), "") << "a none value list formats nothing";
    EXPECT_EQ(StringExt::FormatStr(nullptr, &args), "");
    // The pattern matches one digit at a time, and the matches 1, 2, 2 and 3 are joined without a
    // separator.
    EXPECT_EQ(StringExt::GetRegMatchStr("a1b22c3", std::regex("[0-9]")), "1223");
    EXPECT_EQ(StringExt::GetRegMatchStr("abc", std::regex("[0-9]")), "");
}

}  // namespace
