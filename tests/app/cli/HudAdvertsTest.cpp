#include "battle/hud/core/HudServices.h"
#include "platform/ads/ADManager.h"

#include "app/cli/HudAdverts.h"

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

}  // namespace
}  // namespace dm::app
