#include "engine/render/DrawList.h"

#include "battle/view/scene/BattleText.h"

#include "tests/battle/view/support/ViewFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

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

TEST(BattleFont, ANameWithCharactersTheFontLacksShowsTheRestAndLogsEachKindOnce)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    const BattleFont font(*SampleArt());
    dm::engine::render::DrawList out;
    // "Zoë 李\t": Z and o drawn; ë and 李 past ASCII (one line for both), the tab one line of its own.
    const std::string name = "Zo\xC3\xAB \xE6\x9D\x8E\t";
    const float width = font.Draw(out, name, 0.0f, 0.0f, 1.0f, {1, 1, 1, 1}, 0);
    EXPECT_EQ(out.Size(), 2u);
    EXPECT_FLOAT_EQ(width, BattleFont::Width(name, 1.0f));
    EXPECT_FLOAT_EQ(width, 5 * 12.0f + 8.0f);  // six characters, one of them a space
    EXPECT_EQ(font.MissingReported(), 2);
    EXPECT_EQ(LinesWith(log, "battle font: no glyph"), 2u);
    EXPECT_EQ(LinesWith(log, "U+00EB"), 1u);
    EXPECT_EQ(LinesWith(log, "U+0009"), 1u);
    // Drawn again every frame: nothing more is logged.
    font.Draw(out, name, 0.0f, 0.0f, 1.0f, {1, 1, 1, 1}, 0);
    EXPECT_EQ(LinesWith(log, "battle font: no glyph"), 2u);
    // A sequence cut short at the end of the text is one blank character, never a read past it.
    EXPECT_FLOAT_EQ(font.Draw(out, "A\xE6\x9D", 0.0f, 0.0f, 1.0f, {1, 1, 1, 1}, 0), 24.0f);
}

}  // namespace
}  // namespace battle_view_test
