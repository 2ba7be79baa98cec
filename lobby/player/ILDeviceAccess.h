#pragma once

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/UrlOpener.h"

#include "platform/core/PlatformObjectHider.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

/// How this run found the device id.
struct ILDeviceIdOrigin
{
    /// Made by this run: no account made before is found by it.
    bool created = false;
    /// The stored id is protected but did not open: it is kept until the player starts over.
    bool unopened = false;
};

/// What a test binds in place of the shell's device.
struct ILDeviceBinding
{
    dm::engine::platform::UrlOpener* browser = nullptr;
    const dm::engine::platform::DeviceInfo* device = nullptr;
    std::optional<Gyrefist::Common::PlatformTools::RuntimePlatform> runtime;
    std::optional<bool> appleSignIn;
    std::optional<ILDeviceIdOrigin> deviceIdOrigin;
};

/// What the account windows and the log-in request read of the device: the browser, the device's
/// facts, the platform the build runs on and whether Sign in with Apple is there. The shell's platform
/// answers unless a test binds its own. Main thread.
class ILDeviceAccess
{
public:
    using RuntimePlatform = Gyrefist::Common::PlatformTools::RuntimePlatform;

    /// Replaces what is given; an empty binding goes back to the shell's.
    static void Bind(ILDeviceBinding binding) { binding_ = binding; }

    /// Null when neither a binding nor the shell has one.
    static dm::engine::platform::UrlOpener* Browser();
    static const dm::engine::platform::DeviceInfo* Device();
    static RuntimePlatform Runtime();
    /// The log-in type of the runtime's own platform account: 2 (Google Play) on Android, 4 (Apple) on an
    /// iPhone, none elsewhere.
    static std::optional<std::int32_t> PlatformLoginType();
    static bool SupportsAppleSignIn();
    /// The guest's credential: the platform's device id, else the shell's (the configured custom id or
    /// the device's own). A secret: never logged.
    static std::string DeviceID();
    /// How this run found DeviceID (the shell's answer; none made without a shell).
    static ILDeviceIdOrigin DeviceIDOrigin();

    /// Opens the page in the browser: only an https address with a host (addresses come from
    /// translations, tables and the server); anything else, or no browser, is refused and logged.
    static bool OpenURL(std::string_view url);

private:
    static inline ILDeviceBinding binding_;
};

}  // namespace Quillmere::UI
