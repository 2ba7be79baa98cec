#include "app/shell/DesktopPlatform.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/MonoUtils.h"

#include "platform/analytics/LogAppActivedEvent.h"


namespace Quillmere::Platform
{

namespace
{

const char* ChannelName(int channel)
{
    switch (channel)
    {
        case 1:
            return "Quillmere";
        case 4:
            return "GooglePlay";
        case 5:
            return "AppleStore";
        default:
            return "Unknown";
    }
}

dm::engine::loop::Routine NextFrame(std::function<void()> work)
{
    co_await dm::engine::loop::WaitFrame();
    work();
}

}  // namespace

void DesktopPlatform::InitPlatform(int channel)
{
    channel_ = channel;
    BDebug::Log(std::string("CurrentPackageChannel:") + ChannelName(channel));
}

void DesktopPlatform::RequestAuthority(std::function<void()> done)
{
    if (done)
    {
        done();
    }
}

void DesktopPlatform::InitDeviceInfo(std::function<void()> done)
{
    if (done)
    {
        done();
    }
}

void DesktopPlatform::InitChannel()
{
    const std::string answer = def_.channelAnswer;
    auto publish = [answer]
    {
        BDebug::Log("ReciveChannelInitResult:" + answer);
        Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::RECIVECHANNELINITRESULT,
                                                std::any(answer));
    };
    if (MonoUtils::StartMonoCoroutine(NextFrame(publish)).IsNull())
    {
        publish();
    }
}

void DesktopPlatform::ExitKillGame()
{
    if (def_.quit)
    {
        def_.quit();
    }
}

std::string DesktopPlatform::GetDeviceID()
{
    return def_.device != nullptr ? def_.device->DeviceUniqueIdentifier() : std::string();
}

void DesktopPlatform::GetADID(std::function<void(const std::string&)> answer)
{
    // Off the store channel the advertising id is the device's own id.
    if (answer)
    {
        answer(GetDeviceID());
    }
}

void DesktopPlatform::OpenStorePage(int channel)
{
    std::string url;
    if (channel == 4)
    {
        url = "https://play.google.com/store/apps/details?id=" + def_.bundleId;
    }
    else if (channel == 5)
    {
        url = "https://apps.apple.com/app/" + def_.bundleId;
    }
    if (!url.empty() && def_.urlOpener != nullptr)
    {
        def_.urlOpener->OpenUrl(url);
    }
}

void DesktopPlatform::TrackDeviceActivated(bool resuming)
{
    Quillmere::Core::LogAppActivedEvent::TrackDeviceActivedEvent(resuming);
}

}  // namespace Quillmere::Platform
