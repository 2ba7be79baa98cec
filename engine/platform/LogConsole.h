#pragma once

#include "engine/platform/LogEntry.h"
#include "engine/platform/LogSink.h"
#include "engine/platform/Signal.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace dm::engine::platform
{

/// The engine's log console. Every call may come from any thread.
/// An entry is dropped altogether (no sink, no hook) while the console is switched off or when it is
/// less severe than the filter level; otherwise it goes to the sink, then to every message hook.
class LogConsole
{
public:
    using Hook = Signal<const LogEntry&>::Handler;
    using HookId = Signal<const LogEntry&>::Id;

    /// Starts on, filter level Log (everything passes), writing to stderr.
    LogConsole();
    explicit LogConsole(std::shared_ptr<LogSink> sink);

    LogConsole(const LogConsole&) = delete;
    LogConsole& operator=(const LogConsole&) = delete;

    /// The process-wide console that the program's loggers write to. Never null.
    static LogConsole& Global();

    void Log(std::string_view text) { Write(LogType::Log, text); }
    void LogWarning(std::string_view text) { Write(LogType::Warning, text); }
    void LogError(std::string_view text) { Write(LogType::Error, text); }
    void LogAssert(std::string_view text) { Write(LogType::Assert, text); }
    void LogException(std::string_view text, std::string_view stackTrace)
    {
        Write(LogType::Exception, text, stackTrace);
    }
    void Write(LogType type, std::string_view text, std::string_view stackTrace = {});

    void SetEnabled(bool on) { enabled_.store(on, std::memory_order_relaxed); }
    bool Enabled() const { return enabled_.load(std::memory_order_relaxed); }
    /// Entries less severe than `level` are dropped (see LogSeverity).
    void SetFilterLevel(LogType level) { filter_.store(level, std::memory_order_relaxed); }
    LogType FilterLevel() const { return filter_.load(std::memory_order_relaxed); }
    /// True when an entry of `type` would be written now.
    bool Passes(LogType type) const;

    /// Installs a sink (null means a NullLogSink) and hands back the one it replaces.
    std::shared_ptr<LogSink> ReplaceSink(std::shared_ptr<LogSink> sink);

    /// Hooks are called on the logging thread, in subscription order. An entry logged from inside a
    /// hook reaches the sink but no hook, so a hook that logs cannot recurse.
    HookId Subscribe(Hook hook) { return hooks_.Subscribe(std::move(hook)); }
    /// After it returns no new call starts; a call already running on another thread may finish.
    void Unsubscribe(HookId id) { hooks_.Unsubscribe(id); }

private:
    std::atomic<bool> enabled_{true};
    std::atomic<LogType> filter_{LogType::Log};
    std::mutex sinkMutex_;
    std::shared_ptr<LogSink> sink_;  // guarded by sinkMutex_
    Signal<const LogEntry&> hooks_;
};

}  // namespace dm::engine::platform
