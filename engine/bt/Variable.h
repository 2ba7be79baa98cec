#pragma once

#include "engine/fixmath/FloatVector3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace dm::engine::bt
{

using Vector3 = fixmath::FloatVector3;

/// The kinds a tree variable can hold; the order is that of VariableValue's alternatives.
enum class VariableKind : std::uint8_t
{
    Float,
    Int,
    Bool,
    String,
    Vector,
    Int64,
};

using VariableValue = std::variant<float, std::int32_t, bool, std::string, Vector3, std::int64_t>;

/// "float", "int", "bool", "string", "vector", "int64": the names tree files use.
std::string_view KindName(VariableKind kind);
std::optional<VariableKind> KindFromName(std::string_view name);
inline VariableKind KindOf(const VariableValue& value)
{
    return static_cast<VariableKind>(value.index());
}
/// The zero of a kind (0, false, "", (0, 0, 0)).
VariableValue ZeroOf(VariableKind kind);

namespace detail
{
template <class T, std::size_t I = 0>
constexpr std::size_t AlternativeIndex()
{
    static_assert(I < std::variant_size_v<VariableValue>, "not one of the six variable types");
    if constexpr (std::is_same_v<T, std::variant_alternative_t<I, VariableValue>>)
    {
        return I;
    }
    else
    {
        return AlternativeIndex<T, I + 1>();
    }
}
}  // namespace detail

/// The kind of a C++ value type; only the six variable types have one.
template <class T>
inline constexpr VariableKind kKindOf = static_cast<VariableKind>(detail::AlternativeIndex<T>());

/// One named variable of a tree. Its kind is fixed when it is made.
class Variable
{
public:
    Variable(std::string name, VariableValue value) : name_(std::move(name)), value_(std::move(value)) {}

    const std::string& Name() const { return name_; }
    VariableKind Kind() const { return KindOf(value_); }
    const VariableValue& Value() const { return value_; }

    /// T must be the variable's own type (the binder checked it).
    template <class T>
    const T& Get() const
    {
        return std::get<T>(value_);
    }
    template <class T>
    void Set(T value)
    {
        std::get<T>(value_) = std::move(value);
    }
    /// False, and nothing changes, when the value is of another kind.
    bool Assign(const VariableValue& value);

private:
    std::string name_;
    VariableValue value_;
};

/// A tree's variables by name, in name order. Addresses stay valid while the table lives.
class VariableTable
{
public:
    Variable* Find(std::string_view name);
    const Variable* Find(std::string_view name) const;
    /// The variable named `name`, made with `value` when missing; none when it exists with another kind.
    Variable* Add(std::string_view name, VariableValue value);
    std::size_t Size() const { return variables_.size(); }
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        for (const auto& [name, variable] : variables_)
        {
            visit(*variable);
        }
    }

private:
    std::map<std::string, std::unique_ptr<Variable>, std::less<>> variables_;
};

/// A task field that holds a value of its own or reads and writes a tree variable it is bound to.
/// T is one of the six variable types.
template <class T>
class Shared
{
public:
    Shared() = default;
    Shared(T value) : own_(std::move(value)) {}  // NOLINT: implicit, so defaults read `Shared<float> x{2}`

    const T& Value() const { return bound_ ? bound_->Get<T>() : own_; }
    void SetValue(T value)
    {
        if (bound_)
        {
            bound_->Set<T>(std::move(value));
        }
        else
        {
            own_ = std::move(value);
        }
    }
    /// Drops the binding and holds `value` of its own.
    void Reset(T value = T{})
    {
        bound_ = nullptr;
        own_ = std::move(value);
    }
    /// The variable must be of T's kind and outlive the binding.
    void Bind(Variable& variable) { bound_ = &variable; }
    /// The tree variable this field is bound to, or none.
    const Variable* Bound() const { return bound_; }

private:
    T own_{};
    Variable* bound_ = nullptr;
};

using SharedFloat = Shared<float>;
using SharedInt = Shared<std::int32_t>;
using SharedBool = Shared<bool>;
using SharedString = Shared<std::string>;
using SharedVector = Shared<Vector3>;
using SharedInt64 = Shared<std::int64_t>;

}  // namespace dm::engine::bt
