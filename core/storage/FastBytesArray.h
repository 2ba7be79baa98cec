#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Tool
{

/// Reads typed values out of a byte buffer the caller already holds: integers and string counts are
/// big-endian, floats and doubles little-endian, strings a signed 16-bit byte count then UTF-8.
/// Every read exists at an explicit position (cursor untouched) and at the cursor (cursor advances).
/// A read that needs bytes outside the buffer, or a read without a buffer, throws std::out_of_range
/// naming the value, the position and the buffer length. One thread at a time.
class FastBytesArray
{
public:
    using Buffer = std::shared_ptr<std::vector<std::uint8_t>>;

    /// The longest string body a count can describe.
    static constexpr std::int32_t kMaxUtfBytes = 32767;

    /// The buffer itself, shared with the caller and never copied; null when there is none.
    Buffer bytes;
    /// The cursor of the cursor-form reads.
    std::int32_t pos = 0;

    FastBytesArray() = default;
    explicit FastBytesArray(Buffer buffer) : bytes(std::move(buffer)) {}
    explicit FastBytesArray(std::vector<std::uint8_t> buffer);

    std::uint8_t ReadByte(std::int32_t position) const;
    std::uint8_t ReadByte();
    /// True exactly when the byte is 1.
    bool ReadBoolean(std::int32_t position) const;
    bool ReadBoolean();
    std::int16_t ReadShort(std::int32_t position) const;
    std::int16_t ReadShort();
    std::uint16_t ReadUShort(std::int32_t position) const;
    std::uint16_t ReadUShort();
    std::int32_t ReadInt(std::int32_t position) const;
    std::int32_t ReadInt();
    std::uint32_t ReadUInt(std::int32_t position) const;
    std::int64_t ReadLong(std::int32_t position) const;
    std::int64_t ReadLong();
    float ReadFloat(std::int32_t position) const;
    float ReadFloat();
    double ReadDouble(std::int32_t position) const;
    double ReadDouble();
    /// A count below 1 is the empty text; invalid UTF-8 sequences become U+FFFD.
    std::string ReadUTF(std::int32_t position) const;
    std::string ReadUTF();

    /// The stored size of a text: its UTF-8 byte count plus the 2-byte count.
    static std::int32_t GetByteLen(std::string_view text);
    static std::int32_t GetByteLen(std::span<const std::string> texts);

    const Buffer& GetBytes() const { return bytes; }
    /// Replaces the buffer; the cursor stays where it is.
    void SetBytes(Buffer buffer) { bytes = std::move(buffer); }
    /// The whole length of the buffer, whatever the cursor says (0 without a buffer).
    std::int32_t BytesAvailable() const;
    void SetPos(std::int32_t position) { pos = position; }
    void Destroy() { bytes.reset(); }

    // Position-form writes go into the existing buffer and throw std::out_of_range past its end.
    // WriteByte, WriteBytes, WriteBoolean and WriteUTF answer false and write nothing without a buffer.
    bool WriteByte(std::uint8_t value, std::int32_t position);
    bool WriteBoolean(bool value, std::int32_t position);
    bool WriteBytes(std::span<const std::uint8_t> values, std::int32_t position);
    void WriteShort(std::int16_t value, std::int32_t position);
    void WriteUShort(std::uint16_t value, std::int32_t position);
    void WriteInt(std::int32_t value, std::int32_t position);
    void WriteUInt(std::uint32_t value, std::int32_t position);
    void WriteLong(std::int64_t value, std::int32_t position);
    void WriteFloat(float value, std::int32_t position);
    void WriteDouble(double value, std::int32_t position);
    /// Throws std::length_error for a text longer than kMaxUtfBytes, which a count cannot describe.
    bool WriteUTF(std::string_view text, std::int32_t position);

    // Append forms make a new buffer one value longer, so a caller holding the old one keeps it as it was.
    void WriteByte(std::uint8_t value);
    void WriteShort(std::int16_t value);
    void WriteUShort(std::uint16_t value);
    void WriteInt(std::int32_t value);
    void WriteFloat(float value);
    /// Throws std::length_error for a text longer than kMaxUtfBytes.
    void WriteUTF(std::string_view text);

private:
    /// The checked start of `size` bytes at `position`; throws when they are not all in the buffer.
    const std::uint8_t* At(std::int32_t position, std::int32_t size, const char* what) const;
    std::uint8_t* MutableAt(std::int32_t position, std::int32_t size, const char* what);
    void Append(std::span<const std::uint8_t> encoded);
};

}  // namespace Ostrel::Tool
