/*
 * Runs IOSExtTool against a scripted iOS bridge and checks what reaches the callbacks,
 * PlatformManager and the log. The fixture installs the bridge and the store channel before each
 * test and takes them away afterwards. Calls go out through ScriptedNative, which counts, stores
 * or answers them, while the device UUID comes back separately through NativeMessages.
 */
#include "platform/core/NativeBridge.h"
#include "platform/core/NativeMessages.h"
#include "platform/core/PlatformManager.h"
#include "platform/core/phone/IOSExtTool.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Quillmere::Platform
{
namespace
{

// The iOS side: it answers what the test tells it, when the test says so.
class ScriptedNative final : public NativeBridge
{
public:
    std::string model;
    std::vector<std::string> opened;
    // Held until the test calls it, which lets a test look at the state between the request and
    // the answer.
    std::function<void()> authorisation;
    int uuidRequests = 0;

    void RequestUUID() override { ++uuidRequests; }
    void RequestTrackingAuthorization(std::function<void()> answered) override
    {
        authorisation = std::move(answered);
    }
    void RequestAdvertisingIdentifier(AdvertisingIdAnswer answer) override
    {
        answer("idfa-SECRET", true, "");
    }
    std::string DeviceModel() override { return model; }
    void OpenURL(const std::string& url) override { opened.push_back(url); }
};

class IOSCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        NativeBridge::Use(&native);
        PlatformManager::currentPackageChannel =
            static_cast<std::int32_t>(PackageChannelDefinition::AppleStore);
    }
    void TearDown() override
    {
        // The tool goes first, while the bridge it was used with is still installed; the bridge
        // pointer is cleared before native is destroyed.
        core.reset();
        NativeMessages::Reset();
        PlatformManager::Reset();
        NativeBridge::Use(nullptr);
    }

    dm::tests::LogCapture logs;
    ScriptedNative native;
    std::unique_ptr<IOSExtTool> core = std::make_unique<IOSExtTool>();
};

// The list goes by exact model: iPhone14,6 and iPhone12,10 lie between two notched models and
// still get no inset. The space in "0, 88" is part of the expected text.
TEST_F(IOSCore, OnlyAModelOfTheNotchListGetsTheNotchInset)
{
    const std::pair<const char*, const char*> cases[] = {
        {"iPhone10,3", "0, 88"}, {"iPhone15,3", "0, 88"}, {"iPhone14,6", "0,0"},
        {"iPhone12,10", "0,0"},  {"iPad13,1", "0,0"},     {"", "0,0"},
    };
    for (const auto& [model, inset] : cases)
    {
        native.model = model;
        std::string heard;
        core->GetNotchScreenSize([&](const std::string& s) { heard = s; });
        EXPECT_EQ(heard, inset) << model;
    }
}

TEST_F(IOSCore, StartUpWaitsForTheTrackingAnswerAndTheDeviceUuidStaysOutOfTheLog)
{
    bool continued = false;
    core->RequestAuthority([&] { continued = true; });
    EXPECT_FALSE(continued);
    // Calling an empty std::function throws, so the test stops here if no callback was stored.
    ASSERT_TRUE(native.authorisation);
    native.authorisation();
    EXPECT_TRUE(continued);

    // This only sends the request; the id arrives with the message delivered below.
    IOSExtTool::GetUUID();
    EXPECT_EQ(native.uuidRequests, 1);
    ASSERT_TRUE(NativeMessages::Deliver("IOSExtTool", "ReciveUUID", "UUID-SECRET"));
    EXPECT_EQ(PlatformManager::GetDeviceID(), "UUID-SECRET");
    std::string adid;
    core->GetADID([&](const std::string& id) { adid = id; });
    EXPECT_EQ(adid, "idfa-SECRET");
    for (const auto& entry : logs.Entries())
    {
        EXPECT_EQ(entry.text.find("UUID-SECRET"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("idfa-SECRET"), std::string::npos) << entry.text;
    }
    IOSExtTool::OpenAppstoreMarket();
    EXPECT_EQ(native.opened,
              std::vector<std::string>{"https://apps.apple.com/app/id" + IOSExtTool::APPLESTORE_APPID});
}

}  // namespace
}  // namespace Quillmere::Platform
