#include "engine/ui/TextGenerator.h"
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using engine::ui::FixedMetricFont;
using engine::ui::TextGenerator;
using engine::ui::TextSettings;

// Every glyph is one em wide, so a 10-pixel font fits exactly width / 10 characters per line.
TextSettings Fixed(float width, float height, int size = 10)
{
    TextSettings s;
    s.font = std::make_shared<FixedMetricFont>();
    s.fontSize = size;
    s.extents = {width, height};
    return s;
}

std::vector<std::string> Lines(const std::string& text, const TextSettings& s)
{
    auto layout = TextGenerator::Generate(text, s);
    std::vector<std::string> out;
    for (std::size_t l = 0; l < layout.lines.size(); ++l)
    {
        auto begin = static_cast<std::size_t>(layout.lines[l].startCharIdx);
        auto end = l + 1 < layout.lines.size() ? static_cast<std::size_t>(layout.lines[l + 1].startCharIdx)
                                               : layout.characters.size();
        std::u32string line;
        for (std::size_t c = begin; c < end; ++c)
        {
            line.push_back(layout.characters[c].code);
        }
        out.push_back(engine::ui::EncodeUtf8(line));
    }
    return out;
}

TEST(TextGenerator, WrapsAtSpacesAndBreaksLongWordsAndNewlines)
{
    struct Case
    {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"aaa bbb ccc", 70, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 60, {"aaa", "bbb", "ccc"}},
        {"abcdefgh", 30, {"abc", "def", "gh"}},
        {"ab\ncd", 100, {"ab", "cd"}},
        {"<color=#ff0000>red</color> ok", 60, {"red ok"}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Lines(c.text, Fixed(c.width, 1000)), c.lines) << c.text;
    }
}

TEST(TextGenerator, BreaksBeforeAnyCjkCharacter)
{
    auto layout = TextGenerator::Generate("秒后比赛结束", Fixed(40, 1000));
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[1].startCharIdx, 4);
}

TEST(TextGenerator, BestFitPicksTheLargestSizeThatFits)
{
    auto s = Fixed(100, 40);
    s.bestFit = true;
    s.minSize = 5;
    s.maxSize = 40;
    // 20 characters: at size 10 two lines of ten fill 100 x 20; at 13 they need three lines of 7 (39 high).
    auto layout = TextGenerator::Generate("aaaaaaaaaaaaaaaaaaaa", s);
    EXPECT_EQ(layout.fontSizeUsed, 13);
    // Nothing fits: the minimum size is used and the lines past the rect are dropped.
    s.extents = {10, 10};
    s.minSize = 8;
    layout = TextGenerator::Generate("aaaaaaaa", s);
    EXPECT_EQ(layout.fontSizeUsed, 8);
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.characterCountVisible, 1);
}

TEST(TextGenerator, AlignsLinesAndColoursRichText)
{
    auto s = Fixed(100, 50);
    s.alignment = engine::ui::TextAnchor::MiddleCenter;
    auto layout = TextGenerator::Generate("ab <color=#00ff00>cd</color>", s);
    ASSERT_EQ(layout.characters.size(), 5u);
    EXPECT_FLOAT_EQ(layout.characters[0].cursorPos.x, 25.0f);  // 50 wide, centred in 100
    EXPECT_FLOAT_EQ(layout.lines[0].topY, -20.0f);             // 10 high, centred in 50
    EXPECT_EQ(layout.characters[3].color, (engine::scene::Color{0, 1, 0, 1}));
    EXPECT_EQ(layout.characters[0].color, s.color);
}

TEST(TextGenerator, InvalidUtf8ShowsReplacementCharacters)
{
    auto layout = TextGenerator::Generate(std::string("a\xC3(b\xFF", 5), Fixed(1000, 100));
    EXPECT_TRUE(layout.invalidUtf8);
    std::u32string codes;
    for (const auto& c : layout.characters)
    {
        codes.push_back(c.code);
    }
    EXPECT_EQ(codes, U"a\uFFFD(b\uFFFD");
}

}  // namespace
}  // namespace dm::tests

