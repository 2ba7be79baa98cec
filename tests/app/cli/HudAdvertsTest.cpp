#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/hud/choice/AdvertButton.h"
#include "battle/hud/core/HudServices.h"
#include "battle/world/PlayerInfos.h"
#include "platform/ads/ADManager.h"
#include "ui/system/AlertUI.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "app/cli/HudAdverts.h"
#include "tests/ui/support/WindowHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::app
{
namespace
{

// The HUD's adverts go through the platform's facade: with no channel to show one, the advert fails
// once (the HUD then shows its button again), the reward never comes, and the facade's top alert says
// "NO_AD_HINT".
TEST(HudAdverts, AFacadeWithNothingToShowFailsOnceWithTheNoAdvertHint)
{
    std::vector<std::string> alerts;
    Quillmere::Core::ADManager::SetAlert([&alerts](std::string_view term) { alerts.emplace_back(term); });
    Quillmere::UI::HudServices services;
    FillHudAdverts(services);
    int rewarded = 0;
    std::vector<std::int32_t> failures;
    services.ShowRewardAd(
        13, [&rewarded] { ++rewarded; }, [&failures](std::int32_t error) { failures.push_back(error); });
    EXPECT_EQ(rewarded, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0], 0);
    EXPECT_EQ(alerts, std::vector<std::string>{"NO_AD_HINT"});
    Quillmere::Core::ADManager::SetAlert({});
}

// A battle's advert button over that facade, with the client's alert in the alert window: a failed
// advert brings the button back and the player reads "NO_AD_HINT" once.
TEST(HudAdverts, AFailedAdvertButtonShowsOneAlert)
{
    tests::WindowHarness h;
    Quillmere::Core::ADManager::SetAlert([](std::string_view term) { Util::ShowAlert(std::string(term)); });
    GamePlay::BattleContext battle;
    GamePlay::BattleContextScope bound(battle);
    FillHudAdverts(Quillmere::UI::HudServices::Current());
    PlayerInfos::isFreeAdvertising(false);
    GamePlay::BattleDefine::rookiePeriod(false);
    std::vector<bool> button;
    int rewarded = 0;
    Quillmere::UI::RequestRewardAD(
        11, [&button](bool shown) { button.push_back(shown); }, [&rewarded] { ++rewarded; });
    h.RunFrames(2);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(button, (std::vector<bool>{false, true}));
    auto* window = Quillmere::UI::WindowManager::GetWindowCacheByName(
        Quillmere::UI::WindowType::TopDialog, std::string(Quillmere::UI::AlertUI::UINAME));
    ASSERT_NE(window, nullptr);
    auto* alerts = dynamic_cast<Quillmere::UI::AlertUI*>(window->SWin.get());
    ASSERT_NE(alerts, nullptr);
    EXPECT_EQ(alerts->top_view->ShowCount(), 1);
    Quillmere::Core::ADManager::SetAlert({});
}

}  // namespace
}  // namespace dm::app
