#pragma once

#include <type_traits>
#include <typeinfo>

namespace Quillmere::UI
{

/// Logs that nothing implements `type` and stops: a read before the start bound it is the start's fault.
[[noreturn]] void ILNeighboursUnbound(const std::type_info& type);

/// One bound implementation of `T` for all its callers: what a model uses of the rest of the lobby (the
/// start binds one that forwards to the other models), or what the shared views read of a model (the model
/// binds its own). `T` is abstract and has no defaults: a read with none bound is logged and stops, and a
/// model's tests bind fakes. Main thread only.
template <class T>
class ILNeighbours
{
public:
    /// The bound implementation. Never null.
    static T& Get()
    {
        static_assert(std::is_abstract_v<T>, "a lobby runs with the implementation it binds, never defaults");
        if (bound_ == nullptr)
        {
            ILNeighboursUnbound(typeid(T));
        }
        return *bound_;
    }
    /// Null unbinds. The caller keeps `neighbours` alive while it is bound.
    static void Bind(T* neighbours) { bound_ = neighbours; }
    static bool IsBound() { return bound_ != nullptr; }

protected:
    ILNeighbours() = default;

private:
    static inline T* bound_ = nullptr;
};

}  // namespace Quillmere::UI
