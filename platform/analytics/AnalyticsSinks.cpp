/*
 * Turns each analytics call into one line of JSON and appends it to a file from a background
 * thread. The caller's thread builds and stamps the line, then pushes it onto a bounded queue
 * under the mutex. Run swaps the whole queue out and writes it with the mutex released. The
 * counters queued_ and done_ link the two sides, so Flush can wait for a given point in the
 * sequence.
 */
#include "platform/analytics/AnalyticsSinks.h"

#include "core/time/TimeTool.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

namespace Quillmere::Platform
{

TrackProperties AnalyticsLine::Event(std::string_view appId, std::string_view event,
                                     const TrackProperties& props)
{
    TrackProperties line = TrackProperties::object();
    line["event"] = std::string(event);
    line["project"] = std::string(appId);
    // Anything but an object, null included, goes out as {}.
    line["properties"] = props.is_object() ? props : TrackProperties::object();
    return line;
}

TrackProperties AnalyticsLine::Named(std::string_view kind, std::string_view appId, TrackProperties value)
{
    TrackProperties line = TrackProperties::object();
    line[std::string(kind)] = std::move(value);
    line["project"] = std::string(appId);
    return line;
}

// A limit of 0 becomes 1; with 0 the size test in Queue would drop every line.
JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, std::size_t maxQueued)
    : file_(std::move(file)), maxQueued_(maxQueued == 0 ? 1 : maxQueued)
{
    // Started in the body, once all the members Run uses are constructed.
    writer_ = std::thread([this] { Run(); });
}

JsonLinesAnalytics::~JsonLinesAnalytics()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Returns only after Run has emptied the queue, so a slow disk delays destruction.
    writer_.join();
}

void JsonLinesAnalytics::Track(std::string_view appId, std::string_view event,
                               const TrackProperties& properties)
{
    Queue(AnalyticsLine::Event(appId, event, properties));
}

void JsonLinesAnalytics::UserSet(std::string_view appId, const TrackProperties& properties)
{
    Queue(AnalyticsLine::Named("user_set", appId, properties));
}

void JsonLinesAnalytics::Identify(std::string_view appId, std::string_view distinctId)
{
    Queue(AnalyticsLine::Named("identify", appId, std::string(distinctId)));
}

void JsonLinesAnalytics::Login(std::string_view appId, std::string_view accountId)
{
    Queue(AnalyticsLine::Named("login", appId, std::string(accountId)));
}

void JsonLinesAnalytics::SetSuperProperties(std::string_view appId, const TrackProperties& properties)
{
    Queue(AnalyticsLine::Named("super_properties", appId, properties));
}

void JsonLinesAnalytics::EnableAutoTrack(std::string_view appId)
{
    Queue(AnalyticsLine::Named("auto_track", appId, "all"));
}

void JsonLinesAnalytics::Queue(TrackProperties line)
{
    TrackProperties stamped = TrackProperties::object();
    // Set first because the ordered JSON object keeps insertion order, which puts "time" at the
    // head of the line.
    stamped["time"] = Drakmoor2::Tools::TimeTool::UtcNowStampMillisec();
    for (auto& [key, value] : line.items())
    {
        stamped[key] = std::move(value);
    }
    // Text that is not UTF-8 is replaced rather than making the line unreadable.
    std::string text = stamped.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    {
        std::lock_guard lock(mutex_);
        // Only waiting lines count here, as a batch being written has already left the queue. A
        // dropped line does not raise queued_, so Flush never waits for it.
        if (queue_.size() >= maxQueued_)
        {
            ++dropped_;
            return;
        }
        queue_.push_back(std::move(text));
        ++queued_;
    }
    wake_.notify_one();
}

void JsonLinesAnalytics::Flush()
{
    std::unique_lock lock(mutex_);
    // Fixed at entry, so lines queued later do not prolong the wait: with 5 queued and 3 done, it
    // ends once done_ reaches 5.
    const std::uint64_t target = queued_;
    written_.wait(lock, [&] { return done_ >= target; });
}

std::uint64_t JsonLinesAnalytics::Dropped() const
{
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::string JsonLinesAnalytics::Error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

void JsonLinesAnalytics::Run()
{
    std::ofstream out;
    std::unique_lock lock(mutex_);
    while (true)
    {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Stopping alone is not enough to leave: lines still queued get one more round first.
        if (queue_.empty() && stopping_)
        {
            return;
        }
        std::deque<std::string> batch;
        batch.swap(queue_);
        // File work runs unlocked, so callers are held up only for the swap and the counters.
        lock.unlock();
        if (!out.is_open())
        {
            out.open(file_, std::ios::app | std::ios::binary);
        }
        std::string failure;
        if (out.is_open())
        {
            for (const std::string& text : batch)
            {
                out << text << '\n';
            }
            out.flush();
        }
        if (!out.is_open() || !out)
        {
            failure = "cannot write " + file_.string() + ": " + std::strerror(errno);
            // Closing and clearing the error state lets the next batch try to open the file again;
            // the lines of this batch are not retried.
            out.close();
            out.clear();
        }
        lock.lock();
        if (!failure.empty())
        {
            error_ = failure;
        }
        // Counted even when the write failed, otherwise Flush would wait forever on an unwritable
        // file.
        done_ += batch.size();
        written_.notify_all();
    }
}

}  // namespace Quillmere::Platform
