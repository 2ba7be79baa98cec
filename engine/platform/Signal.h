#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace dm::engine::platform
{

/// A list of handlers called in subscription order. Safe to use from any thread; a handler may
/// subscribe or unsubscribe (itself too) while it runs, which takes effect from the next Emit.
template <typename... Args>
class Signal
{
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    /// Never returns 0, so 0 can mean "not subscribed". An empty handler is accepted and never called.
    Id Subscribe(Handler handler)
    {
        std::lock_guard lock(mutex_);
        const Id id = nextId_++;
        if (handler)
        {
            handlers_.emplace_back(id, std::make_shared<const Handler>(std::move(handler)));
        }
        return id;
    }

    /// After it returns no new call starts; a call already running on another thread may finish.
    void Unsubscribe(Id id)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }

    /// Calls the handlers outside the lock, on the calling thread.
    void Emit(Args... args) const
    {
        for (const auto& handler : Snapshot())
        {
            (*handler)(args...);
        }
    }

    std::size_t Size() const
    {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

    std::vector<std::shared_ptr<const Handler>> Snapshot() const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<const Handler>> out;
        out.reserve(handlers_.size());
        for (const auto& entry : handlers_)
        {
            out.push_back(entry.second);
        }
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Id, std::shared_ptr<const Handler>>> handlers_;  // guarded by mutex_
    Id nextId_ = 1;                                                        // guarded by mutex_
};

}  // namespace dm::engine::platform
