#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace dm::core
{

class Reflectable;

enum class MemberKind : std::uint8_t
{
    Property,
    Field,
    Method,
};

/// Lookup flags of ReflectSetMember.
enum class BindingFlags : std::uint8_t
{
    Public = 1,
    NonPublic = 2,
    All = 3,
};

/// Values of one basic type turned into another the way settings and tables expect: between the
/// numbers, bool and text ("12" to 12, 12 to "12"). Anything else must already be of the target type.
/// A conversion that cannot be made throws std::invalid_argument (std::bad_any_cast for a foreign type).
class ValueConvert
{
public:
    template <typename V>
    static V To(const std::any& value);
    static std::string Text(const std::any& value);
};

/// The members of one class that can be reached by name: the explicit registry that stands in for
/// run-time lookup, so only what a class lists is ever reachable. A class lists its own members and
/// names the table of its base class; private members of a base are found only by ReflectSetMember.
class ReflectionTable
{
public:
    struct Member
    {
        MemberKind kind = MemberKind::Field;
        bool isPublic = true;
        std::string typeName;
        std::function<std::any(const Reflectable&)> get;
        std::function<void(Reflectable&, const std::any&)> set;
        /// Converts with ValueConvert first (ReflectSetMember).
        std::function<void(Reflectable&, const std::any&)> convertAndSet;
        std::function<std::any(Reflectable&, std::span<const std::any>)> call;
    };

    explicit ReflectionTable(std::string shortName, const ReflectionTable* base = nullptr)
        : shortName_(std::move(shortName)), base_(base)
    {
    }

    template <typename C, typename V>
    ReflectionTable& Field(std::string name, V C::*field, bool isPublic = true);
    template <typename C, typename V>
    ReflectionTable& Property(std::string name, V (C::*getter)() const, void (C::*setter)(V),
                              bool isPublic = true);
    template <typename C, typename R, typename... A>
    ReflectionTable& Method(std::string name, R (C::*method)(A...), bool isPublic = true);

    const std::string& ShortName() const { return shortName_; }
    const ReflectionTable* Base() const { return base_; }
    /// The member of that exact name and kind in this class, else in its bases (their private members
    /// only when asked); null when there is none.
    const Member* Find(std::string_view name, MemberKind kind, bool basePrivate = false) const;
    /// The first property or field of that name met from this class up, accepted by the flags.
    const Member* FindSettable(std::string_view name, BindingFlags flags) const;

private:
    template <typename V>
    static std::string TypeName();

    std::string shortName_;
    const ReflectionTable* base_;
    std::map<std::string, Member, std::less<>> members_;
};

/// An object whose members ReflectionExt can reach: it hands out the table of its most derived class.
class Reflectable
{
public:
    virtual ~Reflectable() = default;
    virtual const ReflectionTable& ReflectionMembers() const = 0;
};

template <typename V>
V ValueConvert::To(const std::any& value)
{
    return std::any_cast<V>(value);
}
template <>
bool ValueConvert::To<bool>(const std::any& value);
template <>
std::int32_t ValueConvert::To<std::int32_t>(const std::any& value);
template <>
std::int64_t ValueConvert::To<std::int64_t>(const std::any& value);
template <>
float ValueConvert::To<float>(const std::any& value);
template <>
double ValueConvert::To<double>(const std::any& value);
template <>
std::string ValueConvert::To<std::string>(const std::any& value);

template <typename V>
std::string ReflectionTable::TypeName()
{
    if constexpr (std::is_same_v<V, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<V, std::int32_t>)
        return "Int32";
    else if constexpr (std::is_same_v<V, std::int64_t>)
        return "Int64";
    else if constexpr (std::is_same_v<V, float>)
        return "Single";
    else if constexpr (std::is_same_v<V, double>)
        return "Double";
    else if constexpr (std::is_same_v<V, std::string>)
        return "String";
    else
        return "Object";
}

template <typename C, typename V>
ReflectionTable& ReflectionTable::Field(std::string name, V C::*field, bool isPublic)
{
    Member m;
    m.kind = MemberKind::Field;
    m.isPublic = isPublic;
    m.typeName = TypeName<V>();
    m.get = [field](const Reflectable& o) { return std::any(dynamic_cast<const C&>(o).*field); };
    m.set = [field](Reflectable& o, const std::any& v) { dynamic_cast<C&>(o).*field = std::any_cast<V>(v); };
    m.convertAndSet = [field](Reflectable& o, const std::any& v)
    { dynamic_cast<C&>(o).*field = ValueConvert::To<V>(v); };
    members_[std::move(name)] = std::move(m);
    return *this;
}

template <typename C, typename V>
ReflectionTable& ReflectionTable::Property(std::string name, V (C::*getter)() const, void (C::*setter)(V),
                                           bool isPublic)
{
    Member m;
    m.kind = MemberKind::Property;
    m.isPublic = isPublic;
    m.typeName = TypeName<V>();
    m.get = [getter](const Reflectable& o) { return std::any((dynamic_cast<const C&>(o).*getter)()); };
    m.set = [setter](Reflectable& o, const std::any& v)
    { (dynamic_cast<C&>(o).*setter)(std::any_cast<V>(v)); };
    m.convertAndSet = [setter](Reflectable& o, const std::any& v)
    { (dynamic_cast<C&>(o).*setter)(ValueConvert::To<V>(v)); };
    members_[std::move(name)] = std::move(m);
    return *this;
}

template <typename C, typename R, typename... A>
ReflectionTable& ReflectionTable::Method(std::string name, R (C::*method)(A...), bool isPublic)
{
    Member m;
    m.kind = MemberKind::Method;
    m.isPublic = isPublic;
    m.typeName = TypeName<R>();
    m.call = [method](Reflectable& o, std::span<const std::any> args) -> std::any
    {
        if (args.size() != sizeof...(A))
        {
            throw std::invalid_argument("Parameter count mismatch.");
        }
        auto& self = dynamic_cast<C&>(o);
        return [&]<std::size_t... I>(std::index_sequence<I...>)->std::any
        {
            if constexpr (std::is_void_v<R>)
            {
                (self.*method)(std::any_cast<std::decay_t<A>>(args[I])...);
                return {};
            }
            else
            {
                return std::any((self.*method)(std::any_cast<std::decay_t<A>>(args[I])...));
            }
        }
        (std::index_sequence_for<A...>{});
    };
    members_[std::move(name)] = std::move(m);
    return *this;
}

}  // namespace dm::core
