#pragma once

#include <deque>
#include <mutex>
#include <optional>

namespace Drakmoor2::Network
{

/// First-in first-out queue with its own lock; no other lock is taken while it is held.
template <typename T>
class ThreadSafeQueue
{
public:
    void Enqueue(T item)
    {
        std::lock_guard guard(lock_);
        items_.push_back(std::move(item));
    }

    std::optional<T> TryDequeue()
    {
        std::lock_guard guard(lock_);
        if (items_.empty())
        {
            return std::nullopt;
        }
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }

    void Clear()
    {
        std::lock_guard guard(lock_);
        items_.clear();
    }

    std::size_t Count() const
    {
        std::lock_guard guard(lock_);
        return items_.size();
    }

private:
    mutable std::mutex lock_;
    std::deque<T> items_;
};

}  // namespace Drakmoor2::Network
