#pragma once

#include "platform/core/IPlatformExtCore.h"
#include "platform/core/JavaBridge.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Platform
{

/// The Android build's platform core: it drives the maker's Android base library
/// (com.quillmere.kernoadlib.KernoAndroidBaseMgr) through the Java bridge, receives the library's
/// answers by name (scene object "AndroidExtTool", NativeMessages) and publishes the channels' results.
/// Every request is answered once: the advertising-id requests are all kept until an id comes. A Java
/// call that fails is logged and never crashes the game. Main thread.
class AndroidExtTool final : public IPlatformExtCore, public IChannelResultReceiver
{
public:
    static constexpr std::string_view kBaseClass = "com.quillmere.kernoadlib.KernoAndroidBaseMgr";
    static constexpr std::string_view kReceiverObject = "AndroidExtTool";
    static constexpr std::int32_t FLAG_ACTIVITY_NEW_TASK = 268435456;

    AndroidExtTool();
    ~AndroidExtTool() override;
    AndroidExtTool(const AndroidExtTool&) = delete;
    AndroidExtTool& operator=(const AndroidExtTool&) = delete;

    /// The registered instance; none before one is made.
    static AndroidExtTool* Singleton();
    /// Forgets the library's handles and the waiting requests (tests, a restart).
    static void Reset();

    void InitBase() override;
    void InitPublic() override;
    void RequestAuthority(std::function<void()> complete) override;
    void InitChannel() override;
    IChannelExtCore* GetCurChannelCore() override { return _channelCore; }
    std::string GetDeviceToken() override { return {}; }
    std::string GetDeviceName() override { return {}; }
    std::string GetOSType() override { return "Android"; }
    std::string GetOSVersion() override { return {}; }
    std::string GetOperatorName() override { return {}; }
    std::string GetIsTablet() override { return {}; }
    std::string GetPhoneResolution() override { return {}; }
    std::string GetConnectType() override { return {}; }
    std::string GetDeviceIPV4() override { return {}; }
    std::string GetDeviceIPV6() override { return {}; }
    void GetADID(TextCallback deviceADID) override;
    /// The library's Android id; empty when it cannot be had. A device id: never logged.
    std::string GetAndroidID() override;
    std::string GetDeviceLanguageCode() override { return {}; }
    void JumpToHome() override;
    void GetNotchScreenSize(TextCallback deviceNotchScreenInfo) override;
    void RemoveGetNotchScreenSize() override { _deviceNotchScreenInfo = nullptr; }
    void RegisterLocalNotification(std::int32_t id, const std::string& name, const std::string& title,
                                   const std::string& content,
                                   std::chrono::system_clock::time_point triggerTime, bool repeat) override;
    void UnregisterLocalNotification(std::int32_t) override {}
    void ClearAllLocalNotification(const std::vector<std::int32_t>& ids) override;
    void CallLog() override;
    void RequestPermissions(TextCallback permissionResult, const std::string& per) override;
    std::string GetMobileNumber() override { return {}; }
    std::string GetAppVersion() override { return {}; }
    std::string GetPackageName() override { return {}; }
    void GotoAppNotificationSetting() override {}
    std::int32_t IsNotificationEnabled() override { return 0; }
    /// Whether the package manager knows the package.
    bool IsClientAvailable(const std::string& pkName) override;
    /// Only logged: the game never installs a package itself (the store page updates it).
    void DownLoadNewPackage(const std::string& apkName, const std::string& downUrl) override;
    void ExitGame() override;

    void ReciveChannelInitResult(const std::string& result) override;
    void ReciveChannelCheckUpdateResult(const std::string& result) override;
    void ReciveChannelLoginResult(const LoginResultMsg& result) override;
    void ReciveChannelPayResult(const PaymentResultMsg& result) override;

    // The library's receivers (by name through NativeMessages as well).
    void ReciveChannelExitGame(const std::string& result);
    void ADIDCallback(const std::string& adid);
    void AdaptNotchScreenCallback(const std::string& notch);
    void ReceivePermissionResult(const std::string& result);

    /// Once per process; false when the library cannot be reached.
    static bool InitKernoAdLib();
    /// Usable before the platform starts.
    static void GetADIDStatic(TextCallback deviceADID);
    /// The store page of the bundle (the new-package button on Google Play).
    static void OpenGooglePlay();
    /// The market app restricted to `marketPkg`, else the web page; one page opens.
    void OpenMarketOrWebPage(const std::string& marketUrl, const std::string& webUrl,
                             const std::string& marketPkg);

    std::string GetDownAPkShowSize() { return {}; }
    std::string GetPackageSign() { return {}; }
    void GetBatteryCapacity() {}
    void GetBatteryVoltage() {}
    /// -1 without a battery manager.
    float GetBatteryElectricity() const { return -1.0f; }
    /// Microamperes (10000 and above) to milliamperes.
    static float ToMA(float maOrua) { return maOrua < 10000.0f ? maOrua : maOrua / 1000.0f; }

private:
    static void AskADID(TextCallback deviceADID, std::string_view logLine, bool logBefore);
    void StartIntent(JavaObject context, const std::string& link, const std::string& package);
    void RegisterReceivers();

    IChannelExtCore* _channelCore = nullptr;
    TextCallback _deviceNotchScreenInfo;
    TextCallback _permissionResult;
};

}  // namespace Quillmere::Platform
