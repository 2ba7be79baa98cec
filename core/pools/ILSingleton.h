#pragma once

#include <memory>

/// The lobby module's plain single object: made on first read without a lock (main thread only) and
/// released through `InternalRelease`.
template <typename T>
class ILSingleton
{
public:
    /// The instance, created on first read. Never null.
    static std::shared_ptr<T> Instance()
    {
        if (!_instance)
        {
            _instance = std::make_shared<T>();
        }
        return _instance;
    }

    /// Calls the instance's `InternalRelease`, then forgets it.
    static void Release()
    {
        if (!_instance)
        {
            return;
        }
        std::shared_ptr<T> inst = std::move(_instance);
        static_cast<ILSingleton<T>&>(*inst).InternalRelease();
    }

    virtual ~ILSingleton() = default;

protected:
    ILSingleton() = default;
    virtual void InternalRelease() = 0;

    static inline std::shared_ptr<T> _instance;
};
