#pragma once

#include "core/time/Timestamp.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dm::tables
{

/// The type code stored with every column of a table block.
enum class TypeCode : std::uint8_t
{
    Int = 1,
    Byte = 2,
    String = 3,
    Bool = 4,
    Float = 5,
    Long = 6,
    IntArray = 7,
    Int2Array = 8,
    Int3Array = 9,
    StringArray = 10,
    String2Array = 11,
    String3Array = 12,
    FloatArray = 13,
    Float2Array = 14,
    Float3Array = 15,
    Timestamp = 16,
    Double = 17,
    Vector2 = 18,
    Vector3 = 19,
    Vector4 = 20,
    Vector2Array = 21,
    Vector3Array = 22,
};

inline constexpr int kLastTypeCode = 22;

/// The stored type name of a code ("int", "int[]", "Vector2[]" ...); empty for a code outside 1 to 22.
std::string_view TypeName(int code);
/// The code of a stored type name, or 0 when the name is not one of the 22.
int TypeCodeOf(std::string_view name);

struct Vector2f
{
    float x = 0;
    float y = 0;
    friend bool operator==(const Vector2f&, const Vector2f&) = default;
};

struct Vector3f
{
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vector3f&, const Vector3f&) = default;
};

struct Vector4f
{
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    friend bool operator==(const Vector4f&, const Vector4f&) = default;
};

/// An array column: none (std::nullopt) when the stored count is 0, which is how the blob writes "no array".
template <class T>
using Array = std::optional<std::vector<T>>;

using IntArray = Array<std::int32_t>;
using Int2Array = Array<IntArray>;  // an inner count 0 is a null element
using Int3Array = Array<std::vector<std::vector<std::int32_t>>>;
using StringArray = Array<std::string>;
using String2Array = Array<std::vector<std::string>>;  // an inner count 0 is an empty element
using String3Array = Array<std::vector<std::vector<std::string>>>;
using FloatArray = Array<float>;
using Float2Array = Array<FloatArray>;
using Float3Array = Array<std::vector<std::vector<float>>>;
using Vector2Array = Array<Vector2f>;
using Vector3Array = Array<Vector3f>;

/// One decoded cell. The alternative's index is the column's type code, so `value.index()` tells which
/// code produced it; index 0 is "no value".
using TableValue = std::variant<std::monostate, std::int32_t, std::uint8_t, std::string, bool, float,
                                std::int64_t, IntArray, Int2Array, Int3Array, StringArray, String2Array,
                                String3Array, FloatArray, Float2Array, Float3Array, Table::Timestamp, double,
                                Vector2f, Vector3f, Vector4f, Vector2Array, Vector3Array>;

static_assert(std::variant_size_v<TableValue> == kLastTypeCode + 1);

}  // namespace dm::tables
