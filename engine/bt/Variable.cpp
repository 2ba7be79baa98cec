#include "engine/bt/Variable.h"

#include <array>

namespace dm::engine::bt
{
namespace
{

constexpr std::array<std::string_view, 6> kKindNames = {"float", "int", "bool", "string", "vector", "int64"};

}  // namespace

std::string_view KindName(VariableKind kind)
{
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::optional<VariableKind> KindFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
    {
        if (kKindNames[i] == name)
        {
            return static_cast<VariableKind>(i);
        }
    }
    return std::nullopt;
}

VariableValue ZeroOf(VariableKind kind)
{
    switch (kind)
    {
        case VariableKind::Float:
            return 0.0f;
        case VariableKind::Int:
            return std::int32_t{0};
        case VariableKind::Bool:
            return false;
        case VariableKind::String:
            return std::string{};
        case VariableKind::Vector:
            return Vector3{};
        case VariableKind::Int64:
            return std::int64_t{0};
    }
    return 0.0f;
}

bool Variable::Assign(const VariableValue& value)
{
    if (value.index() != value_.index())
    {
        return false;
    }
    value_ = value;
    return true;
}

Variable* VariableTable::Find(std::string_view name)
{
    auto it = variables_.find(name);
    return it == variables_.end() ? nullptr : it->second.get();
}

const Variable* VariableTable::Find(std::string_view name) const
{
    auto it = variables_.find(name);
    return it == variables_.end() ? nullptr : it->second.get();
}

Variable* VariableTable::Add(std::string_view name, VariableValue value)
{
    if (Variable* existing = Find(name))
    {
        return existing->Kind() == KindOf(value) ? existing : nullptr;
    }
    auto variable = std::make_unique<Variable>(std::string(name), std::move(value));
    Variable* raw = variable.get();
    variables_.emplace(std::string(name), std::move(variable));
    return raw;
}

}  // namespace dm::engine::bt
