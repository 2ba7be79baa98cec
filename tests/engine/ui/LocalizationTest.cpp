#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"

#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dm::tests
