#pragma once

#include <memory>
#include <mutex>

/// A plain single object, made on first read under a lock of its own type, so two threads reading at
/// once get the same object. T derives from Singleton<T> and is default-constructible.
template <typename T>
class Singleton
{
public:
    /// The instance, created on first read. Never null.
    static std::shared_ptr<T> instance()
    {
        std::lock_guard lock(lockObj);
        if (!_inst)
        {
            _inst = std::make_shared<T>();
        }
        return _inst;
    }

    /// Replaces the instance (null forgets it); no hook runs.
    static void setInstance(std::shared_ptr<T> value)
    {
        std::lock_guard lock(lockObj);
        _inst = std::move(value);
    }

    /// Calls the instance's `OnDestroy`, then forgets it; without an instance nothing happens.
    static void DestroyInstance()
    {
        std::shared_ptr<T> inst;
        {
            std::lock_guard lock(lockObj);
            inst = std::move(_inst);
        }
        if (inst)
        {
            static_cast<Singleton<T>&>(*inst).OnDestroy();
        }
    }

    virtual ~Singleton() = default;

protected:
    Singleton() = default;
    virtual void OnDestroy() {}

private:
    // The write and DestroyInstance take the lock too: the read already pays for it, and it keeps a
    // replacement from racing a first read.
    static inline std::mutex lockObj;
    static inline std::shared_ptr<T> _inst;
};
