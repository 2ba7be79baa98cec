#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace Ostrel::Net
{

/// Handle of one request. Dropping the handle leaves the request running; `Abandon` releases it and
/// its completion never runs. Main thread.
class HttpTask
{
public:
    struct State
    {
        std::atomic<bool> abandoned{false};
        std::atomic<bool> done{false};
        std::atomic<bool> started{false};
        std::mutex startMutex;
        std::function<void()> starter;  // guarded by startMutex; emptied when started
    };

    HttpTask() = default;
    explicit HttpTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

    /// Starts the request once; later calls do nothing.
    void Start();
    /// Stops the request; no completion runs after this returns.
    void Abandon();
    bool IsStarted() const;
    /// True once the completion has run (or the request was abandoned).
    bool IsDone() const;
    bool IsValid() const { return state_ != nullptr; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace Ostrel::Net
