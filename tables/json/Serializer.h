/*
 * Converts records, lists and single values to indented JSON text and back, picking the branch for
 * each C++ type at compile time. JsonSeri and Serialize start at JsonSeriObj, which recurses
 * through lists and the members named by T::Fields(), leaving out members that IsDefault accepts.
 * Deserialize parses the text into a JSON tree, and JsonDeseriObj walks that tree by the same
 * field lists. Record types share one name map, so RegisterType must run for a record type before
 * text carrying its "$type" is read.
 */
#pragma once

#include "engine/text/SafeJson.h"

#include "tables/blob/TableValue.h"
#include "tables/json/RecordFields.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace dm::tables
{

/// An enumeration the serializer writes by member name declares `EnumMembers(E)`, found by argument-
/// dependent lookup, returning its members as (name, value) pairs.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e)
{
    {
        EnumMembers(e)
        } -> std::convertible_to<std::span<const std::pair<std::string_view, E>>>;
};

/// A plain record: a short type name, its namespace and its public members (see Field).
template <class T>
concept PlainRecord = requires
{
    {
        T::kTypeName
        } -> std::convertible_to<std::string_view>;
    {
        T::kNamespace
        } -> std::convertible_to<std::string_view>;
    T::Fields();
};

/// Indented JSON text of plain records with a "$type" member, and back. Texts are escaped as JSON
/// requires, and "$type" resolves only to record types registered with RegisterType, so outside text
/// cannot choose what is built.
class Serializer
{
public:
    static constexpr std::string_view sep = "\r\n";

    /// Entry i is 2 x i spaces; deeper levels use the last one.
    static std::string_view Indent(int level);

    /// Allows `$type` text to name T: its namespace, a dot and its short name.
    template <PlainRecord T>
    static void RegisterType();

    template <class T>
    static std::string JsonSeri(const T& obj, int indent = 0)
    {
        return JsonSeriObj(obj, indent) + std::string(sep);
    }

    // The bytes are the characters of JsonSeri's text, closing line break included, with no
    // terminating zero.
    template <class T>
    static std::vector<std::uint8_t> Serialize(const T& obj)
    {
        const std::string text = JsonSeri(obj, 0);
        return {text.begin(), text.end()};
    }

    // Writes no line break after the value. `indent` is the level of the value's closing bracket;
    // its contents sit one level deeper.
    template <class T>
    static std::string JsonSeriObj(const T& value, int indent);

    // True for a value that a record leaves out of its text. List elements are not tested, so a
    // list keeps its length.
    template <class T>
    static bool IsDefault(const T& value);

    template <NamedEnum E>
    static std::string JsonSeriObjEnum(E value);

    /// The record the text holds. Malformed JSON, a "$type" that names no registered record type of T, an
    /// unknown enumeration name or a number that does not parse throw std::invalid_argument.
    template <class T>
    static T Deserialize(std::string_view json);
    template <class T>
    static T Deserialize(std::span<const std::uint8_t> bytes)
    {
        // The span carries the length, so the bytes need no terminator and are viewed in place.
        return Deserialize<T>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    /// A 2D or 3D vector from "(x, y)" or "(x, y, z)".
    static Vector3f ParseKernoData(std::string_view text, int components);

    template <NamedEnum E>
    static E ParseEnum(std::string_view text);

    static std::string Number(float v);

private:
    template <class T>
    static T JsonDeseriObj(const nlohmann::json& node);
    // A string node gives its bare characters and other nodes their JSON text, so 12 and "12" read
    // alike.
    static std::string NodeText(const nlohmann::json& node);
    // True only when the name is registered for exactly this type; a name registered for another
    // record is refused.
    static bool IsRegistered(std::string_view fullName, std::type_index type);
    static void Register(std::string fullName, std::type_index type);
};

template <PlainRecord T>
void Serializer::RegisterType()
{
    Register(std::string(T::kNamespace) + "." + std::string(T::kTypeName), typeid(T));
}

template <NamedEnum E>
std::string Serializer::JsonSeriObjEnum(E value)
{
    using U = std::underlying_type_t<E>;
    const auto members = EnumMembers(value);
    // An exact match comes first, so a member that stands for several bits, or for zero, is
    // written by its own name.
    for (const auto& [name, member] : members)
    {
        if (member == value)
        {
            return "\"" + std::string(name) + "\"";
        }
    }
    std::string names;
    for (const auto& [name, member] : members)
    {
        // A member of -1 has all bits set and would match every non-zero value. With members A = 1
        // and B = 2, the value 3 gives "A | B", which ParseEnum turns back into 3.
        if (static_cast<U>(member) != -1 && (static_cast<U>(member) & static_cast<U>(value)) != 0)
        {
            names += (names.empty() ? "" : " | ") + std::string(name);
        }
    }
    // Zero without a member of its own gives an empty text, which ParseEnum reads as zero again.
    return "\"" + names + "\"";
}

template <class T>
std::string Serializer::JsonSeriObj(const T& value, int indent)
{
    if constexpr (NamedEnum<T>)
    {
        return JsonSeriObjEnum(value);
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        // dump adds the quotes and escapes; it throws when the text is not valid UTF-8.
        return nlohmann::json(value).dump();
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        return value ? "\"1\"" : "\"0\"";
    }
    else if constexpr (std::is_same_v<T, Vector2f>)
    {
        return "\"(" + Number(value.x) + ", " + Number(value.y) + ")\"";
    }
    else if constexpr (std::is_same_v<T, Vector3f>)
    {
        return "\"(" + Number(value.x) + ", " + Number(value.y) + ", " + Number(value.z) + ")\"";
    }
    else if constexpr (std::is_same_v<T, std::int32_t>)
    {
        return std::to_string(value);
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        return Number(value);
    }
    else if constexpr (IsVector<T>::value)
    {
        if (value.empty())
        {
            return "[]";
        }
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            // The comma goes before each element but the first. At indent 0 the list 1, 2 becomes
            // "[", then "1," and "2" on lines of their own with two spaces in front, then "]".
            out += (i ? "," : "") + std::string(sep) + std::string(Indent(indent + 1)) +
                   JsonSeriObj(value[i], indent + 1);
        }
        return out + std::string(sep) + std::string(Indent(indent)) + "]";
    }
    else
    {
        static_assert(PlainRecord<T>,
                      "the serializer writes enumerations, texts, bools, ints, floats, vectors, "
                      "lists and plain records");
        // "$type" is written first and unconditionally, so each later member can begin with a
        // comma. Only the short name goes out; the reader puts T's namespace back in front.
        std::string out = "{" + std::string(sep) + std::string(Indent(indent + 1)) + "\"$type\": \"" +
                          std::string(T::kTypeName) + "\"";
        // The fold visits the fields in the order of T::Fields(), which fixes the order of members
        // in the text.
        std::apply(
            [&](const auto&... f)
            {
                (
                    [&]
                    {
                        const auto& member = value.*(f.member);
                        // A left-out member gets whatever T{} gives it on reading, so its initial
                        // value in T must match the default tested here for the round trip to
                        // hold.
                        if (!IsDefault(member))
                        {
                            out += "," + std::string(sep) + std::string(Indent(indent + 1)) + "\"" +
                                   std::string(f.name) + "\": " + JsonSeriObj(member, indent + 1);
                        }
                    }(),
                    ...);
            },
            T::Fields());
        return out + std::string(sep) + std::string(Indent(indent)) + "}";
    }
}

template <class T>
bool Serializer::IsDefault(const T& value)
{
    if constexpr (std::is_enum_v<T>)
    {
        return static_cast<std::underlying_type_t<T>>(value) == 0;
    }
    else if constexpr (std::is_same_v<T, std::string> || IsVector<T>::value)
    {
        return value.empty();
    }
    else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t>)
    {
        return !value;
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        return value == 0.0f;
    }
    else if constexpr (std::is_same_v<T, Vector2f>)
    {
        // Compares the squared length, so vectors shorter than about 0.00001 count as zero:
        // (0.000001, 0) is left out, (0.0001, 0) is written.
        return value.x * value.x + value.y * value.y < 9.9999994e-11f;
    }
    else if constexpr (std::is_same_v<T, Vector3f>)
    {
        return value.x * value.x + value.y * value.y + value.z * value.z < 9.9999994e-11f;
    }
    else
    {
        // Nested records are written even when all their members are left out.
        return false;
    }
}

