#pragma once

#include <functional>
#include <string>

namespace Quillmere::Platform
{

/// The iOS build's native side, as far as the game asks it: the device UUID (answered later through
/// the iOS core's receiver "ReciveUUID"), the tracking-authorisation request, the advertising
/// identifier, the device model and the URL opener. Answers come on the main thread.
class NativeBridge
{
public:
    using AdvertisingIdAnswer =
        std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;

    virtual ~NativeBridge() = default;
    virtual void RequestUUID() = 0;
    /// Calls `answered` exactly once.
    virtual void RequestTrackingAuthorization(std::function<void()> answered) = 0;
    virtual void RequestAdvertisingIdentifier(AdvertisingIdAnswer answer) = 0;
    virtual std::string DeviceModel() = 0;
    virtual void OpenURL(const std::string& url) = 0;

    /// The bridge in use (never null: off iOS, one that has no native side).
    static NativeBridge& Current();
    /// Not owned; null goes back to none.
    static void Use(NativeBridge* bridge);
};

/// No native side: no UUID ever comes, the tracking request is answered at once, the advertising id is
/// empty with the error "not available".
class NoNativeBridge final : public NativeBridge
{
public:
    void RequestUUID() override {}
    void RequestTrackingAuthorization(std::function<void()> answered) override
    {
        if (answered)
        {
            answered();
        }
    }
    void RequestAdvertisingIdentifier(AdvertisingIdAnswer answer) override
    {
        if (answer)
        {
            answer({}, false, "not available");
        }
    }
    std::string DeviceModel() override { return {}; }
    void OpenURL(const std::string&) override {}
};

}  // namespace Quillmere::Platform
