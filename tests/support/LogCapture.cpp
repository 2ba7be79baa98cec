/*
 * Puts a recording sink in a console's place and passes on what the test didn't expect. The
 * console and the capture share the sink: the console writes entries into it while the capture's
 * methods set its filters and query its record, all under the sink's one mutex.
 */
#include "tests/support/LogCapture.h"

#include <utility>

namespace dm::tests
{

using engine::platform::LogEntry;
using engine::platform::LogType;

class LogCapture::Sink final : public engine::platform::LogSink
{
public:
    void Write(const LogEntry& entry) override
    {
        bool silenced = false;
        std::shared_ptr<LogSink> forward;
        {
            std::lock_guard lock(mutex_);
            entries_.push_back(entry);
            forward = forward_;
            silenced = silenceAll_;
            for (const auto& [type, fragment] : expected_)
            {
                silenced = silenced || (type == entry.type && entry.text.find(fragment) != std::string::npos);
            }
        }
        // Forwarding waits until the lock is released, so the previous sink can take its time, or
        // query this capture, without blocking on the mutex.
        if (!silenced && forward)
        {
            forward->Write(entry);
        }
    }

    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;                          // guarded by mutex_
    std::vector<std::pair<LogType, std::string>> expected_;  // guarded by mutex_
    bool silenceAll_ = false;                                // guarded by mutex_
    std::shared_ptr<LogSink> forward_;                       // guarded by mutex_
};

LogCapture::LogCapture(engine::platform::LogConsole& console) : console_(console)
{
    sink_ = std::make_shared<Sink>();
    // The previous sink is known once the swap returns, so an entry from another thread may arrive
    // before forward_ is set; it is recorded, and the null check in Write skips forwarding.
    previous_ = console_.ReplaceSink(sink_);
    std::lock_guard lock(sink_->mutex_);
    sink_->forward_ = previous_;
}

// Captures nested on one console must end in reverse order, or the later one puts back the sink of
// a capture already gone.
LogCapture::~LogCapture()
{
    console_.ReplaceSink(previous_);
}

// Applies to entries written from now on. An empty fragment matches every entry of the type.
void LogCapture::Expect(LogType type, std::string fragment)
{
    std::lock_guard lock(sink_->mutex_);
    sink_->expected_.emplace_back(type, std::move(fragment));
}

void LogCapture::SilenceAll()
{
    std::lock_guard lock(sink_->mutex_);
    sink_->silenceAll_ = true;
}

std::vector<LogEntry> LogCapture::Entries() const
{
    std::lock_guard lock(sink_->mutex_);
    return sink_->entries_;
}

std::size_t LogCapture::Count(LogType type) const
{
    std::lock_guard lock(sink_->mutex_);
    std::size_t n = 0;
    for (const LogEntry& entry : sink_->entries_)
    {
        n += entry.type == type ? 1 : 0;
    }
    return n;
}

bool LogCapture::Contains(LogType type, std::string_view fragment) const
{
    std::lock_guard lock(sink_->mutex_);
    for (const LogEntry& entry : sink_->entries_)
    {
        if (entry.type == type && entry.text.find(fragment) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

// Drops the record but keeps the expectations and the silencing.
void LogCapture::Clear()
{
    std::lock_guard lock(sink_->mutex_);
    sink_->entries_.clear();
}

}  // namespace dm::tests
