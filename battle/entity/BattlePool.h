#pragma once

#include "core/pools/ResourceObjectPool.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace GamePlay
{

/// A record pool of one battle: the per-battle form of Quillmere::Resource::ObjectPool (last in,
/// first out, at most maxCount records, never the same record twice, Cleanup on recycle). Reached as
/// BattleContext::Pool<T>(), so battles on different threads never share a pool.
template <Quillmere::Resource::PoolObject T>
class BattlePool
{
public:
    static constexpr std::int32_t kDefaultMaxCount = 50;

    /// The most recently stored record, or a new one. Never null.
    std::shared_ptr<T> GetObj()
    {
        if (stack_.empty())
        {
            return std::make_shared<T>();
        }
        std::shared_ptr<T> obj = std::move(stack_.back());
        stack_.pop_back();
        return obj;
    }

    /// Cleans the record, then keeps it when there is room and it is not held already. Null does nothing.
    void Recycle(std::shared_ptr<T> obj)
    {
        if (!obj)
        {
            return;
        }
        obj->Cleanup();
        if (static_cast<std::int32_t>(stack_.size()) >= maxCount_ ||
            std::any_of(stack_.begin(), stack_.end(), [&obj](const auto& held) { return held == obj; }))
        {
            return;
        }
        stack_.push_back(std::move(obj));
    }

    /// Stores new records up to min(count, maxCount) in all, so later gets allocate nothing.
    void Reserve(std::int32_t count)
    {
        const std::int32_t n = std::min(count, maxCount_);
        stack_.reserve(static_cast<std::size_t>(std::max(n, 0)));
        while (static_cast<std::int32_t>(stack_.size()) < n)
        {
            stack_.push_back(std::make_shared<T>());
        }
    }

    std::int32_t maxCount() const { return maxCount_; }
    void setMaxCount(std::int32_t value) { maxCount_ = value; }
    std::int32_t GetSize() const { return static_cast<std::int32_t>(stack_.size()); }

private:
    std::vector<std::shared_ptr<T>> stack_;
    std::int32_t maxCount_ = kDefaultMaxCount;
};

}  // namespace GamePlay
