#include "engine/ui/Localization.h"

#include "ui/text/UiTerms.h"

#include "app/cli/RunCommandScript.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace dm::app
{
namespace
{

// An `expect` names terms, so one script reads the same labels in every language.
TEST(RunScriptExpect, TermsInTheTextAreShownInTheRunsLanguage)
{
    engine::ui::Localization terms;
    for (const auto& [language, chosen, level, rank] :
         {std::tuple{"en", "Chosen {0}/{1}", "Level {[0]}-{[1]}", "Silver"},
          std::tuple{"zh-CN", "已选择 {0}/{1}", "关卡 {[0]}-{[1]}", "白银"}})
    {
        terms.SetTerm(language, "CHOSEN", chosen);
        terms.SetTerm(language, "LEVEL_SHORT", level);
        terms.SetTerm(language, "RANK_2", rank);
    }
    Quillmere::UI::UiTerms::Bind(&terms);
    const struct
    {
        const char* language;
        const char* written;
        const char* shown;
    } cases[] = {
        {"en", "{CHOSEN|0|3}", "Chosen 0/3"},
        {"zh-CN", "{CHOSEN|0|3}", "已选择 0/3"},
        {"zh-CN", "{LEVEL_SHORT|1|2}", "关卡 1-2"},
        {"zh-CN", "{RANK_2}-1 and {RANK_2}", "白银-1 and 白银"},
        {"en", "{CHOSEN|7}", "Chosen 7/{1}"},              // a value not given leaves its placeholder
        {"en", "{CHOSEN|1|2|3}", "Chosen 1/2"},            // one too many is not shown
        {"en", "{MISSING}", "MISSING"},                    // no such term: its key, as a label shows it
        {"en", "0/5 {0} {} {9x} {", "0/5 {0} {} {9x} {"},  // not a term: as written
        {"en", "a {RANK_2", "a {RANK_2"},
        {"en", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + " " + c.written);
        terms.SetLanguage(c.language);
        EXPECT_EQ(ExpectedText(c.written), c.shown);
    }
    Quillmere::UI::UiTerms::Bind(nullptr);
}

}  // namespace
}  // namespace dm::app
