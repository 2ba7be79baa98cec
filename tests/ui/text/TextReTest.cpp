/*
 * Exercises the localized label: its ways of setting text, its reaction to language and font
 * changes, images inside the text, and its own best-fit sizing. A label given a term key remembers
 * the key and translates again when the language changes, while numbers, raw text and filled-in
 * templates stay as they were set. Inline images take two frames, one to find the tags and lay out
 * the text and one to place the images. The fixture registers a few terms and starts in English,
 * and tests switch the language on the harness's term table.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"

#include "ui/text/TextRe.h"
#include "ui/text/UiTerms.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

// HELLO exists in both languages, so a switch is visible. The two GREET templates exist only in
// English.
class TextReTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        auto& terms = h->Terms();
        terms.SetTerm("en", "HELLO", "Hello");
        terms.SetTerm("zh-CN", "HELLO", "你好");
        terms.SetTerm("en", "GREET", "Hi {[NAME]}, {0}!");
        terms.SetTerm("en", "GREET_ONE", "Hi {[NAME]}");
        terms.SetLanguage("en");
    }
};

TEST_F(TextReTest, EachSetTextFormShowsItsTextAndOnlyTermsFollowTheLanguage)
{
    // Every row is checked twice: right after the text is set, and again after the language switch
    // without setting it anew.
    struct Case
    {
        std::string what;
        std::function<void(TextRe&)> set;
        std::string shown;
        std::string afterSwitch;  ///< once the language is Chinese
    };
    // Only a plain key is remembered as a term. Text built from a template keeps its English
    // result after the switch, and a label with prefix and suffix goes back to the bare
    // translation, because the key is kept but the two additions are not.
    const std::vector<Case> cases{
        {"a term", [](TextRe& t) { t.SetText("HELLO"); }, "Hello", "你好"},
        {"a key without translation shows the key", [](TextRe& t) { t.SetText("NO_SUCH_KEY"); },
         "NO_SUCH_KEY", "NO_SUCH_KEY"},
        {"an empty key", [](TextRe& t) { t.SetText(std::string()); }, "", ""},
        {"an int", [](TextRe& t) { t.SetText(42); }, "42", "42"},
        {"a float", [](TextRe& t) { t.SetText(1.5f); }, "1.5", "1.5"},
        {"raw text", [](TextRe& t) { t.SetTextNoLocalization("HELLO"); }, "HELLO", "HELLO"},
        {"one value for every placeholder", [](TextRe& t) { t.SetText("GREET", "Ann"); }, "Hi Ann, Ann!",
         "Hi Ann, Ann!"},
        {"named values, translated when they are terms",
         [](TextRe& t) {
             // The value "HELLO" is itself a term key, so it is translated before it goes into the
             // placeholder.
             t.SetText("GREET_ONE", std::map<std::string, std::string>{{"NAME", "HELLO"}});
         },
         "Hi Hello", "Hi Hello"},
        {"prefix and suffix", [](TextRe& t) { t.SetTextFix("HELLO", "<", ">"); }, "<Hello>", "你好"},
    };
    for (const auto& c : cases)
    {
        // The pass before left the language Chinese, so it has to be set back before the next
        // label is filled.
        h->Terms().SetLanguage("en");
        TextRe& label = Label(c.what);
        c.set(label);
        EXPECT_EQ(label.text, c.shown) << c.what;
        h->Terms().SetLanguage("zh-CN");
        // No frame runs in between: the label must change its text during the language switch
        // itself.
        EXPECT_EQ(label.text, c.afterSwitch) << c.what;
    }
}

TEST_F(TextReTest, ABotsNameIsItsHerosTermAndAPlayersNameIsShownAsTyped)
{
    using Quillmere::UI::ShownPlayerName;
    // The flag marks a bot. Its name is translated if all of it is a term, or if a term is
    // followed by one space and a number: "HELLO 2" becomes "Hello 2". A bad number, a missing
    // number or an empty key leaves the name as it is, and without the flag nothing is translated.
    EXPECT_EQ(ShownPlayerName("HELLO", true), "Hello");
    EXPECT_EQ(ShownPlayerName("HELLO", false), "HELLO");
    EXPECT_EQ(ShownPlayerName("Bot 1", true), "Bot 1");
    // A second bot on the same hero: the key translated, its number kept; anything else is left alone.
    EXPECT_EQ(ShownPlayerName("HELLO 2", true), "Hello 2");
    EXPECT_EQ(ShownPlayerName("HELLO 2", false), "HELLO 2");
    EXPECT_EQ(ShownPlayerName("HELLO x2", true), "HELLO x2");
    EXPECT_EQ(ShownPlayerName("HELLO ", true), "HELLO ");
    EXPECT_EQ(ShownPlayerName(" 2", true), " 2");
    h->Terms().SetLanguage("zh-CN");
    EXPECT_EQ(ShownPlayerName("HELLO", true), "你好");
    EXPECT_EQ(ShownPlayerName("HELLO 3", true), "你好 3");
}

TEST_F(TextReTest, AKeyEqualToTheShownTextStaysATermForTheNextLanguage)
{
    TextRe& label = Label("same");
    label.SetTextNoLocalization("HELLO");
    // The key equals the text already on show, so the label is left alone, but it must still
    // record the key. A plain early return on equal text would lose it, and the switch below would
    // then change nothing.
    label.SetText("HELLO");
    EXPECT_EQ(label.text, "HELLO") << "nothing to change now";
    h->Terms().SetLanguage("zh-CN");
    EXPECT_EQ(label.text, "你好");
}

TEST_F(TextReTest, AnInactiveLabelTranslatesWhenItIsNextEnabled)
{
    TextRe& label = Label("later");
    label.GetGameObject().SetActive(false);
    // On an inactive label this only stores the key; the translation waits until the label is
    // enabled.
    label.SetText("HELLO");
    EXPECT_EQ(label.text, "");
    label.GetGameObject().SetActive(true);
    EXPECT_EQ(label.text, "Hello");
}

TEST_F(TextReTest, LabelsTakeTheLanguagesFontButArialStays)
{
    auto chinese = std::make_shared<engine::ui::FixedMetricFont>("Chinese");
    TextRe& plain = Label("plain");
    TextRe& arial = Label("arial");
    // The font's name is what exempts this label from the language's font.
    arial.font = std::make_shared<engine::ui::FixedMetricFont>("Arial");
    const auto arialFont = arial.font;
    // The source captures the shared pointer by value, so the font lives as long as the source
    // does. Setting the source alone changes no label; the event on the next line makes them ask
    // for it.
    TextRe::SetUiFontSource([chinese] { return chinese; });
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::ON_FONT_CHANGE);
    EXPECT_EQ(plain.font, chinese);
    EXPECT_EQ(arial.font, arialFont);
}

TEST_F(TextReTest, QuadTagsBecomeImagesOverTheirPlaceholdersInTheNextFrame)
{
    struct Case
    {
        std::string text;
        std::vector<int> indexes;
        std::vector<std::string> names;
        std::vector<float> scales;
    };
    // An index counts visible characters only: markup and spaces are skipped and a quad tag counts
    // as one. In the third row a is 0, the first quad 1, b 2 and the second quad 3. A scale that
    // is missing or not a number becomes 1.
    const std::vector<Case> cases{
        {"<b>Gold</b> <quad name=coin scale=0.5 />", {4}, {"coin"}, {0.5f}},
        {"<quad name=gem />x", {0}, {"gem"}, {1.0f}},
        {"a <quad name=gem scale=big /> b <quad name=coin />", {1, 3}, {"gem", "coin"}, {1.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        TextRe& label = Label(c.text, {400, 100});
        // Tags are treated as images only with this flag on, so it is set before the text.
        label.isImgText = true;
        label.SetTextNoLocalization(c.text);
        // This frame fills the tag list; the images follow in the next one, so they are checked
        // after a second RunFrames.
        h->RunFrames(1);
        ASSERT_EQ(label.spriteTagList.size(), c.indexes.size()) << c.text;
        for (std::size_t i = 0; i < c.indexes.size(); ++i)
        {
            EXPECT_EQ(label.spriteTagList[i].index, c.indexes[i]) << c.text;
            EXPECT_EQ(label.spriteTagList[i].name, c.names[i]) << c.text;
            EXPECT_FLOAT_EQ(label.spriteTagList[i].scale, c.scales[i]) << c.text;
        }
        h->RunFrames(1);
        ASSERT_EQ(label.imageList.size(), c.indexes.size()) << c.text;
        for (std::size_t i = 0; i < c.indexes.size(); ++i)
        {
            const auto& tag = label.spriteTagList[i];
            ImageRe* image = label.imageList[i].Get();
            ASSERT_NE(image, nullptr);
            EXPECT_TRUE(image->GetGameObject().ActiveSelf());
            // The image takes nine tenths of its placeholder times the tag's scale: with a
            // placeholder of 10 and a scale of 0.5 it is 4.5 wide.
            EXPECT_NEAR(image->GetRectTransform().sizeDelta.x, tag.scale * tag.spsize * 0.9f, 1e-3f)
                << c.text;
            EXPECT_NE(image->sprite, nullptr) << tag.name << " comes from the sample atlas";
        }
    }
}

TEST_F(TextReTest, TheFirstCaseOfThePlaceholderIsHiddenAndAShorterTextHidesSpareImages)
{
    TextRe& label = Label("reuse", {400, 100});
    label.isImgText = true;
    label.SetTextNoLocalization("<quad name=coin /> and <quad name=gem />");
    h->RunFrames(2);
    ASSERT_EQ(label.imageList.size(), 2u);
    EXPECT_EQ(label.spriteTagList[0].spsize, 10.0f) << "one em of the size-10 font";
    // One tag where there were two: the first image is used again for gem, and the second is
    // switched off but stays in the list.
    label.SetTextNoLocalization("just <quad name=gem />");
    h->RunFrames(2);
    ASSERT_EQ(label.imageList.size(), 2u) << "images are reused, never destroyed";
    EXPECT_TRUE(label.imageList[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(label.imageList[1]->GetGameObject().ActiveSelf());
    // A tag cut off by the rect has no placeholder: it gets a zero-sized image at the origin.
    label.GetRectTransform().sizeDelta = {40, 10};
    // The text is longer than the single small line the rect now allows, and the tag comes last,
    // so its placeholder is never laid out and its size stays 0.
    label.SetTextNoLocalization("abcdefgh <quad name=gem />");
    h->RunFrames(2);
    EXPECT_EQ(label.spriteTagList[0].spsize, 0.0f);
}

TEST_F(TextReTest, OwnBestFitPicksTheLargestSizeShowingEveryCharacter)
{
    // At 13 a line holds 7 characters (100 / 13), so 20 need three lines, 39 high. At 14 three
    // lines would need 42. Colour tags take no room, hence the same answer in the second row. The
    // third text is too long at any size and settles on the minimum of 12, cut off after three
    // lines. In the last row the minimum exceeds the maximum, so no size is tried.
    struct Case
    {
        std::string text;
        int min;
        int max;
        int size;  ///< 0: nothing generated
        int lines;
    };
    // 100 x 40: at 13, seven characters a line, three lines; at 14 only two lines.
    const std::vector<Case> cases{
        {"aaaaaaaaaaaaaaaaaaaa", 5, 40, 13, 3},
        {"<color=#ff0000>aaaaaaaaaaaaaaaaaaaa</color>", 5, 40, 13, 3},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 12, 20, 12, 3},
        {"ab", 30, 20, 0, 0},
    };
    for (const auto& c : cases)
    {
        TextRe& label = Label(c.text, {100, 40});
        label.bestFitCN = true;
        // The own best fit needs this general switch as well as its own flag, and the two sizes
        // below bound its search.
        label.resizeTextForBestFit = true;
        label.resizeTextMinSize = c.min;
        label.resizeTextMaxSize = c.max;
        label.SetTextNoLocalization(c.text);
        h->RunFrames(1);
        if (c.size == 0)
        {
            EXPECT_TRUE(label.Layout().quads.empty()) << c.text;
            // Nothing was laid out, so there is no size or line count to compare.
            continue;
        }
        EXPECT_EQ(label.Layout().fontSizeUsed, c.size) << c.text;
        EXPECT_EQ(label.VisibleLines(), c.lines) << c.text;
    }
}

TEST_F(TextReTest, WithInlineSpritesOnTheOwnBestFitIsSkipped)
{
    TextRe& label = Label("both", {100, 40});
    // Same text, rect and size range as the first best-fit row, which gives three lines; this flag
    // is the only difference.
    label.isImgText = true;
    label.bestFitCN = true;
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = 5;
    label.resizeTextMaxSize = 40;
    label.SetTextNoLocalization("aaaaaaaaaaaaaaaaaaaa");
    h->RunFrames(1);
    // The line count is filled in by the own best fit, so 0 shows that the inline image path was
    // taken instead.
    EXPECT_EQ(label.VisibleLines(), 0) << "the own best fit never ran";
    // The text has no quad tag, so that path finds nothing to list.
    EXPECT_EQ(label.spriteTagList.size(), 0u);
}

}  // namespace
}  // namespace dm::tests
