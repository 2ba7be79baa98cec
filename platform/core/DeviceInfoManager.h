#pragma once

#include "core/pools/Singleton.h"

#include "platform/core/JavaBridge.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillmere::Core
{

/// What the game shows or sends of the device: the notch for the screen layout, the advertising id, a
/// battery tick every 61 seconds, the gateway's average ping (over eight samples) for the signal
/// icons, and the UI font's texel size for the shaders. All class-wide. Main thread.
class DeviceInfoManager : public Singleton<DeviceInfoManager>
{
public:
    static constexpr std::int32_t BATTERY_UPDATE_TIME = 60;
    static constexpr std::int32_t RTT_UPDATE_TIME = 8;

    /// The advertising id; "null" when none could be had.
    static inline std::string deviceADID;
    static inline std::optional<std::string> deviceAndroidID;

    /// What the manager reads and writes of the render layer and start-up (the host fills them).
    struct Seams
    {
        /// The global shader vector of that name.
        std::function<void(std::string_view name, std::array<float, 4> value)> setGlobalVector;
        /// The pixel size of the settings' UI font's texture; none without a font.
        std::function<std::optional<std::pair<int, int>>()> fontTextureSize;
        /// The advertising identifier start-up obtained; empty when none.
        std::function<std::string()> startupAdvertisingId;
        /// The device's battery level, 0 to 1, negative when it cannot tell.
        std::function<float()> batteryLevel;
        /// Whether the game runs on Android (its Android id is read then).
        bool android = false;
    };
    static void SetSeams(Seams seams);
    /// Forgets the state and the registrations (tests, a restart).
    static void Reset();

    /// The notch adaptation, the second tick, the ping listener, the font vector and the advertising id,
    /// then `complete` (start-up does not wait for the advertising id).
    static void Init(std::function<void()> complete);
    static void SecondTick();
    static void OnPingRTTHandler(std::int32_t rtt);
    /// The eighth sample's successor publishes the average of the eight before it.
    static void AddRTTTime(std::int32_t rttTime);
    /// [width, height] of the notch; nothing for an answer of fewer than two whole numbers.
    static void GetNotchWH(std::function<void(std::array<std::int32_t, 2>)> callback);
    static std::int32_t GetCacheRTTTime() { return _cacheRTTSpeed; }
    /// The battery level the device reports (0 to 1); negative when it cannot tell or nobody asked it.
    static float BatteryLevel();
    static std::array<float, 2> FontTexelSize() { return _fontTexlSize; }

private:
    static void ApplyFontVector();

    static inline std::int32_t _batteryCounter = 0;
    static inline std::int32_t _rttalltime = 0;
    static inline std::int32_t _rttcount = 0;
    static inline std::int32_t _cacheRTTSpeed = 20;
    static inline std::array<float, 2> _fontTexlSize{1.0f / 512.0f, 1.0f / 512.0f};
};

}  // namespace Quillmere::Core

namespace Drakmoor2::Plugins
{

/// The address family of a server address. This build asks for IPv4 and keeps the address as given.
class Feature
{
public:
    static constexpr std::string_view IPV6 = "ipv6";
    static constexpr std::string_view IPV4 = "ipv4";

    enum class AddressFamily
    {
        InterNetwork,
        InterNetworkV6,
    };

    static Feature& instance();

    /// `newServerIp` = the address, `ipType` = "ipv4" unless the lookup answers "ipv6" with an address.
    void getIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                   std::string& ipType) const;
    void getTcpIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                      AddressFamily& mIPType) const;
    /// The any-address of the family: "0.0.0.0" or "::".
    void getUdpIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                      std::string& ipAddress) const;
    /// The host, "&&" and the family word.
    static std::string GetIPv6(const std::string& mHost, const std::string& mPort);
    std::string getNetType() const { return isWIFI ? "wifi" : "mobile_network"; }

    /// The state of the Android expansion file.
    enum class ObbState
    {
        Exists = 0,
        NoExists = 1,
        NoObbVersion = 2,
    };
    /// What the start operation reads of the device.
    struct DeviceFacts
    {
        bool localAreaNetwork = false;
        std::string deviceModel;
        std::string operatingSystem;
    };
    /// The engine's Android activity, whose static methods the calls below reach.
    static constexpr std::string_view kActivityClass = "com.quillmere.drakmoor.GameActivity";

    /// The start operation: the device's facts, then the activity's device UUID and expansion-file
    /// state. Off Android the activity answers neither: the error is logged and the defaults stay.
    void Start(const DeviceFacts& facts);
    /// The engine's answer to the advertising-id request; the log says whether one came, not which.
    void GetAdvertisingId(const std::string& id, bool trackingEnabled, const std::string& errorMsg);
    void LoadUUID();
    const std::string& UUID() const { return _uuid; }

    /// The activity's static method of that name with the arguments; the class handle is let go
    /// afterwards. A Java error (always, off Android) goes to the caller.
    static Quillmere::Platform::JavaValue SendMessage(
        const std::string& methodname, const std::vector<Quillmere::Platform::JavaValue>& args);
    // The activity's own calls, which nothing in the game makes.
    static Quillmere::Platform::JavaValue getObbState() { return SendMessage("getObbState", {}); }
    static Quillmere::Platform::JavaValue getUUID() { return SendMessage("getUUID", {}); }
    static Quillmere::Platform::JavaValue getOtherAppPlayMusic()
    {
        return SendMessage("getOtherAppPlayMusic", {});
    }
    static Quillmere::Platform::JavaValue getAppStartBackgroundPlayMusicState()
    {
        return SendMessage("getAppStartBackgroundPlayMusicState", {});
    }
    static Quillmere::Platform::JavaValue copyIdToClipboard(const std::string& id)
    {
        return SendMessage("copyIdToClipboard", {id});
    }
    Quillmere::Platform::JavaValue copyAssetBunle2Phone(const std::string& path) const
    {
        return SendMessage("copyAssetBunle2Phone", {path});
    }
    static Quillmere::Platform::JavaValue requestAudioFoce() { return SendMessage("requestAudioFoce", {}); }
    static Quillmere::Platform::JavaValue abandonAudioFoce() { return SendMessage("abandonAudioFoce", {}); }
    static Quillmere::Platform::JavaValue getObbMd5() { return SendMessage("getObbMD5", {}); }
    static Quillmere::Platform::JavaValue ShowObbDownloadCompleteTip()
    {
        return SendMessage("ShowObbFileComplete", {});
    }
    static Quillmere::Platform::JavaValue ShowObbDownloadTip()
    {
        return SendMessage("ShowObbDownloadTip", {});
    }
    static Quillmere::Platform::JavaValue ShowObbDownloadTipOnWIFI()
    {
        return SendMessage("ShowObbDownloadTipOnWIFI", {});
    }

    bool isWIFI = false;
    std::string advertisingId;
    std::string deviceModel;
    std::string operatingSystem;
    bool isShowFPS = false;
    bool isShowPing = false;
    ObbState _ObbState = ObbState::Exists;

private:
    std::string _uuid;
};

}  // namespace Drakmoor2::Plugins
