#pragma once

#include <cstdint>
#include <string>

namespace dm::engine::platform
{

enum class Reachability : std::uint8_t
{
    NotReachable,
    ViaCarrierDataNetwork,
    ViaLocalAreaNetwork,  ///< Wi-Fi or cable
};

enum class ScreenOrientation : std::uint8_t
{
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
};

/// Rectangle in pixels, origin at the bottom left of the screen.
struct ScreenRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct ScreenMetrics
{
    int width = 1920;  ///< pixels
    int height = 1080;
    float dpi = 160.0f;
    /// The part of the screen no notch or rounded corner covers; empty means the whole screen.
    ScreenRect safeArea;
    int notchWidth = 0;  ///< pixels, 0 when there is no notch
    int notchHeight = 0;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;

    /// The safe area, or the whole screen when none is set.
    ScreenRect EffectiveSafeArea() const;
};

/// What game code may ask of the device. Every call may come from any thread.
class DeviceInfo
{
public:
    virtual ~DeviceInfo() = default;

    virtual Reachability InternetReachability() const = 0;
    /// Stable per device. A secret: never log or show it.
    virtual std::string DeviceUniqueIdentifier() const = 0;
    /// Language name such as "English", "ChineseSimplified" or "French"; "Unknown" when not known.
    virtual std::string SystemLanguage() const = 0;
    virtual ScreenMetrics Screen() const = 0;
    /// 0..1, or -1 when the device cannot tell.
    virtual float BatteryLevel() const = 0;
    virtual std::string DeviceModel() const = 0;
    virtual std::string OperatingSystem() const = 0;
    virtual std::string GraphicsDeviceName() const = 0;
    /// Megabytes of main memory.
    virtual int SystemMemorySize() const = 0;
};

}  // namespace dm::engine::platform
