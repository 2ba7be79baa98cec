/*
 * Tests the Android platform core against a recorded Java side, so no device or Java machine is
 * needed. Calls go out through the bridge and are counted there, while answers come back as native
 * messages that the test delivers itself. Failures are made by naming a class or method that then
 * throws, which shows the fallback taken: the device id, an empty text, false or the web page. The
 * bridge, the host and the message receivers are shared static state, so the fixture sets up and
 * clears them around each test.
 */
#include "platform/core/NativeMessages.h"
#include "platform/core/PlatformManager.h"
#include "platform/core/phone/AndroidExtTool.h"

#include "tests/platform/core/JavaFakes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmere::Platform::testing
{
namespace
{

class AndroidCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        JavaBridge::Use(&java);
        PlatformHost host;
        host.customId = [] { return std::string("device-SECRET-id"); };
        PlatformManager::SetHost(std::move(host));
        PlatformManager::currentPackageChannel =
            static_cast<std::int32_t>(PackageChannelDefinition::GooglePlay);
    }
    void TearDown() override
    {
        // The core goes first and the bridge last, so whatever is cleared in between still finds
        // the recording Java side in place.
        core.reset();
        AndroidExtTool::Reset();
        NativeMessages::Reset();
        PlatformManager::Reset();
        PlatformManager::SetHost({});
        JavaBridge::Use(nullptr);
    }

    dm::tests::LogCapture logs;
    RecordingJavaBridge java;
    // Created with the fixture, before SetUp installs the bridge, so constructing the core happens
    // without the recording Java side.
    std::unique_ptr<AndroidExtTool> core = std::make_unique<AndroidExtTool>();
};

TEST_F(AndroidCore, EveryAdvertisingIdRequesterHearsTheOneAnswer)
{
    std::vector<std::string> heard;
    AndroidExtTool::GetADIDStatic([&](const std::string& id) { heard.push_back("start " + id); });
    core->GetADID([&](const std::string& id) { heard.push_back("device " + id); });
    // Both requests go out to Java, yet one answer serves both callbacks, in the order in which
    // they asked.
    EXPECT_EQ(java.Count("GetADID"), 2u);
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(NativeMessages::Deliver("AndroidExtTool", "ADIDCallback", "ad-7"));
    EXPECT_EQ(heard, (std::vector<std::string>{"start ad-7", "device ad-7"}));
    // An answer nobody asked for reaches nobody.
    ASSERT_TRUE(NativeMessages::Deliver("AndroidExtTool", "ADIDCallback", "ad-8"));
    // The callbacks were dropped after the first answer, so ad-8 is accepted as a message but adds
    // nothing to the two entries.
    EXPECT_EQ(heard.size(), 2u);
    for (const auto& entry : logs.Entries())
    {
        EXPECT_EQ(entry.text.find("ad-7"), std::string::npos) << entry.text;
    }
}

TEST_F(AndroidCore, WithoutTheBaseLibraryEveryCallAnswersAtOnceAndNothingThrows)
{
    const struct
    {
        const char* name;
        std::int32_t channel;
        bool libraryMissing;
    } cases[] = {
        {"the default channel", static_cast<std::int32_t>(PackageChannelDefinition::Quillmere), false},
        {"no library", static_cast<std::int32_t>(PackageChannelDefinition::GooglePlay), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AndroidExtTool::Reset();
        java.calls.clear();
        java.failing.clear();
        if (c.libraryMissing)
        {
            // FindClass throws for this name, as it would where the library is not packed into the
            // application.
            java.failing.insert(std::string(AndroidExtTool::kBaseClass));
        }
        PlatformManager::currentPackageChannel = c.channel;
        std::vector<std::string> heard;
        AndroidExtTool::GetADIDStatic([&](const std::string& id) { heard.push_back(id); });
        // The advertising id stands in with the device id.
        EXPECT_EQ(heard, std::vector<std::string>{"device-SECRET-id"});
        EXPECT_EQ(java.Count("GetADID"), 0u);
        EXPECT_EQ(core->GetAndroidID(), "");
        EXPECT_FALSE(core->IsClientAvailable("com.android.vending"));
        // Nothing is expected of the result; the step passes as long as no exception leaves the
        // call.
        core->OpenMarketOrWebPage("market://details?id=x", "https://example.com/x", "com.android.vending");
    }
}

TEST_F(AndroidCore, TheStoreOpensOnceInTheMarketAppElseOnTheWebPage)
{
    // These two methods have to return an object for the market path to go on; otherwise the fake
    // answers with an empty value.
    java.objects = {"GetApplicationContext", "parse"};
    core->OpenMarketOrWebPage("market://details?id=x", "https://example.com/x", "com.android.vending");
    EXPECT_EQ(java.Count("startActivity"), 1u);
    EXPECT_EQ(java.LastTexts("parse"), std::vector<std::string>{"market://details?id=x"});
    EXPECT_EQ(java.LastTexts("setPackage"), std::vector<std::string>{"com.android.vending"});
    EXPECT_EQ(java.Count("LaunchAppDetail"), 0u);

    // No market app: setting its package fails, and the web page opens instead.
    java.calls.clear();
    // The fake throws before it records, so the failed setPackage leaves no entry. One
    // startActivity in total then means that the market attempt was given up before it started
    // anything.
    java.failing.insert("setPackage");
    core->OpenMarketOrWebPage("market://details?id=x", "https://example.com/x", "com.android.vending");
    EXPECT_EQ(java.Count("startActivity"), 1u);
    EXPECT_EQ(java.LastTexts("parse"), std::vector<std::string>{"https://example.com/x"});
}

TEST_F(AndroidCore, APackageIsAvailableOnlyWhenThePackageManagerKnowsIt)
{
    java.objects = {"GetApplicationContext", "getPackageManager"};
    // getPackageInfo is not among the objects, so it returns an empty value, and the package still
    // counts as available. Only the exception in the next step turns the answer to false.
    EXPECT_TRUE(core->IsClientAvailable("com.android.vending"));
    java.failing.insert("getPackageInfo");
    EXPECT_FALSE(core->IsClientAvailable("com.example.missing"));
}

}  // namespace
}  // namespace Quillmere::Platform::testing
