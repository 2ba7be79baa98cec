/*
 * Checks DeviceInfoManager, which gathers ping, battery, notch, advertising id and font data, and
 * then the Feature plug-in with its network and activity calls. Values go in through the event
 * manager, the second ticker, replaceable seams or a substitute channel core, and come out in
 * static members, callbacks or events caught by a BusWatch. DeviceInfoManager keeps its state for
 * the whole process, so the fixture resets it after each test. The Feature tests have no fixture,
 * and the one that sets a Java bridge removes it itself.
 */
#include "core/events/EventDefine.h"
#include "core/events/EventManager.h"
#include "core/time/SecondTicker.h"

#include "platform/core/DeviceInfoManager.h"
#include "platform/core/PlatformManager.h"

#include "tests/platform/core/JavaFakes.h"
#include "tests/platform/core/PlatformFakes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Core
{
namespace
{

using Platform::testing::BusWatch;

class DeviceInfoManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        log.SilenceAll();
        Platform::PlatformManager::SetHost({.customId = [] { return std::string("device-secret"); }});
        Platform::PlatformManager::instance()->InitPlatform();
    }
    void TearDown() override
    {
        DeviceInfoManager::Reset();
        // The seams hold lambdas that refer to a test's locals, so they must not outlive the test.
        DeviceInfoManager::SetSeams({});
        Platform::PlatformManager::Reset();
        Platform::PlatformManager::SetHost({});
    }

    dm::tests::LogCapture log;
};

TEST_F(DeviceInfoManagerTest, ThePingAverageOfEightIsPublishedWhenTheNinthSampleComes)
{
    BusWatch watch({"OnWifiSpeedInfoChange"});
    for (int i = 0; i < 8; ++i)
    {
        DeviceInfoManager::AddRTTTime(30);
    }
    // Eight samples are in, but the average is still the initial 20: a full group is worked out
    // when the next sample arrives.
    EXPECT_EQ(DeviceInfoManager::GetCacheRTTTime(), 20);
    EXPECT_TRUE(watch.heard.empty());
    DeviceInfoManager::AddRTTTime(100);
    // 8 * 30 = 240, and 240 / 8 = 30. The 100 just added is not part of it.
    EXPECT_EQ(DeviceInfoManager::GetCacheRTTTime(), 30);
    EXPECT_EQ(watch.heard.size(), 1u);
    // The 100 ms sample opened the next group: seven more of 4 ms average 103 / 8.
    for (int i = 0; i < 7; ++i)
    {
        DeviceInfoManager::AddRTTTime(4);
    }
    DeviceInfoManager::AddRTTTime(0);
    // The group holds 100 + 7 * 4 = 128, so the average is 128 / 8 = 16. The 0 sent last closes
    // the group and is not counted in it.
    EXPECT_EQ(DeviceInfoManager::GetCacheRTTTime(), 128 / 8);
}

TEST_F(DeviceInfoManagerTest, InitListensToTheGatewaysPingsAndTicksTheBatteryEvery61Seconds)
{
    BusWatch watch({"OnBatteryInfoChange"});
    bool completed = false;
    // The callback runs inside Init, so the flag can be checked on the next line.
    DeviceInfoManager::Init([&] { completed = true; });
    EXPECT_TRUE(completed);
    // Nine pings, because eight fill the group and the ninth makes its average visible.
    for (int i = 0; i < 9; ++i)
    {
        EventManager<std::int32_t>::Send(Define::EventDefine::ON_PING_RTT, 50);
    }
    EXPECT_EQ(DeviceInfoManager::GetCacheRTTTime(), 50);
    for (int tick = 1; tick <= 60; ++tick)
    {
        SecondTicker::SecondTick();
    }
    // Neither Init nor the first 60 ticks publish battery data; the 61st tick does.
    EXPECT_TRUE(watch.heard.empty());
    SecondTicker::SecondTick();
    EXPECT_EQ(watch.heard.size(), 1u);
}

