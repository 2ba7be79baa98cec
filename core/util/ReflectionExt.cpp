/*
 * Finds a member by name in the object's own table and then reads, writes or calls it through the
 * functions stored in the entry. Access by kind goes through Lookup, which logs what is absent and
 * returns null, so callers need only test the pointer. ReflectSetMember takes another path: it
 * searches by binding flags, converts the value and stays silent when nothing matches.
 */
#include "core/util/ReflectionExt.h"

#include "engine/platform/LogConsole.h"

namespace
{

using dm::core::MemberKind;

const char* KindWord(MemberKind kind)
{
    switch (kind)
    {
        case MemberKind::Property:
            return " no Property named ";
        case MemberKind::Field:
            return " no Field named ";
        case MemberKind::Method:
            return " no Method named ";
    }
    // Reached only for a value outside the enumerators above; it keeps the function returning a
    // valid string.
    return " no Member named ";
}

void Error(const std::string& line)
{
    dm::engine::platform::LogConsole::Global().LogError(line);
}

}  // namespace

const dm::core::ReflectionTable::Member* ReflectionExt::Lookup(const Object* obj, std::string_view name,
                                                               MemberKind kind)
{
    if (!obj)
    {
        Error("reflection obj is null.");
        return nullptr;
    }
    const auto& table = obj->ReflectionMembers();
    const auto* member = table.Find(name, kind);
    if (!member)
    {
        // The spaces inside the kind text join the parts, as in "Hero no Field named hp."
        Error(table.ShortName() + KindWord(kind) + std::string(name) + ".");
    }
    return member;
}

void ReflectionExt::ReflectSetProperty(Object* obj, std::string_view name, const std::any& val)
{
    if (const auto* member = Lookup(obj, name, MemberKind::Property))
    {
        // The value is handed over without conversion, so its type must already fit the member;
        // ReflectSetMember is the converting way.
        member->set(*obj, val);
    }
}

void ReflectionExt::ReflectSetField(Object* obj, std::string_view name, const std::any& val)
{
    if (const auto* member = Lookup(obj, name, MemberKind::Field))
    {
        member->set(*obj, val);
    }
}

const dm::core::ReflectionTable::Member* ReflectionExt::ReflectMethod(const Object* obj,
                                                                      std::string_view name)
{
    return Lookup(obj, name, MemberKind::Method);
}

std::any ReflectionExt::Invoke(Object* obj, std::string_view name, const std::vector<std::any>& parameters)
{
    if (const auto* member = Lookup(obj, name, MemberKind::Method))
    {
        return member->call(*obj, parameters);
    }
    // An empty any stands for an absent method, which the typed ReflectInvokeMethod turns into
    // T{}.
    return {};
}

void ReflectionExt::ReflectInvokeMethod(Object* obj, std::string_view name,
                                        const std::vector<std::any>& parameters)
{
    Invoke(obj, name, parameters);
}

void ReflectionExt::ReflectSetMember(Object& obj, std::string_view memberName, const std::any& value,
                                     dm::core::BindingFlags bindingFlags)
{
    const auto* member = obj.ReflectionMembers().FindSettable(memberName, bindingFlags);
    // The flag search does not look at the kind, so it can return a method, which has no value to
    // set.
    if (!member || member->kind == MemberKind::Method)
    {
        return;
    }
    // Properties are set outside the try block, so their conversion errors reach the caller; for
    // fields the same errors end in a log line.
    if (member->kind == MemberKind::Property)
    {
        member->convertAndSet(obj, value);
        return;
    }
    try
    {
        member->convertAndSet(obj, value);
    }
    catch (const std::exception&)
    {
        std::string text;
        try
        {
            text = dm::core::ValueConvert::Text(value);
        }
        catch (const std::exception&)
        {
            // Text throws for a type it cannot print. Catching that here keeps the failure report
            // from throwing itself, and the type's name is logged instead.
            text = "(" + std::string(value.type().name()) + ")";
        }
        Error("field=" + member->typeName + " " + std::string(memberName) + ",type=" + member->typeName +
              ",value=" + text);
    }
}
