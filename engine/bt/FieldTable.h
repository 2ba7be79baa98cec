#pragma once

#include "engine/bt/Task.h"
#include "engine/bt/Variable.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace dm::engine::bt
{

/// Reads one field of a task from its JSON value, binding shared fields in `variables`. Returns an
/// empty string on success or what was wrong; on failure the field keeps its value.
using FieldReader = std::function<std::string(Task&, const nlohmann::json&, VariableTable&)>;

struct FieldBinding
{
    std::string name;
    FieldReader read;
    /// For a text that names something outside the tree (an ability): what it names, for the loader's
    /// name check, and the text a task read.
    std::string refersTo;
    std::function<std::string(const Task&)> text;
};

/// The values a number field accepts, both ends included.
struct FieldRange
{
    double min = 0.0;
    double max = 0.0;
};

/// The names of an enumeration's values as a tree file spells them. The table must outlive the
/// registry that uses it (a static constexpr array).
template <class E>
using EnumNames = std::span<const std::pair<std::string_view, E>>;

namespace detail
{

template <class T>
struct IsShared : std::false_type
{
};
template <class T>
struct IsShared<Shared<T>> : std::true_type
{
    using Value = T;
};
template <class T>
struct IsVector : std::false_type
{
};
template <class T>
struct IsVector<std::vector<T>> : std::true_type
{
    using Value = T;
};

std::string ReadScalar(const nlohmann::json& j, bool& out);
std::string ReadScalar(const nlohmann::json& j, std::int32_t& out);
std::string ReadScalar(const nlohmann::json& j, std::int64_t& out);
std::string ReadScalar(const nlohmann::json& j, float& out);
std::string ReadScalar(const nlohmann::json& j, std::string& out);
std::string ReadScalar(const nlohmann::json& j, Vector3& out);

/// The variable a {"var": name} value names, checked against `kind`; none with `error` set otherwise.
Variable* FindBinding(const nlohmann::json& j, VariableKind kind, VariableTable& variables,
                      std::string& error);
bool IsBindingForm(const nlohmann::json& j);

/// "expected one of: A, B (or their numbers)".
std::string EnumChoices(std::span<const std::string_view> names);

/// Empty when `value` lies in the range, else what was wrong.
std::string CheckRange(double value, FieldRange range);

template <class V>
const auto& ValueOf(const V& field)
{
    if constexpr (IsShared<V>::value)
    {
        return field.Value();
    }
    else
    {
        return field;
    }
}

template <class V>
std::string ReadField(const nlohmann::json& j, V& out, VariableTable& variables)
{
    if constexpr (IsShared<V>::value)
    {
        using T = typename IsShared<V>::Value;
        if (IsBindingForm(j))
        {
            std::string error;
            Variable* variable = FindBinding(j, kKindOf<T>, variables, error);
            if (variable)
            {
                out.Bind(*variable);
            }
            return error;
        }
        T value{};
        std::string error = ReadScalar(j, value);
        if (error.empty())
        {
            out.Reset(std::move(value));
        }
        else if (j.is_object())
        {
            error += ", or {\"var\": name}";
        }
        return error;
    }
    else if constexpr (IsVector<V>::value)
    {
        if (!j.is_array())
        {
            return "expected an array";
        }
        V values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            std::string error = ReadField(j[i], values[i], variables);
            if (!error.empty())
            {
                return "[" + std::to_string(i) + "]: " + error;
            }
        }
        out = std::move(values);
        return {};
    }
    else
    {
        static_assert(
            requires { ReadScalar(j, out); },
            "a task field is a bool, int32, int64, float, string, vector, a Shared of one, an "
            "enumeration with its names, or a std::vector of these");
        V value{};
        std::string error = ReadScalar(j, value);
        if (error.empty())
        {
            out = std::move(value);
        }
        return error;
    }
}

template <class E>
std::string ReadEnum(const nlohmann::json& j, EnumNames<E> names, E& out)
{
    std::int64_t number = 0;
    const bool isNumber = j.is_number_integer() && ReadScalar(j, number).empty();
    for (const auto& [name, value] : names)
    {
        if ((j.is_string() && j.get_ref<const std::string&>() == name) ||
            (isNumber && number == static_cast<std::int64_t>(value)))
        {
            out = value;
            return {};
        }
    }
    std::vector<std::string_view> spelled;
    spelled.reserve(names.size());
    for (const auto& entry : names)
    {
        spelled.push_back(entry.first);
    }
    return EnumChoices(spelled);
}

}  // namespace detail

/// The fields a task class lets tree files set, by name. A task class fills it in a static
/// `Describe(FieldTable<T>&)`, which the registry calls once.
template <class T>
class FieldTable
{
public:
    /// A field of one of the six variable types, a Shared of one, or a std::vector of those.
    template <class V>
    void Add(std::string_view name, V T::*member)
    {
        fields_.push_back({std::string(name),
                           [member](Task& task, const nlohmann::json& j, VariableTable& vars)
                           { return detail::ReadField(j, static_cast<T&>(task).*member, vars); }});
    }

    /// A number field (or a Shared of one) whose value, given or bound, must lie in `range`.
    template <class V>
    void Add(std::string_view name, V T::*member, FieldRange range)
    {
        fields_.push_back(
            {std::string(name), [member, range](Task& task, const nlohmann::json& j, VariableTable& vars)
             {
                 auto& field = static_cast<T&>(task).*member;
                 std::string error = detail::ReadField(j, field, vars);
                 return error.empty() ? detail::CheckRange(static_cast<double>(detail::ValueOf(field)), range)
                                      : error;
             }});
    }

    /// A text field (or a Shared of one) naming something outside the tree, `refersTo` ("ability"): the
    /// loader asks its name check about the name.
    template <class V>
    void AddName(std::string_view name, V T::*member, std::string_view refersTo)
    {
        fields_.push_back({std::string(name),
                           [member](Task& task, const nlohmann::json& j, VariableTable& vars)
                           { return detail::ReadField(j, static_cast<T&>(task).*member, vars); },
                           std::string(refersTo),
                           [member](const Task& task) -> std::string
                           { return detail::ValueOf(static_cast<const T&>(task).*member); }});
    }

    /// An enumeration field, written by name or number.
    template <class E>
    requires std::is_enum_v<E>
    void Add(std::string_view name, E T::*member, EnumNames<E> names)
    {
        fields_.push_back({std::string(name),
                           [member, names](Task& task, const nlohmann::json& j, VariableTable&)
                           { return detail::ReadEnum(j, names, static_cast<T&>(task).*member); }});
    }

    /// A list of enumeration values.
    template <class E>
    requires std::is_enum_v<E>
    void Add(std::string_view name, std::vector<E> T::*member, EnumNames<E> names)
    {
        fields_.push_back({std::string(name),
                           [member, names](Task& task, const nlohmann::json& j, VariableTable&) -> std::string
                           {
                               if (!j.is_array())
                               {
                                   return "expected an array";
                               }
                               std::vector<E> values(j.size());
                               for (std::size_t i = 0; i < j.size(); ++i)
                               {
                                   std::string error = detail::ReadEnum(j[i], names, values[i]);
                                   if (!error.empty())
                                   {
                                       return "[" + std::to_string(i) + "]: " + error;
                                   }
                               }
                               static_cast<T&>(task).*member = std::move(values);
                               return {};
                           }});
    }

    std::vector<FieldBinding> Take() && { return std::move(fields_); }

private:
    std::vector<FieldBinding> fields_;
};

}  // namespace dm::engine::bt
