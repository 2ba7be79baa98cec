#pragma once

#include "engine/module/ModuleDomain.h"

#include "app/host/ModuleResult.h"

#include <any>
#include <span>
#include <string_view>

/// Calls on a lobby object by operation name: the object's own class first, then its bases; an
/// operation missing by name and argument count runs nothing and gives none; an argument of the wrong
/// type throws std::invalid_argument("Parameter type mismatch") before anything runs. What the lobby
/// operation throws reaches the caller.
class EILTypeInstance
{
public:
    EILTypeInstance() = delete;
    using Object = dm::engine::module::ModuleObject;

    static void EInvoke(Object* obj, std::string_view method);
    static void EInvoke(Object* obj, std::string_view method, std::span<const std::any> args);
    /// The result, or none; a null object gives none.
    static std::any EInvokeFunc(Object* obj, std::string_view method, std::span<const std::any> args);
    /// The result as T (see dm::app::host::ResultAs).
    template <class T>
    static T EInvoke(Object* obj, std::string_view method, std::span<const std::any> args)
    {
        return dm::app::host::ResultAs<T>(EInvokeFunc(obj, method, args));
    }
};
