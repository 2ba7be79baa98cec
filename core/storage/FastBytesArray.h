#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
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
    // WriteByte, WriteBytes, WriteBoolean and WriteUTF log "write byte error" ("write utf error"), answer
    // false and write nothing without a buffer.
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
    // Loads of the two byte orders; floats are stored in the host's (little-endian) order.
    struct Load
    {
        template <typename T>
        static T Big(const std::uint8_t* p)
        {
            using U = std::make_unsigned_t<T>;
            U v;
            std::memcpy(&v, p, sizeof v);
            if constexpr (sizeof(U) == 2)
                v = __builtin_bswap16(v);
            else if constexpr (sizeof(U) == 4)
                v = __builtin_bswap32(v);
            else
                v = __builtin_bswap64(v);
            return static_cast<T>(v);
        }
        template <typename T>
        static T Little(const std::uint8_t* p)
        {
            T v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
    };
    static_assert(std::endian::native == std::endian::little, "floats are stored in the host's order");

    /// The checked start of `size` bytes at `position`; throws when they are not all in the buffer.
    const std::uint8_t* At(std::int32_t position, std::int32_t size, const char* what) const
    {
        if (bytes && position >= 0 &&
            static_cast<std::int64_t>(position) + size <= static_cast<std::int64_t>(bytes->size())) [[likely]]
        {
            return bytes->data() + position;
        }
        Fail(position, size, what);
    }
    [[noreturn]] void Fail(std::int32_t position, std::int32_t size, const char* what) const;
    std::uint8_t* MutableAt(std::int32_t position, std::int32_t size, const char* what);
    void Append(std::span<const std::uint8_t> encoded);
};

// Number reads are the table loaders' hot path: inline, one bounds check, no allocation.
inline std::uint8_t FastBytesArray::ReadByte(std::int32_t position) const
{
    return *At(position, 1, "byte");
}
inline bool FastBytesArray::ReadBoolean(std::int32_t position) const
{
    return *At(position, 1, "boolean") == 1;
}
inline std::int16_t FastBytesArray::ReadShort(std::int32_t position) const
{
    return Load::Big<std::int16_t>(At(position, 2, "short"));
}
inline std::uint16_t FastBytesArray::ReadUShort(std::int32_t position) const
{
    return Load::Big<std::uint16_t>(At(position, 2, "ushort"));
}
inline std::int32_t FastBytesArray::ReadInt(std::int32_t position) const
{
    return Load::Big<std::int32_t>(At(position, 4, "int"));
}
inline std::uint32_t FastBytesArray::ReadUInt(std::int32_t position) const
{
    return Load::Big<std::uint32_t>(At(position, 4, "uint"));
}
inline std::int64_t FastBytesArray::ReadLong(std::int32_t position) const
{
    return Load::Big<std::int64_t>(At(position, 8, "long"));
}
inline float FastBytesArray::ReadFloat(std::int32_t position) const
{
    return Load::Little<float>(At(position, 4, "float"));
}
inline double FastBytesArray::ReadDouble(std::int32_t position) const
{
    return Load::Little<double>(At(position, 8, "double"));
}

}  // namespace Ostrel::Tool
