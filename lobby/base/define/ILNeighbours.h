#pragma once

namespace Quillmere::UI
{

/// One bound implementation of `T` for all its callers: what a model uses of the rest of the lobby (the
/// start binds one that forwards to the other models), or what the shared views read of a model (the model
/// binds its own). Until then (and in a model's own tests) `T`'s defaults answer as a lobby without them
/// would. Main thread only.
template <class T>
class ILNeighbours
{
public:
    /// The bound implementation, or the defaults. Never null.
    static T& Get() { return bound_ != nullptr ? *bound_ : Defaults(); }
    /// Null goes back to the defaults. The caller keeps `neighbours` alive while it is bound.
    static void Bind(T* neighbours) { bound_ = neighbours; }
    static bool IsBound() { return bound_ != nullptr; }

protected:
    ILNeighbours() = default;

    /// The defaults, for a bound implementation that hands on what it does not take itself.
    static T& Defaults()
    {
        static T defaults;
        return defaults;
    }

private:
    static inline T* bound_ = nullptr;
};

}  // namespace Quillmere::UI
