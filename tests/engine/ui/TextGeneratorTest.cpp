#include "engine/ui/TextGenerator.h"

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
        std::string line;
        for (std::size_t c = begin; c < end; ++c)
        {
            line += static_cast<char>(layout.characters[c].code);
        }
        out.push_back(line);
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
