/*
 * Checks what reaches the attribution and analytics SDKs when the game starts and when client
 * events are tracked. Recording fakes stand in for the SDKs through their global Use hooks, and
 * each fixture clears its hooks afterwards so that no later test calls a destroyed fake. Account
 * and device ids are compared in the form TrackMgr::AnonymousId gives them, so a raw id passed on
 * would fail the test.
 */
#include "platform/analytics/AdjustMgr.h"
#include "platform/analytics/FirebaseMgr.h"
#include "platform/analytics/LogClientEvent.h"
#include "platform/analytics/TrackMgr.h"
#include "platform/core/PlatformManager.h"

#include "tests/support/LogCapture.h"
#include "tests/support/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmere::Platform
{
namespace
{

using Quillmere::Core::TrackMgr;

// Answers the dependency check with a status the test chooses and keeps what it is told.
class ScriptedFirebase final : public FirebaseSdk
{
public:
    DependencyStatus status = DependencyStatus::Available;
    bool collecting = false;
    std::chrono::seconds timeout{0};
    std::vector<std::string> userIds;

    // Calls back before returning, so the outcome of Init can be checked on the next line without
    // waiting.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override { done(status); }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting = enabled; }
    void SetSessionTimeoutDuration(std::chrono::seconds t) override { timeout = t; }
    void SetSignUpMethod(const std::string&) override {}
    void SetUserId(const std::string& id) override { userIds.push_back(id); }
};

// Keeps every configuration it is started with, so a second start would be noticed.
class RecordingAdjust final : public AdjustSdk
{
public:
    std::vector<AdjustConfig> starts;
    void Start(const AdjustConfig& config) override { starts.push_back(config); }
};

// Installs both fakes before each test. FirebaseMgr keeps its state between tests, so TearDown
// resets it as well.
class Attribution : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        FirebaseSdk::Use(&firebase);
        AdjustSdk::Use(&adjust);
    }
    void TearDown() override
    {
        FirebaseSdk::Use(nullptr);
        AdjustSdk::Use(nullptr);
        FirebaseMgr::Reset();
        PlatformManager::SetHost({});
    }

    dm::tests::LogCapture logs;
    ScriptedFirebase firebase;
    RecordingAdjust adjust;
};

// Missing dependencies must stop the collecting and the user id, but not the continuation, or the
// game's start would hang on them.
TEST_F(Attribution, FirebaseCollectsOnlyWithItsDependenciesAndTheStartGoesOnEitherWay)
{
    // The unavailable status comes first on purpose: the collecting flag is not cleared between
    // rounds, so after an available round it could still be true.
    for (const DependencyStatus status : {DependencyStatus::UnavailableMissing, DependencyStatus::Available})
    {
        SCOPED_TRACE(std::string(DependencyStatusName(status)));
        // Lets Init run afresh for the second status.
        FirebaseMgr::Reset();
        firebase.status = status;
        firebase.userIds.clear();
        bool continued = false;
        FirebaseMgr::Init([&] { continued = true; });
        EXPECT_TRUE(continued);
        const bool available = status == DependencyStatus::Available;
        EXPECT_EQ(firebase.collecting, available);
        FirebaseMgr::SetUserProperty("account-SECRET", "GooglePlay");
        // The account token goes out only in its one-way form.
        EXPECT_EQ(firebase.userIds, available
                                        ? std::vector<std::string>{TrackMgr::AnonymousId("account-SECRET")}
                                        : std::vector<std::string>{});
    }
    // The fake stores seconds; chrono converts units when comparing, so 1800 seconds equal 30
    // minutes.
    EXPECT_EQ(firebase.timeout, std::chrono::minutes(30));
}

// A testing host gets the sandbox with debug logging, any other host production with errors only.
TEST_F(Attribution, AdjustStartsInTheEnvironmentOfTheConfigurationWithTheOneWayDeviceId)
{
    for (const bool testing : {true, false})
    {
        SCOPED_TRACE(testing);
        PlatformHost host;
        // Captured by value, because the host keeps this function beyond the current statement.
        host.isDevelopTesting = [testing] { return testing; };
        PlatformManager::SetHost(std::move(host));
        adjust.starts.clear();
        AdjustMgr::Init("device-SECRET", "77");
        ASSERT_EQ(adjust.starts.size(), 1u);
        const AdjustConfig& config = adjust.starts[0];
        EXPECT_EQ(config.appToken, AdjustMgr::ADJUST_TOKEN);
        EXPECT_EQ(config.environment, testing ? "sandbox" : "production");
        EXPECT_EQ(config.logLevel, testing ? "debug" : "error");
        using Pairs = std::vector<std::pair<std::string, std::string>>;
        // Compared as a list, so the order counts too. The device id goes out in its one-way form,
        // the account id as given.
        EXPECT_EQ(config.sessionParameters, (Pairs{{"ta_distinct_id", TrackMgr::AnonymousId("device-SECRET")},
                                                   {"ta_account_id", "77"}}));
    }
}

// Records analytics events with a single reward row, id 3, whose name the advert events must
// carry.
class ClientEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnalyticsSink::Use(&sink);
        Quillmere::Core::LogClientEvent::SetRewardRows(
            [](std::int32_t id) -> std::optional<Quillmere::Core::AdvertisingRewardRow>
            {
                if (id == 3)
                {
                    return Quillmere::Core::AdvertisingRewardRow{3, "double_gold", "NULL"};
                }
                return std::nullopt;
            });
    }
    void TearDown() override
    {
        Quillmere::Core::LogClientEvent::SetRewardRows({});
        AnalyticsSink::Use(nullptr);
    }
    RecordingAnalytics sink;
};

// Properties without a value are left out, not sent empty: result 0 gives no ad_result_type while
// result 2 does, and an empty popup name gives no popup_name.
TEST_F(ClientEvents, AdvertEventsNeedARewardRowAndCarryTheResultOnlyWhenThereIsOne)
{
    using Quillmere::Core::LogClientEvent;
    // Id 9 has no reward row, so nothing at all is sent.
    LogClientEvent::AdViewTrack(9, std::nullopt);
    EXPECT_TRUE(sink.Events().empty());
    LogClientEvent::AdViewTrack(3, std::nullopt);
    LogClientEvent::AdEndTrack(3, true, 0, std::nullopt);
    LogClientEvent::AdEndTrack(3, false, 2, std::nullopt);
    ASSERT_EQ(sink.Named("ad_view").size(), 1u);
    const auto ends = sink.Named("ad_end");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(sink.Named("ad_view")[0]["properties"]["ad_event_type"], "double_gold");
    EXPECT_FALSE(ends[0]["properties"].contains("ad_result_type"));
    EXPECT_EQ(ends[1]["properties"]["ad_result_type"], 2);
    EXPECT_EQ(ends[1]["properties"]["is_finish"], false);

    LogClientEvent::ClickTrack("ShopUI", "buy", "");
    LogClientEvent::ClickTrack("ShopUI", "buy", "confirm");
    const auto clicks = sink.Named("client_click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_FALSE(clicks[0]["properties"].contains("popup_name"));
    EXPECT_EQ(clicks[1]["properties"]["popup_name"], "confirm");
}

}  // namespace
}  // namespace Quillmere::Platform
