#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace dm::app::host
{

template <class T>
struct IsNullable : std::false_type
{
};
template <class T>
struct IsNullable<T*> : std::true_type
{
};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type
{
};
template <class T>
struct IsNullable<std::function<T>> : std::true_type
{
};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type
{
};
template <>
struct IsNullable<std::string> : std::true_type
{
};

/// A by-name call's result as T: none gives false for a bool and the empty value for a type that can be
/// empty (pointers, callbacks, optionals, texts); a result of another type, or none for a plain value,
/// throws std::bad_any_cast.
template <class T>
T ResultAs(const std::any& result)
{
    if (!result.has_value())
    {
        if constexpr (std::is_same_v<T, bool> || IsNullable<T>::value)
        {
            return T{};
        }
        else
        {
            throw std::bad_any_cast();
        }
    }
    return std::any_cast<T>(result);
}

}  // namespace dm::app::host
