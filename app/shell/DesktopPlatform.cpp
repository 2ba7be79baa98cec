#include "app/shell/DesktopPlatform.h"

#include "core/util/MonoUtils.h"

#include "platform/analytics/LogAppActivedEvent.h"
#include "platform/core/DeviceInfoManager.h"
#include "platform/core/PlatformManager.h"

namespace Quillmere::Platform
{

namespace
{

dm::engine::loop::Routine NextFrame(std::function<void()> work)
{
    co_await dm::engine::loop::WaitFrame();
    work();
}

}  // namespace

void DesktopPlatform::InitPlatform(int channel)
{
    channel_ = channel;
    PlatformManager::instance()->InitPlatform();
}

void DesktopPlatform::RequestAuthority(std::function<void()> done)
{
    PlatformManager::instance()->RequestAuthority(std::move(done));
}

void DesktopPlatform::InitDeviceInfo(std::function<void()> done)
{
    Quillmere::Core::DeviceInfoManager::Init(std::move(done));
}

void DesktopPlatform::InitChannel()
{
    // One frame later, as a phone's bridge answers; the channel core hands its result to the platform core.
    auto ask = [] { PlatformManager::instance()->InitChannel(); };
    if (MonoUtils::StartMonoCoroutine(NextFrame(ask)).IsNull())
    {
        ask();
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
