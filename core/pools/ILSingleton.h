#pragma once

#include <cstddef>
#include <memory>

namespace Quillmere::Core
{

/// The ILSingletons made and not yet released, so that one call drops them all (a test between its
/// cases). Holds each type's release once, in the order the instances were made. Main thread only.
class ILSingletons
{
public:
    ILSingletons() = delete;

    static void Add(void (*release)());
    static void Remove(void (*release)());
    /// Releases every instance made, the last made first; one made again while releasing is released
    /// too.
    static void ReleaseAll();
    /// How many instances are held.
    static std::size_t Count();
};

}  // namespace Quillmere::Core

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
            Quillmere::Core::ILSingletons::Add(&ILSingleton<T>::Release);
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
        Quillmere::Core::ILSingletons::Remove(&ILSingleton<T>::Release);
        std::shared_ptr<T> inst = std::move(_instance);
        static_cast<ILSingleton<T>&>(*inst).InternalRelease();
    }

    virtual ~ILSingleton() = default;

protected:
    ILSingleton() = default;
    virtual void InternalRelease() = 0;

    static inline std::shared_ptr<T> _instance;
};
