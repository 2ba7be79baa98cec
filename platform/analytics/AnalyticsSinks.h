#pragma once

#include "platform/core/AnalyticsSink.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Quillmere::Platform
{

/// One analytics call as a JSON object: {"event", "project", "properties"}, {"identify", "project"},
/// {"login", "project"}, {"user_set", "project"}, {"super_properties", "project"} or
/// {"auto_track": "all", "project"}.
struct AnalyticsLine
{
    static TrackProperties Event(std::string_view appId, std::string_view event,
                                 const TrackProperties& props);
    static TrackProperties Named(std::string_view kind, std::string_view appId, TrackProperties value);
};

/// The desktop's analytics service: each call becomes one line of JSON ({"time": milliseconds UTC,
/// then the AnalyticsLine}) appended to a file by a thread of its own, so the caller only formats the
/// line and queues it. When more than `maxQueued` lines wait, new ones are dropped and counted rather
/// than making the caller wait. What is queued is written before the destructor returns.
class JsonLinesAnalytics final : public AnalyticsSink
{
public:
    explicit JsonLinesAnalytics(std::filesystem::path file, std::size_t maxQueued = 4096);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void Track(std::string_view appId, std::string_view event, const TrackProperties& properties) override;
    void UserSet(std::string_view appId, const TrackProperties& properties) override;
    void Identify(std::string_view appId, std::string_view distinctId) override;
    void Login(std::string_view appId, std::string_view accountId) override;
    void SetSuperProperties(std::string_view appId, const TrackProperties& properties) override;
    void EnableAutoTrack(std::string_view appId) override;

    /// Waits until every line queued so far is in the file.
    void Flush();
    std::uint64_t Dropped() const;
    /// Why the file could not be written; empty while it can.
    std::string Error() const;
    const std::filesystem::path& File() const { return file_; }

private:
    void Queue(TrackProperties line);
    void Run();

    std::filesystem::path file_;
    std::size_t maxQueued_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::deque<std::string> queue_;  // guarded by mutex_
    std::uint64_t queued_ = 0;       // guarded by mutex_
    std::uint64_t done_ = 0;         // guarded by mutex_
    std::uint64_t dropped_ = 0;      // guarded by mutex_
    std::string error_;              // guarded by mutex_
    bool stopping_ = false;          // guarded by mutex_
    std::thread writer_;
};

}  // namespace Quillmere::Platform
