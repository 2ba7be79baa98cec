#pragma once

#include <google/protobuf/io/coded_stream.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// Wire helpers the generated message classes call. Every reader returns false on malformed input and
// never reads past the input or allocates beyond what the input holds.
namespace Quillmere::Protocol::Wire
{

using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;

inline size_t SizeInt32(int32_t value)
{
    return value < 0 ? 10 : CodedOutputStream::VarintSize32(static_cast<uint32_t>(value));
}

inline size_t SizeInt64(int64_t value)
{
    return CodedOutputStream::VarintSize64(static_cast<uint64_t>(value));
}

inline size_t SizeLength(size_t length)
{
    return CodedOutputStream::VarintSize32(static_cast<uint32_t>(length)) + length;
}

inline size_t SizePacked(const std::vector<int32_t>& values)
{
    size_t size = 0;
    for (int32_t value : values)
    {
        size += SizeInt32(value);
    }
    return size;
}

inline size_t SizePacked(const std::vector<int64_t>& values)
{
    size_t size = 0;
    for (int64_t value : values)
    {
        size += SizeInt64(value);
    }
    return size;
}

inline void WriteInt32(CodedOutputStream& output, int32_t value)
{
    output.WriteVarint32SignExtended(value);
}

inline void WriteInt64(CodedOutputStream& output, int64_t value)
{
    output.WriteVarint64(static_cast<uint64_t>(value));
}

inline void WriteBytes(CodedOutputStream& output, const std::string& value)
{
    output.WriteVarint32(static_cast<uint32_t>(value.size()));
    output.WriteRaw(value.data(), static_cast<int>(value.size()));
}

inline void WritePacked(CodedOutputStream& output, const std::vector<int32_t>& values)
{
    output.WriteVarint32(static_cast<uint32_t>(SizePacked(values)));
    for (int32_t value : values)
    {
        output.WriteVarint32SignExtended(value);
    }
}

inline void WritePacked(CodedOutputStream& output, const std::vector<int64_t>& values)
{
    output.WriteVarint32(static_cast<uint32_t>(SizePacked(values)));
    for (int64_t value : values)
    {
        output.WriteVarint64(static_cast<uint64_t>(value));
    }
}

template <typename T>
void WriteMessage(CodedOutputStream& output, const T& message)
{
    output.WriteVarint32(static_cast<uint32_t>(message.CalculateSize()));
    message.WriteTo(output);
}

inline bool ReadInt32(CodedInputStream& input, int32_t& value)
{
    // A negative value arrives as ten bytes; the upper half is dropped, as every proto3 reader does.
    uint32_t raw = 0;
    if (!input.ReadVarint32(&raw))
    {
        return false;
    }
    value = static_cast<int32_t>(raw);
    return true;
}

inline bool ReadInt64(CodedInputStream& input, int64_t& value)
{
    uint64_t raw = 0;
    if (!input.ReadVarint64(&raw))
    {
        return false;
    }
    value = static_cast<int64_t>(raw);
    return true;
}

inline bool ReadBool(CodedInputStream& input, bool& value)
{
    uint64_t raw = 0;
    if (!input.ReadVarint64(&raw))
    {
        return false;
    }
    value = raw != 0;
    return true;
}

inline bool ReadFloat(CodedInputStream& input, float& value)
{
    uint32_t raw = 0;
    if (!input.ReadLittleEndian32(&raw))
    {
        return false;
    }
    value = std::bit_cast<float>(raw);
    return true;
}

inline bool ReadDouble(CodedInputStream& input, double& value)
{
    uint64_t raw = 0;
    if (!input.ReadLittleEndian64(&raw))
    {
        return false;
    }
    value = std::bit_cast<double>(raw);
    return true;
}

/// Any bytes are accepted: text fields are not checked for UTF-8.
inline bool ReadBytes(CodedInputStream& input, std::string& value)
{
    int length = 0;
    return input.ReadVarintSizeAsInt(&length) && input.ReadString(&value, length);
}

inline bool ReadInt(CodedInputStream& input, std::vector<int32_t>& values)
{
    int32_t value = 0;
    if (!ReadInt32(input, value))
    {
        return false;
    }
    values.push_back(value);
    return true;
}

inline bool ReadInt(CodedInputStream& input, std::vector<int64_t>& values)
{
    int64_t value = 0;
    if (!ReadInt64(input, value))
    {
        return false;
    }
    values.push_back(value);
    return true;
}

/// A packed block: a length, then varints until exactly that length is used up.
template <typename T>
bool ReadPacked(CodedInputStream& input, std::vector<T>& values)
{
    int length = 0;
    if (!input.ReadVarintSizeAsInt(&length))
    {
        return false;
    }
    const int64_t end = int64_t{input.CurrentPosition()} + length;
    while (input.CurrentPosition() < end)
    {
        if (!ReadInt(input, values))
        {
            return false;
        }
    }
    return input.CurrentPosition() == end;
}

/// One length-delimited record merged into `message`, within the stream's nesting budget.
template <typename T>
bool ReadMessage(CodedInputStream& input, T& message)
{
    int length = 0;
    if (!input.ReadVarintSizeAsInt(&length))
    {
        return false;
    }
    // Limits nest by clamping to the outer one, so a record claiming more than remains is caught by
    // counting what was read.
    const int64_t end = int64_t{input.CurrentPosition()} + length;
    const auto [limit, budget] = input.IncrementRecursionDepthAndPushLimit(length);
    if (budget < 0 || !message.MergeFrom(input) || input.CurrentPosition() != end)
    {
        return false;
    }
    return input.DecrementRecursionDepthAndPopLimit(limit);
}

/// Reads past a field the class does not take (unknown number, or a known one in another wire type).
bool Skip(CodedInputStream& input, uint32_t tag);

}  // namespace Quillmere::Protocol::Wire
