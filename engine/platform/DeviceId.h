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
    /// The stored id is protected but does not open (its key lost or damaged): it is left as it is,
    /// and the id made here serves this run only until KeepDeviceId stores it.
    bool unopened = false;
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
/// stored is read once and replaced by its protected form. A stored value that is neither is replaced.
/// One that is protected but does not open is not touched (the reason in `error`, `unopened` set):
/// a restored key opens it again.
DeviceIdResult LoadOrCreateDeviceId(Preferences& preferences, ISecretStore& secrets);

/// Stores `id` as the device's id from now on (the player started over after the stored one did not
/// open): a stored value that does not open is first kept aside under "device_id.unopened" (the
/// first free of ".unopened", ".unopened.2", ...). False with `error` when it cannot be kept.
bool KeepDeviceId(Preferences& preferences, ISecretStore& secrets, std::string_view id, std::string& error);

/// Whether the text has the form of a device id.
bool IsDeviceId(std::string_view text);

}  // namespace dm::engine::platform