TEST_F(DeviceInfoManagerTest, TheNotchIsReadAsTwoWholeNumbersOrNotAtAll)
{
    const struct
    {
        const char* answer;
        // The first two comma-separated fields are read, spaces around them are ignored and a
        // third field is dropped, so " 12 ,34,5" gives 12 and 34. No value means that the callback
        // is not called at all, as for "1,2x", where the second field is not a whole number.
        std::optional<std::array<std::int32_t, 2>> expected;
    } cases[] = {
        {"0, 88", std::array<std::int32_t, 2>{0, 88}},
        {"0,0", std::array<std::int32_t, 2>{0, 0}},
        {" 12 ,34,5", std::array<std::int32_t, 2>{12, 34}},
        {"", std::nullopt},
        {"7", std::nullopt},
        {"a,b", std::nullopt},
        {"1,2x", std::nullopt},
    };
    Platform::testing::RecordingChannel channel;
    Platform::testing::ChannelCore* core = nullptr;
    // SetUp has already started a desktop core. The manager has to be reset before the factory in
    // the new host can supply another one.
    Platform::PlatformManager::Reset();
    Platform::PlatformManager::SetHost({.makeCore = [&]
                                        {
                                            auto made =
                                                std::make_unique<Platform::testing::ChannelCore>(&channel);
                                            // The manager owns the core; this raw pointer lets the
                                            // loop change the notch text and is good until the
                                            // manager is reset.
                                            core = made.get();
                                            return made;
                                        }});
    Platform::PlatformManager::instance()->InitPlatform();
    for (const auto& c : cases)
    {
        core->notch = c.answer;
        // Empty again for each case, so an answer left from the case before cannot pass for a new
        // one.
        std::optional<std::array<std::int32_t, 2>> got;
        DeviceInfoManager::GetNotchWH([&](std::array<std::int32_t, 2> wh) { got = wh; });
        EXPECT_EQ(got, c.expected) << c.answer;
    }
}

