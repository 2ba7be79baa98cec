/*
 * Tests the wrapper around the mediation SDK, and the game's advert entry on top of it, against a
 * fake SDK that shows no real adverts. A test says what is ready, asks for a show, then sends the
 * SDK's events by hand and compares the result and error pairs its callback heard. Delayed work
 * goes into a list instead of a timer, so a test reads the delay and runs the work itself. The
 * second fixture adds the alert, analytics and host hooks, which are global and have to be taken
 * down again after each test.
 */
#include "platform/ads/ADManager.h"
#include "platform/ads/IronSourceSdkAPI.h"
#include "platform/ads/MediationSdk.h"
#include "platform/analytics/LogClientEvent.h"
#include "platform/core/PlatformManager.h"

#include "tests/support/LogCapture.h"
#include "tests/support/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmere::Platform
{
namespace
{

using Kind = MediationEvent::Kind;

// The mediation SDK: what is ready is the test's to say; the test sends its events.
class FakeMediation final : public MediationSdk
{
public:
    // Send calls this without testing it, so the wrapper must have registered its listener before
    // a test sends the first event.
    Listener listener;
    // Showing an advert does not use up these flags: they keep their value until the test changes
    // them.
    bool rewardedAvailable = false;
    bool interstitialReady = false;
    // Counts rather than flags, so a test can take a value before a step and see exactly how many
    // calls the step added.
    int rewardedLoads = 0;
    int interstitialLoads = 0;
    int rewardedShows = 0;
    // Left in place after a show, so a test can still read what was handed over once the advert
    // has closed.
    std::map<std::string, std::string> serverParameters;

    void SetListener(Listener l) override { listener = std::move(l); }
    void Init(const std::string&) override {}
    // A text that is easy to search for: the log test looks for it in every captured entry.
    std::string AdvertiserId() override { return "ad-SECRET-id"; }
    void SetNetworkStateTracking(bool) override {}
    void ValidateIntegration() override {}
    void OnApplicationPause(bool) override {}
    void LoadRewardedVideo() override { ++rewardedLoads; }
    bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
    // Only counts. No event follows by itself, so the test has to send opened, rewarded and closed
    // to play a show through.
    void ShowRewardedVideo(const std::optional<std::string>&) override { ++rewardedShows; }
    void ClearRewardedVideoServerParameters() override { serverParameters.clear(); }
    void SetRewardedVideoServerParameters(const std::map<std::string, std::string>& p) override
    {
        serverParameters = p;
    }
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial(const std::optional<std::string>&) override {}

    // Runs the listener directly on the test's thread, so its effects can be checked right after
    // the call. Events that carry no error keep code 0.
    void Send(Kind kind, std::int32_t code = 0) { listener(MediationEvent{kind, code, {}, 0}); }
};

// Gives each test a new wrapper over a new fake, already initialised, plus a record of every
// answer and every piece of postponed work.
class Adverts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before Init, so that logging done while the wrapper starts already falls under this
        // setting.
        logs.SilenceAll();
        api.Init();
    }

    // The result callback that records what it hears.
    AdCallback Recorder()
    {
        // Every answer is appended, so a repeated or late one shows up as an extra pair instead of
        // overwriting the first.
        return [this](std::int32_t result, std::int32_t error) { heard.emplace_back(result, error); };
    }

    dm::tests::LogCapture logs;
    // Declared before api, as is the list below: api is built from both, and members are destroyed
    // in reverse order, so they outlive it.
    FakeMediation sdk;
    // The delay in seconds and the work to do after it. Nothing here runs until a test calls it.
    std::vector<std::pair<float, std::function<void()>>> later;
    IronSourceSdkAPI api{sdk, [this](float seconds, std::function<void()> work)
                         { later.emplace_back(seconds, std::move(work)); }};
    std::vector<std::pair<std::int32_t, std::int32_t>> heard;
};

using Heard = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Several SDK codes share one game error, such as 510 and 520 for a missing connection, and codes
// without a meaning of their own (0 and 7 here) become Other.
TEST(IronSourceErrors, MapTheSdksCodesToTheGamesAdErrors)
{
    const std::pair<std::int32_t, ADError> cases[] = {
        {508, ADError::InitializeFail},
        {509, ADError::NoAdsToShow},
        {510, ADError::NoInternetConnection},
        {520, ADError::NoInternetConnection},
        {1055, ADError::InternetTimeOut},
        {524, ADError::ReachedLimit},
        {526, ADError::ReachedLimit},
        {1022, ADError::AnotherShowing},
        {1056, ADError::AnotherShowing},
        {0, ADError::Other},
        {7, ADError::Other},
    };
    for (const auto& [code, error] : cases)
    {
        EXPECT_EQ(IronSourceSdkAPI::GetErrot(code), static_cast<std::int32_t>(error)) << code;
    }
}

