#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/ability/Record.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace AbilitySystem
{

struct JsonValue;

/// Maps ability documents to record trees and back. Reading refuses the whole document on any fault,
/// with the source, line and field path in the message; writing produces the one canonical layout
/// (CRLF line breaks, two-space indent, "$type" first, own fields before inherited ones, defaults left
/// out).
class Serializer
{
public:
    /// Containers nested deeper than this are refused when reading.
    static constexpr int kMaxReadDepth = 64;
    /// The deepest indentation level the writer has (a container at this level cannot have members).
    static constexpr int kMaxWriteLevel = 19;

    Serializer() = delete;

    /// Decodes UTF-8 bytes and reads the root value as `root`. Throws AbilityError.
    static std::shared_ptr<Record> Deserialize(std::span<const std::uint8_t> bytes, const ClassInfo& root,
                                               std::string_view source = {});
    /// Parses the text and reads the root value as `root`. Throws AbilityError. Members that name no
    /// field are skipped, and listed in `unknown` when given.
    static std::shared_ptr<Record> JsonDeseri(const ClassInfo& root, std::string_view text,
                                              std::string_view source = {},
                                              std::vector<std::string>* unknown = nullptr);
    template <typename T>
    static std::shared_ptr<T> Read(std::string_view text, std::string_view source = {})
    {
        return std::static_pointer_cast<T>(JsonDeseri(T::StaticClass(), text, source));
    }

    /// The UTF-8 bytes of JsonSeri (record, 0). Throws AbilityError.
    static std::vector<std::uint8_t> Serialize(const Record& record);
    /// The record written with its own class as the declared one (no "$type" at the root), then "\r\n".
    static std::string JsonSeri(const Record& record, int level = 0);

    /// A member name, a number, or several joined by "|"; empty gives 0. Throws AbilityError for a part
    /// that is neither.
    static std::int32_t ParseEnum(const EnumInfo& info, std::string_view text);
    /// The member's name, else the names of the flags it has joined by " | ", else "".
    static std::string EnumText(const EnumInfo& info, std::int32_t value);
    /// "(1.5, -2.0)": one decimal per component.
    static std::string VectorText(dm::engine::fixmath::FloatVector2 v);
    static std::string VectorText(dm::engine::fixmath::FloatVector3 v);
    /// The shortest text that reads back as the same float.
    static std::string FloatText(float f);
    /// A JSON string literal of the text, with the escapes JSON requires.
    static std::string Quote(std::string_view text);
    /// Whether the writer would leave the field out.
    static bool IsDefault(const Record& record, const FieldInfo& field);
};

}  // namespace AbilitySystem
