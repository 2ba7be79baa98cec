#pragma once

#include "platform/core/IChannelExtCore.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quillmere::Platform
{

using TextCallback = std::function<void(const std::string&)>;

/// The operating system's side of the platform bridges: it prepares the device's services and picks
/// the channel core. Some answers come later through callbacks, on the main thread. Main thread.
class IPlatformExtCore
{
public:
    virtual ~IPlatformExtCore() = default;

    /// Chooses the channel core from PlatformManager::currentPackageChannel; afterwards one is chosen.
    virtual void InitBase() = 0;
    virtual void InitPublic() = 0;
    /// Calls `complete` exactly once, when the start-up permissions are settled.
    virtual void RequestAuthority(std::function<void()> complete) = 0;
    virtual void InitChannel() = 0;
    virtual IChannelExtCore* GetCurChannelCore() = 0;
    /// May be empty.
    virtual std::string GetDeviceToken() = 0;
    virtual std::string GetDeviceName() = 0;
    virtual std::string GetOSType() = 0;
    virtual std::string GetOSVersion() = 0;
    virtual std::string GetOperatorName() = 0;
    virtual std::string GetIsTablet() = 0;
    virtual std::string GetPhoneResolution() = 0;
    virtual std::string GetConnectType() = 0;
    virtual std::string GetDeviceIPV4() = 0;
    virtual std::string GetDeviceIPV6() = 0;
    /// The advertising id, or a stand-in, once per request.
    virtual void GetADID(TextCallback deviceADID) = 0;
    virtual std::string GetAndroidID() = 0;
    virtual std::string GetDeviceLanguageCode() = 0;
    virtual void JumpToHome() = 0;
    /// Two integers separated by a comma, blanks allowed ("0,0" without a notch).
    virtual void GetNotchScreenSize(TextCallback deviceNotchScreenInfo) = 0;
    virtual void RemoveGetNotchScreenSize() = 0;
    virtual void RegisterLocalNotification(std::int32_t id, const std::string& name, const std::string& title,
                                           const std::string& content,
                                           std::chrono::system_clock::time_point triggerTime,
                                           bool repeat) = 0;
    virtual void UnregisterLocalNotification(std::int32_t id) = 0;
    virtual void ClearAllLocalNotification(const std::vector<std::int32_t>& ids) = 0;
    virtual void CallLog() = 0;
    /// The result text's first comma-separated item is a PlatformPermissionResponseStatus.
    virtual void RequestPermissions(TextCallback permissionResult, const std::string& per) = 0;
    virtual std::string GetMobileNumber() = 0;
    virtual std::string GetAppVersion() = 0;
    virtual std::string GetPackageName() = 0;
    virtual void GotoAppNotificationSetting() = 0;
    /// 1 enabled, 0 disabled, -1 cannot tell.
    virtual std::int32_t IsNotificationEnabled() = 0;
    virtual bool IsClientAvailable(const std::string& pkName) = 0;
    virtual void DownLoadNewPackage(const std::string& apkName, const std::string& downUrl) = 0;
    virtual void ExitGame() = 0;
};

}  // namespace Quillmere::Platform
