#pragma once

#include "platform/core/IPlatformExtCore.h"

#include <array>
#include <string>
#include <string_view>

namespace Quillmere::Platform
{

/// The iOS build's platform core: the App Store channel, the notch from the device model, the
/// advertising id and UUID from the native side (NativeBridge), the tracking-authorisation request at
/// start-up and the App Store page. The UUID is the device id there: it is never logged. Main thread.
class IOSExtTool final : public IPlatformExtCore, public IChannelResultReceiver
{
public:
    static constexpr std::string_view kReceiverObject = "IOSExtTool";
    /// The app's numeric App Store id (a deployment value).
    static inline std::string APPLESTORE_APPID = "0000000000";
    /// The models whose screen has a notch: "0, 88" for them.
    static constexpr std::array<std::string_view, 21> kNotchModels{
        "iPhone10,3", "iPhone10,6", "iPhone11,8", "iPhone11,2", "iPhone11,6", "iPhone11,4", "iPhone12,1",
        "iPhone12,3", "iPhone12,5", "iPhone13,1", "iPhone13,2", "iPhone13,3", "iPhone13,4", "iPhone14,4",
        "iPhone14,5", "iPhone14,2", "iPhone14,3", "iPhone14,7", "iPhone14,8", "iPhone15,2", "iPhone15,3",
    };

    IOSExtTool();
    ~IOSExtTool() override;
    IOSExtTool(const IOSExtTool&) = delete;
    IOSExtTool& operator=(const IOSExtTool&) = delete;

    static IOSExtTool* Singleton();

    void InitBase() override;
    void InitPublic() override {}
    /// The tracking-authorisation request, then `complete`.
    void RequestAuthority(std::function<void()> complete) override;
    void InitChannel() override;
    IChannelExtCore* GetCurChannelCore() override { return _channelCore; }
    std::string GetDeviceToken() override { return {}; }
    std::string GetDeviceName() override { return "unkonwn"; }
    std::string GetOSType() override { return "IOS"; }
    std::string GetOSVersion() override { return "unknown"; }
    std::string GetOperatorName() override { return "unknown"; }
    std::string GetIsTablet() override { return "unknown"; }
    std::string GetPhoneResolution() override { return "unknown"; }
    std::string GetConnectType() override { return "unknown"; }
    std::string GetDeviceIPV4() override { return "unknown"; }
    std::string GetDeviceIPV6() override { return "unkonwn"; }
    void GetADID(TextCallback deviceADID) override;
    std::string GetAndroidID() override { return {}; }
    std::string GetDeviceLanguageCode() override { return "unkonwn"; }
    void JumpToHome() override {}
    /// "0, 88" for a model with a notch, else "0,0", before returning.
    void GetNotchScreenSize(TextCallback deviceNotchScreenInfo) override;
    void RemoveGetNotchScreenSize() override {}
    void RegisterLocalNotification(std::int32_t, const std::string&, const std::string&, const std::string&,
                                   std::chrono::system_clock::time_point, bool) override
    {
    }
    void UnregisterLocalNotification(std::int32_t) override {}
    void ClearAllLocalNotification(const std::vector<std::int32_t>&) override {}
    void CallLog() override {}
    void RequestPermissions(TextCallback permissionResult, const std::string& per) override;
    std::string GetMobileNumber() override { return "0,,"; }
    std::string GetAppVersion() override { return "unknown"; }
    std::string GetPackageName() override { return "unknown"; }
    void GotoAppNotificationSetting() override {}
    std::int32_t IsNotificationEnabled() override { return 1; }
    bool IsClientAvailable(const std::string&) override { return false; }
    void DownLoadNewPackage(const std::string&, const std::string&) override {}
    void ExitGame() override {}

    void ReciveChannelInitResult(const std::string& result) override;
    /// Logged only.
    void ReciveChannelCheckUpdateResult(const std::string& result) override;
    void ReciveChannelLoginResult(const LoginResultMsg& result) override;
    void ReciveChannelPayResult(const PaymentResultMsg& result) override;
    void ReciveUUID(const std::string& uuid);

    std::string GetTimeZone() { return "unknown"; }
    std::string GetAndroidMac() { return "unkonwn"; }
    static void RequestAppTrackingTransparency(std::function<void()> complete);
    static void GetUUID();
    static void OpenAppstoreMarket();
    static bool HasNotch(std::string_view deviceModel);

private:
    IChannelExtCore* _channelCore = nullptr;
};

}  // namespace Quillmere::Platform
