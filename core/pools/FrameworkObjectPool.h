#pragma once

#include <algorithm>
#include <atomic>
#include <cassert>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Framework
{

/// A lock-guarded pool with callbacks on get and on release: no cap, and every element it creates is
/// counted. Safe from any thread. The callbacks run outside the lock, so they may use the pool.
template <std::default_initializable T>
class ObjectPool
{
public:
    using Callback = std::function<void(T&)>;

    explicit ObjectPool(Callback actionOnGet = {}, Callback actionOnRelease = {})
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease))
    {
    }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// The most recently released element, or a new one (counted). Never null.
    std::shared_ptr<T> Get()
    {
        std::shared_ptr<T> element;
        {
            std::lock_guard lock(m_lock);
            if (!m_pool.empty())
            {
                element = std::move(m_pool.back());
                m_pool.pop_back();
            }
            else
            {
                element = std::make_shared<T>();
                m_countAll.fetch_add(1, std::memory_order_relaxed);
            }
            m_inactive.store(static_cast<std::int32_t>(m_pool.size()), std::memory_order_relaxed);
        }
        if (m_ActionOnGet)
        {
            m_ActionOnGet(*element);
        }
        return element;
    }

    /// Gives an element back. Releasing one element twice would hand it to two holders later, so a debug
    /// build asserts on it; a null element is ignored.
    void Release(std::shared_ptr<T> element)
    {
        assert(element && "Framework::ObjectPool::Release needs an element");
        if (!element)
        {
            return;
        }
        if (m_ActionOnRelease)
        {
            m_ActionOnRelease(*element);
        }
        std::lock_guard lock(m_lock);
#ifndef NDEBUG
        const T* raw = element.get();
        assert(std::none_of(m_pool.begin(), m_pool.end(),
                            [raw](const auto& held) { return held.get() == raw; }) &&
               "Framework::ObjectPool: element released twice");
#endif
        m_pool.push_back(std::move(element));
        m_inactive.store(static_cast<std::int32_t>(m_pool.size()), std::memory_order_relaxed);
    }

    /// Forgets every held element and restarts the count, so elements still out make `countActive`
    /// negative when they come back.
    void Clear()
    {
        std::lock_guard lock(m_lock);
        m_pool.clear();
        m_countAll.store(0, std::memory_order_relaxed);
        m_inactive.store(0, std::memory_order_relaxed);
    }

    std::int32_t countAll() const
    {
        return m_countAll.load(std::memory_order_relaxed);
    }
    std::int32_t countInactive() const
    {
        return m_inactive.load(std::memory_order_relaxed);
    }
    std::int32_t countActive() const
    {
        return countAll() - countInactive();
    }

private:
    std::vector<std::shared_ptr<T>> m_pool;  // guarded by m_lock
    Callback m_ActionOnGet;
    Callback m_ActionOnRelease;
    std::atomic<std::int32_t> m_countAll{0};
    std::atomic<std::int32_t> m_inactive{0};  // mirror of m_pool.size(), readable without the lock
    std::mutex m_lock;
};

}  // namespace Framework
