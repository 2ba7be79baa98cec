#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Quillmere::Core
{

/// Where analytics events go: the platform's analytics, or a recording for tests and headless runs.
class AnalyticsSink
{
public:
    virtual ~AnalyticsSink() = default;
    virtual void Identify(std::string_view distinctId) = 0;
    virtual void Send(std::string_view event, const nlohmann::json& properties) = 0;
};

/// The analytics facade. Nothing that leaves through it is a secret in the clear: the distinct id is a
/// one-way hash of the device id, and exception texts are redacted and cut. Main thread.
class TrackMgr
{
public:
    TrackMgr() = delete;
    static constexpr std::size_t kMaxExceptionName = 128;
    static constexpr std::size_t kMaxExceptionMessage = 1024;

    /// Not owned; null drops every event.
    static void SetSink(AnalyticsSink* sink) { sink_ = sink; }
    static AnalyticsSink* Sink() { return sink_; }

    /// Identifies the user by a hash of the device id.
    static void identify(std::string_view deviceId);
    /// The shared property table, emptied.
    static nlohmann::json& UseParams();
    static void Track(std::string_view event, const nlohmann::json& properties);
    /// "app_exception" with the current view and stage; the name and message redacted and cut.
    static void TrackAppException(bool fatal, std::string_view name, std::string_view message,
                                  std::string_view stackTrace);
    /// A one-way id for a secret id: SHA-256 over a fixed label and the id, 32 hex digits.
    static std::string AnonymousId(std::string_view secretId);

private:
    static inline AnalyticsSink* sink_ = nullptr;
    static inline nlohmann::json params_ = nlohmann::json::object();
};

}  // namespace Quillmere::Core
