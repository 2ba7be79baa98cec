#pragma once

#include <string>
#include <string_view>

namespace dm::engine::platform
{

class ISecretStore;
class Preferences;

/// The device's own id as a run found it.
struct DeviceIdResult
{
    /// 32 lower-case hex digits (128 random bits). A secret: never log or show it.
    std::string id;
    /// Made by this run (the first on the device, or the stored one was damaged or does not open).
    bool created = false;
    /// A clear id of an older run, now kept enciphered in its place.
    bool migrated = false;
    /// What went wrong with the stored id or why the id could not be kept for the next run; the id
    /// still serves this one.
    std::string error;
};

/// The preferences key the id is kept under, and the purpose its protected form is bound to.
inline constexpr std::string_view kDeviceIdKey = "device_id";
inline constexpr std::string_view kDeviceIdPurpose = "prefs.device_id";

/// The id kept in the (loaded) preferences, or a new one from the system's secure random source,
/// saved at once. The id is the guest account's log-in token, so the preferences hold only its form
/// protected by `secrets` (made for kDeviceIdPurpose), never the id itself; a clear id an older run
/// stored is read once and replaced by its protected form. A stored value that is neither is replaced,
/// and one that does not open is replaced with the reason in `error`.
DeviceIdResult LoadOrCreateDeviceId(Preferences& preferences, ISecretStore& secrets);

/// Whether the text has the form of a device id.
bool IsDeviceId(std::string_view text);

}  // namespace dm::engine::platform
