/*
 * Converts table cells between JSON and TableValue. FromJson picks a reader by type code, and
 * small helpers check the shape of the JSON and throw std::invalid_argument with the offending
 * value when it does not fit. Array readers take the element reader as a parameter, so nested
 * types are built by nesting them. ToJson needs no type code: it visits the held type and lets the
 * Out overloads call each other down to the single elements.
 */
#include "tables/content/JsonCells.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace dm::tables
{

namespace
{

using nlohmann::json;
using nlohmann::ordered_json;

// Does not return, so callers can go straight on to use the value after their check. The message
// reads like "expected a byte 0 to 255, got 300".
[[noreturn]] void Expected(const char* what, const json& got)
{
    throw std::invalid_argument(std::string("expected ") + what + ", got " + got.dump());
}

// Refuses numbers outside the range of T instead of cutting them: for a byte, 300 fails on the
// upper bound and -1 on the lower. A number written as 5.0 is a float in JSON terms and is refused
// as well.
template <class T>
T Integer(const json& j, const char* what)
{
    if (!j.is_number_integer())
    {
        Expected(what, j);
    }
    // The parser stores non-negative integers as unsigned 64-bit. Read as signed,
    // 18446744073709551615 would turn into -1 and pass the range check for an int, so these are
    // compared unsigned.
    if (j.is_number_unsigned())
    {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        {
            Expected(what, j);
        }
        return static_cast<T>(v);
    }
    const auto v = j.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
    {
        Expected(what, j);
    }
    return static_cast<T>(v);
}

float Float(const json& j)
{
    // Accepts integers too, so 3 is as good as 3.0.
    if (!j.is_number())
    {
        Expected("a number", j);
    }
    return j.get<float>();
}

std::string Text(const json& j)
{
    if (!j.is_string())
    {
        Expected("a text", j);
    }
    return j.get<std::string>();
}

std::int32_t Int(const json& j)
{
    return Integer<std::int32_t>(j, "a 32-bit integer");
}

// Null counts as an empty list here, because a plain vector has no way to hold null.
template <class T, class Each>
std::vector<T> Plain(const json& j, Each each)
{
    if (j.is_null())
    {
        return {};
    }
    if (!j.is_array())
    {
        Expected("an array", j);
    }
    std::vector<T> out;
    for (const json& e : j)
    {
        out.push_back(each(e));
    }
    return out;
}

// Keeps null apart from an empty array: null gives nullopt, [] an array with no elements.
template <class T, class Each>
Array<T> Nullable(const json& j, Each each)
{
    if (j.is_null())
    {
        return std::nullopt;
    }
    return Plain<T>(j, each);
}

// Returns exactly n numbers or throws, so the callers may index the result without a check. Null
// stands for the zero vector; [1, 2] where three are wanted is refused.
std::vector<float> Components(const json& j, std::size_t n)
{
    if (j.is_null())
    {
        return std::vector<float>(n, 0.0f);
    }
    if (!j.is_array() || j.size() != n)
    {
        Expected(n == 2 ? "[x, y]" : n == 3 ? "[x, y, z]" : "[x, y, z, w]", j);
    }
    std::vector<float> out;
    for (const json& e : j)
    {
        out.push_back(Float(e));
    }
    return out;
}

Vector2f Pair(const json& j)
{
    const auto c = Components(j, 2);
    return {c[0], c[1]};
}

Vector3f Triple(const json& j)
{
    const auto c = Components(j, 3);
    return {c[0], c[1], c[2]};
}

// Both container templates are declared before either body, since they call each other for nested
// types. Argument lookup for std types would not find this namespace later, and a vector of
// optionals would then fall to the generic overload below.
template <class T>
ordered_json Out(const std::vector<T>& v);
template <class T>
ordered_json Out(const std::optional<T>& v);

// The fallback for single elements such as numbers, bools and texts. The vector and optional
// templates are more specialised and win for those types.
template <class T>
ordered_json Out(const T& v)
{
    return ordered_json(v);
}

ordered_json Out(const Vector2f& v)
{
    return ordered_json::array({v.x, v.y});
}
ordered_json Out(const Vector3f& v)
{
    return ordered_json::array({v.x, v.y, v.z});
}
ordered_json Out(const Vector4f& v)
{
    return ordered_json::array({v.x, v.y, v.z, v.w});
}
// Gives back the text the timestamp holds and not the parsed date, so the spelling of the source
// is kept.
ordered_json Out(const Table::Timestamp& v)
{
    return v.stamp ? ordered_json(*v.stamp) : ordered_json(nullptr);
}
// As a non-template it is preferred to the generic overload for bytes; 200 comes out as the number
// 200.
ordered_json Out(std::uint8_t v)
{
    return ordered_json(static_cast<int>(v));
}

template <class T>
ordered_json Out(const std::vector<T>& v)
{
    ordered_json a = ordered_json::array();
    for (const T& e : v)
    {
        a.push_back(Out(e));
    }
    return a;
}

template <class T>
ordered_json Out(const std::optional<T>& v)
{
    return v ? Out(*v) : ordered_json(nullptr);
}

}  // namespace

// Throws std::invalid_argument when the JSON does not fit the type; ContentCompiler catches that
// and adds the file, row and column.
TableValue JsonCells::FromJson(const json& j, int code)
{
    auto ints = [](const json& e) { return Int(e); };
    auto floats = [](const json& e) { return Float(e); };
    auto texts = [](const json& e) { return Text(e); };
    // For these codes null becomes an empty value before the switch, since readers such as Int,
    // Float and Text throw on null.
    if (j.is_null() && code >= 1 && code <= 6)
    {
        return TableValue{};
    }
    switch (static_cast<TypeCode>(code))
    {
        case TypeCode::Int:
            return Int(j);
        case TypeCode::Byte:
            return Integer<std::uint8_t>(j, "a byte 0 to 255");
        case TypeCode::String:
            return Text(j);
        case TypeCode::Bool:
            if (!j.is_boolean())
            {
                Expected("true or false", j);
            }
            return j.get<bool>();
        case TypeCode::Float:
            return Float(j);
        case TypeCode::Long:
            return Integer<std::int64_t>(j, "a 64-bit integer");
        case TypeCode::IntArray:
            return Nullable<std::int32_t>(j, ints);
        case TypeCode::Int2Array:
            // The inner lists may be null as well: [null, [1]] keeps its null. In the three-level
            // types below just the outermost level can, and an inner null becomes an empty list.
            return Nullable<IntArray>(j, [&](const json& e) { return Nullable<std::int32_t>(e, ints); });
        case TypeCode::Int3Array:
            return Nullable<std::vector<std::vector<std::int32_t>>>(
                j,
                [&](const json& m) {
                    return Plain<std::vector<std::int32_t>>(
                        m, [&](const json& e) { return Plain<std::int32_t>(e, ints); });
                });
        case TypeCode::StringArray:
            return Nullable<std::string>(j, texts);
        case TypeCode::String2Array:
            return Nullable<std::vector<std::string>>(
                j, [&](const json& e) { return Plain<std::string>(e, texts); });
        case TypeCode::String3Array:
            return Nullable<std::vector<std::vector<std::string>>>(
                j,
                [&](const json& m) {
                    return Plain<std::vector<std::string>>(
                        m, [&](const json& e) { return Plain<std::string>(e, texts); });
                });
        case TypeCode::FloatArray:
            return Nullable<float>(j, floats);
        case TypeCode::Float2Array:
            return Nullable<FloatArray>(j, [&](const json& e) { return Nullable<float>(e, floats); });
        case TypeCode::Float3Array:
            return Nullable<std::vector<std::vector<float>>>(
                j,
                [&](const json& m) {
                    return Plain<std::vector<float>>(m,
                                                     [&](const json& e) { return Plain<float>(e, floats); });
                });
        case TypeCode::Timestamp:
            // Null is handled first because Text accepts nothing but a string; a number in this
            // place throws before Parse is reached.
            return j.is_null() ? Table::Timestamp{} : Table::Timestamp::Parse(std::string_view(Text(j)));
        case TypeCode::Double:
            if (!j.is_number())
            {
                Expected("a number", j);
            }
            return j.get<double>();
        case TypeCode::Vector2:
            return Pair(j);
        case TypeCode::Vector3:
            return Triple(j);
        case TypeCode::Vector4:
        {
            const auto c = Components(j, 4);
            return Vector4f{c[0], c[1], c[2], c[3]};
        }
        case TypeCode::Vector2Array:
            // Pair and Triple read null as zeros, so a null element of such an array becomes a
            // zero vector, while null for the whole array stays null.
            return Nullable<Vector2f>(j, Pair);
        case TypeCode::Vector3Array:
            return Nullable<Vector3f>(j, Triple);
    }
    // The same exception type as for a bad cell, so an unknown code in the schema is reported with
    // its column in the same way.
    throw std::invalid_argument("unknown type code " + std::to_string(code));
}

// An empty value and a null array both come out as null; an empty array stays [].
ordered_json JsonCells::ToJson(const TableValue& value)
{
    return std::visit(
        [](const auto& v) -> ordered_json
        {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
            {
                return nullptr;
            }
            else
            {
                return Out(v);
            }
        },
        value);
}

}  // namespace dm::tables
