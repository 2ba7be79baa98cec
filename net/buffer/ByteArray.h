#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Drakmoor2::Network
{

/// A little-endian binary writer and reader over one in-memory stream: writes go at the position
/// (overwriting, then extending), reads come from it, and both advance it. A read past the end throws
/// std::out_of_range and leaves the position where it was. No locking.
class ByteArray
{
public:
    ByteArray() = default;
    /// A stream over a copy of the bytes, at position 0.
    explicit ByteArray(std::span<const std::uint8_t> bytes);

    std::int64_t Length() const { return static_cast<std::int64_t>(stream_.size()); }
    std::int64_t Postion() const { return static_cast<std::int64_t>(position_); }
    /// Throws std::out_of_range for a negative position; a position past the end is allowed (as a
    /// stream allows it): the next write fills the gap with zeros.
    void Postion(std::int64_t position);
    /// A copy of the stream's contents, exactly Length() bytes.
    std::vector<std::uint8_t> Buffer() const { return stream_; }

    void WriteByte(std::uint8_t value) { Put(value); }
    void WriteBoolean(bool value) { Put(static_cast<std::uint8_t>(value ? 1 : 0)); }
    void WriteShort(std::int16_t value) { Put(value); }
    void WriteUShort(std::uint16_t value) { Put(value); }
    void WriteUnsignedShort(std::uint16_t value) { Put(value); }
    void WriteInt(std::int32_t value) { Put(value); }
    void WriteUInt(std::uint32_t value) { Put(value); }
    void WriteLong(std::int64_t value) { Put(value); }
    void WriteFloat(float value) { Put(value); }
    /// Three 32-bit floats: x, y, z.
    void WriteVector3(float x, float y, float z);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    void WriteBytes(std::span<const std::uint8_t> bytes, int offset, int length);
    /// The UTF-8 bytes, no prefix.
    void WriteUTFBytes(std::string_view text);
    /// A 16-bit length, then the UTF-8 bytes; a text over 65535 bytes throws std::length_error.
    void WriteUTF(std::string_view text);
    void WriteUTF8(std::string_view text) { WriteUTF(text); }

    bool ReadBool() { return Take<std::uint8_t>() != 0; }
    std::uint8_t ReadUByte() { return Take<std::uint8_t>(); }
    std::int8_t ReadByte() { return Take<std::int8_t>(); }
    std::int16_t ReadShort() { return Take<std::int16_t>(); }
    std::uint16_t ReadUShort() { return Take<std::uint16_t>(); }
    std::uint16_t ReadUnsignedShort() { return Take<std::uint16_t>(); }
    std::int32_t ReadInt() { return Take<std::int32_t>(); }
    std::uint32_t ReadUInt() { return Take<std::uint32_t>(); }
    std::int64_t ReadLong() { return Take<std::int64_t>(); }
    float ReadFloat() { return Take<float>(); }
    struct Vector3
    {
        float x;
        float y;
        float z;
    };
    Vector3 ReadVector3();
    std::string ReadUTFBytes(int length);
    std::string ReadUTF();
    std::string ReadUTF8() { return ReadUTF(); }

    /// Length 0, position 0.
    void Clear();
    /// No compression: answers the length.
    std::int64_t Deflate() const { return Length(); }
    /// No compression: does nothing.
    void Inflate() {}

private:
    template <class T>
    void Put(T value)
    {
        WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)));
    }
    template <class T>
    T Take()
    {
        Need(sizeof(T));
        T value;
        std::memcpy(&value, stream_.data() + position_, sizeof(T));
        position_ += sizeof(T);
        return value;
    }
    void Need(std::size_t width) const;

    std::vector<std::uint8_t> stream_;
    std::size_t position_ = 0;
};

}  // namespace Drakmoor2::Network