namespace dm::tests
{
namespace
{

// Fixed metrics, but one character it has no glyph for.
class GappyFont final : public engine::ui::Font
{
public:
    const std::string& Name() const override { return name_; }
    float Advance(char32_t c, int size) override { return inner_.Advance(c, size); }
    float LineHeight(int size) override { return inner_.LineHeight(size); }
    float Ascent(int size) override { return inner_.Ascent(size); }
    engine::ui::GlyphImage Glyph(char32_t c, int size) override { return inner_.Glyph(c, size); }
    bool HasGlyph(char32_t c, int) override { return c != U'x'; }

private:
    std::string name_ = "Gappy";
    engine::ui::FixedMetricFont inner_;
};

std::string Visible(const engine::ui::TextLayout& layout)
{
    std::u32string codes;
    for (const auto& c : layout.characters)
    {
        codes.push_back(c.code);
    }
    return engine::ui::EncodeUtf8(codes);
}

TEST(TextGenerator, MarkupIsMarkupOnlyWhenItOpensAndClosesInOrder)
{
    std::string deep;
    std::string closes;
    for (int i = 0; i < 33; ++i)
    {
        deep += "<b>";
        closes += "</b>";
    }
    struct Case
    {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases{
        {"ab<color=#ff0000>cd</color>", "abcd"},
        {"a tag at the end<b>", "a tag at the end<b>"},
        {"<i>open", "<i>open"},
        // The close of the outer tag inside the inner one closes nothing: only the inner pair is markup.
        {"<b>crossed<i></b></i>", "<b>crossed</b>"},
        {"<size=20>big</size>", "big"},
        {"<size=0>none</size>", "<size=0>none</size>"},
        {"<color=#zzzzzz>x</color>", "<color=#zzzzzz>x</color>"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        // 33 levels: the outermost opens past the limit and its close then closes nothing.
        {deep + "x" + closes, "<b>" + std::string("x") + "</b>"},
    };
    for (const auto& c : cases)
    {
        auto layout = TextGenerator::Generate(c.text, Fixed(10000, 1000));
        EXPECT_EQ(Visible(layout), c.shown) << c.text;
    }
}

TEST(TextGenerator, BreaksFitLinesExactlyAndTreatCjkBordersAsBreaks)
{
    struct Case
    {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"aaaaa", 50, {"aaaaa"}},                          // exactly the rect's width
        {"aaaaaa", 50, {"aaaaa", "a"}},                    // one more goes down
        {"aaaaa bb", 50, {"aaaaa", "bb"}},                 // the blank at the break is dropped
        {"\u4e2d\u6587abc", 40, {"\u4e2d\u6587", "abc"}},  // a break after CJK
        {"ab\u4e2d\u6587", 30, {"ab\u4e2d", "\u6587"}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Lines(c.text, Fixed(c.width, 1000)), c.lines) << c.text;
    }
}

TEST(TextGenerator, ClosingPunctuationNeverStartsALineNorAnOpeningBracketEndsOne)
{
    struct Case
    {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"中文字。", 30, {"中文", "字。"}},  // the last character goes down with its full stop
        {"中文，字", 20, {"中", "文，", "字"}},
        {"中文字」", 30, {"中文", "字」"}},
        {"中文.", 20, {"中", "文."}},                // a Latin full stop after CJK too
        {"中「文」字", 30, {"中", "「文」", "字"}},  // the bracket keeps its character
        {"中文。", 30, {"中文。"}},                  // it fits: nothing moves
        {"。。。。", 20, {"。。", "。。"}},          // no character to go with: the line breaks anyway
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Lines(c.text, Fixed(c.width, 1000)), c.lines) << c.text;
    }
}

TEST(TextGenerator, EveryShownCharacterButABlankHasOneQuad)
{
    // A missing glyph is a hollow box in its place.
    auto s = Fixed(1000, 100);
    s.font = std::make_shared<GappyFont>();
    auto layout = TextGenerator::Generate("axb c", s);
    EXPECT_EQ(layout.characterCountVisible, 5);
    ASSERT_EQ(layout.quads.size(), 4u);
    EXPECT_EQ(layout.quads[1].texture, engine::ui::Font::MissingGlyphTexture());
    EXPECT_GT(layout.quads[1].box.width, 0.0f);

    // An inline sprite reserves its size times its width, counted as one character.
    layout = TextGenerator::Generate("a<quad name=coin size=20 width=2 />b", Fixed(1000, 100));
    ASSERT_EQ(layout.characters.size(), 3u);
    EXPECT_EQ(layout.characters[1].code, TextGenerator::kQuadCharacter);
    EXPECT_FLOAT_EQ(layout.characters[1].charWidth, 40.0f);
    EXPECT_FLOAT_EQ(layout.characters[2].cursorPos.x, 50.0f);
    EXPECT_EQ(layout.quads.size(), 3u);

    // Where each character came from in the text, markup counted.
    layout = TextGenerator::Generate("<b>ab</b>", Fixed(1000, 100));
    ASSERT_EQ(layout.characters.size(), 2u);
    EXPECT_EQ(layout.characters[0].sourceIndex, 3);
    EXPECT_EQ(layout.characters[1].sourceIndex, 4);
    EXPECT_EQ(layout.characterCountTotal, 2);

    // Cut lines count in the total, not in what shows.
    layout = TextGenerator::Generate("aaaa bbbb", Fixed(40, 10));
    EXPECT_EQ(layout.characterCountVisible, 4);
    EXPECT_EQ(layout.characterCountTotal, 9);
}

TEST(TextGenerator, ALayoutReusedForTheNextTextHoldsOnlyThatText)
{
    engine::ui::TextLayout layout;
    TextGenerator::Generate("first line of text", Fixed(1000, 100), layout);
    TextGenerator::Generate("ab", Fixed(1000, 100), layout);
    EXPECT_EQ(Visible(layout), "ab");
    EXPECT_EQ(layout.quads.size(), 2u);
    EXPECT_EQ(layout.lines.size(), 1u);
}

}  // namespace
}  // namespace dm::tests
