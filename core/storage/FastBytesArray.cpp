#include "core/storage/FastBytesArray.h"

#include "core/log/BDebug.h"
#include "core/storage/Utf8.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Ostrel::Tool
{
namespace
{

static_assert(std::endian::native == std::endian::little,
              "floats are stored in the host's little-endian order");

template <typename T>
void StoreBig(T value, std::uint8_t* p)
{
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = sizeof(T); i-- > 0;)
    {
        p[i] = static_cast<std::uint8_t>(v & 0xFFu);
        v = static_cast<decltype(v)>(static_cast<std::uint64_t>(v) >> 8);
    }
}

template <typename T>
void StoreLittle(T value, std::uint8_t* p)
{
    std::memcpy(p, &value, sizeof(T));
}

std::int16_t CheckedUtfCount(std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(FastBytesArray::kMaxUtfBytes))
    {
        throw std::length_error("FastBytesArray: text of " + std::to_string(text.size()) +
                                " bytes is longer than a string count can hold (32767)");
    }
    return static_cast<std::int16_t>(text.size());
}

}  // namespace

FastBytesArray::FastBytesArray(std::vector<std::uint8_t> buffer)
    : bytes(std::make_shared<std::vector<std::uint8_t>>(std::move(buffer)))
{
}

void FastBytesArray::Fail(std::int32_t position, std::int32_t size, const char* what) const
{
    if (!bytes)
    {
        throw std::out_of_range(std::string("FastBytesArray: ") + what + " at " + std::to_string(position) +
                                " without a buffer");
    }
    throw std::out_of_range(std::string("FastBytesArray: ") + what + " of " + std::to_string(size) +
                            " bytes at " + std::to_string(position) + " is outside the buffer of " +
                            std::to_string(bytes->size()) + " bytes");
}

std::uint8_t* FastBytesArray::MutableAt(std::int32_t position, std::int32_t size, const char* what)
{
    return const_cast<std::uint8_t*>(At(position, size, what));
}

std::int32_t FastBytesArray::BytesAvailable() const
{
    return bytes ? static_cast<std::int32_t>(bytes->size()) : 0;
}

std::uint8_t FastBytesArray::ReadByte()
{
    const auto v = ReadByte(pos);
    pos += 1;
    return v;
}

bool FastBytesArray::ReadBoolean()
{
    const auto v = ReadBoolean(pos);
    pos += 1;
    return v;
}

std::int16_t FastBytesArray::ReadShort()
{
    const auto v = ReadShort(pos);
    pos += 2;
    return v;
}

std::uint16_t FastBytesArray::ReadUShort()
{
    const auto v = ReadUShort(pos);
    pos += 2;
    return v;
}

std::int32_t FastBytesArray::ReadInt()
{
    const auto v = ReadInt(pos);
    pos += 4;
    return v;
}

std::int64_t FastBytesArray::ReadLong()
{
    const auto v = ReadLong(pos);
    pos += 8;
    return v;
}

float FastBytesArray::ReadFloat()
{
    const auto v = ReadFloat(pos);
    pos += 4;
    return v;
}

double FastBytesArray::ReadDouble()
{
    const auto v = ReadDouble(pos);
    pos += 8;
    return v;
}

std::string FastBytesArray::ReadUTF(std::int32_t position) const
{
    const std::int16_t n = Load::Big<std::int16_t>(At(position, 2, "string count"));
    if (n < 1)
    {
        return {};
    }
    // The count sits inside the buffer, so position + 2 cannot overflow.
    return dm::core::Utf8::Sanitize(At(position + 2, n, "string body"), static_cast<std::size_t>(n));
}

std::string FastBytesArray::ReadUTF()
{
    const std::int16_t n = ReadShort(pos);
    if (n < 1)
    {
        pos += 2;
        return {};
    }
    auto text = dm::core::Utf8::Sanitize(At(pos + 2, n, "string body"), static_cast<std::size_t>(n));
    pos += 2 + n;
    return text;
}

std::int32_t FastBytesArray::GetByteLen(std::string_view text)
{
    return static_cast<std::int32_t>(text.size()) + 2;
}

std::int32_t FastBytesArray::GetByteLen(std::span<const std::string> texts)
{
    std::int32_t total = 0;
    for (const auto& text : texts)
    {
        total += GetByteLen(text);
    }
    return total;
}

