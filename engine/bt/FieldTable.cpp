#include "engine/bt/FieldTable.h"

#include "engine/bt/Quote.h"

namespace dm::engine::bt::detail
{
namespace
{

template <class Int>
std::string ReadInteger(const nlohmann::json& j, Int& out)
{
    if (!j.is_number_integer())
    {
        return "expected a whole number";
    }
    if (j.is_number_unsigned())
    {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
        {
            return "whole number out of range";
        }
        out = static_cast<Int>(v);
        return {};
    }
    const auto v = j.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
    {
        return "whole number out of range";
    }
    out = static_cast<Int>(v);
    return {};
}

}  // namespace

std::string ReadScalar(const nlohmann::json& j, bool& out)
{
    if (!j.is_boolean())
    {
        return "expected true or false";
    }
    out = j.get<bool>();
    return {};
}

std::string ReadScalar(const nlohmann::json& j, std::int32_t& out)
{
    return ReadInteger(j, out);
}

std::string ReadScalar(const nlohmann::json& j, std::int64_t& out)
{
    return ReadInteger(j, out);
}

std::string ReadScalar(const nlohmann::json& j, float& out)
{
    if (!j.is_number())
    {
        return "expected a number";
    }
    // The text is rounded once to double by the parser and once more to float: the same bits on every
    // machine and build.
    const auto v = static_cast<float>(j.get<double>());
    if (!std::isfinite(v))
    {
        return "number out of range";
    }
    out = v;
    return {};
}

std::string ReadScalar(const nlohmann::json& j, std::string& out)
{
    if (!j.is_string())
    {
        return "expected a string";
    }
    out = j.get<std::string>();
    return {};
}

std::string ReadScalar(const nlohmann::json& j, Vector3& out)
{
    constexpr const char* kExpected = "expected a vector [x, y, z]";
    if (!j.is_array() || j.size() != 3)
    {
        return kExpected;
    }
    float v[3] = {};
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (!ReadScalar(j[i], v[i]).empty())
        {
            return kExpected;
        }
    }
    out = {v[0], v[1], v[2]};
    return {};
}

bool IsBindingForm(const nlohmann::json& j)
{
    return j.is_object() && j.contains("var");
}

Variable* FindBinding(const nlohmann::json& j, VariableKind kind, VariableTable& variables,
                      std::string& error)
{
    const auto& name = j.at("var");
    if (j.size() != 1 || !name.is_string())
    {
        error = "a binding is {\"var\": name} and nothing else";
        return nullptr;
    }
    const auto& text = name.get_ref<const std::string&>();
    Variable* variable = variables.Find(text);
    if (!variable)
    {
        error = "no variable named " + Quote(text);
        return nullptr;
    }
    if (variable->Kind() != kind)
    {
        error = "variable " + Quote(text) + " is " + std::string(KindName(variable->Kind())) +
                ", the field is " + std::string(KindName(kind));
        return nullptr;
    }
    return variable;
}

std::string CheckRange(double value, FieldRange range)
{
    if (value >= range.min && value <= range.max)
    {
        return {};
    }
    const auto text = [](double v)
    {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.')
        {
            t.pop_back();
        }
        return t;
    };
    return "out of range: expected " + text(range.min) + " to " + text(range.max);
}

std::string EnumChoices(std::span<const std::string_view> names)
{
    std::string text = "expected one of: ";
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        text += (i ? ", " : "") + std::string(names[i]);
    }
    return text + " (or its number)";
}

}  // namespace dm::engine::bt::detail
