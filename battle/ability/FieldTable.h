/*
 * Turns a pointer to a record's data member into a FieldInfo, the run-time entry through which
 * code knowing only a Record& can read and write that member. Small type traits take the member's
 * type apart at compile time, and Field picks a kind from it and fills in the matching accessors.
 * The member is a template argument, so the accessors capture nothing and work on whichever record
 * they are handed. They cast that record to the member's class without a check, so an entry may
 * only be used with records of that class.
 */
#pragma once

// Builders of the field tables, for the .cpp files that define record classes.

#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/ability/AbilityEnums.h"
#include "battle/ability/Record.h"
#include "battle/ability/Value.h"

#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace AbilitySystem::detail
{

// Splits a member pointer type into its class and the member's type. The general form has no
// definition, so Field does not compile for anything but a member pointer.
template <typename>
struct MemberOf;
template <typename C, typename M>
struct MemberOf<M C::*>
{
    using Class = C;
    using Type = M;
};

template <typename>
struct SharedOf : std::false_type
{
};
template <typename T>
struct SharedOf<std::shared_ptr<T>> : std::true_type
{
    using Element = T;
};

// Matches only a shared pointer to a vector. Such a type matches SharedOf as well, so code
// choosing between the two has to ask for the list first.
template <typename>
struct ListOf : std::false_type
{
};
template <typename T>
struct ListOf<std::shared_ptr<std::vector<T>>> : std::true_type
{
    using Element = T;
};

template <typename M>
constexpr bool IsEnumList()
{
    // The tests are nested because Element exists only for lists; joined with && in one
    // expression, the code would not compile for other types.
    if constexpr (ListOf<M>::value)
    {
        return std::is_enum_v<typename ListOf<M>::Element>;
    }
    return false;
}

template <typename M>
constexpr bool IsRecordList()
{
    if constexpr (ListOf<M>::value)
    {
        return SharedOf<typename ListOf<M>::Element>::value;
    }
    return false;
}

// Entries store the address of this function, not its result. A record class may hold records of
// its own class, and calling StaticClass while its table is still being built would re-enter the
// static's initialisation.
template <typename T>
const ClassInfo* ClassOf()
{
    return &T::StaticClass();
}

template <typename T>
std::shared_ptr<Record> Make()
{
    return std::make_shared<T>();
}

// The type is lost in the void*, so the caller must go by the entry's kind to cast it back.
template <typename C, auto Member>
void* Address(Record& r)
{
    return &(static_cast<C&>(r).*Member);
}

template <typename C, auto Member>
const auto& Get(const Record& r)
{
    return static_cast<const C&>(r).*Member;
}

template <typename C, auto Member>
auto& Set(Record& r)
{
    return static_cast<C&>(r).*Member;
}

template <typename C, auto Member, typename T>
void RecordListOps(FieldInfo& f)
{
    f.declared = &ClassOf<T>;
    f.listSize = [](const Record& r) -> std::size_t
    {
        const auto& list = Get<C, Member>(r);
        // An absent list reports the largest size_t, which keeps it apart from a list that is
        // present but empty (0). Check for that value before looping up to the size.
        return list ? list->size() : std::numeric_limits<std::size_t>::max();
    };
    // Needs a present list and an index below its size; neither is checked here.
    f.listAt = [](const Record& r, std::size_t i) -> std::shared_ptr<Record>
    { return (*Get<C, Member>(r))[i]; };
    // Leaves a present, empty list. Another holder of the former vector keeps it unchanged.
    f.listNew = [](Record& r) { Set<C, Member>(r) = std::make_shared<std::vector<std::shared_ptr<T>>>(); };
    f.listAppend = [](Record& r, std::shared_ptr<Record> element) -> bool
    {
        // The cast gives null both for a null element and for one of the wrong class. Only the
        // second is refused, before the list is touched; a null element is appended as null.
        auto typed = std::dynamic_pointer_cast<T>(element);
        if (element && !typed)
        {
            return false;
        }
        auto& list = Set<C, Member>(r);
        if (!list)
        {
            list = std::make_shared<std::vector<std::shared_ptr<T>>>();
        }
        list->push_back(std::move(typed));
        return true;
    };
    // 0 means no list and 1 means this record is the only holder; more means a change to the
    // vector shows elsewhere too.
    f.listUseCount = [](const Record& r) -> long { return Get<C, Member>(r).use_count(); };
    f.listDrop = [](Record& r) { Set<C, Member>(r).reset(); };
}

/// The table entry of one member: Field<&Damage::damage>("damage").
template <auto Member>
FieldInfo Field(std::string_view name)
{
    using C = typename MemberOf<decltype(Member)>::Class;
    using M = typename MemberOf<decltype(Member)>::Type;
    FieldInfo f{.name = name, .kind = FieldKind::String};
    // Set for all kinds at first, then cleared below for enums, enum lists, records and record
    // lists, which are reached through their typed accessors instead.
    f.address = &Address<C, Member>;
    if constexpr (std::is_same_v<M, std::string>)
    {
        f.kind = FieldKind::String;
    }
    else if constexpr (std::is_same_v<M, bool>)
    {
        f.kind = FieldKind::Bool;
    }
    else if constexpr (std::is_same_v<M, std::int32_t>)
    {
        f.kind = FieldKind::Int;
    }
    else if constexpr (std::is_same_v<M, float>)
    {
        f.kind = FieldKind::Float;
    }
    else if constexpr (std::is_enum_v<M>)
    {
        // Enum values travel as int32, so this underlying type guarantees that none is cut short
        // on the way.
        static_assert(std::is_same_v<std::underlying_type_t<M>, std::int32_t>);
        f.kind = FieldKind::Enum;
        f.address = nullptr;
        f.enumInfo = &EnumInfoOf<M>();
        f.getEnum = [](const Record& r) { return static_cast<std::int32_t>(Get<C, Member>(r)); };
        // The number is stored as given, with no check that the enum names it.
        f.setEnum = [](Record& r, std::int32_t v) { Set<C, Member>(r) = static_cast<M>(v); };
    }
    else if constexpr (std::is_same_v<M, dm::engine::fixmath::FloatVector2>)
    {
        f.kind = FieldKind::Vector2;
    }
    else if constexpr (std::is_same_v<M, dm::engine::fixmath::FloatVector3>)
    {
        f.kind = FieldKind::Vector3;
    }
    else if constexpr (std::is_same_v<M, Ref<NoNameExpressionValue>>)
    {
        f.kind = FieldKind::Expression;
    }
    else if constexpr (std::is_same_v<M, RefList<NoNameExpressionValue>>)
    {
        f.kind = FieldKind::ExpressionList;
        // Expression lists have the shape of a record list too, so this branch must stay ahead of
        // the record list one to keep their own kind and address.
        RecordListOps<C, Member, NoNameExpressionValue>(f);
    }
    else if constexpr (std::is_same_v<M, PlainList<float>>)
    {
        f.kind = FieldKind::FloatList;
        f.listDrop = [](Record& r) { Set<C, Member>(r).reset(); };
    }
    else if constexpr (std::is_same_v<M, PlainList<dm::engine::fixmath::FloatVector3>>)
    {
        f.kind = FieldKind::Vector3List;
        f.listDrop = [](Record& r) { Set<C, Member>(r).reset(); };
    }
    else if constexpr (IsEnumList<M>())
    {
        using E = typename ListOf<M>::Element;
        f.kind = FieldKind::EnumList;
        f.address = nullptr;
        f.enumInfo = &EnumInfoOf<E>();
        f.listDrop = [](Record& r) { Set<C, Member>(r).reset(); };
        f.enumListSize = [](const Record& r) -> std::size_t
        {
            const auto& list = Get<C, Member>(r);
            return list ? list->size() : std::numeric_limits<std::size_t>::max();
        };
        // As with listAt, the list must be present and the index within enumListSize.
        f.enumListAt = [](const Record& r, std::size_t i)
        { return static_cast<std::int32_t>((*Get<C, Member>(r))[i]); };
        f.enumListAppend = [](Record& r, std::int32_t v)
        {
            auto& list = Set<C, Member>(r);
            if (!list)
            {
                // The first append creates the list, so an absent one needs no preparation.
                list = std::make_shared<std::vector<E>>();
            }
            list->push_back(static_cast<E>(v));
        };
    }
    else if constexpr (IsRecordList<M>())
    {
        using T = typename SharedOf<typename ListOf<M>::Element>::Element;
        static_assert(std::is_base_of_v<Record, T>);
        f.kind = FieldKind::RecordList;
        f.address = nullptr;
        RecordListOps<C, Member, T>(f);
    }
    else if constexpr (SharedOf<M>::value)
    {
        using T = typename SharedOf<M>::Element;
        static_assert(std::is_base_of_v<Record, T>);
        f.kind = FieldKind::Record;
        f.address = nullptr;
        f.declared = &ClassOf<T>;
        f.getRecord = [](const Record& r) -> std::shared_ptr<Record> { return Get<C, Member>(r); };
        f.setRecord = [](Record& r, std::shared_ptr<Record> value) -> bool
        {
            // A subclass of T passes the cast. A null value clears the field and counts as
            // success, while a record of another class returns false and leaves the field as it
            // was.
            auto typed = std::dynamic_pointer_cast<T>(value);
            if (value && !typed)
            {
                return false;
            }
            Set<C, Member>(r) = std::move(typed);
            return true;
        };
    }
    else
    {
        // The condition depends on M, so it fails only when a member type reaches this branch, not
        // whenever the header is included.
        static_assert(sizeof(M) == 0, "no field kind for this member type");
    }
    return f;
}

}  // namespace AbilitySystem::detail

/// One entry of a field table, named after the member.
#define DM_FIELD(ClassName, member) ::AbilitySystem::detail::Field<&ClassName::member>(#member)
