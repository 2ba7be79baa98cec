#pragma once

#include "engine/platform/DeviceInfo.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace dm::engine::platform
{

/// Settings of a headless device; an empty optional takes the value from this machine.
struct HeadlessDeviceDef
{
    Reachability reachability = Reachability::ViaLocalAreaNetwork;
    std::optional<std::string> deviceId;  ///< else derived from /etc/machine-id
    std::optional<std::string> language;  ///< else from LC_ALL, LC_MESSAGES, LANG
    ScreenMetrics screen;
    float batteryLevel = 1.0f;
    /// A folder of power supplies as Linux lists them ("/sys/class/power_supply"): when set, the battery
    /// level is read from its batteries each time it is asked, and `batteryLevel` answers only while
    /// none of them reads.
    std::optional<std::filesystem::path> powerSupplies;
};

/// Where Linux lists the machine's power supplies.
inline const std::filesystem::path kMachinePowerSupplies = "/sys/class/power_supply";

/// The device of a Linux run: every answer settable, by the host or a test; the setters are the host
/// side and the DeviceInfo base is what game code gets.
class HeadlessDevice final : public DeviceInfo
{
public:
    explicit HeadlessDevice(const HeadlessDeviceDef& def = {});

    Reachability InternetReachability() const override;
    std::string DeviceUniqueIdentifier() const override;
    std::string SystemLanguage() const override;
    ScreenMetrics Screen() const override;
    float BatteryLevel() const override;
    std::string DeviceModel() const override { return "Linux desktop"; }
    std::string OperatingSystem() const override;
    std::string GraphicsDeviceName() const override { return "headless"; }
    int SystemMemorySize() const override;

    void SetReachability(Reachability reachability);
    void SetDeviceUniqueIdentifier(std::string id);
    void SetSystemLanguage(std::string name);
    void SetScreen(const ScreenMetrics& screen);
    /// Clamped to 0..1; a value that is not a number means "cannot tell" (-1). Where power supplies
    /// are read, this is the answer while no battery reads.
    void SetBatteryLevel(float level);

    /// Language name for a POSIX locale such as "zh_CN.UTF-8", "pt_BR" or "fr"; "Unknown" when the
    /// language is not one we know, "English" for the C and POSIX locales.
    static std::string LanguageFromLocale(std::string_view locale);
    /// A stable id from a machine id: a keyed hash, so the machine id itself never leaves the device.
    /// Empty when `machineId` is empty.
    static std::string DeviceIdFromMachineId(std::string_view machineId);
    /// The charge of the batteries in a power-supply folder (0 to 1, their mean): each entry whose
    /// "type" is "Battery" and that is present gives its "capacity" (a whole percent, 0 to 100), or
    /// full when it has none but its "status" is "Full". Empty when no battery gives a level. Only
    /// small regular files are read (a FIFO or device in their place is skipped), at most 64 entries.
    static std::optional<float> BatteryLevelFromSupplies(const std::filesystem::path& folder);

private:
    mutable std::mutex mutex_;
    Reachability reachability_;  // guarded by mutex_, as is everything below
    // Made when first asked for: the keyed hash starts OpenSSL's providers, which a battle never needs.
    mutable std::optional<std::string> deviceId_;
    std::string language_;
    ScreenMetrics screen_;
    float batteryLevel_;
    std::optional<std::filesystem::path> powerSupplies_;
};

}  // namespace dm::engine::platform
