/*
 * Gathers analytics properties, strips secrets from them and passes them on, events and user
 * properties through PlatformManager, identity and super properties through the current
 * AnalyticsSink. A caller usually takes the shared object from UseParams, fills it and gives it to
 * Track, which adds a device id and masks values under secret keys. The shared objects and the
 * context are static and have no lock, so one event must be filled and sent before the next
 * begins.
 */
#include "platform/analytics/TrackMgr.h"

#include "core/crypto/Digest.h"

#include "platform/analytics/Redaction.h"
#include "platform/analytics/TrackConst.h"
#include "platform/core/PlatformManager.h"

#include <span>
#include <utility>

namespace Quillmere::Core
{

namespace
{

using Quillmere::Platform::AnalyticsSink;
using Quillmere::Platform::PlatformManager;

TrackMgr::Context& TheContext()
{
    static TrackMgr::Context context;
    return context;
}

TrackProperties& Shared()
{
    static TrackProperties params = TrackProperties::object();
    return params;
}

TrackProperties& SharedList()
{
    static TrackProperties list = TrackProperties::array();
    return list;
}

constexpr std::string_view kMask = "***";

}  // namespace

void TrackMgr::SetContext(Context context)
{
    TheContext() = std::move(context);
}

// Every call returns the same object, emptied, so an earlier reference loses its content. Fetch it
// once per event and call nothing that calls UseParams before Track.
TrackProperties& TrackMgr::UseParams()
{
    TrackProperties& params = Shared();
    // clear() keeps the table's storage, so refilling it allocates nothing once it has grown.
    if (params.is_object())
    {
        params.clear();
    }
    else
    {
        params = TrackProperties::object();
    }
    return params;
}

// A separate object from the one in UseParams, so a list can be built while the event's properties
// are being filled.
TrackProperties& TrackMgr::UseObjectArr()
{
    TrackProperties& list = SharedList();
    if (list.is_array())
    {
        list.clear();
    }
    else
    {
        list = TrackProperties::array();
    }
    return list;
}

const std::string& TrackMgr::ProjectId()
{
    return Quillmere::Platform::HostFacts::IsDevelopTesting() ? APPID_TEST : APPID_DIS;
}

std::string TrackMgr::AnonymousId(std::string_view secretId)
{
    // Without this check, all devices lacking an id would share the hash of the bare label and
    // look like one.
    if (secretId.empty())
    {
        return {};
    }
    // The label sets these ids apart from a plain SHA-256 of the same input; changing it would
    // change every id already reported.
    const std::string labelled = "drakmoor-analytics:" + std::string(secretId);
    const auto digest = dm::core::Digest::Sha256(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(labelled.data()), labelled.size()));
    // 32 hex digits are the first 128 of the digest's 256 bits.
    return dm::core::Digest::Hex(digest).substr(0, 32);
}

std::string TrackMgr::DeviceDistinctId()
{
    return AnonymousId(PlatformManager::GetDeviceID());
}

std::string TrackMgr::AnalyticsAdvertisingId(std::string_view advertisingId)
{
    const std::string device = PlatformManager::GetDeviceID();
    // Where the advertising id equals the device id, it is hashed to the same value as
    // DeviceDistinctId, so the raw device id is not sent under this key.
    if (!device.empty() && advertisingId == device)
    {
        return AnonymousId(advertisingId);
    }
    return std::string(advertisingId);
}

void TrackMgr::RedactSecretProperties(TrackProperties& properties)
{
    if (properties.is_array())
    {
        // Walks nested arrays and objects in place; a plain value that is neither ends the
        // recursion.
        for (auto& item : properties)
        {
            RedactSecretProperties(item);
        }
        return;
    }
    if (!properties.is_object())
    {
        return;
    }
    for (auto& [key, value] : properties.items())
    {
        // "#device_id" is this facade's own one-way id.
        if (key != kDeviceIdKey && NamesSecret(key))
        {
            // Replaces the value whatever its type, so a whole object under a secret key becomes
            // one string.
            value = kMask;
        }
        else
        {
            RedactSecretProperties(value);
        }
    }
}

