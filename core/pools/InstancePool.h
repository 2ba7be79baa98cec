#pragma once

#include "core/pools/ResourceObjectPool.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quillmere::Resource
{

/// A pool object of its own with the rules of `ObjectPool<T>`; every instance pool of one T shares one
/// cap. Main thread only.
template <PoolObject T>
class InstancePool
{
public:
    std::shared_ptr<T> GetObj()
    {
        if (pool_.empty())
        {
            return std::make_shared<T>();
        }
        std::shared_ptr<T> obj = std::move(pool_.back());
        pool_.pop_back();
        return obj;
    }

    /// Needs an object (asserted): cleans it, then keeps it when there is room and it is not held.
    void Recycle(std::shared_ptr<T> obj)
    {
        assert(obj && "InstancePool::Recycle needs an object");
        if (!obj)
        {
            return;
        }
        obj->Cleanup();
        const T* raw = obj.get();
        if (static_cast<std::int32_t>(pool_.size()) >= sharedMax_ ||
            std::any_of(pool_.begin(), pool_.end(), [raw](const auto& held) { return held.get() == raw; }))
        {
            return;
        }
        pool_.push_back(std::move(obj));
    }

    void Init(std::int32_t initCount)
    {
        const std::int32_t n = std::min(initCount, sharedMax_);
        for (std::int32_t i = 0; i < n; ++i)
        {
            pool_.push_back(std::make_shared<T>());
        }
    }

    /// The cap shared by every instance pool of T.
    std::int32_t maxCount() const { return sharedMax_; }
    void setMaxCount(std::int32_t value) { sharedMax_ = value; }
    std::int32_t GetSize() const { return static_cast<std::int32_t>(pool_.size()); }
    void Cleanup() { pool_.clear(); }

private:
    static inline std::int32_t sharedMax_ = 50;
    std::vector<std::shared_ptr<T>> pool_;
};

}  // namespace Quillmere::Resource
