/*
 * Keeps device facts current for the rest of the game, and answers address-family questions and
 * calls to the Android activity. Init asks the platform for the notch and the ids and hooks two
 * listeners; from then on the second tick drives the battery event and the font texel size, while
 * ping events feed a sum that becomes the cached average. The render layer and start-up are
 * reached through one shared set of callbacks, which must be filled before Init because Init reads
 * it at once. Feature's activity calls go through SendMessage to the Java bridge in use.
 */
#include "platform/core/DeviceInfoManager.h"

#include "core/events/EventDefine.h"
#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/util/AppConfig.h"

#include "platform/core/PlatformManager.h"

#include <cctype>
#include <charconv>

namespace Quillmere::Core
{

namespace
{

DeviceInfoManager::Seams& TheSeams()
{
    static DeviceInfoManager::Seams seams;
    return seams;
}

constexpr std::string_view kFontVector = "_FontTexlSize";
constexpr std::string_view kBatteryEvent = "OnBatteryInfoChange";
constexpr std::string_view kSpeedEvent = "OnWifiSpeedInfoChange";

// Accepts a number only when it uses up the whole trimmed text: " 44 " gives 44, while "44px",
// "+44", blank text and values beyond 32 bits give nothing.
std::optional<std::int32_t> Whole(std::string_view text)
{
    // The cast matters for bytes above 127: where char is signed they would be negative, which
    // std::isspace does not accept.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0)
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0)
    {
        text.remove_suffix(1);
    }
    std::int32_t value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failed != std::errc{} || end != text.data() + text.size())
    {
        return std::nullopt;
    }
    return value;
}

// Init and Reset both build the handler here, so adding and removing name the same function.
Action TickAction()
{
    return Action(&DeviceInfoManager::SecondTick);
}

EventManager<std::int32_t>::Handler PingHandler()
{
    return EventManager<std::int32_t>::Handler(&DeviceInfoManager::OnPingRTTHandler);
}

}  // namespace

// Replaces the whole set: a callback left empty in the new one is gone even if the old one had it.
void DeviceInfoManager::SetSeams(Seams seams)
{
    TheSeams() = std::move(seams);
}

float DeviceInfoManager::BatteryLevel()
{
    return TheSeams().batteryLevel ? TheSeams().batteryLevel() : -1.0f;
}

// Leaves the seams in place, so Init can run again without another SetSeams. The ping reads 20
// again until a full set of samples has been averaged.
void DeviceInfoManager::Reset()
{
    SecondTicker::RemoveHandler(TickAction());
    EventManager<std::int32_t>::UnRegister(Quillmere::Define::EventDefine::ON_PING_RTT, PingHandler());
    _batteryCounter = 0;
    _rttalltime = 0;
    _rttcount = 0;
    _cacheRTTSpeed = 20;
    _fontTexlSize = {1.0f / 512.0f, 1.0f / 512.0f};
    deviceADID.clear();
    deviceAndroidID.reset();
}

void DeviceInfoManager::ApplyFontVector()
{
    if (TheSeams().setGlobalVector)
    {
        TheSeams().setGlobalVector(kFontVector, {_fontTexlSize[0], _fontTexlSize[1], 0.0f, 0.0f});
    }
}

void DeviceInfoManager::Init(std::function<void()> complete)
{
    auto platform = Quillmere::Platform::PlatformManager::instance();
    // The notch adaptation: the app configuration takes the second number as the notch height.
    platform->GetNotchScreenSize(
        [](const std::string& answer)
        {
            Quillmere::Config::AppConfig::SetUIAdapt(answer, TheSeams().android,
                                                     dm::engine::platform::ScreenOrientation::LandscapeLeft);
        });
    SecondTicker::AddHandler(TickAction());
    EventManager<std::int32_t>::Register(Quillmere::Define::EventDefine::ON_PING_RTT, PingHandler());
    // Gives the shaders the default of 1/512 for now; the first tick that finds a font texture
    // replaces it.
    ApplyFontVector();
    if (TheSeams().android)
    {
        deviceAndroidID = platform->GetAndroidID();
    }
    platform->GetDeviceADID(
        [](const std::string& answer)
        {
            // The start-up identifier wins over the platform's answer. It is looked up only when
            // that answer arrives, so one obtained in the meantime still counts.
            const std::string early =
                TheSeams().startupAdvertisingId ? TheSeams().startupAdvertisingId() : "";
            if (!early.empty())
            {
                deviceADID = early;
                BDebug::Log("advertisingIdentifier：" + Quillmere::Platform::DescribedId(early));
                return;
            }
            // On the desktop the advertising id is the device id, the guest credential.
            BDebug::Log("获取到ADID：" + Quillmere::Platform::DescribedId(answer));
            deviceADID = answer.empty() ? "null" : answer;
        });
    if (complete)
    {
        complete();
    }
}

void DeviceInfoManager::SecondTick()
{
    _batteryCounter += 1;
    // The test is strict: ticks 1 to 60 leave the counter at 60 or below, and the 61st publishes
    // and starts over from 0.
    if (_batteryCounter > BATTERY_UPDATE_TIME)
    {
        _batteryCounter = 0;
        EventsManager::Publish(kBatteryEvent);
    }
    if (TheSeams().fontTextureSize)
    {
        // Both sides must be positive because each divides 1; otherwise the last texel size stays.
        // A 1024 by 512 texture gives about 0.00098 and 0.00195. Asking again on each tick picks
        // up a texture that has changed size.
        if (const auto size = TheSeams().fontTextureSize(); size && size->first > 0 && size->second > 0)
        {
            _fontTexlSize = {1.0f / static_cast<float>(size->first), 1.0f / static_cast<float>(size->second)};
            ApplyFontVector();
        }
    }
}

