#pragma once

#include <string>
#include <string_view>

namespace dm::engine::platform
{

class Preferences;

/// The device's own id as a run found it.
struct DeviceIdResult
{
    /// 32 lower-case hex digits (128 random bits). A secret: never log or show it.
    std::string id;
    /// Made by this run (the first on the device, or the stored one was damaged).
    bool created = false;
    /// Why a new id could not be kept for the next run; the id still serves this one.
    std::string error;
};

/// The preferences key the id is kept under.
inline constexpr std::string_view kDeviceIdKey = "device_id";

/// The id kept in the (loaded) preferences, or a new one from the system's secure random source,
/// saved at once: the preferences file is written with mode 0600, so only the device's user reads it.
/// A stored value that is not 32 hex digits is replaced.
DeviceIdResult LoadOrCreateDeviceId(Preferences& preferences);

/// Whether the text has the form of a device id.
bool IsDeviceId(std::string_view text);

}  // namespace dm::engine::platform
