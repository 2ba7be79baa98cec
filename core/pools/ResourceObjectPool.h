#pragma once

#include "core/pools/IPoolObject.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quillmere::Resource
{

template <typename T>
concept PoolObject = std::derived_from<T, IPoolObject> && std::default_initializable<T>;

/// One process-wide pool per T: last in, first out, at most `maxCount` objects, never the same object
/// twice. Objects are shared: a handed-out object belongs to its holders, and one the pool does not keep
/// ends with its last holder. Main thread only (no lock).
template <PoolObject T>
class ObjectPool
{
public:
    ObjectPool() = delete;

    /// The most recently stored object, or a new one when the pool is empty. Never null.
    static std::shared_ptr<T> GetObj()
    {
        auto& stack = Stack();
        if (stack.empty())
        {
            return std::make_shared<T>();
        }
        std::shared_ptr<T> obj = std::move(stack.back());
        stack.pop_back();
        return obj;
    }

    /// Cleans `obj` first, then keeps it when there is room and it is not held already. Null does nothing.
    static void Recycle(std::shared_ptr<T> obj)
    {
        if (!obj)
        {
            return;
        }
        obj->Cleanup();
        auto& stack = Stack();
        if (static_cast<std::int32_t>(stack.size()) >= maxCount_ || Holds(stack, obj.get()))
        {
            return;
        }
        stack.push_back(std::move(obj));
    }

    /// Pushes min(initCount, maxCount) new objects, whatever the pool already holds.
    static void Init(std::int32_t initCount)
    {
        const std::int32_t n = std::min(initCount, maxCount_);
        auto& stack = Stack();
        for (std::int32_t i = 0; i < n; ++i)
        {
            stack.push_back(std::make_shared<T>());
        }
    }

    static std::int32_t maxCount() { return maxCount_; }
    /// Setting the cap does not trim what is held.
    static void setMaxCount(std::int32_t value) { maxCount_ = value; }
    static std::int32_t GetSize() { return static_cast<std::int32_t>(Stack().size()); }
    /// Forgets every held object without cleaning it.
    static void Cleanup() { Stack().clear(); }

private:
    static std::vector<std::shared_ptr<T>>& Stack()
    {
        static std::vector<std::shared_ptr<T>> stack;
        return stack;
    }

    static bool Holds(const std::vector<std::shared_ptr<T>>& stack, const T* obj)
    {
        return std::any_of(stack.begin(), stack.end(), [obj](const auto& held) { return held.get() == obj; });
    }

    static inline std::int32_t maxCount_ = 50;
};

}  // namespace Quillmere::Resource