// The first number of a pair is the stage: 1 opened, 2 rewarded, 3 closed, each with error 0. The
// second close and the failure 509 arrive after the show has ended, so they add no pair.
TEST_F(Adverts, ARewardedShowReportsOpenRewardCloseOnceAndLateEventsReachNobody)
{
    sdk.rewardedAvailable = true;
    api.Show(0, Recorder(), std::map<std::string, std::string>{{"user_id", "77"}}, std::nullopt);
    EXPECT_EQ(sdk.rewardedShows, 1);
    EXPECT_EQ(sdk.serverParameters.at("user_id"), "77");
    // Taken after Show, so the increase checked below can only come from the events, which must
    // lead to a new load.
    const int loads = sdk.rewardedLoads;
    sdk.Send(Kind::RewardedOpened);
    sdk.Send(Kind::RewardedRewarded);
    sdk.Send(Kind::RewardedClosed);
    sdk.Send(Kind::RewardedClosed);
    sdk.Send(Kind::RewardedShowFailed, 509);
    EXPECT_EQ(heard, (Heard{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_GT(sdk.rewardedLoads, loads);
    EXPECT_FALSE(api.rewardAd()->Holding());
}

// Result 0 is a failure and the second number its reason: 2 when nothing is ready, 1 when Init was
// not called. Type 0 asks for a rewarded video, type 1 for an interstitial.
TEST_F(Adverts, AShowThatCannotHappenFailsAtOnceWithItsReason)
{
    const struct
    {
        const char* name;
        std::int32_t type;
        bool init;
        Heard expected;
    } cases[] = {
        {"no rewarded video ready", 0, true, {{0, 2}}},
        {"no interstitial ready", 1, true, {{0, 2}}},
        {"before the SDK starts", 0, false, {{0, 1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        heard.clear();
        // Each row gets its own fake and wrapper, because the fixture's api is already initialised
        // and could not serve the row that skips Init. The scheduler given here drops its work.
        FakeMediation other;
        IronSourceSdkAPI fresh(other, [](float, std::function<void()>) {});
        if (c.init)
        {
            fresh.Init();
        }
        fresh.Show(c.type, Recorder(), std::nullopt, std::nullopt);
        EXPECT_EQ(heard, c.expected);
        EXPECT_EQ(other.rewardedShows, 0);
        EXPECT_EQ(fresh.HasAd(c.type), false);
    }
}

// Each failure must plan exactly one retry. The delays double from 1 to 32 seconds; the next would
// be 64 and is held at 60, where it stays.
TEST_F(Adverts, AFailingRewardedLoadIsTriedAgainAfterAPauseThatDoublesUpToAMinute)
{
    std::vector<float> waits;
    for (int i = 0; i < 9; ++i)
    {
        sdk.Send(Kind::RewardedLoadFailed, 510);
        ASSERT_EQ(later.size(), 1u);
        waits.push_back(later[0].first);
        const int loads = sdk.rewardedLoads;
        // The work is moved out before the list is cleared, since clearing destroys the stored
        // function. The list has to be empty again for the next round's size check.
        auto work = std::move(later[0].second);
        later.clear();
        work();
        EXPECT_EQ(sdk.rewardedLoads, loads + 1);
    }
    EXPECT_EQ(waits, (std::vector<float>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
    // A successful load resets the delay, so the next failure waits 1 second again and not 60.
    sdk.Send(Kind::RewardedAvailable);
    sdk.Send(Kind::RewardedLoadFailed, 510);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].first, 1.0f);
}

// The show failure 1022 gives the one answer, result 0 with error 6. The load failure and the
// close that follow belong to a show already answered, so the callback hears neither.
TEST_F(Adverts, AnInterstitialsLateLoadFailureAfterItsShowFailedIsNotASecondResult)
{
    sdk.interstitialReady = true;
    api.Show(1, Recorder(), std::nullopt, std::nullopt);
    sdk.Send(Kind::InterstitialShowFailed, 1022);
    sdk.Send(Kind::InterstitialLoadFailed, 509);
    sdk.Send(Kind::InterstitialClosed);
    EXPECT_EQ(heard, (Heard{{0, 6}}));
}

TEST_F(Adverts, TheAdvertisingIdNeverReachesTheLog)
{
    for (const auto& entry : logs.Entries())
    {
        EXPECT_EQ(entry.text.find("ad-SECRET-id"), std::string::npos) << entry.text;
    }
}

// The game's advert entry over the default channel and the wrapper: the server-side parameters, the
// analytics around the show and the caller's one answer.
class AdvertEntry : public Adverts
{
protected:
    // Overriding SetUp replaces the base version, so it is called by hand; without it api would
    // never be initialised.
    void SetUp() override
    {
        Adverts::SetUp();
        AdSdk::Use(&api);
        AnalyticsSink::Use(&analytics);
        Quillmere::Core::ADManager::SetAlert([this](std::string_view term) { alerts.emplace_back(term); });
        // Only reward id 3 has a row; any other id gets nullopt.
        Quillmere::Core::LogClientEvent::SetRewardRows(
            [](std::int32_t id) -> std::optional<Quillmere::Core::AdvertisingRewardRow>
            {
                return id == 3
                           ? std::optional(Quillmere::Core::AdvertisingRewardRow{3, "double_gold", "Home"})
                           : std::nullopt;
            });
        // The role id and bundle id set here come back later as the user_id and bundle server
        // parameters. The host is in place before InitPlatform runs.
        PlatformHost host;
        host.roleId = [] { return std::int64_t{77}; };
        host.bundleId = [] { return std::string("com.example.game"); };
        PlatformManager::SetHost(std::move(host));
        PlatformManager::instance()->InitPlatform();
    }
    // Clears the global hooks while the members they point to still exist; the alert hook, for
    // one, captures this fixture.
    void TearDown() override
    {
        PlatformManager::Reset();
        PlatformManager::SetHost({});
        Quillmere::Core::LogClientEvent::SetRewardRows({});
        Quillmere::Core::ADManager::SetAlert({});
        AnalyticsSink::Use(nullptr);
        AdSdk::Use(nullptr);
    }
    // Returns the answers given before ShowRewardAD comes back. The callbacks refer to a local
    // vector, so this suits only shows that are answered within the call; the watched video test
    // keeps its own vector.
    std::vector<std::string> Show()
    {
        std::vector<std::string> answers;
        Quillmere::Core::ADManager::ShowRewardAD(
            3, [&] { answers.push_back("success"); },
            [&](std::int32_t error) { answers.push_back("failure " + std::to_string(error)); }, std::nullopt);
        return answers;
    }

    RecordingAnalytics analytics;
    std::vector<std::string> alerts;
};

// The fake has nothing ready by default. The attempt still counts as an ad_view, and its ad_end
// carries the same error 2 that the caller receives.
TEST_F(AdvertEntry, NoVideoReadyShowsTheHintAndFailsOnceWithNoAdsToShow)
{
    EXPECT_FALSE(Quillmere::Core::ADManager::CanShowRewardAD());
    EXPECT_EQ(Show(), std::vector<std::string>{"failure 2"});
    EXPECT_EQ(alerts, std::vector<std::string>{"NO_AD_HINT"});
    EXPECT_FALSE(PlatformManager::instance()->GetOpenSDKStatus());
    ASSERT_EQ(analytics.Named("ad_view").size(), 1u);
    const auto ends = analytics.Named("ad_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["properties"]["ad_result_type"], 2);
}

TEST_F(AdvertEntry, AWatchedVideoSucceedsWithTheServerSideParametersAndTheRowsPlacement)
{
    sdk.rewardedAvailable = true;
    EXPECT_TRUE(Quillmere::Core::ADManager::CanShowRewardAD());
    std::vector<std::string> answers;
    Quillmere::Core::ADManager::ShowRewardAD(
        3, [&] { answers.push_back("success"); },
        [&](std::int32_t error) { answers.push_back("failure " + std::to_string(error)); }, std::string("9"));
    // The status is true from the show until the close, and false again afterwards.
    EXPECT_TRUE(PlatformManager::instance()->GetOpenSDKStatus());
    sdk.Send(Kind::RewardedOpened);
    sdk.Send(Kind::RewardedRewarded);
    sdk.Send(Kind::RewardedClosed);
    // Three events arrive, but the caller gets a single success.
    EXPECT_EQ(answers, std::vector<std::string>{"success"});
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(PlatformManager::instance()->GetOpenSDKStatus());
    EXPECT_EQ(sdk.serverParameters.at("user_id"), "77");
    EXPECT_EQ(sdk.serverParameters.at("reward_id"), "3");
    EXPECT_EQ(sdk.serverParameters.at("target_id"), "9");
    EXPECT_EQ(sdk.serverParameters.at("serverType"), "1");
    EXPECT_EQ(sdk.serverParameters.at("bundle"), "com.example.game");
    const auto ends = analytics.Named("ad_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["properties"]["is_finish"], true);
}

}  // namespace
}  // namespace Quillmere::Platform
