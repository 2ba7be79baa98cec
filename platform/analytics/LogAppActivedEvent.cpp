/*
 * Sends "app_open" with device facts and keeps the time of the first open in local storage.
 * TrackDeviceActivedEvent first asks storage whether a record exists, then lets ReadLocalData
 * supply or create one, and finally fills the parameters and passes them to TrackMgr. The record
 * is cached in _data, whereas IsFirstOpen goes to storage each time, so the order of these two
 * calls matters.
 */
#include "platform/analytics/LogAppActivedEvent.h"

#include "core/storage/JsonRecord.h"
#include "core/storage/LocalStorage.h"
#include "core/time/TimeTool.h"

#include "platform/analytics/TrackMgr.h"
#include "platform/core/PlatformManager.h"

#include <utility>

namespace Quillmere::Core
{

void to_json(nlohmann::ordered_json& j, const LogAppActivedEventLocalData& record)
{
    j = nlohmann::ordered_json::object();
    j["first_open_time"] = record.first_open_time;
}

void from_json(const nlohmann::ordered_json& j, LogAppActivedEventLocalData& record)
{
    dm::core::JsonRecord::Read(j, "first_open_time", record.first_open_time);
}

namespace
{

LogAppActivedEvent::Host& TheHost()
{
    // Both functions start out empty, so each is tested before it is called.
    static LogAppActivedEvent::Host host;
    return host;
}

std::optional<LogAppActivedEventLocalData> Stored()
{
    return Quillmere::Tools::LocalStorage::ReadTable<LogAppActivedEventLocalData>(
        LogAppActivedEvent::LOGAPPACTIVEDEVENT);
}

}  // namespace

void LogAppActivedEvent::SetHost(Host host)
{
    TheHost() = std::move(host);
}

void LogAppActivedEvent::Reset()
{
    _data.reset();
}

bool LogAppActivedEvent::IsFirstOpen()
{
    // Ignores _data on purpose of the answer: a record that is held but was never written still
    // counts as a first open.
    return !Stored().has_value();
}

const LogAppActivedEventLocalData& LogAppActivedEvent::ReadLocalData()
{
    // Looks in memory, then in storage, and only then makes a record with the current time.
    if (!_data)
    {
        _data = Stored();
    }
    if (!_data)
    {
        _data = LogAppActivedEventLocalData{Drakmoor2::Tools::TimeTool::UtcNowStampMillisec()};
        // The result is not checked: after a failed write the record still serves this run, and
        // the next IsFirstOpen answers true again.
        SaveLocalData();
    }
    return *_data;
}

bool LogAppActivedEvent::SaveLocalData()
{
    // Also false when no record is held, in which case nothing is written.
    return _data && Quillmere::Tools::LocalStorage::WriteTable(*_data, LOGAPPACTIVEDEVENT);
}

void LogAppActivedEvent::TrackDeviceActivedEvent(bool isResumingFromBackground)
{
    // Must be taken before ReadLocalData, which stores a record and would turn the answer to
    // false.
    const bool first = IsFirstOpen();
    if (first && isResumingFromBackground)
    {
        // Leaves before a record is made, so the next real start is still reported as the first
        // open.
        return;
    }
    // A record that could not be read is made again, so the first open is the one stored now.
    if (first)
    {
        _data.reset();
    }
    const LogAppActivedEventLocalData& record = ReadLocalData();
    // Without a host function the facts are empty strings and zeros, and the keys below are sent
    // all the same.
    const DeviceFacts facts = TheHost().device ? TheHost().device() : DeviceFacts{};
    const std::string advertising = TheHost().advertisingIdentifier ? TheHost().advertisingIdentifier() : "";

    auto& p = TrackMgr::UseParams();
    p["is_first_open"] = first;
    p["is_resuming_from_background"] = isResumingFromBackground;
    p["first_open_time"] = record.first_open_time;
    p[std::string(TrackMgr::kDeviceIdKey)] = TrackMgr::DeviceDistinctId();
    p["advertising_identifier"] = TrackMgr::AnalyticsAdvertisingId(advertising);
    p["advertising_identifier_vendor"] = "";
    p["bundle_id"] = Quillmere::Platform::HostFacts::BundleId();
    p["device_name"] = facts.deviceName;
    p["processor_type"] = facts.processorType;
    p["processor_frequency"] = facts.processorFrequency;
    p["processor_count"] = facts.processorCount;
    p["system_memory_size"] = facts.systemMemorySize;
    p["graphics_memory_size"] = facts.graphicsMemorySize;
    p["graphics_device_name"] = facts.graphicsDeviceName;
    p["graphics_device_vendor"] = facts.graphicsDeviceVendor;
    p["graphics_device_type"] = facts.graphicsDeviceType;
    p["graphics_device_version"] = facts.graphicsDeviceVersion;
    p["graphics_shader_level"] = facts.graphicsShaderLevel;
    p["screen_width"] = facts.screenWidth;
    p["screen_height"] = facts.screenHeight;
    p["screen_refresh"] = facts.screenRefresh;
    p["screen_dpi"] = facts.screenDpi;
    TrackMgr::Track("app_open", p);
}

}  // namespace Quillmere::Core