void TrackMgr::Track(std::string_view event, TrackProperties* properties)
{
    static const TrackProperties none = TrackProperties::object();
    // Works on the caller's own object, which comes back with the device id added and its secrets
    // masked. An id already present is kept. A null pointer sends the empty object, without a
    // device id.
    if (properties != nullptr)
    {
        if (!properties->is_object())
        {
            *properties = TrackProperties::object();
        }
        if (!properties->contains(kDeviceIdKey))
        {
            (*properties)[std::string(kDeviceIdKey)] = DeviceDistinctId();
        }
        RedactSecretProperties(*properties);
    }
    PlatformManager::instance()->UploadEvent(std::string(event), properties != nullptr ? *properties : none,
                                             ProjectId());
}

void TrackMgr::TrackBattle(std::string_view action, TrackProperties& properties)
{
    // Overwrites any player_action the caller had set.
    properties[std::string(TrackConst::player_action)] = std::string(action);
    Track(TrackConst::battle_player_action, properties);
}

void TrackMgr::TrackNetworkException(std::string_view serverIp, std::string_view serverType,
                                     bool isConnectError, std::string_view exception,
                                     std::string_view exceptionMessage, std::int32_t errorCode)
{
    auto& p = UseParams();
    p["server_ip"] = std::string(serverIp);
    p["server_type"] = std::string(serverType);
    // The callback runs while the shared object is half filled, so it must not send an event
    // through UseParams itself.
    p["module_name"] = TheContext().moduleName ? TheContext().moduleName() : std::string();
    p["error_num"] = std::int32_t{1};
    p["is_connect_error"] = isConnectError;
    p["exception"] = RedactForAnalytics(exception, kMaxExceptionName);
    p["exception_message"] = RedactForAnalytics(exceptionMessage, kMaxExceptionMessage);
    p["error_code"] = std::to_string(errorCode);
    Track(TrackConst::APP_NET_EXCEPTION, p);
}

void TrackMgr::TrackAppException(bool fatal, std::string_view exception, std::string_view exceptionMessage,
                                 std::string_view /*callStack*/)
{
    // Uses an object of its own, so an exception reported while another event is being filled does
    // not empty the shared one.
    TrackProperties p = TrackProperties::object();
    p["view_name"] = TheContext().viewName ? TheContext().viewName() : std::string();
    p["module_name"] = TheContext().moduleName ? TheContext().moduleName() : std::string();
    p["error_num"] = std::int32_t{1};
    p["is_fatal"] = fatal;
    p["exception"] = RedactForAnalytics(exception, kMaxExceptionName);
    p["exception_message"] = RedactForAnalytics(exceptionMessage, kMaxExceptionMessage);
    Track(TrackConst::APP_EXCEPTION, p);
}

void TrackMgr::identify(std::string_view distinctId)
{
    // Without a current sink the call is dropped, not queued, so it has to be repeated once one
    // exists.
    if (AnalyticsSink* sink = AnalyticsSink::Current())
    {
        sink->EnableAutoTrack(ProjectId());
        sink->Identify(ProjectId(), AnonymousId(distinctId));
    }
}

void TrackMgr::Login(std::string_view accountId)
{
    if (AnalyticsSink* sink = AnalyticsSink::Current())
    {
        sink->Login(ProjectId(), accountId);
    }
}

void TrackMgr::SetSuperProperties(const TrackProperties& properties)
{
    // Masking writes in place and the caller's object is const, hence the copy.
    TrackProperties copy = properties;
    RedactSecretProperties(copy);
    if (AnalyticsSink* sink = AnalyticsSink::Current())
    {
        sink->SetSuperProperties(ProjectId(), copy);
    }
}

void TrackMgr::UserSet(const TrackProperties& properties)
{
    TrackProperties copy = properties;
    RedactSecretProperties(copy);
    PlatformManager::instance()->UploadUserSet(copy, ProjectId());
}

}  // namespace Quillmere::Core
