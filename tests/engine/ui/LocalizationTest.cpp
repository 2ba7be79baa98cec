#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"

#include "tests/support/TempFolder.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "UiTestTree.h"

namespace dm::tests
{
namespace
{

using engine::ui::Localization;

TEST(Localization, FillsPositionalAndNamedParameters)
{
    Localization terms;
    std::string error;
    ASSERT_TRUE(terms.ParseTable(R"({"language": "en", "terms": {
        "Reward": "Got {0} x{1}", "Energy": "Energy {[NUM]}/{[MAX]}", "Empty": ""}})",
                                 "en.json", error))
        << error;
    EXPECT_EQ(terms.Translate("Reward", {"Gold", "5"}), "Got Gold x5");
    EXPECT_EQ(terms.Translate("Energy", {}, {{"NUM", "3"}, {"MAX", "10"}}), "Energy 3/10");
    // Placeholders without a value stay as written.
    EXPECT_EQ(terms.Translate("Energy", {}, {{"NUM", "3"}}), "Energy 3/{[MAX]}");
    EXPECT_EQ(terms.Translate("Reward", {"Gold"}), "Got Gold x{1}");
    // Missing and empty terms show their key.
    EXPECT_EQ(terms.Translate("NoSuchTerm"), "NoSuchTerm");
    EXPECT_EQ(terms.Translate("Empty"), "Empty");
    terms.SetLanguage("fr");
    EXPECT_EQ(terms.Translate("Reward"), "Reward");
}

TEST(Localization, RejectsABadTableWithoutLoadingAnyOfIt)
{
    Localization terms;
    std::string error;
    EXPECT_FALSE(terms.ParseTable(R"({"language": "en", "terms": {"A": "a", "B": 3}})", "bad.json", error));
    EXPECT_EQ(error, "bad.json: terms.B: expected a string");
    EXPECT_FALSE(terms.HasTerm("A"));
    EXPECT_FALSE(terms.ParseTable("{", "cut.json", error));
    EXPECT_EQ(error.rfind("cut.json: not valid JSON: line 1, column 2: syntax error", 0), 0u) << error;
    EXPECT_FALSE(terms.ParseTable("[1]", "list.json", error));
    EXPECT_EQ(error, "list.json: not a JSON object");
}

// Sound tables are read straight into the map and every other text by the document's reader: both roads
// must load the same terms and refuse the same tables with the same words.
TEST(Localization, ReadsAndRefusesTablesOfEveryShape)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string error;  // empty: loads
        std::map<std::string, std::string> terms;
    };
    const Case cases[] = {
        {"escapes and UTF-8 in keys and texts",
         R"({"language": "en", "terms": {"Caf\u00e9": "Line\nbreak \"q\"", "中": "\ud83d\ude00 😀", "": "x"}})",
         "",
         {{"Café", "Line\nbreak \"q\""}, {"中", "😀 😀"}, {"", "x"}}},
        {"other members of any kind beside the terms",
         R"({"terms": {"A": "a"}, "version": 3, "notes": ["n"], "meta": {"by": "me", "n": 1}, "language": "en"})",
         "",
         {{"A", "a"}}},
        {"an empty table", R"({"language": "en", "terms": {}})", "", {}},
        {"a term named twice",
         R"({"language": "en", "terms": {"A": "a", "A": "b"}})",
         "t.json: not valid JSON: line 1, column 40: the key \"A\" appears twice in one object",
         {}},
        {"the terms named twice",
         R"({"language": "en", "terms": {"A": "a"}, "terms": {}})",
         "t.json: not valid JSON: line 1, column 41: the key \"terms\" appears twice in one object",
         {}},
        {"an empty language",
         R"({"language": "", "terms": {"A": "a"}})",
         "t.json: language: expected a language code",
         {}},
        {"a language that is an object",
         R"({"language": {"code": "en"}, "terms": {"A": "a"}})",
         "t.json: language: expected a language code",
         {}},
        {"no terms", R"({"language": "en"})", "t.json: terms: expected an object of key to text", {}},
        {"a term that is an object",
         R"({"language": "en", "terms": {"A": {"B": "b"}}})",
         "t.json: terms.A: expected a string",
         {}},
        {"text after the table",
         R"({"language": "en", "terms": {"A": "a"}} x)",
         "t.json: not valid JSON: line 1, column 41: syntax error while parsing value - invalid literal; "
         "last read: "
         "'\"a\"}} x'; expected end of input",
         {}},
    };
    for (const Case& c : cases)
    {
        Localization terms;
        terms.SetTerm("en", "Kept", "kept");
        std::string error;
        EXPECT_EQ(terms.ParseTable(c.text, "t.json", error), c.error.empty()) << c.name;
        if (!c.error.empty())
        {
            EXPECT_EQ(error, c.error) << c.name;
            EXPECT_EQ(terms.Translate("Kept"), "kept") << c.name;
            EXPECT_FALSE(terms.HasTerm("A")) << c.name;
            continue;
        }
        for (const auto& [key, text] : c.terms)
        {
            EXPECT_EQ(terms.Translate(key), text) << c.name << ": " << key;
        }
        EXPECT_EQ(terms.Translate("Kept"), "kept")
            << c.name << ": a second table adds to the language's terms";
    }

    Localization terms;
    std::string error;
    ASSERT_TRUE(terms.ParseTable(R"({"language": "en", "terms": {"A": "a", "B": "b"}})", "1.json", error));
    const auto revision = terms.Revision();
    ASSERT_TRUE(terms.ParseTable(R"({"language": "en", "terms": {"B": "b2", "C": "c"}})", "2.json", error));
    EXPECT_GT(terms.Revision(), revision);
    EXPECT_EQ(terms.Translate("A"), "a");
    EXPECT_EQ(terms.Translate("B"), "b2");
    EXPECT_EQ(terms.Translate("C"), "c");
}

