/*
 * Translates between type codes and stored type names through one table, indexed directly for a
 * code and searched linearly for a name.
 */
#include "tables/blob/TableValue.h"

#include <array>

namespace dm::tables
{

namespace
{

// The position is the type code, so the order must follow TypeCode: code 7 gives "int[]". Slot 0
// fills the unused code 0.
constexpr std::array<std::string_view, kLastTypeCode + 1> kTypeNames = {
    "",          "int",         "byte",      "string",   "bool",       "float",        "long",
    "int[]",     "int[][]",     "int[][][]", "string[]", "string[][]", "string[][][]", "float[]",
    "float[][]", "float[][][]", "Timestamp", "double",   "Vector2",    "Vector3",      "Vector4",
    "Vector2[]", "Vector3[]",
};

}  // namespace

std::string_view TypeName(int code)
{
    return code >= 1 && code <= kLastTypeCode ? kTypeNames[static_cast<std::size_t>(code)]
                                              : std::string_view{};
}

int TypeCodeOf(std::string_view name)
{
    for (int code = 1; code <= kLastTypeCode; ++code)
    {
        if (kTypeNames[static_cast<std::size_t>(code)] == name)
        {
            return code;
        }
    }
    return 0;
}

}  // namespace dm::tables
