/*
 * Stands in for bus listeners, a channel, an ad service and a platform core, so that tests can
 * drive the platform code without a device. The watcher subscribes a handler for its keys and
 * keeps copies of what it hears until it is destroyed. The channel turns calls into lines of text
 * that a test compares or counts. The platform core holds a plain pointer to such a channel and
 * passes InitChannel on to it, so the channel has to outlive the core. Where a callback is
 * answered at all, the answer comes inside the call itself.
 */
#pragma once

#include "core/events/EventData.h"
#include "core/events/EventsManager.h"

#include "platform/core/AdSdk.h"
#include "platform/core/IChannelExtCore.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Platform::testing
{

/// Every event of the named keys on the core bus while it lives, in order.
class BusWatch
{
public:
    struct Heard
    {
        std::string type;
        std::int32_t intdata = 0;
        std::any data;
    };

    // The keys are copied into strings, because the views passed in may point at text that is gone
    // by the time the destructor needs them again.
    explicit BusWatch(std::vector<std::string_view> keys)
    {
        for (const std::string_view key : keys)
        {
            keys_.emplace_back(key);
            Core::EventsManager::Subscrib(key, Handler());
        }
    }
    ~BusWatch()
    {
        for (const std::string& key : keys_)
        {
            Core::EventsManager::UnSubscrib(key, Handler());
        }
    }
    // A copy would hear nothing, as the handlers are bound to the address of the first object, yet
    // its destructor would still unsubscribe every key.
    BusWatch(const BusWatch&) = delete;
    BusWatch& operator=(const BusWatch&) = delete;

    std::vector<Heard> heard;
    std::size_t Count(std::string_view type) const
    {
        std::size_t n = 0;
        for (const Heard& h : heard)
        {
            n += h.type == type ? 1 : 0;
        }
        return n;
    }

private:
    // Built anew for each use instead of being stored. Subscribing and unsubscribing both bind
    // Hear to this same object, so the two handlers name the same target.
    Core::EventsManager::EventHandler Handler()
    {
        return Core::EventsManager::EventHandler::Bind<&BusWatch::Hear>(this);
    }
    // Copies the fields, so a test can read them after the publish has returned, whatever becomes
    // of the event.
    void Hear(Core::EventData& e) { heard.push_back({e.type, e.intdata, e.data}); }

    std::vector<std::string> keys_;
};

/// A channel that records what reaches it.
class RecordingChannel final : public IChannelExtCore
{
public:
    // One line per recorded call, a name first and then the arguments that are kept. UploadEvent,
    // HasAD, QueryPurchaseGoodsInfo and the two yes-or-no answers add no line, so a test cannot
    // tell from here whether they were called.
    std::vector<std::string> calls;

    void InitChannel() override { calls.push_back("InitChannel"); }
    void CheckChannelUpdate() override { calls.push_back("CheckChannelUpdate"); }
    bool IsAgreePrivacy() override { return true; }
    void Login(LoginType) override { calls.push_back("Login"); }
    void LoginOut(LoginType) override { calls.push_back("LoginOut"); }
    void OnEnterGameHandler(Core::EventData&) override { calls.push_back("OnEnterGameHandler"); }
    void ReportUserDataAfterLogin(const std::string& p) override { calls.push_back("Report " + p); }
    // The callback is dropped, so code that waits for the answer to this set-up hears nothing from
    // this channel.
    void InitPayment(const std::vector<std::string>&, std::function<void(const std::string&)>) override
    {
        calls.push_back("InitPayment");
    }
    std::optional<std::vector<PurchaseGoodsInfo>> QueryPurchaseGoodsInfo() override { return std::nullopt; }
    void CheckPurchasesAsync() override { calls.push_back("CheckPurchasesAsync"); }
    // The platform is written as its number, and the order comes before the product:
    // PayPlatform::Google with order-7 and product.1 gives "Payment 3 order-7 product.1".
    void Payment(PayPlatform type, const std::string& order, const std::string& product) override
    {
        calls.push_back("Payment " + std::to_string(static_cast<int>(type)) + " " + order + " " + product);
    }
    void ConsumProduct(const std::string& t) override { calls.push_back("ConsumProduct " + t); }
    void UploadBeginData() override { calls.push_back("UploadBeginData"); }
    void UploadLoginEvent(const std::string& v) override { calls.push_back("UploadLoginEvent " + v); }
    void UploadRegisterEvent(const std::string& v) override { calls.push_back("UploadRegisterEvent " + v); }
    void UpLoadPayEvent(const std::string& v) override { calls.push_back("UpLoadPayEvent " + v); }
    void UploadEvent(const std::string&, const std::string&, const std::string&) override {}
    bool IsSwitchAccount() override { return true; }
    void ExitChannel() override { calls.push_back("ExitChannel"); }
    void ShowAD(std::int32_t, AdCallback, const std::optional<std::map<std::string, std::string>>&,
                const std::optional<std::string>&) override
    {
        calls.push_back("ShowAD");
    }
    bool HasAD(std::int32_t) override { return false; }
    void OnApplicationRealPause(bool paused) override
    {
        calls.push_back(paused ? "Pause true" : "Pause false");
    }

    // Compares whole lines, arguments included. After the payment above, Count("Payment") is still
    // 0, while Count("CheckPurchasesAsync") works because that line carries no arguments.
    std::size_t Count(std::string_view call) const
    {
        std::size_t n = 0;
        for (const std::string& c : calls)
        {
            n += c == call ? 1 : 0;
        }
        return n;
    }
};

/// An ad service that notes when it was started.
class RecordingAdSdk final : public AdSdk
{
public:
    // Runs inside Init after the count has gone up, so the hook already sees the new number. An
    // empty hook is skipped.
    std::function<void()> onInit;
    int inits = 0;
    void Init() override
    {
        ++inits;
        if (onInit)
        {
            onInit();
        }
    }
    void Show(std::int32_t, AdCallback callback, const std::optional<std::map<std::string, std::string>>&,
              const std::optional<std::string>&) override
    {
        // The reward is reported before Show returns, so a caller needs its own state ready before
        // it asks. An empty callback is skipped.
        if (callback)
        {
            callback(static_cast<std::int32_t>(ADResult::EarnedReward), 0);
        }
    }
    bool HasAd(std::int32_t) override { return true; }
    void OnApplicationPause(bool) override {}
};

}  // namespace Quillmere::Platform::testing

