#include "engine/platform/LogConsole.h"

#include <string>

namespace dm::engine::platform
{

namespace
{

// Depth of hook calls on this thread; entries logged inside a hook skip the hooks.
thread_local int t_hookDepth = 0;

// Each thread keeps one entry whose text room is reused, so a line that fits it costs no block. An entry
// written while the kept one is out (from a hook) gets its own.
constexpr std::size_t kKeptRoom = 1024;
thread_local LogEntry t_kept;
thread_local bool t_keptOut = false;

struct KeptOut
{
    KeptOut() { t_keptOut = true; }
    ~KeptOut() { t_keptOut = false; }
    KeptOut(const KeptOut&) = delete;
    KeptOut& operator=(const KeptOut&) = delete;
};

}  // namespace

LogConsole::LogConsole() : LogConsole(std::make_shared<StderrLogSink>()) {}

LogConsole::LogConsole(std::shared_ptr<LogSink> sink)
    : sink_(sink ? std::move(sink) : std::make_shared<NullLogSink>())
{
}

LogConsole& LogConsole::Global()
{
    static LogConsole console;
    return console;
}

bool LogConsole::Passes(LogType type) const
{
    return Enabled() && LogSeverity(type) >= LogSeverity(FilterLevel());
}

void LogConsole::Write(LogType type, std::string_view text, std::string_view stackTrace)
{
    if (!Passes(type))
    {
        return;
    }
    const auto deliver = [this](const LogEntry& entry)
    {
        {
            std::lock_guard lock(sinkMutex_);
            sink_->Write(entry);
        }
        if (t_hookDepth > 0)
        {
            return;
        }
        ++t_hookDepth;
        for (const auto& hook : hooks_.Snapshot())
        {
            try
            {
                (*hook)(entry);
            }
            catch (...)
            {
                // A failing hook must not take the logging thread down with it.
            }
        }
        --t_hookDepth;
    };
    if (t_keptOut || text.size() > kKeptRoom || stackTrace.size() > kKeptRoom)
    {
        deliver(LogEntry{type, std::string(text), std::string(stackTrace)});
        return;
    }
    const KeptOut out;
    if (t_kept.text.capacity() < kKeptRoom)
    {
        t_kept.text.reserve(kKeptRoom);
    }
    t_kept.type = type;
    t_kept.text.assign(text);
    t_kept.stackTrace.assign(stackTrace);
    deliver(t_kept);
}

std::shared_ptr<LogSink> LogConsole::ReplaceSink(std::shared_ptr<LogSink> sink)
{
    if (!sink)
    {
        sink = std::make_shared<NullLogSink>();
    }
    std::lock_guard lock(sinkMutex_);
    sink_.swap(sink);
    return sink;
}

}  // namespace dm::engine::platform
