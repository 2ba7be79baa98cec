#pragma once

#include <functional>
#include <string>

namespace Quillmere::Platform
{

/// What start-up asks of the platform bridges (store and log-in channel, permissions, device facts,
/// the store page, leaving the app). Answers may come later, on the main thread; the channel's answer
/// arrives as the string event "ReciveChannelInitResult" with the result text as its payload ("0" is
/// success).
class StartupPlatform
{
public:
    virtual ~StartupPlatform() = default;
    /// Chooses the platform layer for the sales channel (`pchannelId`).
    virtual void InitPlatform(int channel) = 0;
    virtual void RequestAuthority(std::function<void()> done) = 0;
    /// Screen adaptation and the device's ids; `done` when ready.
    virtual void InitDeviceInfo(std::function<void()> done) = 0;
    virtual void InitChannel() = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    virtual void OnApplicationRealPause(bool paused) = 0;
    /// Leaves the app.
    virtual void ExitKillGame() = 0;
    /// A secret: never logged or shown.
    virtual std::string GetDeviceID() = 0;
    virtual void GetADID(std::function<void(const std::string&)> answer) = 0;
    /// The store page of the app on this sales channel; nothing on a channel without a store.
    virtual void OpenStorePage(int channel) = 0;
    /// The analytics event "app_open"; nothing for a resume on the first open.
    virtual void TrackDeviceActivated(bool resuming) = 0;
};

}  // namespace Quillmere::Platform
