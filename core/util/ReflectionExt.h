#pragma once

#include "core/util/ReflectionTable.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

/// Reading, writing and calling the members of an object by name, through the object's
/// ReflectionTable (only what its class lists can be reached). An absent object or member writes an
/// error line to the engine's log console and gives the type's default; a value of the wrong type
/// throws std::bad_any_cast to the caller. Main thread.
class ReflectionExt
{
public:
    using Object = dm::core::Reflectable;

    template <typename T>
    static T ReflectProperty(const Object* obj, std::string_view name)
    {
        return Read<T>(obj, name, dm::core::MemberKind::Property);
    }
    static void ReflectSetProperty(Object* obj, std::string_view name, const std::any& val);
    template <typename T>
    static T ReflectField(const Object* obj, std::string_view name)
    {
        return Read<T>(obj, name, dm::core::MemberKind::Field);
    }
    static void ReflectSetField(Object* obj, std::string_view name, const std::any& val);
    /// Null when the object or method is absent.
    static const dm::core::ReflectionTable::Member* ReflectMethod(const Object* obj, std::string_view name);
    static void ReflectInvokeMethod(Object* obj, std::string_view name,
                                    const std::vector<std::any>& parameters);
    template <typename T>
    static T ReflectInvokeMethod(Object* obj, std::string_view name, const std::vector<std::any>& parameters)
    {
        const std::any result = Invoke(obj, name, parameters);
        return result.has_value() ? std::any_cast<T>(result) : T{};
    }
    /// Sets the first property or field of that name the flags accept, from the object's class up,
    /// converting the value (numbers, bool, text). A property that cannot take the value throws; a
    /// field logs "field=..,type=..,value=.." and is left as it was; an absent member does nothing.
    static void ReflectSetMember(Object& obj, std::string_view memberName, const std::any& value,
                                 dm::core::BindingFlags bindingFlags);

private:
    static const dm::core::ReflectionTable::Member* Lookup(const Object* obj, std::string_view name,
                                                           dm::core::MemberKind kind);
    static std::any Invoke(Object* obj, std::string_view name, const std::vector<std::any>& parameters);

    template <typename T>
    static T Read(const Object* obj, std::string_view name, dm::core::MemberKind kind)
    {
        const auto* member = Lookup(obj, name, kind);
        if (!member)
        {
            return T{};
        }
        const std::any value = member->get(*obj);
        return value.has_value() ? std::any_cast<T>(value) : T{};
    }
};
