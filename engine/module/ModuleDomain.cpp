/*
 * Keeps module classes by full name and runs their operations on lists of std::any values. Both
 * by-name calls resolve a ModuleMethod by name and argument count, then go through the pointer
 * form of Invoke, which checks the arguments before the call. Replaced classes stay owned by the
 * domain.
 */
#include "engine/module/ModuleDomain.h"

#include <stdexcept>

namespace dm::engine::module
{

ModuleClass& ModuleDomain::DefineClass(std::string fullName, const ModuleClass* base,
                                       ModuleClass::Factory factory)
{
    // Copies fullName, because the lookup and the emplace below still need it.
    auto made = std::make_unique<ModuleClass>(fullName, base, std::move(factory));
    ModuleClass& ref = *made;
    auto it = classes_.find(fullName);
    if (it != classes_.end())
    {
        // The old class is set aside, not destroyed: its objects and derived classes hold raw
        // pointers to it, and those derived classes keep the old base.
        replaced_.push_back(std::move(it->second));
        it->second = std::move(made);
    }
    else
    {
        classes_.emplace(std::move(fullName), std::move(made));
    }
    return ref;
}

const ModuleClass* ModuleDomain::FindClass(std::string_view fullName) const
{
    auto it = classes_.find(fullName);
    return it == classes_.end() ? nullptr : it->second.get();
}

std::shared_ptr<ModuleObject> ModuleDomain::Instantiate(std::string_view fullName) const
{
    const ModuleClass* c = FindClass(fullName);
    return c != nullptr ? c->Make() : nullptr;
}

const ModuleMethod* ModuleDomain::FindMethod(const ModuleObject& object, std::string_view name,
                                             std::size_t parameterCount)
{
    return object.Class().Find(name, parameterCount);
}

std::any ModuleDomain::Invoke(const ModuleMethod* method, ModuleObject* object,
                              std::span<const std::any> args)
{
    // A void operation also returns an empty any, so the caller cannot tell it from a call that
    // never ran.
    if (method == nullptr || !method->call || args.size() != method->parameters.size())
    {
        return {};
    }
    if (!method->isStatic && object == nullptr)
    {
        return {};
    }
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const ModuleParameter& p = method->parameters[i];
        // Types match exactly, without conversion: an int given for a long parameter throws. An
        // empty argument passes and becomes V{} in Argument.
        if (args[i].has_value() && !p.any && std::type_index(args[i].type()) != p.type)
        {
            throw std::invalid_argument("Parameter type mismatch");
        }
    }
    return method->call(method->isStatic ? nullptr : object, args);
}

std::any ModuleDomain::Invoke(ModuleObject& object, std::string_view name, std::span<const std::any> args)
{
    return Invoke(FindMethod(object, name, args.size()), &object, args);
}

std::any ModuleDomain::InvokeStatic(std::string_view fullName, std::string_view name,
                                    std::span<const std::any> args) const
{
    const ModuleClass* c = FindClass(fullName);
    if (c == nullptr)
    {
        return {};
    }
    const ModuleMethod* m = c->Find(name, args.size());
    // An instance operation counts as missing here, as there is no object to run it on.
    if (m == nullptr || !m->isStatic)
    {
        return {};
    }
    return Invoke(m, nullptr, args);
}

}  // namespace dm::engine::module
