#pragma once

#include "engine/module/ModuleClass.h"

#include <any>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace dm::engine::module
{

/// The classes of a loaded module by full name, and the by-name call into them: the stand-in for the
/// interpreter a replaceable module runs in. Lookups that find nothing answer none and run nothing; an
/// argument that does not fit its parameter throws std::invalid_argument("Parameter type mismatch")
/// before anything runs; what an operation throws reaches the caller unchanged.
class ModuleDomain
{
public:
    /// Adds a class (its base must already be defined or null). A second class of one name replaces the
    /// first for later lookups; objects made from the first keep it.
    ModuleClass& DefineClass(std::string fullName, const ModuleClass* base, ModuleClass::Factory factory);
    template <class T>
    ModuleClass& DefineClass(std::string fullName, const ModuleClass* base = nullptr);

    const ModuleClass* FindClass(std::string_view fullName) const;
    /// A new object of that class, or null when there is no such class (or it cannot be made).
    std::shared_ptr<ModuleObject> Instantiate(std::string_view fullName) const;

    /// The object's class's operation of that name and count, own first, then its bases'.
    static const ModuleMethod* FindMethod(const ModuleObject& object, std::string_view name,
                                          std::size_t parameterCount);
    /// Calls a found operation (a null one runs nothing and gives none). Checks every argument that is
    /// not none against its parameter first.
    static std::any Invoke(const ModuleMethod* method, ModuleObject* object, std::span<const std::any> args);
    /// By name on an object: none when the operation (by name and argument count) is missing.
    static std::any Invoke(ModuleObject& object, std::string_view name, std::span<const std::any> args = {});
    /// A static operation by class and name: none when either is missing.
    std::any InvokeStatic(std::string_view fullName, std::string_view name,
                          std::span<const std::any> args = {}) const;

    std::size_t ClassCount() const { return classes_.size(); }

private:
    std::map<std::string, std::unique_ptr<ModuleClass>, std::less<>> classes_;
    std::vector<std::unique_ptr<ModuleClass>> replaced_;  // kept for the objects made from them
};

template <class T>
ModuleClass& ModuleDomain::DefineClass(std::string fullName, const ModuleClass* base)
{
    return DefineClass(std::move(fullName), base, [] { return std::make_shared<T>(); });
}

}  // namespace dm::engine::module
