#pragma once

#include "core/storage/FastBytesArray.h"

#include "tables/blob/TableValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace dm::tables
{

/// The decoded type of a cell of type `Code`.
template <TypeCode Code>
using CellOf = std::variant_alternative_t<static_cast<std::size_t>(Code), TableValue>;

/// Decodes one cell at `pos` of a blob and advances `pos` past it. Every count and length is checked
/// against the bytes that remain before anything is read or allocated; a bad one throws TableException
/// (OutOfRange or BadCount) with the byte offset and leaves `pos` where it was.
class ValueDecoder
{
public:
    using Bytes = Ostrel::Tool::FastBytesArray;

    static IntArray ReadIntArray(const Bytes& farray, std::int32_t& pos);
    static Int2Array ReadInt2Array(const Bytes& farray, std::int32_t& pos);
    static Int3Array ReadInt3Array(const Bytes& farray, std::int32_t& pos);
    static StringArray ReadStringArray(const Bytes& farray, std::int32_t& pos);
    static String2Array ReadString2Array(const Bytes& farray, std::int32_t& pos);
    static String3Array ReadString3Array(const Bytes& farray, std::int32_t& pos);
    static FloatArray ReadFloatArray(const Bytes& farray, std::int32_t& pos);
    static Float2Array ReadFloat2Array(const Bytes& farray, std::int32_t& pos);
    static Float3Array ReadFloat3Array(const Bytes& farray, std::int32_t& pos);
    static Vector2Array ReadVector2Array(const Bytes& farray, std::int32_t& pos);
    static Vector3Array ReadVector3Array(const Bytes& farray, std::int32_t& pos);
    static Table::Timestamp ReadTimestamp(const Bytes& farray, std::int32_t& pos);
    static Vector2f ReadVector2(const Bytes& farray, std::int32_t& pos);
    static Vector3f ReadVector3(const Bytes& farray, std::int32_t& pos);
    static Vector4f ReadVector4(const Bytes& farray, std::int32_t& pos);

    static std::int32_t ReadInt(const Bytes& farray, std::int32_t& pos);
    static std::uint8_t ReadByte(const Bytes& farray, std::int32_t& pos);
    /// Advances by 2 plus the stored byte count, so a text with bad UTF-8 cannot shift the next cell.
    static std::string ReadUTF(const Bytes& farray, std::int32_t& pos);
    /// As ReadUTF, into `into` (its room reused); on a failure `into` and `pos` are as they were.
    static void ReadUTFInto(const Bytes& farray, std::int32_t& pos, std::string& into);
    /// As ReadUTF, without a copy: `into` views the text's bytes in the blob. A text that is not
    /// well-formed UTF-8 cannot be viewed: false, with `into` and `pos` as they were (ReadUTF repairs it).
    static bool ReadUTFView(const Bytes& farray, std::int32_t& pos, std::string_view& into);
    static bool ReadBoolean(const Bytes& farray, std::int32_t& pos);
    static float ReadFloat(const Bytes& farray, std::int32_t& pos);
    static std::int64_t ReadLong(const Bytes& farray, std::int32_t& pos);
    static double ReadDouble(const Bytes& farray, std::int32_t& pos);

    /// The cell of type `code` (1 to 22); any other code throws TableException(UnknownType).
    static TableValue ReadValue(const Bytes& farray, std::int32_t& pos, int code);

    /// The cell of the type `Code`, as its own type (the TableValue alternative of that index).
    template <TypeCode Code>
    static CellOf<Code> Read(const Bytes& farray, std::int32_t& pos);
};

template <TypeCode Code>
CellOf<Code> ValueDecoder::Read(const Bytes& farray, std::int32_t& pos)
{
    using enum TypeCode;
    if constexpr (Code == Int)
    {
        return ReadInt(farray, pos);
    }
    else if constexpr (Code == Byte)
    {
        return ReadByte(farray, pos);
    }
    else if constexpr (Code == String)
    {
        return ReadUTF(farray, pos);
    }
    else if constexpr (Code == Bool)
    {
        return ReadBoolean(farray, pos);
    }
    else if constexpr (Code == Float)
    {
        return ReadFloat(farray, pos);
    }
    else if constexpr (Code == Long)
    {
        return ReadLong(farray, pos);
    }
    else if constexpr (Code == IntArray)
    {
        return ReadIntArray(farray, pos);
    }
    else if constexpr (Code == Int2Array)
    {
        return ReadInt2Array(farray, pos);
    }
    else if constexpr (Code == Int3Array)
    {
        return ReadInt3Array(farray, pos);
    }
    else if constexpr (Code == StringArray)
    {
        return ReadStringArray(farray, pos);
    }
    else if constexpr (Code == String2Array)
    {
        return ReadString2Array(farray, pos);
    }
    else if constexpr (Code == String3Array)
    {
        return ReadString3Array(farray, pos);
    }
    else if constexpr (Code == FloatArray)
    {
        return ReadFloatArray(farray, pos);
    }
    else if constexpr (Code == Float2Array)
    {
        return ReadFloat2Array(farray, pos);
    }
    else if constexpr (Code == Float3Array)
    {
        return ReadFloat3Array(farray, pos);
    }
    else if constexpr (Code == Timestamp)
    {
        return ReadTimestamp(farray, pos);
    }
    else if constexpr (Code == Double)
    {
        return ReadDouble(farray, pos);
    }
    else if constexpr (Code == Vector2)
    {
        return ReadVector2(farray, pos);
    }
    else if constexpr (Code == Vector3)
    {
        return ReadVector3(farray, pos);
    }
    else if constexpr (Code == Vector4)
    {
        return ReadVector4(farray, pos);
    }
    else if constexpr (Code == Vector2Array)
    {
        return ReadVector2Array(farray, pos);
    }
    else
    {
        static_assert(Code == Vector3Array, "a type code from 1 to 22");
        return ReadVector3Array(farray, pos);
    }
}

}  // namespace dm::tables
