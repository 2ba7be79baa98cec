#pragma once

#include <google/protobuf/io/coded_stream.h>

#include <bit>
#include <cstdint>
#include <cstring>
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

// Writers into a buffer that the caller sized with CalculateSize(); each returns the end of what it
// wrote.

inline uint8_t* WriteVarintToArray(uint32_t value, uint8_t* target)
{
    return CodedOutputStream::WriteVarint32ToArray(value, target);
}

inline uint8_t* WriteInt32ToArray(int32_t value, uint8_t* target)
{
    return CodedOutputStream::WriteVarint32SignExtendedToArray(value, target);
}

inline uint8_t* WriteInt64ToArray(int64_t value, uint8_t* target)
{
    return CodedOutputStream::WriteVarint64ToArray(static_cast<uint64_t>(value), target);
}

inline uint8_t* WriteFloatToArray(float value, uint8_t* target)
{
    return CodedOutputStream::WriteLittleEndian32ToArray(std::bit_cast<uint32_t>(value), target);
}

inline uint8_t* WriteDoubleToArray(double value, uint8_t* target)
{
    return CodedOutputStream::WriteLittleEndian64ToArray(std::bit_cast<uint64_t>(value), target);
}

inline uint8_t* WriteBytesToArray(const std::string& value, uint8_t* target)
{
    target = CodedOutputStream::WriteVarint32ToArray(static_cast<uint32_t>(value.size()), target);
    std::memcpy(target, value.data(), value.size());
    return target + value.size();
}

/// `size` is what SizePacked gave for these values in the CalculateSize() before.
inline uint8_t* WritePackedToArray(const std::vector<int32_t>& values, int32_t size, uint8_t* target)
{
    target = CodedOutputStream::WriteVarint32ToArray(static_cast<uint32_t>(size), target);
    for (int32_t value : values)
    {
        target = CodedOutputStream::WriteVarint32SignExtendedToArray(value, target);
    }
    return target;
}

inline uint8_t* WritePackedToArray(const std::vector<int64_t>& values, int32_t size, uint8_t* target)
{
    target = CodedOutputStream::WriteVarint32ToArray(static_cast<uint32_t>(size), target);
    for (int64_t value : values)
    {
        target = CodedOutputStream::WriteVarint64ToArray(static_cast<uint64_t>(value), target);
    }
    return target;
}

/// A record: its length from its last CalculateSize(), then its fields.
template <typename T>
uint8_t* WriteMessageToArray(const T& message, uint8_t* target)
{
    target = CodedOutputStream::WriteVarint32ToArray(static_cast<uint32_t>(message.CachedSize()), target);
    return message.WriteToArray(target);
}

/// WriteTo through WriteToArray: straight into the stream's buffer when it has the room in one piece,
/// else through a scratch buffer.
template <typename T>
void WriteViaArray(CodedOutputStream& output, const T& message)
{
    const int32_t size = message.CalculateSize();
    if (uint8_t* target = output.GetDirectBufferForNBytesAndAdvance(size))
    {
        message.WriteToArray(target);
        return;
    }
    std::vector<uint8_t> scratch(static_cast<size_t>(size));
    message.WriteToArray(scratch.data());
    output.WriteRaw(scratch.data(), size);
}

/// A varint decoded in place when the stream's buffer holds all of it (the common case), else by the
/// stream's own reader; more than ten bytes is malformed, as the stream's reader says too. Inlined
/// whole: it is the inner step of every read, and a call costs more than most varints take.
[[gnu::always_inline]] inline bool ReadVarint(CodedInputStream& input, uint64_t& value)
{
    const void* data = nullptr;
    int size = 0;
    input.GetDirectBufferPointerInline(&data, &size);
    const auto* p = static_cast<const uint8_t*>(data);
    // Either ten bytes are there, or the buffer ends in a last byte, so the loop stops inside it.
    if (size >= 10 || (size > 0 && p[size - 1] < 0x80))
    {
        uint64_t result = 0;
        for (int i = 0; i < 10; ++i)
        {
            const uint64_t b = p[i];
            result |= (b & 0x7F) << (7 * i);
            if (b < 0x80)
            {
                value = result;
                input.Skip(i + 1);
                return true;
            }
        }
        return false;
    }
    return input.ReadVarint64(&value);
}

inline bool ReadInt32(CodedInputStream& input, int32_t& value)
{
    // A negative value arrives as ten bytes; the upper half is dropped, as every proto3 reader does.
    uint64_t raw = 0;
    if (!ReadVarint(input, raw))
    {
        return false;
    }
    value = static_cast<int32_t>(static_cast<uint32_t>(raw));
    return true;
}

inline bool ReadInt64(CodedInputStream& input, int64_t& value)
{
    uint64_t raw = 0;
    if (!ReadVarint(input, raw))
    {
        return false;
    }
    value = static_cast<int64_t>(raw);
    return true;
}

inline bool ReadBool(CodedInputStream& input, bool& value)
{
    uint64_t raw = 0;
    if (!ReadVarint(input, raw))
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
