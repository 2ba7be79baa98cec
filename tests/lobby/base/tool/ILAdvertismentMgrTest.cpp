/*
 * Drives the rewarded-advert path of ILAdvertismentMgr from call to callback, once with an advert
 * ready and once without. Each pass puts its own SDK, analytics sink, alert and reward rows into
 * process-wide slots, then initialises the platform, asks whether an advert can be shown and shows
 * one. The results are read from what those local objects recorded.
 */
#include "platform/ads/ADManager.h"
#include "platform/analytics/LogClientEvent.h"
#include "platform/core/AdSdk.h"
#include "platform/core/AnalyticsSink.h"
#include "platform/core/PlatformManager.h"

#include "lobby/base/tool/ILAdvertismentMgr.h"
#include "tests/support/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Quillmere::Core::ILAdvertismentMgr;
using Quillmere::Platform::AdCallback;
using Quillmere::Platform::ADResult;
using Quillmere::Platform::AdSdk;
using Quillmere::Platform::PlatformManager;

// An ad network whose video is ready or not; a shown one is watched to its reward.
class ScriptedAds final : public AdSdk
{
public:
    bool ready = false;
    int shows = 0;
    void Init() override {}
    void Show(std::int32_t, AdCallback callback, const std::optional<std::map<std::string, std::string>>&,
              const std::optional<std::string>&) override
    {
        // The callback runs before Show returns, which lets the test check the answers straight
        // after ShowRewardAD without waiting.
        ++shows;
        callback(static_cast<std::int32_t>(ADResult::EarnedReward), 0);
    }
    bool HasAd(std::int32_t) override { return ready; }
    void OnApplicationPause(bool) override {}
};

TEST(ILAdvertismentMgr, ShowsAReadyAdvertAndOtherwiseOnlyTheHint)
{
    struct Case
    {
        const char* what;
        bool ready;
        std::vector<std::string> answers;
        std::vector<std::string> alerts;
        int shows;
        // Number of "ad_view" events the sink must hold after the call: one for the shown advert,
        // none when only the hint appears.
        std::size_t views;
    };
    const std::vector<Case> cases{
        {"ready: shown through the advert manager", true, {"success"}, {}, 1, 1},
        {"not ready: the hint and a failure 0, nothing offered", false, {"failure 0"}, {"NO_AD_HINT"}, 0, 0},
    };
    for (const Case& c : cases)
    {
        ScriptedAds ads;
        ads.ready = c.ready;
        Quillmere::Platform::RecordingAnalytics analytics;
        std::vector<std::string> alerts;
        AdSdk::Use(&ads);
        Quillmere::Platform::AnalyticsSink::Use(&analytics);
        // The term arrives as a string_view, which does not own its characters, so a string is
        // built from it for the later comparison.
        Quillmere::Core::ADManager::SetAlert([&alerts](std::string_view term) { alerts.emplace_back(term); });
        // Any id gets a row, with that id passed through, so a missing row cannot affect the
        // result of either case.
        Quillmere::Core::LogClientEvent::SetRewardRows(
            [](std::int32_t id) -> std::optional<Quillmere::Core::AdvertisingRewardRow> {
                return Quillmere::Core::AdvertisingRewardRow{id, "adventure_refresh", ""};
            });
        PlatformManager::instance()->InitPlatform();

        EXPECT_EQ(ILAdvertismentMgr::CanShowRewardAD(), c.ready) << c.what;
        std::vector<std::string> answers;
        ILAdvertismentMgr::ShowRewardAD(
            6, [&] { answers.push_back("success"); },
            [&](std::int32_t error) { answers.push_back("failure " + std::to_string(error)); }, "12");
        EXPECT_EQ(answers, c.answers) << c.what;
        EXPECT_EQ(alerts, c.alerts) << c.what;
        EXPECT_EQ(ads.shows, c.shows) << c.what;
        EXPECT_EQ(analytics.Named("ad_view").size(), c.views) << c.what;
        // Without a failure callback the hint alone.
        if (!c.ready)
        {
            // The list still holds the hint of the first call, so a size of 2 means that this call
            // added exactly one.
            ILAdvertismentMgr::ShowRewardAD(6, {}, {}, std::nullopt);
            EXPECT_EQ(alerts.size(), 2u);
        }

        // The slots are cleared in the reverse order of their setting and before the pass ends:
        // ads, analytics and alerts are locals of the loop body, and the slots would otherwise
        // refer to destroyed objects.
        PlatformManager::Reset();
        Quillmere::Core::LogClientEvent::SetRewardRows({});
        Quillmere::Core::ADManager::SetAlert({});
        Quillmere::Platform::AnalyticsSink::Use(nullptr);
        AdSdk::Use(nullptr);
    }
}

}  // namespace
