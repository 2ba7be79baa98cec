#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace dm::engine::platform
{

class LogConsole;

/// Work handed to the main thread. Any thread may post; the owner thread drains once a frame.
/// Callbacks run in post order (so each thread's posts keep their order); a callback posted while a
/// drain runs waits for the next drain, so one drain always ends.
class MainThreadQueue
{
public:
    using Callback = std::function<void()>;

    /// The constructing thread becomes the owner. A callback that throws is reported to `console`
    /// (to stderr when none is given) and the drain goes on with the next one.
    explicit MainThreadQueue(LogConsole* console = nullptr);

    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Any thread. An empty callback is ignored.
    void Post(Callback callback);
    /// Owner thread only (asserted). Runs what was posted before the call; returns how many ran.
    /// A Drain called from inside a callback does nothing and returns 0. Callbacks still queued
    /// when the queue is destroyed are dropped without running.
    std::size_t Drain();

    /// Any thread.
    bool IsMainThread() const;
    std::size_t Pending() const;
    /// Makes the calling thread the owner (a host that builds the queue before its main loop starts).
    void BindToCurrentThread();

private:
    void Report(const char* what);

    LogConsole* console_;
    mutable std::mutex mutex_;
    std::deque<Callback> pending_;  // guarded by mutex_
    std::thread::id owner_;         // guarded by mutex_
    bool draining_ = false;         // owner thread only
};

}  // namespace dm::engine::platform
