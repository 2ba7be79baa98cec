#pragma once

#include "core/events/Delegate.h"

#include <any>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Drakmoor2::Network
{

/// Connection events for main-thread listeners. A send on the main thread is delivered inside the
/// call; a send from any other thread waits for the next `Update`. Listeners, registration and
/// delivery are main-thread only; `Send` may be called from any thread.
class NetEventManager
{
public:
    using Handler = Quillmere::Core::Delegate<>;
    using ParamHandler = Quillmere::Core::Delegate<const std::any&>;

    /// A queued event: `param` is empty for an event without payload.
    struct EventEntity
    {
        std::string eventName;
        std::optional<std::any> param;
    };

    /// The one service, made on first use; the thread of that first use is its main thread.
    static NetEventManager& Instance();
    /// Forgets the service (undelivered events are dropped); the next use makes a new one.
    static void DestroyInstance();

    NetEventManager();
    NetEventManager(const NetEventManager&) = delete;
    NetEventManager& operator=(const NetEventManager&) = delete;

    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    void Register(std::string_view name, ParamHandler handler);
    void Register(std::string_view name, Handler handler);
    /// Removes an equal handler; the name goes when its last listener does.
    void UnRegister(std::string_view name, const ParamHandler& handler);
    void UnRegister(std::string_view name, const Handler& handler);

    /// Listeners taking one object get `payload`. Any thread.
    void Send(std::string_view name, std::any payload);
    /// Listeners without argument. Any thread.
    void Send(std::string_view name);

    /// Once per frame on the main thread: delivers every queued event in queue order, including
    /// those queued while it runs.
    void Update();
    void ClearAll();

    std::size_t QueuedCount() const;

private:
    void Enqueue(EventEntity entity);
    std::optional<EventEntity> TryDequeue();

    std::map<std::string, std::vector<Handler>, std::less<>> handlers_;            // main thread only
    std::map<std::string, std::vector<ParamHandler>, std::less<>> paramHandlers_;  // main thread only
    mutable std::mutex queueMutex_;
    std::deque<EventEntity> eventQueue_;  // guarded by queueMutex_
    const std::thread::id mainThread_;
};

}  // namespace Drakmoor2::Network