TEST(Localization, LoadsATableFileAndRefusesWhatIsNoFile)
{
    const TempFolder folder("terms");
    const auto table = folder.Write("en.json", R"({"language": "en", "terms": {"A": "a"}})");
    Localization terms;
    std::string error;
    ASSERT_TRUE(terms.LoadTable(table, error)) << error;
    EXPECT_EQ(terms.Translate("A"), "a");
    for (const auto& path : {folder / "missing.json", folder.Root()})
    {
        EXPECT_FALSE(terms.LoadTable(path, error)) << path;
        EXPECT_EQ(error, path.string() + ": cannot open term table");
    }
    EXPECT_FALSE(terms.LoadTable(folder.Write("cut.json", R"({"language": "en", "terms": {"B": )"), error));
    EXPECT_NE(error.find("cut.json: not valid JSON: line 1"), std::string::npos) << error;
    EXPECT_FALSE(terms.HasTerm("B"));
}

TEST(Localization, LabelsFollowTheLanguage)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto& rt = tree.Add("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100});
    auto& text = rt.GetGameObject().AddComponent<engine::ui::Text>();
    text.term = "Title";
    h.Terms().SetTerm("en", "Title", "TIPS");
    h.Terms().SetTerm("zh-CN", "Title", "提示");
    h.RunFrames(1);
    EXPECT_EQ(text.text, "TIPS");
    h.Terms().SetLanguage("zh-CN");
    h.RunFrames(1);
    EXPECT_EQ(text.text, "提示");
    text.term = "Missing";
    h.RunFrames(1);
    EXPECT_EQ(text.text, "Missing");
}

// A window sets its label's key on every refresh, often the key it already shows, and sometimes after
// writing a raw text into the same label: each time the label must show the translation again.
TEST(Localization, ALabelSetTwiceWithOneKeyStillShowsItsText)
{
    UiHarness h(1080, 1920);
    UiTestTree tree(h.World());
    auto& rt = tree.Add("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100});
    auto& text = rt.GetGameObject().AddComponent<engine::ui::Text>();
    h.Terms().SetTerm("en", "HERO", "Bram");
    text.SetTerm("HERO");
    h.RunFrames(1);
    EXPECT_EQ(text.text, "Bram");
    text.SetTerm("HERO");
    EXPECT_EQ(text.text, "");
    h.RunFrames(1);
    EXPECT_EQ(text.text, "Bram");
    text.term.clear();
    text.SetText("raw");
    h.RunFrames(1);
    text.SetTerm("HERO");
    h.RunFrames(1);
    EXPECT_EQ(text.text, "Bram");
}

}  // namespace
}  // namespace dm::tests
