#include "app/shell/HotfixCheckerProcessor.h"
#include "app/shell/ModuleEventView.h"

#include <gtest/gtest.h>

namespace
{

TEST(ModuleEventView, TheStageNamesWhatThePlayerLooksAt)
{
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"AppStart", "AppSplash"},
        {"AppSplash", "AppSplash"},
        {"AppInitialize", "Prefabs/HotfixLoadingUI"},
        {"AppUpdate", "Prefabs/HotfixLoadingUI"},
        {"AppPreLoad", "Prefabs/HotfixLoadingUI"},
        {"AppLogin", "Loading/ILLoadingUI"},
        {"AppLoadHall", "Loading/ILLoadingUI"},
        {"AppLoadBattle", "Loading/ILLoadingUI"},
        {"AppEnterBattle", "Battle/BattleBaseUI"},
        // No window on the window layer: the hall.
        {"AppEnterHall", "Hall/ILHallUI"},
        {"anything else", "Hall/ILHallUI"},
        {std::nullopt, "Hall/ILHallUI"},
    };
    for (const auto& [stage, view] : cases)
    {
        EXPECT_EQ(ModuleEventView::GetCurrentViewName(stage), view) << stage.value_or("(none)");
    }
}

TEST(HotfixCheckerProcessor, TheDownloadPromptShowsWholeMegabytesAndAtLeastOne)
{
    const std::pair<std::int64_t, int> cases[] = {
        {1, 1}, {1048575, 1}, {1048576, 1}, {2621440, 2}, {13022878, 12}, {10LL * 1024 * 1024 * 1024, 10240}};
    for (const auto& [bytes, mb] : cases)
    {
        EXPECT_EQ(HotfixCheckerProcessor::PromptMegabytes(bytes), mb) << bytes;
    }
}

}  // namespace
