#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::Core
{

/// The first-open record, stored as the text table "LOGAPPACTIVEDEVENT".
struct LogAppActivedEventLocalData
{
    /// Milliseconds since 1970 UTC by the device's clock when the record was made.
    std::int64_t first_open_time = 0;
};

/// "app_open" when the application starts and whenever it comes back to the foreground, and the
/// first-open record on the device. Main thread.
class LogAppActivedEvent
{
public:
    static constexpr std::string_view LOGAPPACTIVEDEVENT = "LOGAPPACTIVEDEVENT";

    /// The device facts "app_open" carries.
    struct DeviceFacts
    {
        std::string deviceName;
        std::string processorType;
        std::int32_t processorFrequency = 0;  ///< MHz
        std::int32_t processorCount = 0;
        std::int32_t systemMemorySize = 0;  ///< MB
        std::int32_t graphicsMemorySize = 0;
        std::string graphicsDeviceName;
        std::string graphicsDeviceVendor;
        std::string graphicsDeviceType;
        std::string graphicsDeviceVersion;
        std::int32_t graphicsShaderLevel = 0;
        std::int32_t screenWidth = 0;
        std::int32_t screenHeight = 0;
        std::int32_t screenRefresh = 0;
        float screenDpi = 0.0f;
    };
    struct Host
    {
        std::function<DeviceFacts()> device;
        /// The advertising id start-up fetched; empty until known.
        std::function<std::string()> advertisingIdentifier;
    };
    static void SetHost(Host host);
    /// Forgets the record held (tests, a restart).
    static void Reset();

    /// Nothing for a return from the background before the first open was recorded.
    static void TrackDeviceActivedEvent(bool isResumingFromBackground);
    /// No readable record stored.
    static bool IsFirstOpen();
    /// The record held, read or made (and stored at once) when none is held.
    static const LogAppActivedEventLocalData& ReadLocalData();
    /// False when the table could not be written.
    static bool SaveLocalData();

private:
    static inline std::optional<LogAppActivedEventLocalData> _data;
};

}  // namespace Quillmere::Core
