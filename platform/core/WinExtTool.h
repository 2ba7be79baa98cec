#pragma once

#include "platform/core/IPlatformExtCore.h"

#include <string>

namespace Quillmere::Platform
{

/// The desktop's platform core: fixed answers in place of a phone's, the default channel on every
/// sales channel, and the channel results published as the phone cores publish them. Main thread.
class WinExtTool final : public IPlatformExtCore, public IChannelResultReceiver
{
public:
    void InitBase() override;
    void InitPublic() override {}
    void RequestAuthority(std::function<void()> complete) override;
    void InitChannel() override;
    IChannelExtCore* GetCurChannelCore() override { return _channelCore; }
    std::string GetDeviceToken() override { return {}; }
    std::string GetDeviceName() override { return "default"; }
    std::string GetOSType() override { return "Win"; }
    std::string GetOSVersion() override { return "default"; }
    std::string GetOperatorName() override { return "default"; }
    std::string GetIsTablet() override { return "default"; }
    std::string GetPhoneResolution() override { return "default"; }
    std::string GetConnectType() override { return "default"; }
    std::string GetDeviceIPV4() override { return "default"; }
    std::string GetDeviceIPV6() override { return "default"; }
    /// The device id, at once.
    void GetADID(TextCallback deviceADID) override;
    std::string GetAndroidID() override { return {}; }
    std::string GetDeviceLanguageCode() override { return "zh"; }
    void JumpToHome() override {}
    void GetNotchScreenSize(TextCallback deviceNotchScreenInfo) override;
    void RemoveGetNotchScreenSize() override {}
    void RegisterLocalNotification(std::int32_t, const std::string&, const std::string&, const std::string&,
                                   std::chrono::system_clock::time_point, bool) override
    {
    }
    void UnregisterLocalNotification(std::int32_t) override {}
    void ClearAllLocalNotification(const std::vector<std::int32_t>&) override {}
    void CallLog() override {}
    /// Granted, at once.
    void RequestPermissions(TextCallback permissionResult, const std::string& per) override;
    std::string GetMobileNumber() override { return "0,win1,win2"; }
    std::string GetAppVersion() override { return "default"; }
    std::string GetPackageName() override { return "default"; }
    void GotoAppNotificationSetting() override {}
    std::int32_t IsNotificationEnabled() override { return -1; }
    bool IsClientAvailable(const std::string&) override { return false; }
    void DownLoadNewPackage(const std::string&, const std::string&) override {}
    void ExitGame() override {}

    void ReciveChannelInitResult(const std::string& result) override { WinReciveChannelInitResult(result); }
    void ReciveChannelCheckUpdateResult(const std::string& result) override
    {
        WinReciveChannelCheckUpdateResult(result);
    }
    void ReciveChannelLoginResult(const LoginResultMsg& result) override
    {
        WinReciveChannelLoginResult(result);
    }
    void ReciveChannelPayResult(const PaymentResultMsg& result) override { PublishPayResult(result); }

    /// The desktop's channel-result receivers: the init result sets the success flag on "0" before it is
    /// published.
    static void WinReciveChannelInitResult(const std::string& result);
    static void WinReciveChannelCheckUpdateResult(const std::string& result);
    static void WinReciveChannelLoginResult(const LoginResultMsg& result);
    /// "code,payType,productId,orderInfo": a code other than 0 is only logged; a 0 is handed on as a
    /// payment result.
    static void WinReciveChannelPayResult(const std::string& result);
    /// Every core's pay receiver: the payment lock ends first, whatever the code, then the record is
    /// published.
    static void PublishPayResult(const PaymentResultMsg& result);
    static void WinGetChannelRealnameResult(const std::string&) {}
    static void WinReciveChannelAddictionResult(const std::string&) {}

private:
    IChannelExtCore* _channelCore = nullptr;
};

}  // namespace Quillmere::Platform
