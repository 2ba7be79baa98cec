#pragma once

#include "core/storage/FastBytesArray.h"

#include "tables/blob/TableValue.h"

#include <cstdint>

namespace dm::tables
{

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
    static bool ReadBoolean(const Bytes& farray, std::int32_t& pos);
    static float ReadFloat(const Bytes& farray, std::int32_t& pos);
    static std::int64_t ReadLong(const Bytes& farray, std::int32_t& pos);
    static double ReadDouble(const Bytes& farray, std::int32_t& pos);

    /// The cell of type `code` (1 to 22); any other code throws TableException(UnknownType).
    static TableValue ReadValue(const Bytes& farray, std::int32_t& pos, int code);
};

}  // namespace dm::tables
