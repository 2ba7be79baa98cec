/*
 * Serves the platform questions on iOS by passing them to NativeBridge, and takes back what the
 * native side reports. Some answers return through a callback handed to the bridge; the UUID and
 * the channel's init result come as named messages, which the constructor registers and which
 * reach the live core through gInstance. Login and pay results go on to WinExtTool's shared
 * receivers, while the init result is published here. InitBase must run before InitChannel,
 * because it sets the channel core that InitChannel calls.
 */
#include "platform/core/phone/IOSExtTool.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "platform/channels/AppleStoreChannelTool.h"
#include "platform/core/NativeBridge.h"
#include "platform/core/NativeMessages.h"
#include "platform/core/PlatformManager.h"
#include "platform/core/QuillmereChannelTool.h"
#include "platform/core/WinExtTool.h"

#include <algorithm>
#include <utility>

namespace Quillmere::Platform
{

namespace
{

IOSExtTool* gInstance = nullptr;

}  // namespace

IOSExtTool::IOSExtTool()
{
    gInstance = this;
    // The handlers ask gInstance on arrival rather than capturing `this`, so a late message cannot
    // reach a core that has been destroyed.
    NativeMessages::Register(kReceiverObject, "ReciveUUID",
                             [](const std::string& uuid)
                             {
                                 if (gInstance != nullptr)
                                 {
                                     gInstance->ReciveUUID(uuid);
                                 }
                             });
    NativeMessages::Register(kReceiverObject, "ReciveChannelInitResult",
                             [](const std::string& result)
                             {
                                 if (gInstance != nullptr)
                                 {
                                     gInstance->ReciveChannelInitResult(result);
                                 }
                             });
    ClearAllLocalNotification({});
}

IOSExtTool::~IOSExtTool()
{
    NativeMessages::Unregister(kReceiverObject);
    // Cleared only if it still points here: a core made later has already put itself in this
    // place.
    if (gInstance == this)
    {
        gInstance = nullptr;
    }
}

IOSExtTool* IOSExtTool::Singleton()
{
    return gInstance;
}

void IOSExtTool::InitBase()
{
    if (PlatformManager::currentPackageChannel ==
        static_cast<std::int32_t>(PackageChannelDefinition::AppleStore))
    {
        _channelCore = AppleStoreChannelTool::instance().get();
        BDebug::Log("AppleStoreChannelTool");
    }
    else
    {
        // Any package channel other than the App Store gets the default channel, so the pointer is
        // set on both branches.
        _channelCore = QuillmereChannelTool::instance().get();
        BDebug::Log("QuillmereChannelTool");
    }
}

void IOSExtTool::RequestAuthority(std::function<void()> complete)
{
    RequestAppTrackingTransparency(std::move(complete));
}

void IOSExtTool::RequestAppTrackingTransparency(std::function<void()> complete)
{
    // `complete` is handed on as it is, even when empty. It is the bridge that runs it, unlike the
    // desktop and Android cores, which call it before returning, so callers must not count on it
    // having run.
    NativeBridge::Current().RequestTrackingAuthorization(std::move(complete));
}

void IOSExtTool::InitChannel()
{
    _channelCore->InitChannel();
}

void IOSExtTool::GetADID(TextCallback deviceADID)
{
    // The callback is moved into the lambda, because this method may have returned by the time the
    // answer comes. The caller receives the id alone: the tracking state and the error text go no
    // further than the log.
    NativeBridge::Current().RequestAdvertisingIdentifier(
        [deviceADID = std::move(deviceADID)](const std::string& id, bool trackingEnabled,
                                             const std::string& error)
        {
            BDebug::Log("advertisingId " + DescribedId(id) + " " + (trackingEnabled ? "True" : "False") +
                        " " + error);
            if (deviceADID)
            {
                deviceADID(id);
            }
        });
}

// True only for an exact entry of kNotchModels, so a model missing from the list, or an empty
// name, counts as having no notch. A new device needs its identifier added there.
bool IOSExtTool::HasNotch(std::string_view deviceModel)
{
    // The model's whole identifier: "iPhone12,1" is not "iPhone12,10".
    return std::find(kNotchModels.begin(), kNotchModels.end(), deviceModel) != kNotchModels.end();
}

void IOSExtTool::GetNotchScreenSize(TextCallback deviceNotchScreenInfo)
{
    BDebug::Log("IOSExtTool_GetNotchScreenSize: iOS platform");
    // Without a callback nobody could receive the size, so the device model is not even asked for.
    if (!deviceNotchScreenInfo)
    {
        BDebug::Log("IOSExtTool_GetNotchScreenSize_Log: ios deviceNotchScreenInfo is null");
        return;
    }
    const std::string model = NativeBridge::Current().DeviceModel();
    BDebug::Log("IOSExtTool_GetNotchScreenSize_SystemInfo.deviceModel:" + model);
    // The two texts differ in form: "0, 88" has a space after the comma and "0,0" has none, so
    // whoever splits them must accept both.
    deviceNotchScreenInfo(HasNotch(model) ? "0, 88" : "0,0");
}

void IOSExtTool::RequestPermissions(TextCallback permissionResult, const std::string&)
{
    if (permissionResult)
    {
        // The same fixed answer as the desktop core gives: nothing is asked of the system, and the
        // permission name is ignored.
        permissionResult("0,null");
    }
}

void IOSExtTool::ReciveChannelInitResult(const std::string& result)
{
    BDebug::Log("收到渠道初始化结果->" + result);
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::RECIVECHANNELINITRESULT,
                                            std::any(result));
    // Only the success text touches the flag; a later failure does not take an earlier success
    // back.
    if (result == PlatformMSG::SUCCESS_MSG)
    {
        PlatformManager::isChannelInitSuccess = true;
    }
}

void IOSExtTool::ReciveChannelCheckUpdateResult(const std::string& result)
{
    BDebug::Log("收到渠道检查更新结果->" + result);
}

void IOSExtTool::ReciveChannelLoginResult(const LoginResultMsg& result)
{
    WinExtTool::WinReciveChannelLoginResult(result);
}

void IOSExtTool::ReciveChannelPayResult(const PaymentResultMsg& result)
{
    WinExtTool::PublishPayResult(result);
}

void IOSExtTool::ReciveUUID(const std::string& uuid)
{
    BDebug::Log("获取的uuid:" + DescribedId(uuid));
    // The full id is kept for the rest of the game, while the log line above gets only
    // DescribedId's version of it.
    PlatformManager::cacheUUID = uuid;
}

// Returns nothing, so cacheUUID must not be expected to be filled right after this call; it is
// written when the ReciveUUID message arrives.
void IOSExtTool::GetUUID()
{
    NativeBridge::Current().RequestUUID();
}

void IOSExtTool::OpenAppstoreMarket()
{
    NativeBridge::Current().OpenURL("https://apps.apple.com/app/id" + APPLESTORE_APPID);
}

}  // namespace Quillmere::Platform