void DeviceInfoManager::OnPingRTTHandler(std::int32_t rtt)
{
    AddRTTTime(rtt);
}

void DeviceInfoManager::AddRTTTime(std::int32_t rttTime)
{
    // The check comes before the new sample is added, so that sample opens the next set instead of
    // joining the average. Eight samples adding up to 404 give 50 by whole-number division when
    // the ninth arrives; the ninth then leaves the count at 1.
    if (_rttcount >= RTT_UPDATE_TIME)
    {
        _cacheRTTSpeed = _rttalltime / RTT_UPDATE_TIME;
        _rttalltime = 0;
        _rttcount = 0;
        EventsManager::Publish(kSpeedEvent);
    }
    _rttalltime += rttTime;
    _rttcount += 1;
}

void DeviceInfoManager::GetNotchWH(std::function<void(std::array<std::int32_t, 2>)> callback)
{
    // The callback is moved into the lambda because the answer may come after this method has
    // returned.
    Quillmere::Platform::PlatformManager::instance()->GetNotchScreenSize(
        [callback = std::move(callback)](const std::string& answer)
        {
            if (answer.empty() || !callback)
            {
                return;
            }
            const auto items = Quillmere::Platform::SplitAtCommas(answer);
            if (items.size() < 2)
            {
                return;
            }
            const auto w = Whole(items[0]);
            const auto h = Whole(items[1]);
            // Unless both numbers parse, the callback is never called, so a caller must not wait
            // for it. "80, 44" gives {80, 44}, and further items are ignored.
            if (w && h)
            {
                callback({*w, *h});
            }
        });
}

}  // namespace Quillmere::Core

namespace Drakmoor2::Plugins
{

Feature& Feature::instance()
{
    static Feature feature;
    return feature;
}

std::string Feature::GetIPv6(const std::string& mHost, const std::string&)
{
    return mHost + "&&" + std::string(IPV4);
}

void Feature::getIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                        std::string& ipType) const
{
    newServerIp = serverIp;
    ipType = std::string(IPV4);
    const std::string answer = GetIPv6(serverIp, serverPorts);
    if (answer.empty())
    {
        return;
    }
    const auto split = answer.find("&&");
    if (split == std::string::npos)
    {
        return;
    }
    ipType = answer.substr(split + 2);
    if (ipType == IPV6)
    {
        newServerIp = answer.substr(0, split);
    }
}

// getIPType settles the address; this only turns its word into the enum, with InterNetwork for
// anything but "ipv6".
void Feature::getTcpIPType(const std::string& serverIp, const std::string& serverPorts,
                           std::string& newServerIp, AddressFamily& mIPType) const
{
    mIPType = AddressFamily::InterNetwork;
    newServerIp = serverIp;
    std::string type;
    getIPType(serverIp, serverPorts, newServerIp, type);
    if (type == IPV6)
    {
        mIPType = AddressFamily::InterNetworkV6;
    }
}

void Feature::getUdpIPType(const std::string& serverIp, const std::string& serverPorts,
                           std::string& newServerIp, std::string& ipAddress) const
{
    ipAddress = "0.0.0.0";
    newServerIp = serverIp;
    std::string type;
    getIPType(serverIp, serverPorts, newServerIp, type);
    if (type == IPV6)
    {
        ipAddress = "::";
    }
}

Quillmere::Platform::JavaValue Feature::SendMessage(const std::string& methodname,
                                                    const std::vector<Quillmere::Platform::JavaValue>& args)
{
    auto& java = Quillmere::Platform::JavaBridge::Current();
    // Stands outside the try block: if the lookup throws, there is no handle to release yet.
    const Quillmere::Platform::JavaObject activity = java.FindClass(std::string(kActivityClass));
    try
    {
        Quillmere::Platform::JavaValue answer = java.CallStatic(activity, methodname, args);
        java.Release(activity);
        return answer;
    }
    catch (...)
    {
        // Releases the handle on the failing path too, then passes the same exception on to the
        // caller.
        java.Release(activity);
        throw;
    }
}

void Feature::LoadUUID()
{
    _uuid = Quillmere::Platform::JavaText(getUUID());
}

// The facts are stored before the activity is asked, so they hold even when it cannot answer. The
// UUID comes first: if that call throws JavaError, the expansion-file state is not asked for.
// Other exception types are not caught here.
void Feature::Start(const DeviceFacts& facts)
{
    isWIFI = facts.localAreaNetwork;
    deviceModel = facts.deviceModel;
    operatingSystem = facts.operatingSystem;
    isShowFPS = false;
    isShowPing = false;
    try
    {
        LoadUUID();
        const std::string state = Quillmere::Platform::JavaText(getObbState());
        // Only the texts "1" and "2" change _ObbState. JavaText turns a non-text answer into an
        // empty string, so an integer 1 would change nothing.
        if (state == "1" || state == "2")
        {
            _ObbState = state == "1" ? ObbState::NoExists : ObbState::NoObbVersion;
        }
    }
    catch (const Quillmere::Platform::JavaError& error)
    {
        BDebug::Log(std::string("Feature: no activity answer: ") + error.what());
    }
}

// Only the id is kept; the tracking flag and the error text go no further than the log.
void Feature::GetAdvertisingId(const std::string& id, bool trackingEnabled, const std::string& errorMsg)
{
    advertisingId = id;
    // The id itself is a device secret.
    BDebug::Log(std::string("getAdvertisingId = ") + (id.empty() ? "(none)" : "(set)") +
                " trackingEnabled = " + (trackingEnabled ? "True" : "False") + "  errorMsg = " + errorMsg);
}

}  // namespace Drakmoor2::Plugins