#include "platform/core/IPlatformExtCore.h"

namespace Quillmere::Platform::testing
{

/// A platform core that serves a given channel and records its exit.
class ChannelCore final : public IPlatformExtCore
{
public:
    // The channel is borrowed, not owned, and has to be non-null by the time InitChannel is
    // called.
    explicit ChannelCore(IChannelExtCore* channel) : channel_(channel) {}
    int exits = 0;
    std::string notch = "0,0";

    void InitBase() override {}
    void InitPublic() override {}
    // Consent is given at once, within the call. An empty function would throw
    // std::bad_function_call here.
    void RequestAuthority(std::function<void()> complete) override { complete(); }
    void InitChannel() override { channel_->InitChannel(); }
    IChannelExtCore* GetCurChannelCore() override { return channel_; }
    std::string GetDeviceToken() override { return {}; }
    std::string GetDeviceName() override { return {}; }
    std::string GetOSType() override { return "Test"; }
    std::string GetOSVersion() override { return {}; }
    std::string GetOperatorName() override { return {}; }
    std::string GetIsTablet() override { return {}; }
    std::string GetPhoneResolution() override { return {}; }
    std::string GetConnectType() override { return {}; }
    std::string GetDeviceIPV4() override { return {}; }
    std::string GetDeviceIPV6() override { return {}; }
    void GetADID(TextCallback) override {}
    std::string GetAndroidID() override { return {}; }
    std::string GetDeviceLanguageCode() override { return {}; }
    void JumpToHome() override {}
    // Answers with the text that notch holds at the time of the call, so a test can change it
    // between two requests.
    void GetNotchScreenSize(TextCallback callback) override { callback(notch); }
    void RemoveGetNotchScreenSize() override {}
    void RegisterLocalNotification(std::int32_t, const std::string&, const std::string&, const std::string&,
                                   std::chrono::system_clock::time_point, bool) override
    {
    }
    void UnregisterLocalNotification(std::int32_t) override {}
    void ClearAllLocalNotification(const std::vector<std::int32_t>&) override {}
    void CallLog() override {}
    void RequestPermissions(TextCallback, const std::string&) override {}
    std::string GetMobileNumber() override { return {}; }
    std::string GetAppVersion() override { return {}; }
    std::string GetPackageName() override { return {}; }
    void GotoAppNotificationSetting() override {}
    std::int32_t IsNotificationEnabled() override { return 0; }
    bool IsClientAvailable(const std::string&) override { return false; }
    void DownLoadNewPackage(const std::string&, const std::string&) override {}
    // Counts the exit and returns, so the test goes on running and can check the number.
    void ExitGame() override { ++exits; }

private:
    IChannelExtCore* channel_;
};

}  // namespace Quillmere::Platform::testing