template <NamedEnum E>
E Serializer::ParseEnum(std::string_view text)
{
    using U = std::underlying_type_t<E>;
    auto named = [](std::string_view name)
    {
        // E{} only selects the EnumMembers overload; its value is not used to find the name.
        for (const auto& [member, value] : EnumMembers(E{}))
        {
            if (member == name)
            {
                return static_cast<U>(value);
            }
        }
        // Digits are looked up as a name too, so the number 3 in the text throws unless a member
        // is called "3".
        throw std::invalid_argument("no enumeration member " + std::string(name));
    };
    U bits = 0;
    std::size_t start = 0;
    // A start equal to the size is still allowed, for an empty text or the empty piece after a
    // final bar; bar + 1 then passes the size and ends the loop.
    while (start <= text.size())
    {
        const std::size_t bar = std::min(text.find('|', start), text.size());
        std::string_view piece = text.substr(start, bar - start);
        while (!piece.empty() && piece.front() == ' ')
        {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && piece.back() == ' ')
        {
            piece.remove_suffix(1);
        }
        if (!piece.empty())
        {
            // The "or" promotes a narrow U to int, hence the cast back.
            bits = static_cast<U>(bits | named(piece));
        }
        start = bar + 1;
    }
    return static_cast<E>(bits);
}

