#include "engine/render/DrawList.h"

#include "battle/view/scene/BattleText.h"

#include "tests/battle/view/support/ViewFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DrawnPlay.h"

namespace battle_view_test
{
namespace
{

using GamePlay::BattleFont;

TEST(BattleFont, ThePackagedArtHasAGlyphForEveryPrintableAsciiCharacter)
{
    const BattleFont font(*SampleArt());
    for (char c = '!'; c <= '~'; ++c)
    {
        EXPECT_FALSE(BattleFont::GlyphName(c).empty()) << c;
        EXPECT_NE(font.Glyph(c), nullptr) << "no glyph '" << c << "' (" << BattleFont::GlyphName(c) << ")";
    }
    EXPECT_TRUE(BattleFont::GlyphName(' ').empty());
    EXPECT_NE(BattleFont::GlyphName('a'), BattleFont::GlyphName('A'));
}

// "Zoë 李\t": Z and o come from the art; ë and 李 from the text font (a letter's width and a square),
// blank and logged once for both without one; the tab is blank and logged on its own.
TEST(BattleFont, ANameWithCharactersTheFontLacksShowsTheRestAndLogsEachKindOnce)
{
    const std::string name = "Zo\xC3\xAB \xE6\x9D\x8E\t";
    struct Case
    {
        const char* what;
        bool textFont;
        std::size_t drawn;
        int missing;
    };
    for (const Case& c : {Case{"art only", false, 2, 2}, Case{"with the system's fonts", true, 4, 1}})
    {
        SCOPED_TRACE(c.what);
        dm::tests::LogCapture log;
        log.SilenceAll();
        int opened = 0;
        const BattleFont font(*SampleArt(),
                              [&opened, &c]() -> std::shared_ptr<dm::engine::ui::Font>
                              {
                                  ++opened;
                                  std::string error;
                                  return c.textFont ? dm::engine::ui::FontLibrary::SystemDefault(error)
                                                    : nullptr;
                              });
        dm::engine::render::DrawList out;
        EXPECT_FLOAT_EQ(font.Draw(out, "Zo", 0.0f, 0.0f, 1.0f, {1, 1, 1, 1}, 0), 24.0f);
        EXPECT_EQ(opened, 0) << "ASCII alone never opens the text font";
        out.Clear();
        const float width = font.Draw(out, name, 0.0f, 0.0f, 1.0f, {1, 1, 1, 1}, 0);
        EXPECT_EQ(out.Size(), c.drawn);
        EXPECT_FLOAT_EQ(width, BattleFont::Width(name, 1.0f));
        EXPECT_FLOAT_EQ(width, 4 * 12.0f + BattleFont::kGlyphHeight + 8.0f);
        EXPECT_EQ(font.MissingReported(), c.missing);
        EXPECT_EQ(LinesWith(log, "battle font: no glyph"), static_cast<std::size_t>(c.missing));
        EXPECT_EQ(LinesWith(log, "U+00EB"), c.textFont ? 0u : 1u);
        EXPECT_EQ(LinesWith(log, "U+0009"), 1u);
        // Drawn again every frame: nothing more is logged and the font is opened once.
        font.Draw(out, name, 0.0f, 0.0f, 1.0f, {1, 1, 1, 1}, 0);
        EXPECT_EQ(LinesWith(log, "battle font: no glyph"), static_cast<std::size_t>(c.missing));
        EXPECT_EQ(opened, 1);
        // A sequence cut short at the end of the text is one blank character, never a read past it.
        EXPECT_FLOAT_EQ(font.Draw(out, "A\xE6\x9D", 0.0f, 0.0f, 1.0f, {1, 1, 1, 1}, 0), 24.0f);
    }
}

// A Chinese glyph stands centred on the label's cell, one em of the cell's height wide at most, with
// real pixels behind it.
TEST(BattleFont, AChineseCharacterIsDrawnInTheLabelsCell)
{
    std::string error;
    auto system = dm::engine::ui::FontLibrary::SystemDefault(error);
    ASSERT_TRUE(error.empty()) << error;
    const BattleFont font(*SampleArt(), [system] { return system; });
    dm::engine::render::DrawList out;
    const float scale = 2.0f;
    font.Draw(out, "\xE5\x8D\x87", 10.0f, 20.0f, scale, {1, 1, 1, 1}, 0);  // 升
    ASSERT_EQ(out.Size(), 1u);
    const auto& item = out.Items().front();
    ASSERT_NE(item.texture, nullptr);
    EXPECT_GT(item.texture->Width(), 1);
    const float cell = BattleFont::kGlyphHeight * scale;
    float low = 1e9f;
    float high = -1e9f;
    for (const auto& v : item.vertices)
    {
        EXPECT_GE(v.position.x, 10.0f - 1.0f);
        EXPECT_LE(v.position.x, 10.0f + cell + 1.0f);
        low = std::min(low, v.position.y);
        high = std::max(high, v.position.y);
    }
    EXPECT_NEAR((low + high) * 0.5f, 20.0f + cell * 0.5f, 1.0f);
    EXPECT_GE(high - low, cell) << "the whole line of the font, taller than its em";
}

}  // namespace
}  // namespace battle_view_test
