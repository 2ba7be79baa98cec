#include "app/shell/HotfixCheckerProcessor.h"
#include "app/shell/ModuleEventView.h"
#include "app/shell/Redaction.h"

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

TEST(RedactForAnalytics, TakesSecretsOutAndCutsTheText)
{
    const std::pair<std::string, std::string> cases[] = {
        {"NullReference: at Login", "NullReference: at Login"},
        {"login failed token=abc123def", "login failed token=***"},
        {"accountToken: \"g1a2b3\", role 7", "accountToken: \"***\", role 7"},
        {"{\"sessionKey\":\"k9\",\"id\":4}", "{\"sessionKey\":\"***\",\"id\":4}"},
        {"GET https://user:pw@pay.example/verify?receipt=MIIB",
         "GET https://***@pay.example/verify?receipt=***"},
        {"id 6f1e2d3c4b5a69788796a5b4c3d2e1f0 seen", "id *** seen"},
        {"AuthorizationHeader=Bearer", "AuthorizationHeader=***"},
        {"ProtobufMessageFactoryCouldNotBeFound", "ProtobufMessageFactoryCouldNotBeFound"},
    };
    for (const auto& [in, out] : cases)
    {
        EXPECT_EQ(dm::app::RedactForAnalytics(in, 1024), out) << in;
    }
    const std::string longText(5000, 'x');
    EXPECT_EQ(dm::app::RedactForAnalytics(longText, 100).size(), 100u);
    // Cut on a character boundary: "é" is two bytes.
    const std::string accents = std::string(60, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9";
    const std::string cut = dm::app::RedactForAnalytics(accents, 64);
    EXPECT_LE(cut.size(), 64u);
    EXPECT_TRUE(cut.ends_with("\xE2\x80\xA6"));
    EXPECT_EQ(cut.substr(0, 60), std::string(60, 'a'));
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
