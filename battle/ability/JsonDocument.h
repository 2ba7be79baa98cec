#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace AbilitySystem
{

struct JsonMember;

/// One value of a parsed JSON text, holding the texts the ability reader works on: a string's
/// characters, a number's decimal text as written, "True" or "False" for a boolean.
struct JsonValue
{
    enum class Kind : std::uint8_t
    {
        Null,
        Bool,
        Number,
        String,
        Object,
        Array,
    };

    Kind kind = Kind::Null;
    std::string text;
    /// Object members in document order.
    std::vector<JsonMember> members;
    std::vector<JsonValue> elements;
    /// Where the value was read, for messages.
    int line = 0;

    /// The member of that key; with a repeated key, the last one. None when absent.
    const JsonValue* Find(std::string_view key) const;
    bool IsContainer() const { return kind == Kind::Object || kind == Kind::Array; }
};

struct JsonMember
{
    std::string key;
    JsonValue value;
};

/// Parses UTF-8 JSON text into values (a leading byte-order mark is skipped). Containers nested
/// deeper than `maxDepth` are refused. Throws AbilityError with the line and what is wrong.
JsonValue ParseJson(std::string_view text, int maxDepth);

}  // namespace AbilitySystem
