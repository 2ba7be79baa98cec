#pragma once

#include "platform/core/AnalyticsSink.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Quillmere::Core
{

using TrackProperties = Quillmere::Platform::TrackProperties;

/// The one entry to the analytics service. Every event is a name and a property table; builders fill
/// the shared table (UseParams) and send it before anything else asks for it. The project is chosen by
/// the channel configuration's development-testing flag on every call. Nothing that leaves through it
/// is a secret in the clear: the device id goes out only as a one-way id, values under keys that name
/// a secret ("...token", "receipt", "signature", ...) become "***", and exception texts are redacted
/// and cut. Main thread.
class TrackMgr
{
public:
    TrackMgr() = delete;

    /// The release and the development analytics projects (deployment values).
    static inline std::string APPID_DIS = "0123456789abcdef0123456789abcdef";
    static inline std::string APPID_TEST = "fedcba9876543210fedcba9876543210";
    static constexpr std::size_t kMaxExceptionName = 128;
    static constexpr std::size_t kMaxExceptionMessage = 1024;
    static constexpr std::string_view kDeviceIdKey = "#device_id";

    /// What the facade reads of the start-up road for the exception events.
    struct Context
    {
        /// The current view's name and module event.
        std::function<std::string()> viewName;
        std::function<std::string()> moduleName;
    };
    static void SetContext(Context context);

    /// The shared property table, emptied.
    static TrackProperties& UseParams();
    /// The shared list for list-valued properties, emptied.
    static TrackProperties& UseObjectArr();

    /// Adds "#device_id" when missing, then uploads the event through the platform facade. A null
    /// table uploads the event without properties.
    static void Track(std::string_view event, TrackProperties* properties);
    static void Track(std::string_view event, TrackProperties& properties) { Track(event, &properties); }
    /// "player_action" = the action (replacing one already there), then "battle_player_action".
    static void TrackBattle(std::string_view action, TrackProperties& properties);
    static void TrackNetworkException(std::string_view serverIp, std::string_view serverType,
                                      bool isConnectError, std::string_view exception,
                                      std::string_view exceptionMessage, std::int32_t errorCode);
    /// Built in a table of its own, so a call never disturbs an event being filled.
    static void TrackAppException(bool fatal, std::string_view exception, std::string_view exceptionMessage,
                                  std::string_view callStack);
    /// Switches the automatic events on, then identifies the user by the one-way form of the id.
    static void identify(std::string_view distinctId);
    static void Login(std::string_view accountId);
    static void SetSuperProperties(const TrackProperties& properties);
    static void UserSet(const TrackProperties& properties);

    /// APPID_TEST while the channel configuration is a development-testing one, else APPID_DIS.
    static const std::string& ProjectId();
    /// The id analytics carries for a secret id (the device id, an account token): SHA-256 over a
    /// fixed label and the id, 32 hex digits; empty for an empty id.
    static std::string AnonymousId(std::string_view secretId);
    /// The one-way id of the facade's device id.
    static std::string DeviceDistinctId();
    /// The advertising id as analytics may carry it: a stand-in that is the device id goes out in its
    /// one-way form, a real advertising id as it is.
    static std::string AnalyticsAdvertisingId(std::string_view advertisingId);
    /// Masks, in place and at every depth, the values under keys that name a secret.
    static void RedactSecretProperties(TrackProperties& properties);
};

}  // namespace Quillmere::Core
