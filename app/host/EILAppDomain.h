#pragma once

#include "engine/module/ModuleDomain.h"

#include "app/host/ModuleResult.h"

#include <any>
#include <span>
#include <string_view>

/// Calls by class full name on the host's domain (a domain argument is ignored, as there is only one).
/// Same lookup and argument rules as EILTypeInstance; an unknown class runs nothing and gives none.
class EILAppDomain
{
public:
    EILAppDomain() = delete;
    using Domain = dm::engine::module::ModuleDomain;
    using Object = dm::engine::module::ModuleObject;

    static std::any EInvokeStatic(const Domain* ignored, std::string_view className, std::string_view method,
                                  std::span<const std::any> args);
    /// An operation of the class on `obj` (a static one when `obj` is null), its result as T.
    template <class T>
    static T EInvoke([[maybe_unused]] const Domain* ignored, std::string_view className,
                     std::string_view method, Object* obj, std::span<const std::any> args)
    {
        return dm::app::host::ResultAs<T>(Call(className, method, obj, args));
    }
    template <class T>
    static T EInvokeStatic(const Domain* ignored, std::string_view className, std::string_view method,
                           std::span<const std::any> args)
    {
        return dm::app::host::ResultAs<T>(EInvokeStatic(ignored, className, method, args));
    }

private:
    static std::any Call(std::string_view className, std::string_view method, Object* obj,
                         std::span<const std::any> args);
};