bool FastBytesArray::WriteByte(std::uint8_t value, std::int32_t position)
{
    if (!bytes)
    {
        BDebug::LogError("write byte error");
        return false;
    }
    *MutableAt(position, 1, "byte write") = value;
    return true;
}

bool FastBytesArray::WriteBoolean(bool value, std::int32_t position)
{
    return WriteByte(value ? 1 : 0, position);
}

bool FastBytesArray::WriteBytes(std::span<const std::uint8_t> values, std::int32_t position)
{
    if (!bytes)
    {
        BDebug::LogError("write byte error");
        return false;
    }
    if (values.size() > static_cast<std::size_t>(INT32_MAX))
    {
        throw std::out_of_range("FastBytesArray: bytes write larger than a buffer can be");
    }
    if (!values.empty())
    {
        std::memcpy(MutableAt(position, static_cast<std::int32_t>(values.size()), "bytes write"),
                    values.data(), values.size());
    }
    return true;
}

void FastBytesArray::WriteShort(std::int16_t value, std::int32_t position)
{
    StoreBig(value, MutableAt(position, 2, "short write"));
}

void FastBytesArray::WriteUShort(std::uint16_t value, std::int32_t position)
{
    StoreBig(value, MutableAt(position, 2, "ushort write"));
}

void FastBytesArray::WriteInt(std::int32_t value, std::int32_t position)
{
    StoreBig(value, MutableAt(position, 4, "int write"));
}

void FastBytesArray::WriteUInt(std::uint32_t value, std::int32_t position)
{
    StoreBig(value, MutableAt(position, 4, "uint write"));
}

void FastBytesArray::WriteLong(std::int64_t value, std::int32_t position)
{
    StoreBig(value, MutableAt(position, 8, "long write"));
}

void FastBytesArray::WriteFloat(float value, std::int32_t position)
{
    StoreLittle(value, MutableAt(position, 4, "float write"));
}

void FastBytesArray::WriteDouble(double value, std::int32_t position)
{
    StoreLittle(value, MutableAt(position, 8, "double write"));
}

bool FastBytesArray::WriteUTF(std::string_view text, std::int32_t position)
{
    const std::int16_t n = CheckedUtfCount(text);
    if (!bytes)
    {
        BDebug::LogError("write utf error");
        return false;
    }
    // Check the whole stored size first so a failed write leaves the buffer untouched.
    std::uint8_t* p = MutableAt(position, 2 + n, "string write");
    StoreBig(n, p);
    if (n > 0)
    {
        std::memcpy(p + 2, text.data(), text.size());
    }
    return true;
}

void FastBytesArray::Append(std::span<const std::uint8_t> encoded)
{
    auto grown = std::make_shared<std::vector<std::uint8_t>>();
    grown->reserve((bytes ? bytes->size() : 0) + encoded.size());
    if (bytes)
    {
        grown->assign(bytes->begin(), bytes->end());
    }
    grown->insert(grown->end(), encoded.begin(), encoded.end());
    bytes = std::move(grown);
}

void FastBytesArray::WriteByte(std::uint8_t value)
{
    Append(std::span(&value, 1));
}

void FastBytesArray::WriteShort(std::int16_t value)
{
    std::uint8_t b[2];
    StoreBig(value, b);
    Append(b);
}

void FastBytesArray::WriteUShort(std::uint16_t value)
{
    std::uint8_t b[2];
    StoreBig(value, b);
    Append(b);
}

void FastBytesArray::WriteInt(std::int32_t value)
{
    std::uint8_t b[4];
    StoreBig(value, b);
    Append(b);
}

void FastBytesArray::WriteFloat(float value)
{
    std::uint8_t b[4];
    StoreLittle(value, b);
    Append(b);
}

void FastBytesArray::WriteUTF(std::string_view text)
{
    const std::int16_t n = CheckedUtfCount(text);
    std::vector<std::uint8_t> encoded(2 + text.size());
    StoreBig(n, encoded.data());
    if (n > 0)
    {
        std::memcpy(encoded.data() + 2, text.data(), text.size());
    }
    Append(encoded);
}

}  // namespace Ostrel::Tool
