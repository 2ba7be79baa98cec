/*
 * Serves the channel that has no store billing or SDK log-in: requests are answered at once with
 * fixed results, and ads go to the ad SDK in use. Results travel back through the receiver that
 * PlatformManager finds in its platform core, so InitPlatform has to run before they can arrive.
 * The file also holds the process-wide choice of ad SDK.
 */
#include "platform/core/QuillmereChannelTool.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "platform/core/AdSdk.h"
#include "platform/core/PlatformManager.h"

namespace Quillmere::Platform
{

namespace
{

// A borrowed pointer: the SDK set through Use must outlive its use here.
AdSdk*& InUse()
{
    static AdSdk* sdk = nullptr;
    return sdk;
}

// The results go to whichever platform core runs; one that cannot take them is named, never left
// waiting on silently.
IChannelResultReceiver* Receiver()
{
    IChannelResultReceiver* receiver = PlatformManager::ChannelResults();
    if (receiver == nullptr)
    {
        BDebug::LogError("QuillmereChannelTool: no platform core takes the channel's results");
    }
    return receiver;
}

}  // namespace

AdSdk& AdSdk::Current()
{
    static NoAdSdk none;
    // Falls back to the do-nothing SDK, so callers get a usable reference and need no null test.
    // Use(nullptr) returns to this state.
    return InUse() != nullptr ? *InUse() : none;
}

void AdSdk::Use(AdSdk* sdk)
{
    InUse() = sdk;
}

void QuillmereChannelTool::InitChannel()
{
    BDebug::Log("当前渠道是------>QuillmereChannelTool__Android");
    if (IChannelResultReceiver* receiver = Receiver())
    {
        // Success is reported before the ad SDK starts, so the channel's result does not depend on
        // ads.
        receiver->ReciveChannelInitResult(std::string(PlatformMSG::SUCCESS_MSG));
    }
    AdSdk::Current().Init();
}

void QuillmereChannelTool::Login(LoginType platform)
{
    BDebug::LogWarning("QuillmereChannelTool: no SDK log-in in this channel");
    if (IChannelResultReceiver* receiver = Receiver())
    {
        // The failure is still delivered, so whoever waits for the log-in gets an answer.
        // Login(LoginType::Facebook) yields code "1", token "0" and loginType 3.
        LoginResultMsg result(std::string(PlatformMSG::FAIL_MSG), "0");
        result.loginType = static_cast<std::int32_t>(platform);
        receiver->ReciveChannelLoginResult(result);
    }
}

void QuillmereChannelTool::CheckChannelUpdate()
{
    if (IChannelResultReceiver* receiver = Receiver())
    {
        receiver->ReciveChannelCheckUpdateResult(std::string(PlatformMSG::SUCCESS_MSG));
    }
}

void QuillmereChannelTool::InitPayment(const std::vector<std::string>&,
                                       std::function<void(const std::string&)> complete)
{
    // Nothing has to be set up, so the answer comes before this method returns; the caller must be
    // ready for it by then.
    if (complete)
    {
        complete(std::string(PlatformMSG::SUCCESS_MSG));
    }
}

void QuillmereChannelTool::ExitChannel()
{
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::ONPRESSCANCELKEY);
}

void QuillmereChannelTool::ShowAD(std::int32_t adtype, AdCallback callback,
                                  const std::optional<std::map<std::string, std::string>>& rvParams,
                                  const std::optional<std::string>& placement)
{
    AdSdk::Current().Show(
        adtype,
        [callback = std::move(callback)](std::int32_t result, std::int32_t error)
        {
            if (callback)
            {
                callback(result, error);
            }
        },
        rvParams, placement);
}

bool QuillmereChannelTool::HasAD(std::int32_t adtype)
{
    return AdSdk::Current().HasAd(adtype);
}

void QuillmereChannelTool::OnApplicationRealPause(bool isPaused)
{
    AdSdk::Current().OnApplicationPause(isPaused);
}

}  // namespace Quillmere::Platform
