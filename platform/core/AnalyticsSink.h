#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace Quillmere::Platform
{

/// An analytics event's properties, in the order they were added.
using TrackProperties = nlohmann::ordered_json;

/// The analytics service: every call names the analytics project by its id. It must not block the
/// caller (the main thread) and keeps nothing of the properties after the call returns. Main thread.
class AnalyticsSink
{
public:
    virtual ~AnalyticsSink() = default;
    virtual void Track(std::string_view appId, std::string_view event, const TrackProperties& properties) = 0;
    virtual void UserSet(std::string_view appId, const TrackProperties& properties) = 0;
    virtual void Identify(std::string_view appId, std::string_view distinctId) = 0;
    virtual void Login(std::string_view appId, std::string_view accountId) = 0;
    virtual void SetSuperProperties(std::string_view appId, const TrackProperties& properties) = 0;
    /// The automatic events (start, end, crash, install).
    virtual void EnableAutoTrack(std::string_view appId) = 0;

    /// The service in use; null when there is none, and the call is dropped.
    static AnalyticsSink* Current();
    /// Not owned; null goes back to none.
    static void Use(AnalyticsSink* sink);
};

}  // namespace Quillmere::Platform
