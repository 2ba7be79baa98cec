#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The writer matching ByteReadArray. Every write goes to the current position (a later write after
/// moving Postion back overwrites) and advances it. The array writers build their arrays from
/// spreadsheet cell texts: elements split at ",", rows at "$", planes at "|", empty pieces kept.
/// A count or string byte length above 32767, which the 16-bit counts cannot hold, throws
/// std::length_error and writes nothing.
class ByteWriteArray
{
public:
    void WriteBoolean(bool value);
    void WriteByte(std::uint8_t value);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    /// Nothing when length is 0 or less; throws std::out_of_range when the range leaves bytes.
    void WriteBytes(std::span<const std::uint8_t> bytes, int offset, int length);
    void WriteShort(std::int16_t value);
    /// The low 16 bits.
    void WriteShort(std::int32_t value);
    void WriteInt(std::int32_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteLong(std::int64_t value);
    void WriteULong(std::uint64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteUTF(std::string_view text);

    /// A piece that is not an integer logs "转表失败！", is written as 0 (so the count stays true), and
    /// the call answers false.
    bool WriteIntArray(std::string_view cells);
    /// A piece that is not a number throws std::invalid_argument naming it; nothing is written.
    void WriteFloatArray(std::string_view cells);
    void WriteStringArray(std::string_view cells);
    /// A piece that is not an integer throws std::invalid_argument naming it; nothing is written.
    void WriteInt2Array(std::string_view cells);
    void WriteFloat2Array(std::string_view cells);
    void WriteString2Array(std::string_view cells);
    void WriteInt3Array(std::string_view cells);
    void WriteFloat3Array(std::string_view cells);
    void WriteString3Array(std::string_view cells);

    std::vector<std::uint8_t> Buffer() const { return m_Stream; }
    std::size_t Length() const { return m_Stream.size(); }
    std::size_t Postion() const { return m_Position; }
    void Postion(std::size_t position) { m_Position = position; }

private:
    void Put(std::span<const std::uint8_t> bytes);
    template <typename Element>
    void Levels(std::string_view cells, int depth, Element&& element);

    std::vector<std::uint8_t> m_Stream;
    std::size_t m_Position = 0;
};
