#pragma once

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/UrlOpener.h"

#include "app/shell/StartupPlatform.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Quillmere::Platform
{

/// The desktop platform layer: the platform facade with its desktop core (permissions at once, the
/// default channel, whose answer comes one frame later as a phone's bridge would send it), the device
/// info service, the store page in the browser and the host's quit; "app_open" is the analytics
/// facade's.
class DesktopPlatform final : public StartupPlatform
{
public:
    struct Def
    {
        const dm::engine::platform::DeviceInfo* device = nullptr;
        dm::engine::platform::UrlOpener* urlOpener = nullptr;
        std::function<void()> quit;
        std::string bundleId;
    };
    explicit DesktopPlatform(Def def) : def_(std::move(def)) {}

    void InitPlatform(int channel) override;
    void RequestAuthority(std::function<void()> done) override;
    void InitDeviceInfo(std::function<void()> done) override;
    void InitChannel() override;
    void OnApplicationPause(bool) override {}
    void OnApplicationRealPause(bool) override {}
    void ExitKillGame() override;
    std::string GetDeviceID() override;
    void GetADID(std::function<void(const std::string&)> answer) override;
    void OpenStorePage(int channel) override;
    void TrackDeviceActivated(bool resuming) override;

    int Channel() const { return channel_; }

private:
    Def def_;
    int channel_ = 0;
};

}  // namespace Quillmere::Platform
