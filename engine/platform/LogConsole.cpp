#include "engine/platform/LogConsole.h"

#include <string>

namespace dm::engine::platform
{

namespace
{

// Depth of hook calls on this thread; entries logged inside a hook skip the hooks.
thread_local int t_hookDepth = 0;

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
    const LogEntry entry{type, std::string(text), std::string(stackTrace)};
    {
        std::lock_guard lock(sinkMutex_);
        sink_->Write(entry);
    }
    if (t_hookDepth > 0)
    {
        return;
    }
    std::vector<std::shared_ptr<const Hook>> hooks;
    {
        std::lock_guard lock(hookMutex_);
        hooks.reserve(hooks_.size());
        for (const auto& [id, hook] : hooks_)
        {
            hooks.push_back(hook);
        }
    }
    ++t_hookDepth;
    for (const auto& hook : hooks)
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

LogConsole::HookId LogConsole::Subscribe(Hook hook)
{
    std::lock_guard lock(hookMutex_);
    const HookId id = nextHookId_++;
    if (hook)
    {
        hooks_.emplace_back(id, std::make_shared<const Hook>(std::move(hook)));
    }
    return id;
}

void LogConsole::Unsubscribe(HookId id)
{
    std::lock_guard lock(hookMutex_);
    std::erase_if(hooks_, [id](const auto& pair) { return pair.first == id; });
}

}  // namespace dm::engine::platform
