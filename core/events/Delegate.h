#pragma once

#include <functional>
#include <utility>

namespace Quillmere::Core
{

/// A callback that knows who it is: two delegates are equal when they have the same target object and
/// the same function, so a handler can be unsubscribed by building it again.
///   Delegate<int>(&FreeFunction)             target none, the function itself
///   Delegate<int>::Bind<&Cls::Method>(obj)   target obj, the member function
///   Delegate<int>::From(owner, lambda)       target owner, the lambda's type
/// A default-constructed delegate is empty ("none").
template <typename... Args>
class Delegate
{
public:
    Delegate() = default;

    Delegate(void (*fn)(Args...))  // NOLINT(google-explicit-constructor): plain functions read naturally
        : fn_(reinterpret_cast<void (*)()>(fn)), call_(fn)
    {
        if (fn == nullptr)
        {
            fn_ = nullptr;
            call_ = nullptr;
        }
    }

    template <auto Method, typename C>
    static Delegate Bind(C* target)
    {
        Delegate d;
        if (target == nullptr)
        {
            return d;
        }
        d.target_ = target;
        d.tag_ = &Tag<Method>::id;
        d.call_ = [target](Args... args) { (target->*Method)(std::forward<Args>(args)...); };
        return d;
    }

    /// Any callable; equal to another delegate made from the same target and a callable of the same type.
    template <typename F>
    static Delegate From(const void* target, F&& f)
    {
        Delegate d;
        d.target_ = target;
        d.tag_ = &TypeTag<std::decay_t<F>>::id;
        d.call_ = std::forward<F>(f);
        return d;
    }

    explicit operator bool() const { return static_cast<bool>(call_); }
    void operator()(Args... args) const { call_(std::forward<Args>(args)...); }

    const void* Target() const { return target_; }

    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        return a.target_ == b.target_ && a.tag_ == b.tag_ && a.fn_ == b.fn_;
    }

    /// The function's identity without the target: what a dispatch marker belongs to.
    struct FunctionId
    {
        const void* tag = nullptr;
        void (*fn)() = nullptr;
        friend bool operator==(const FunctionId&, const FunctionId&) = default;
    };
    FunctionId Function() const { return {tag_, fn_}; }

private:
    template <auto M>
    struct Tag
    {
        static constexpr char id = 0;
    };
    template <typename F>
    struct TypeTag
    {
        static constexpr char id = 0;
    };

    const void* target_ = nullptr;
    const void* tag_ = nullptr;
    void (*fn_)() = nullptr;
    std::function<void(Args...)> call_;
};

/// A parameterless callback with identity.
using Action = Delegate<>;

}  // namespace Quillmere::Core