template <class T>
T Serializer::Deserialize(std::string_view json)
{
    dm::engine::text::JsonError error;
    const auto node = dm::engine::text::ParseJson(json, error);
    if (!node)
    {
        throw std::invalid_argument("not JSON text: " + error.message);
    }
    return JsonDeseriObj<T>(*node);
}

template <class T>
T Serializer::JsonDeseriObj(const nlohmann::json& node)
{
    if constexpr (NamedEnum<T>)
    {
        return ParseEnum<T>(NodeText(node));
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        return NodeText(node);
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        // Matches the writer's quoted digits: 1, quoted or bare, is true and other text is false.
        return NodeText(node) == "1";
    }
    else if constexpr (std::is_same_v<T, Vector2f>)
    {
        // A third component in the text is dropped here.
        const Vector3f v = ParseKernoData(NodeText(node), 2);
        return {v.x, v.y};
    }
    else if constexpr (std::is_same_v<T, Vector3f>)
    {
        return ParseKernoData(NodeText(node), 3);
    }
    else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float>)
    {
        const std::string text = NodeText(node);
        T v{};
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars stops at the first character that does not fit, so the end is checked as
        // well: "1.5" read as an int stops at the dot and throws. Out-of-range values fail through
        // ec.
        if (ec != std::errc{} || end != text.data() + text.size())
        {
            throw std::invalid_argument("not a number: " + text);
        }
        return v;
    }
    else if constexpr (IsVector<T>::value)
    {
        if (!node.is_array())
        {
            throw std::invalid_argument("expected a list");
        }
        T list;
        for (const auto& element : node)
        {
            // An element that fails throws out of the whole list; no partial list is returned.
            list.push_back(JsonDeseriObj<typename T::value_type>(element));
        }
        return list;
    }
    else
    {
        static_assert(PlainRecord<T>);
        if (!node.is_object())
        {
            throw std::invalid_argument("expected an object");
        }
        // The member is optional: text without "$type" is read as T directly.
        if (node.contains("$type"))
        {
            const std::string full = std::string(T::kNamespace) + "." + NodeText(node["$type"]);
            // Nested records pass through here too, so each record type inside the text needs its
            // own registration, not just the outermost one.
            if (!IsRegistered(full, typeid(T)))
            {
                throw std::invalid_argument("$type: " + full + " is null.");
            }
        }
        // Members absent from the text keep their T{} values, and names in the text that match no
        // field are ignored.
        T record{};
        std::apply(
            [&](const auto&... f)
            {
                (
                    [&]
                    {
                        const std::string name(f.name);
                        // Indexing a const node requires the key to exist, so this test must come
                        // before node[name].
                        if (node.contains(name))
                        {
                            using M = std::remove_cvref_t<decltype(record.*(f.member))>;
                            record.*(f.member) = JsonDeseriObj<M>(node[name]);
                        }
                    }(),
                    ...);
            },
            T::Fields());
        return record;
    }
}

}  // namespace dm::tables
