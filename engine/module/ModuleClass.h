#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace dm::engine::module
{

class ModuleClass;

/// An object of a module class as the host sees it: it knows its class, and everything else is reached
/// by operation name.
class ModuleObject
{
public:
    virtual ~ModuleObject() = default;
    const ModuleClass& Class() const { return *class_; }

protected:
    ModuleObject() = default;

private:
    friend class ModuleClass;
    const ModuleClass* class_ = nullptr;
};

/// The parameter of an operation: a value of exactly `type` is accepted, or any value when `any`.
struct ModuleParameter
{
    std::type_index type = typeid(void);
    bool any = false;
};

/// One operation of a module class: its name, its parameters and the call. Arguments are checked before
/// the call, so `call` may any_cast them.
struct ModuleMethod
{
    std::string name;
    std::vector<ModuleParameter> parameters;
    bool isStatic = false;
    std::function<std::any(ModuleObject*, std::span<const std::any>)> call;
};

/// A class of a loaded module: its full name, its base (searched after it), how to make an object and its
/// operations. Operations are found by name and parameter count.
class ModuleClass
{
public:
    using Factory = std::function<std::shared_ptr<ModuleObject>()>;

    ModuleClass(std::string fullName, const ModuleClass* base, Factory factory)
        : fullName_(std::move(fullName)), base_(base), factory_(std::move(factory))
    {
    }
    ModuleClass(const ModuleClass&) = delete;
    ModuleClass& operator=(const ModuleClass&) = delete;

    const std::string& FullName() const { return fullName_; }
    const ModuleClass* Base() const { return base_; }

    /// A new object, or null for a class without a parameterless constructor.
    std::shared_ptr<ModuleObject> Make() const;

    ModuleClass& Add(ModuleMethod method);
    /// An instance operation of C (a ModuleObject); arguments must be of the parameters' exact types,
    /// except std::any parameters, which take anything.
    template <class C, class R, class... A>
    ModuleClass& Method(std::string name, R (C::*method)(A...));
    /// A static operation.
    template <class R, class... A>
    ModuleClass& Static(std::string name, R (*function)(A...));

    /// This class's own operation of that name and count first, then its bases'; null when none.
    const ModuleMethod* Find(std::string_view name, std::size_t parameterCount) const;

private:
    template <class A>
    static ModuleParameter ParameterOf();
    template <class V>
    static V Argument(const std::any& value);

    std::string fullName_;
    const ModuleClass* base_;
    Factory factory_;
    std::vector<ModuleMethod> methods_;
};

template <class A>
ModuleParameter ModuleClass::ParameterOf()
{
    using V = std::decay_t<A>;
    if constexpr (std::is_same_v<V, std::any>)
    {
        return {typeid(void), true};
    }
    else
    {
        return {typeid(V), false};
    }
}

template <class V>
V ModuleClass::Argument(const std::any& value)
{
    if constexpr (std::is_same_v<V, std::any>)
    {
        return value;
    }
    else
    {
        // A none argument reaches a typed parameter as the type's empty value.
        return value.has_value() ? std::any_cast<V>(value) : V{};
    }
}

template <class C, class R, class... A>
ModuleClass& ModuleClass::Method(std::string name, R (C::*method)(A...))
{
    static_assert(std::is_base_of_v<ModuleObject, C>, "module classes derive from ModuleObject");
    ModuleMethod m{std::move(name), {ParameterOf<A>()...}, false, {}};
    m.call = [method](ModuleObject* self, std::span<const std::any> args) -> std::any
    {
        auto& target = dynamic_cast<C&>(*self);
        return [&]<std::size_t... I>(std::index_sequence<I...>)->std::any
        {
            if constexpr (std::is_void_v<R>)
            {
                (target.*method)(Argument<std::decay_t<A>>(args[I])...);
                return {};
            }
            else
            {
                return std::any((target.*method)(Argument<std::decay_t<A>>(args[I])...));
            }
        }
        (std::index_sequence_for<A...>{});
    };
    return Add(std::move(m));
}

template <class R, class... A>
ModuleClass& ModuleClass::Static(std::string name, R (*function)(A...))
{
    ModuleMethod m{std::move(name), {ParameterOf<A>()...}, true, {}};
    m.call = [function](ModuleObject*, std::span<const std::any> args) -> std::any
    {
        return [&]<std::size_t... I>(std::index_sequence<I...>)->std::any
        {
            if constexpr (std::is_void_v<R>)
            {
                function(Argument<std::decay_t<A>>(args[I])...);
                return {};
            }
            else
            {
                return std::any(function(Argument<std::decay_t<A>>(args[I])...));
            }
        }
        (std::index_sequence_for<A...>{});
    };
    return Add(std::move(m));
}

}  // namespace dm::engine::module
