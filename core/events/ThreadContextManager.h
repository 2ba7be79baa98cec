#pragma once

#include "engine/platform/MainThreadQueue.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace Quillmere::Core
{

/// Holds the main thread's work queue, captured once at wake-up, and hands out run-unique ids.
class ThreadContextManager
{
public:
    ThreadContextManager() = delete;

    /// Stores the main thread's queue (not owned; it outlives every post). Main thread, at wake-up.
    static void InitThread(dm::engine::platform::MainThreadQueue* context);
    /// The stored queue, or null before `InitThread`. Any thread.
    static dm::engine::platform::MainThreadQueue* GetMainThreadSynContext();
    /// Posts `work` to the main thread. Without a context the work is dropped with an error line and
    /// false is returned. Any thread.
    static bool Post(std::function<void()> work);

    /// 1, 2, 3 ... within one run.
    static std::int64_t GenUUID();

private:
    static inline std::atomic<dm::engine::platform::MainThreadQueue*> mainThreadSynContext{nullptr};
    static inline std::atomic<std::int64_t> uuid_num{1};
};

}  // namespace Quillmere::Core
