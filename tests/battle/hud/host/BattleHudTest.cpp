#include "battle/hud/core/HudServices.h"
#include "battle/hud/host/BattleHud.h"

#include "tests/battle/hud/support/HudMatch.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowStack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace hud_test
{
namespace
{

bool HasWindow(Quillmere::UI::BattleHud& hud, std::string_view name)
{
    for (const auto& entry : hud.Driver().Stack())
    {
        if (entry.name == name && entry.active)
        {
            return true;
        }
    }
    return false;
}

// A window or dialog whose template is missing shows the window layer's message box; the battle goes on
// to its end as it would with the window.
TEST(BattleHud, AMissingWindowTemplateShowsTheMessageBoxAndTheBattleGoesOn)
{
    struct Case
    {
        const char* removed;
    };
    const Case cases[] = {{"BattleBaseUI.json"}, {"RoundTitlesUI.json"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.removed);
        dm::tests::TempFolder ui("hud-ui");
        std::filesystem::copy(SampleUi(), ui.Root(), std::filesystem::copy_options::recursive);
        std::filesystem::remove(ui.Root() / "Battle" / c.removed);
        HudMatch match({.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 200}, false,
                       ui.Root());
        std::string error;
        ASSERT_TRUE(match.Prepare(error)) << error;
        bool boxShown = false;
        const auto result = match.Run(
            [&](std::int64_t)
            {
                boxShown = boxShown || HasWindow(match.Hud(), "Common/MessageBoxUI");
                return true;
            });
        EXPECT_TRUE(result.error.empty()) << result.error;
        EXPECT_EQ(result.steps, 200);
        EXPECT_TRUE(boxShown) << dm::tests::DescribeStack(match.Hud().Driver());
    }
}

}  // namespace
}  // namespace hud_test
