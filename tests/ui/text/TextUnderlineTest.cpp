/*
 * Checks how link markup in a text becomes coloured words with underlines and click areas. The
 * first test drives the parser alone; the others go through Util::ParseUnderline or a loaded
 * panel, run frames so that the label gets its layout, and then read the results from the label's
 * TextUnderlineComponent. A click point is compared with the component's hotrects, and the match
 * hands the link's target to the callback given at parse time. The frames between parsing and
 * checking are needed, because the rectangles depend on where the glyphs end up.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/PanelLoader.h"

#include "ui/text/TextRe.h"
#include "ui/text/TextUnderline.h"
#include "ui/text/UtilLabels.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using Quillmere::Tool::TextUnderline;
using Quillmere::Tool::TextUnderlineComponent;

using TextUnderlineTest = WidgetFixture;

// Runs the parser without a label or scene, so it covers the rewritten text and the collected
// blocks but no rectangles. The last case has an unclosed tag: the text must come through
// unchanged, with no blocks and no target.
TEST(TextUnderlineParse, LinksBecomeColouredWordsKindByKind)
{
    struct Case
    {
        std::string text;
        std::string shown;
        std::vector<std::string> hrefs;  ///< "-" for a link without target
        std::vector<std::string> colors;
        // True as soon as one link in the text has a target: the mixed case expects true although
        // its first block has none.
        bool target;
    };
    const std::vector<Case> cases{
        {"Read <a href=rules>the rules</a>.",
         "Read <color=#00900e>the rules</color>.",
         {"rules"},
         {"#00900e"},
         true},
        {"<a>plain</a> word", "<color=#00900e>plain</color> word", {"-"}, {"#00900e"}, false},
        {"<a href=x color=#ff8800ff>long colour</a>",
         "<color=#ff8800ff>long colour</color>",
         {"x"},
         {"#ff8800ff"},
         true},
        // Collected kind by kind: the link without target first, then the one with.
        {"<a href=b>B</a> and <a>A</a>",
         "<color=#00900e>B</color> and <color=#00900e>A</color>",
         {"-", "b"},
         {"#00900e", "#00900e"},
         true},
        {"no links <a here", "no links <a here", {}, {}, false},
    };
    for (const auto& c : cases)
    {
        TextUnderline parser;
        parser.Find(c.text);
        EXPECT_EQ(parser.builder, c.shown) << c.text;
        // ASSERT rather than EXPECT, since the loop below indexes blocks by the expected count and
        // would read past the end if the parser found fewer.
        ASSERT_EQ(parser.blocks.size(), c.hrefs.size()) << c.text;
        for (std::size_t i = 0; i < c.hrefs.size(); ++i)
        {
            // The "-" replaces href for a block without a target, so the test does not depend on
            // what href holds in that case.
            EXPECT_EQ(parser.blocks[i]->hasHref ? parser.blocks[i]->href : "-", c.hrefs[i]) << c.text;
            EXPECT_EQ(parser.blocks[i]->color, c.colors[i]) << c.text;
        }
        EXPECT_EQ(parser.hasTarget, c.target) << c.text;
        parser.Cleanup();
    }
}

TEST_F(TextUnderlineTest, ClickingALinkWordCallsBackWithItsTargetAndTheLaterRectWins)
{
    TextRe& label = Label("notice", {400, 40});
    std::vector<std::string> clicked;
    Util::ParseUnderline(&label, "go <a href=first>here</a> or <a href=second>there</a>",
                         [&](const std::string& href) { clicked.push_back(href); });
    h->RunFrames(10);
    EXPECT_EQ(label.text, "go <color=#00900e>here</color> or <color=#00900e>there</color>");
    auto* links = label.GetGameObject().GetComponent<TextUnderlineComponent>();
    ASSERT_NE(links, nullptr);
    // The click checks further down index both entries, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(links->hotrects.size(), 2u);
    // Fixed-metric glyphs: "go " is 30 wide, "here" 40; "there" starts after "go here or ".
    EXPECT_FLOAT_EQ(links->hotrects[0].x, 30.0f);
    EXPECT_FLOAT_EQ(links->hotrects[0].width, 40.0f);
    // "go here or " is 11 glyphs of 10 units each, hence 110.
    EXPECT_FLOAT_EQ(links->hotrects[1].x, 110.0f);
    ASSERT_EQ(links->lines.size(), 2u);
    EXPECT_TRUE(links->lines[0]->Enabled());
    EXPECT_EQ(links->lines[0]->GetRectTransform().sizeDelta.x, 40.0f);
    // Points are measured from the label's top left corner with y going down as negative. The
    // first word covers x from 30 to 70 and the second starts at 110, so 35 hits "here", 75 falls
    // in the gap and 115 hits "there".
    links->ClickHandler({35.0f, -5.0f});
    links->ClickHandler({75.0f, -5.0f});  // between the words
    links->ClickHandler({115.0f, -5.0f});
    EXPECT_EQ(clicked, (std::vector<std::string>{"first", "second"}));

    // Through the event system: the label answers a click at the word on screen.
    const auto corners = label.GetRectTransform().GetWorldCorners();
    // corners[1] is the label's top left corner on screen, so this is the same point as the direct
    // call with 35 and -5 above.
    h->Events().PointerDown(0, {corners[1].x + 35.0f, corners[1].y - 5.0f});
    h->Events().PointerUp(0, {corners[1].x + 35.0f, corners[1].y - 5.0f});
    EXPECT_EQ(clicked, (std::vector<std::string>{"first", "second", "first"}));

    // Overlapping rects: the later one answers.
    links->hotrects[0] = links->hotrects[1];
    // Both rects now cover the same area, so the result depends on the search order alone. The
    // target "second" belongs to the higher index.
    links->ClickHandler({115.0f, -5.0f});
    EXPECT_EQ(clicked.back(), "second");
    EXPECT_EQ(clicked.size(), 4u);
}

// A window's panel is built before it is placed under the window's canvas: a label of links is parsed
// once it is there, not left showing its markup.
TEST_F(TextUnderlineTest, APanelsLinksArePlacedOnceThePanelIsUnderACanvas)
{
    engine::ui::FontLibrary fonts;
    fonts.SetDefault(fixed);
    engine::ui::PanelLoader loader(h->World(), {{}, &fonts, nullptr});
    auto load = loader.Parse(R"({"name": "panel", "children": [{"name": "links", "rect": {"size": [400, 40]},
        "widgets": [{"kind": "TextRe", "text": "Read the <a href=rules>rules</a>."}, {"kind": "TextLinks"}]}]})",
                             "panel.json");
    ASSERT_NE(load.root, nullptr);
    // The streamed message is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    // These frames pass while the panel has no canvas, so the parse has to wait for the move below
    // instead of being lost.
    h->RunFrames(2);
    load.root->GetTransform().SetParent(&canvas->GetTransform(), false);
    h->RunFrames(10);
    const auto* label = load.root->GetTransform().GetChild(0)->GetGameObject().GetComponent<TextRe>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Read the <color=#00900e>rules</color>.");
    const auto* links = label->GetGameObject().GetComponent<TextUnderlineComponent>();
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->hotrects.size(), 1u);
}

TEST_F(TextUnderlineTest, AParseAgainReusesTheImagesAndLinksWithoutTargetsTakeNoClicks)
{
    TextRe& label = Label("again", {400, 40});
    Util::ParseUnderline(&label, "<a href=a>one</a> <a href=b>two</a>", [](const std::string&) {});
    h->RunFrames(10);
    auto* links = label.GetGameObject().GetComponent<TextUnderlineComponent>();
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->lines.size(), 2u);
    // Keeps the address of the first underline image, so that the second parse can be shown to use
    // the same object and not an equal new one.
    auto* first = links->lines[0].Get();
    int calls = 0;
    Util::ParseUnderline(&label, "<a>plain</a>", [&](const std::string&) { ++calls; });
    h->RunFrames(10);
    EXPECT_EQ(links->lines[0].Get(), first) << "reused";
    EXPECT_FALSE(links->lines[1]->Enabled()) << "the spare underline is switched off";
    // The two rects of the first parse must be gone, or a click on the new text would still answer
    // for a link that is no longer there.
    EXPECT_TRUE(links->hotrects.empty());
    // The point lies on the word "plain", which is coloured like a link but has no target, so the
    // new callback stays silent.
    links->ClickHandler({5.0f, -5.0f});
    EXPECT_EQ(calls, 0);
    // A text without links resets the label's links.
    Util::ParseUnderline(&label, "nothing", {});
    EXPECT_EQ(label.text, "nothing");
    EXPECT_FALSE(links->lines[0]->Enabled());
}

TEST_F(TextUnderlineTest, ALinkCutOffByTheRectGetsNoRectangle)
{
    TextRe& label = Label("cut", {80, 10});
    Util::ParseUnderline(&label, "<a href=a>ok</a> <a href=b>beyond the edge</a>", [](const std::string&) {});
    h->RunFrames(10);
    auto* links = label.GetGameObject().GetComponent<TextUnderlineComponent>();
    ASSERT_NE(links, nullptr);
    // At 10 units a glyph the whole text needs 180 units and the label has 80 by 10, so the second
    // link finds no room. Its target is left out of hrefs as well, which keeps a click from
    // reaching a word that is not shown.
    EXPECT_EQ(links->hrefs, (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace dm::tests
