#pragma once

#include "engine/platform/LogEntry.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Preferences.h"

#include "net/http/HttpClient.h"

#include "platform/analytics/LogPayMentEvent.h"
#include "platform/channels/AppleStoreChannelTool.h"
#include "platform/channels/BillingPay.h"
#include "platform/channels/GooglePlayChannelTool.h"
#include "platform/channels/ReceiptVerification.h"
#include "platform/core/NativeMessages.h"
#include "platform/core/PlatformManager.h"
#include "platform/core/phone/AndroidExtTool.h"
#include "platform/core/phone/IOSExtTool.h"

#include "tests/peers/payment/PaymentPeer.h"
#include "tests/peers/payment/TestCertificates.h"
#include "tests/platform/core/JavaFakes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace Quillmere::Platform::testing
{

/// A phone build on a store channel (an Android build on Google Play over the recording Java side, or
/// an iOS build on the App Store), its receipts posted over HTTPS to the loopback payment service with
/// the test CA. The secrets are marked so a test can look
/// for them in the log and the analytics.
class PaymentFixture : public ::testing::Test
{
protected:
    static constexpr const char* kRoleToken = "role-SECRET-token";
    static constexpr const char* kDeviceId = "device-SECRET-id";

    void SetUp() override
    {
        logs.SilenceAll();
        std::string error;
        auto made = dm::tests::TestCertificates::Make(folder.Root(), error);
        ASSERT_TRUE(made) << error;
        certs = *made;
        client = std::make_unique<Ostrel::Net::HttpClient>(
            queue, Ostrel::Net::HttpClientDef{.caFile = certs.caFile.string()});
        ReceiptVerification::SetSettings({client.get(), std::chrono::seconds(2), std::chrono::seconds(5)});
        JavaBridge::Use(&java);
        AnalyticsSink::Use(&analytics);
        PlatformHost host;
        const PackageChannelDefinition channel = Channel();
        host.channelId = [channel] { return static_cast<std::int32_t>(channel); };
        host.customId = [] { return std::string(kDeviceId); };
        host.makeCore = [channel]() -> std::unique_ptr<IPlatformExtCore>
        {
            if (channel == PackageChannelDefinition::AppleStore)
            {
                return std::make_unique<IOSExtTool>();
            }
            return std::make_unique<AndroidExtTool>();
        };
        host.paymentUri = [this] { return paymentRoot; };
        host.roleId = [] { return std::int64_t{77}; };
        host.roleToken = [] { return std::string(kRoleToken); };
        host.packageName = [] { return std::string("com.example.game"); };
        host.preferences = preferences;
        PlatformManager::SetHost(std::move(host));
        PlatformManager::instance()->InitPlatform();
        Quillmere::Core::LogPayMentEvent::AddDataDic(1, 1, "gem_1", "Gems", 0.99f, "USD", 0.99f);
    }

    virtual PackageChannelDefinition Channel() const { return PackageChannelDefinition::GooglePlay; }

    void TearDown() override
    {
        // Every post answered, then the client: its worker must not outlive what its completions touch.
        EXPECT_TRUE(Settle());
        client.reset();
        peer.reset();
        ReceiptVerification::SetSettings({});
        PlatformManager::Reset();
        PlatformManager::SetHost({});
        GooglePlayChannelTool::setInstance(nullptr);
        AppleStoreChannelTool::setInstance(nullptr);
        QuillMere::Billing::Pay::BillingPay::Reset();
        AndroidExtTool::Reset();
        NativeMessages::Reset();
        Quillmere::Core::LogPayMentEvent::Reset();
        JavaBridge::Use(nullptr);
        AnalyticsSink::Use(nullptr);
    }

    /// The payment service with that certificate, at the payment root.
    void StartPeer(const dm::tests::TestCertificates::Pair& pair)
    {
        peer = std::make_unique<dm::tests::PaymentPeer>(pair.certificate, pair.key);
        ASSERT_TRUE(peer->Start());
        paymentRoot = peer->Root();
    }

    /// Runs the main thread's queue until every receipt post is answered.
    bool Settle(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end)
        {
            queue.Drain();
            if (ReceiptVerification::InFlight() == 0)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    /// The "client_payment" steps recorded for the product, in order.
    std::vector<std::string> PaymentSteps() const
    {
        std::vector<std::string> steps;
        for (const auto& e : analytics.Named("client_payment"))
        {
            steps.push_back(e["properties"]["order_process_step"]);
        }
        return steps;
    }

    /// No secret of the road in the log or the analytics.
    void ExpectNoSecretLeaked(std::initializer_list<std::string_view> secrets) const
    {
        for (const std::string_view secret : secrets)
        {
            for (const auto& entry : logs.Entries())
            {
                EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
            }
            for (const auto& event : analytics.Events())
            {
                EXPECT_EQ(event.dump().find(secret), std::string::npos) << event.dump();
            }
        }
    }

    dm::tests::LogCapture logs;
    dm::tests::TempFolder folder{"payment"};
    dm::tests::TestCertificates certs;
    dm::engine::platform::MainThreadQueue queue;
    std::unique_ptr<Ostrel::Net::HttpClient> client;
    std::unique_ptr<dm::tests::PaymentPeer> peer;
    std::string paymentRoot;
    /// The player's preferences the platform keeps (none unless a test sets them before SetUp).
    dm::engine::platform::Preferences* preferences = nullptr;
    RecordingJavaBridge java;
    RecordingAnalytics analytics;
};

}  // namespace Quillmere::Platform::testing
