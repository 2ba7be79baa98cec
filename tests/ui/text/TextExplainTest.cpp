#include "engine/scene/GameObject.h"
#include "engine/ui/Utf8.h"

#include "ui/text/TextExplain.h"
#include "ui/text/UtilLabels.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::Tool::TextExplain;

class TextExplainTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        TextExplain::ClearCache();
    }
    void TearDown() override
    {
        TextExplain::ClearCache();
        WidgetFixture::TearDown();
    }
    // The label's lines as text.
    static std::vector<std::u32string> Lines(TextRe& label)
    {
        const auto& layout = label.Generate();
        std::vector<std::u32string> out;
        for (std::size_t l = 0; l < layout.lines.size(); ++l)
        {
            const auto begin = static_cast<std::size_t>(layout.lines[l].startCharIdx);
            const auto end = l + 1 < layout.lines.size()
                                 ? static_cast<std::size_t>(layout.lines[l + 1].startCharIdx)
                                 : layout.characters.size();
            std::u32string line;
            for (std::size_t c = begin; c < end; ++c)
            {
                line.push_back(layout.characters[c].code);
            }
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(TextExplainTest, ALineStartingWithPunctuationTakesTheCharacterBeforeItAlong)
{
    struct Case
    {
        std::string text;
        std::vector<std::u32string> lines;  ///< four characters a line
    };
    const std::vector<Case> cases{
        {"一二三四，五六", {U"一二三", U"四，五六"}},
        // The layout itself already keeps a full stop with the character before it.
        {"一二：四。五六", {U"一二：", U"四。五六"}},
        // A digit counts as punctuation, so a number keeps to the word before it.
        {"一二三四5六", {U"一二三", U"四5六"}},
        // After a line feed or the end of a tag the line is left alone.
        {"一二三\n。四", {U"一二三", U"。四"}},
    };
    for (const auto& c : cases)
    {
        TextRe& label = Label(c.text, {40, 100});
        h->RunFrames(1);  // laid out, as a shown label is
        Util::MClearUpExplainModeWithNoCache(&label, c.text);
        h->RunFrames(6);
        EXPECT_EQ(Lines(label), c.lines) << c.text;
    }
    EXPECT_EQ(TextExplain::CacheSize(), 0u) << "the plain form keeps nothing";
}

TEST_F(TextExplainTest, TermsAreLaidOutOnceAndTheCachedTextServesTheNextCall)
{
    h->Terms().SetTerm("en", "TIP", "一二三四5六");
    TextRe& label = Label("tip", {40, 100});
    h->RunFrames(1);
    Util::MClearUpExplainMode(&label, "TIP");
    h->RunFrames(6);
    EXPECT_EQ(label.text, "一二三\n四5六");
    EXPECT_EQ(TextExplain::CacheSize(), 1u);
    TextRe& again = Label("again", {40, 100});
    h->RunFrames(1);
    Util::MClearUpExplainMode(&again, "TIP");
    EXPECT_EQ(again.text, "一二三\n四5六") << "at once, without a routine";
    // Another width or language is another entry.
    TextRe& wide = Label("wide", {100, 100});
    h->RunFrames(1);
    Util::MClearUpExplainMode(&wide, "TIP");
    h->RunFrames(6);
    EXPECT_EQ(wide.text, "一二三四5六") << "one line: nothing to break";
    EXPECT_EQ(TextExplain::CacheSize(), 2u);
}

TEST_F(TextExplainTest, TheLabelRoutinePutsABlankBeforeTheCharacterAheadOfPunctuation)
{
    TextRe& label = Label("blank", {40, 100});
    label.SetTextNoLocalization("abcd，ef");
    h->RunFrames(1);
    h->Loop().Coroutines().Start(label.IE_ClearUpExplainMode(), &label);
    h->RunFrames(3);
    EXPECT_EQ(label.text, "abc d，ef");
}

}  // namespace
}  // namespace dm::tests
