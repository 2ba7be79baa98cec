/*
 * Sends each call by operation name through EInvokeFunc, which answers an empty value for a null
 * object; the void overloads drop the result.
 */
#include "app/host/EILTypeInstance.h"

void EILTypeInstance::EInvoke(Object* obj, std::string_view method)
{
    EInvokeFunc(obj, method, {});
}

void EILTypeInstance::EInvoke(Object* obj, std::string_view method, std::span<const std::any> args)
{
    EInvokeFunc(obj, method, args);
}

std::any EILTypeInstance::EInvokeFunc(Object* obj, std::string_view method, std::span<const std::any> args)
{
    if (obj == nullptr)
    {
        return {};
    }
    return dm::engine::module::ModuleDomain::Invoke(*obj, method, args);
}
