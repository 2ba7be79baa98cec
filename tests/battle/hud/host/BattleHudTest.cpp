/*
 * Runs the battle HUD headless and judges it by its driver's window stack. One test plays a whole
 * short match with a window template removed, and watches each frame for the message box. The
 * other opens dialogs by hand over a bare HUD window and counts the toasts before, during and
 * after each one. Both are table-driven and build a fresh HUD for each case, so nothing shown in
 * one case counts in the next.
 */
#include "battle/entity/BattleUtil.h"
#include "battle/hud/choice/GainPowerupSmallUI.h"
#include "battle/hud/core/HudServices.h"
#include "battle/hud/dialogs/RespawnUI.h"
#include "battle/hud/dialogs/RoundTitlesUI.h"
#include "battle/hud/host/BattleHud.h"
#include "ui/system/AlertUI.h"

#include "tests/battle/hud/support/HudMatch.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowStack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace hud_test
{
namespace
{

// Looks through the whole stack, not just its top, and skips entries that are on it but inactive.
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
        // The template is removed from a temporary copy, so the sample UI that other tests read
        // stays whole.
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
                // Latched: one frame with the box is enough, even if it is gone again by the end
                // of the run.
                boxShown = boxShown || HasWindow(match.Hud(), "Common/MessageBoxUI");
                return true;
            });
        EXPECT_TRUE(result.error.empty()) << result.error;
        // The callback never stops the run, so a battle that goes on uses up its full maxSteps of
        // 200. A smaller number means it ended early.
        EXPECT_EQ(result.steps, 200);
        EXPECT_TRUE(boxShown) << dm::tests::DescribeStack(match.Hud().Driver());
    }
}

}  // namespace
}  // namespace hud_test

namespace hud_test
{
namespace
{

// Gives 0 both when the alert window isn't shown and when it is shown without alerts, so callers
// can compare counts without checking for the window first.
int AlertsShown(Quillmere::UI::BattleHud& hud)
{
    Quillmere::UI::BaseWindow* win = hud.Driver().FindShown(std::string(Quillmere::UI::AlertUI::UINAME));
    auto* alerts = win != nullptr ? dynamic_cast<Quillmere::UI::AlertUI*>(win->SWin.get()) : nullptr;
    return alerts != nullptr ? alerts->ShowCount() : 0;
}

// The battle's toasts ("Leech: ...") never cover a dialog that waits for the player's taps: those on screen
// go when it comes, a new one waits and shows once the dialog has gone. A dialog that waits for nothing
// (the round title) lets them show.
TEST(HudPresentation, ToastsWaitWhileADialogWaitsForThePlayer)
{
    using Quillmere::UI::HudDialog;
    struct Case
    {
        const char* name;
        // Kept as a function because the dialog may only open later, once the loop has built this
        // case's HUD window and put up the first toast.
        std::function<void()> open;
        std::string_view window;
        // True if the dialog holds toasts back; it picks the expected count at each of the three
        // checks below.
        bool holds;
    };
    const Case cases[] = {
        {"the level-up choice",
         []
         { HudDialog::Open<Quillmere::UI::GainPowerupSmallUI>(Quillmere::UI::GainPowerupSmallUI::UINAME); },
         Quillmere::UI::GainPowerupSmallUI::UINAME, true},
        {"the revive offer",
         []
         {
             HudDialog::Open<Quillmere::UI::RespawnUI>(Quillmere::UI::RespawnUI::UINAME,
                                                       [](Quillmere::UI::RespawnUI& ui) { ui.SetUI(5, {}); });
         },
         Quillmere::UI::RespawnUI::UINAME, true},
        {"the round title",
         []
         {
             HudDialog::Open<Quillmere::UI::RoundTitlesUI>(Quillmere::UI::RoundTitlesUI::UINAME,
                                                           [](Quillmere::UI::RoundTitlesUI& ui)
                                                           { ui.ShowString("BATTLE_START_GO_HINT", 30.0f); });
         },
         Quillmere::UI::RoundTitlesUI::UINAME, false},
    };
    constexpr int kBottom = static_cast<int>(Quillmere::Define::AlertType::Bottom);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HudWindow w(MatchDefinition::Breakthrough);
        GamePlay::IBattlePresentation* screen = GamePlay::BattleUtil::presentation();
        ASSERT_NE(screen, nullptr);
        screen->ShowAlert("before", kBottom);
        w.Frames(1);
        // A precondition: without one visible toast here, the 0 expected after a holding dialog
        // opens would prove nothing.
        ASSERT_EQ(AlertsShown(w.Hud()), 1);
        c.open();
        w.Frames(1);
        ASSERT_NE(w.Hud().Driver().FindShown(std::string(c.window)), nullptr);
        EXPECT_EQ(AlertsShown(w.Hud()), c.holds ? 0 : 1) << "the toast on screen as the dialog came";
        screen->ShowAlert("during", kBottom);
        w.Frames(1);
        EXPECT_EQ(AlertsShown(w.Hud()), c.holds ? 0 : 2) << "a toast while the dialog is shown";
        HudDialog::CloseByName(c.window);
        w.Frames(1);
        // With a holding dialog only "during" appears, as "before" was dropped and doesn't come
        // back: 1, 0, 0, 1. With the round title both stay up: 1, 1, 2, 2.
        EXPECT_EQ(AlertsShown(w.Hud()), c.holds ? 1 : 2) << "after the dialog";
    }
}

}  // namespace
}  // namespace hud_test