TEST_F(DeviceInfoManagerTest, TheAdvertisingIdPrefersStartUpsAndStoresNullForNone)
{
    const struct
    {
        const char* early;
        const char* expected;
    } cases[] = {{"startup-adid", "startup-adid"}, {"", "device-secret"}};
    for (const auto& c : cases)
    {
        // With a start-up id that one is taken; with an empty one the device id, which the desktop
        // core gives as advertising id, takes its place.
        DeviceInfoManager::SetSeams({.startupAdvertisingId = [&] { return std::string(c.early); }});
        DeviceInfoManager::Init({});
        EXPECT_EQ(DeviceInfoManager::deviceADID, c.expected);
        // Clears the stored id, so that the next Init has to find its own.
        DeviceInfoManager::Reset();
    }
    // On the desktop the advertising id is the device id: the log only says there was one.
    for (const auto& entry : log.Entries())
    {
        EXPECT_EQ(entry.text.find("device-secret"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("startup-adid"), std::string::npos) << entry.text;
    }
    Platform::PlatformManager::SetHost({.customId = [] { return std::string(); }});
    DeviceInfoManager::Init({});
    // With neither a start-up id nor a device id, the word null is stored as text, not an empty
    // string.
    EXPECT_EQ(DeviceInfoManager::deviceADID, "null");
}

TEST_F(DeviceInfoManagerTest, TheFontVectorFollowsTheFontsTexture)
{
    std::vector<std::array<float, 4>> set;
    // No value stands for a font without a texture yet; the seam below reads this variable anew on
    // each call.
    std::optional<std::pair<int, int>> texture;
    DeviceInfoManager::SetSeams({.setGlobalVector =
                                     [&](std::string_view name, std::array<float, 4> v)
                                 {
                                     EXPECT_EQ(name, "_FontTexlSize");
                                     set.push_back(v);
                                 },
                                 .fontTextureSize = [&] { return texture; }});
    DeviceInfoManager::Init({});
    ASSERT_EQ(set.size(), 1u);
    // Init sets the vector once even without a font, using a texture width of 512.
    EXPECT_FLOAT_EQ(set[0][0], 1.0f / 512.0f);
    DeviceInfoManager::SecondTick();  // no font yet: nothing
    texture = std::pair{1024, 256};
    DeviceInfoManager::SecondTick();
    // The tick without a texture added nothing, so the second entry comes from the 1024 by 256
    // texture: 1/1024 and 1/256, with zero in the third place.
    ASSERT_EQ(set.size(), 2u);
    EXPECT_FLOAT_EQ(set[1][0], 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ(set[1][1], 1.0f / 256.0f);
    EXPECT_FLOAT_EQ(set[1][2], 0.0f);
}

TEST(Feature, EveryServerAddressIsIpv4AndUnchanged)
{
    using Drakmoor2::Plugins::Feature;
    for (const std::string address : {"10.0.0.7", "::1", "gate.example.com", ""})
    {
        // Both outputs start with values that the call must overwrite, so a call that did nothing
        // would fail the checks.
        std::string newIp = "x";
        Feature::AddressFamily family = Feature::AddressFamily::InterNetworkV6;
        Feature::instance().getTcpIPType(address, "8601", newIp, family);
        EXPECT_EQ(newIp, address);
        EXPECT_EQ(family, Feature::AddressFamily::InterNetwork);
        std::string any;
        Feature::instance().getUdpIPType(address, "8601", newIp, any);
        // The IPv4 wildcard address is given whatever the server address looks like, even for ::1.
        EXPECT_EQ(any, "0.0.0.0");
    }
    // The result joins the host and the word ipv4 with &&; the port does not appear in it.
    EXPECT_EQ(Feature::GetIPv6("host", "1"), "host&&ipv4");
    // A new object and not the shared instance, so the network type starts from its default, which
    // is the mobile one.
    Feature f;
    EXPECT_EQ(f.getNetType(), "mobile_network");
    f.isWIFI = true;
    EXPECT_EQ(f.getNetType(), "wifi");
}

TEST(Feature, TheActivityCallsReachItsStaticMethodsAndOffAndroidTheStartKeepsItsDefaults)
{
    using Drakmoor2::Plugins::Feature;
    Platform::testing::RecordingJavaBridge java;
    Platform::JavaBridge::Use(&java);
    const Feature feature;
    feature.copyAssetBunle2Phone("Bundles/a");
    Feature::copyIdToClipboard("100001");
    Feature::getObbMd5();
    Feature::ShowObbDownloadCompleteTip();
    ASSERT_EQ(java.calls.size(), 4u);
    for (const auto& call : java.calls)
    {
        EXPECT_EQ(call.className, Feature::kActivityClass);
    }
    // The indices follow the order of the four calls above. The Java method names differ from the
    // C++ ones here, so a rename on one side must not be carried over to the other.
    EXPECT_EQ(java.calls[2].method, "getObbMD5");
    EXPECT_EQ(java.calls[3].method, "ShowObbFileComplete");
    EXPECT_EQ(java.LastTexts("copyIdToClipboard"), std::vector<std::string>{"100001"});
    java.failing = {"getUUID"};
    // An error on the Java side is not swallowed; it reaches the caller.
    EXPECT_THROW(Feature::getUUID(), Platform::JavaError);
    // The bridge is a local, so the global pointer to it is cleared before it goes out of scope,
    // and the desktop half below runs without one.
    Platform::JavaBridge::Use(nullptr);

    // The desktop has no activity: the facts are taken, the UUID and expansion file keep their defaults.
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    Feature started;
    started.Start({.localAreaNetwork = true, .deviceModel = "Desk", .operatingSystem = "Linux"});
    EXPECT_EQ(started.getNetType(), "wifi");
    EXPECT_EQ(started.deviceModel, "Desk");
    EXPECT_TRUE(started.UUID().empty());
    EXPECT_EQ(started._ObbState, Feature::ObbState::Exists);
    started.GetAdvertisingId("ad-SECRET-7", true, "");
    EXPECT_EQ(started.advertisingId, "ad-SECRET-7");
    // The id is stored in full, while the log says just that there was one.
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Log, "getAdvertisingId = (set)"));
    for (const auto& entry : logs.Entries())
    {
        EXPECT_EQ(entry.text.find("ad-SECRET-7"), std::string::npos) << entry.text;
    }
}

}  // namespace
}  // namespace Quillmere::Core
