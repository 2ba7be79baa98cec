#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// Sequential reader of the tool-side table stream: integers little-endian, floats, doubles and
/// chars big-endian, strings a little-endian 16-bit byte count then UTF-8, and one- to three-level
/// arrays of int, float and string behind 16-bit counts. Not the encoding of the table blobs
/// (Ostrel::Tool::FastBytesArray): never mix the two.
/// A number or count that runs past the end throws std::out_of_range naming the value and position;
/// a negative count throws std::invalid_argument. String bodies and ReadBytes take what remains.
class ByteReadArray
{
public:
    explicit ByteReadArray(std::vector<std::uint8_t> buffer) : m_Stream(std::move(buffer)) {}

    /// Any non-zero byte is true.
    bool ReadBoolean();
    std::uint8_t ReadByte();
    std::int16_t ReadShort();
    std::int32_t ReadInt();
    std::uint32_t ReadUInt32();
    std::int64_t ReadLong();
    std::uint64_t ReadUlong();
    /// One UTF-16 code unit.
    char16_t ReadChar();
    float ReadFloat();
    double ReadDouble();
    /// Reads up to length bytes into destination from offset; returns how many were read.
    /// Throws std::out_of_range when offset and length do not fit the destination.
    std::size_t ReadBytes(std::span<std::uint8_t> destination, std::size_t offset, std::size_t length);
    std::string ReadUTF();
    /// Invalid UTF-8 becomes U+FFFD; a body cut short yields the bytes that remain.
    std::string ReadUTFBytes(std::size_t length);

    /// None when the count is 0.
    std::optional<std::vector<std::int32_t>> ReadIntArray();
    std::optional<std::vector<float>> ReadFloatArray();
    std::optional<std::vector<std::string>> ReadStringArray();
    /// None when the row count is 0; a row of count 0 is an empty row.
    std::optional<std::vector<std::vector<std::int32_t>>> ReadInt2Array();
    std::optional<std::vector<std::vector<float>>> ReadFloat2Array();
    std::optional<std::vector<std::vector<std::string>>> ReadString2Array();
    /// None when the plane count is 0.
    std::optional<std::vector<std::vector<std::vector<std::int32_t>>>> ReadInt3Array();
    std::optional<std::vector<std::vector<std::vector<float>>>> ReadFloat3Array();
    std::optional<std::vector<std::vector<std::vector<std::string>>>> ReadString3Array();

    std::vector<std::uint8_t> Buffer() const { return m_Stream; }
    std::size_t Length() const { return m_Stream.size(); }
    std::size_t Postion() const { return m_Position; }
    void Postion(std::size_t position) { m_Position = position; }

private:
    const std::uint8_t* Take(std::size_t size, const char* what);
    std::size_t Count(const char* what);
    template <typename T>
    T Element();
    template <typename T>
    std::optional<std::vector<T>> Level1();
    template <typename T>
    std::optional<std::vector<std::vector<T>>> Level2();
    template <typename T>
    std::optional<std::vector<std::vector<std::vector<T>>>> Level3();

    std::vector<std::uint8_t> m_Stream;
    std::size_t m_Position = 0;
};
