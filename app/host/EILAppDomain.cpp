/*
 * Finds the class in HotvmMgr's one domain and runs the operation chosen by name and argument
 * count; the static form is the same call with a null object.
 */
#include "app/host/EILAppDomain.h"

#include "app/host/HotvmMgr.h"

std::any EILAppDomain::EInvokeStatic(const Domain*, std::string_view className, std::string_view method,
                                     std::span<const std::any> args)
{
    return Call(className, method, nullptr, args);
}

std::any EILAppDomain::Call(std::string_view className, std::string_view method, Object* obj,
                            std::span<const std::any> args)
{
    const auto* type = HotvmMgr::appdomain().FindClass(className);
    if (type == nullptr)
    {
        return {};
    }
    return Domain::Invoke(type->Find(method, args.size()), obj, args);
}
