#include "core/storage/ByteWriteArray.h"

#include "core/log/BDebug.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>

namespace
{

constexpr std::size_t kMaxCount = 32767;
// Planes, rows, elements.
constexpr char kSeparators[] = {'|', '$', ','};

template <typename T>
void PutLittle(ByteWriteArray& out, T value)
{
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    std::uint8_t b[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
    {
        b[i] = static_cast<std::uint8_t>(v & 0xFFu);
        v = static_cast<decltype(v)>(static_cast<std::uint64_t>(v) >> 8);
    }
    out.WriteBytes(b);
}

template <typename T>
void PutBig(ByteWriteArray& out, T value)
{
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    std::uint8_t b[sizeof(T)];
    for (std::size_t i = sizeof(T); i-- > 0;)
    {
        b[i] = static_cast<std::uint8_t>(v & 0xFFu);
        v = static_cast<decltype(v)>(static_cast<std::uint64_t>(v) >> 8);
    }
    out.WriteBytes(b);
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;)
    {
        const auto at = text.find(separator, start);
        pieces.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
        {
            return pieces;
        }
        start = at + 1;
    }
}

void WriteCount(ByteWriteArray& out, std::size_t count, const char* what)
{
    if (count > kMaxCount)
    {
        throw std::length_error(std::string("ByteWriteArray: ") + what + " " + std::to_string(count) +
                                " does not fit a 16-bit count (at most 32767)");
    }
    out.WriteShort(static_cast<std::int16_t>(count));
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    {
        s.remove_suffix(1);
    }
    return s;
}

template <typename T>
bool ParseNumber(std::string_view piece, T& value)
{
    auto s = Trim(piece);
    if (s.starts_with('+'))
    {
        s.remove_prefix(1);
        if (s.starts_with('-'))
        {
            return false;
        }
    }
    if (s.empty())
    {
        return false;
    }
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

template <typename T>
void WriteNumberOrThrow(ByteWriteArray& out, std::string_view piece)
{
    T value{};
    if (!ParseNumber(piece, value))
    {
        throw std::invalid_argument("ByteWriteArray: \"" + std::string(piece) + "\" is not a " +
                                    (std::is_same_v<T, float> ? "number" : "whole number"));
    }
    if constexpr (std::is_same_v<T, float>)
    {
        out.WriteFloat(value);
    }
    else
    {
        out.WriteInt(value);
    }
}

}  // namespace

void ByteWriteArray::Put(std::span<const std::uint8_t> bytes)
{
    if (m_Position > m_Stream.size())
    {
        m_Stream.resize(m_Position);  // a position moved past the end leaves a zero gap, as a stream does
    }
    const std::size_t overlap = std::min(bytes.size(), m_Stream.size() - m_Position);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(overlap),
              m_Stream.begin() + static_cast<std::ptrdiff_t>(m_Position));
    m_Stream.insert(m_Stream.end(), bytes.begin() + static_cast<std::ptrdiff_t>(overlap), bytes.end());
    m_Position += bytes.size();
}

void ByteWriteArray::WriteBoolean(bool value)
{
    WriteByte(value ? 1 : 0);
}

void ByteWriteArray::WriteByte(std::uint8_t value)
{
    Put(std::span(&value, 1));
}

void ByteWriteArray::WriteBytes(std::span<const std::uint8_t> bytes)
{
    Put(bytes);
}

void ByteWriteArray::WriteBytes(std::span<const std::uint8_t> bytes, int offset, int length)
{
    if (length <= 0)
    {
        return;
    }
    if (offset < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > bytes.size())
    {
        throw std::out_of_range("ByteWriteArray: WriteBytes range " + std::to_string(offset) + "+" +
                                std::to_string(length) + " leaves the " + std::to_string(bytes.size()) +
                                " bytes");
    }
    Put(bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
}

void ByteWriteArray::WriteShort(std::int16_t value)
{
    PutLittle(*this, value);
}

void ByteWriteArray::WriteShort(std::int32_t value)
{
    PutLittle(*this, static_cast<std::int16_t>(value & 0xFFFF));
}

void ByteWriteArray::WriteInt(std::int32_t value)
{
    PutLittle(*this, value);
}

void ByteWriteArray::WriteUInt32(std::uint32_t value)
{
    PutLittle(*this, value);
}

void ByteWriteArray::WriteLong(std::int64_t value)
{
    PutLittle(*this, value);
}

void ByteWriteArray::WriteULong(std::uint64_t value)
{
    PutLittle(*this, value);
}

void ByteWriteArray::WriteFloat(float value)
{
    PutBig(*this, std::bit_cast<std::uint32_t>(value));
}

void ByteWriteArray::WriteDouble(double value)
{
    PutBig(*this, std::bit_cast<std::uint64_t>(value));
}

void ByteWriteArray::WriteUTF(std::string_view text)
{
    WriteCount(*this, text.size(), "string byte length");
    Put({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Everything is encoded into a scratch writer first, so a refused cell text writes nothing.
template <typename Element>
void ByteWriteArray::Levels(std::string_view cells, int depth, Element&& element)
{
    ByteWriteArray scratch;
    if (cells.empty())
    {
        scratch.WriteShort(std::int16_t{0});
    }
    else
    {
        const auto level = [&](auto&& self, std::string_view text, int at) -> void
        {
            const auto pieces = Split(text, kSeparators[at]);
            WriteCount(scratch, pieces.size(), at == 2 ? "count" : at == 1 ? "row count" : "plane count");
            for (const auto piece : pieces)
            {
                if (at == 2)
                {
                    element(scratch, piece);
                }
                else
                {
                    self(self, piece, at + 1);
                }
            }
        };
        level(level, cells, 3 - depth);
    }
    Put(scratch.m_Stream);
}

bool ByteWriteArray::WriteIntArray(std::string_view cells)
{
    bool allParsed = true;
    Levels(cells, 1,
           [&allParsed](ByteWriteArray& out, std::string_view piece)
           {
               std::int32_t value = 0;
               if (!ParseNumber(piece, value))
               {
                   allParsed = false;
                   value = 0;
               }
               out.WriteInt(value);
           });
    return allParsed;
}

void ByteWriteArray::WriteFloatArray(std::string_view cells)
{
    Levels(cells, 1, WriteNumberOrThrow<float>);
}

void ByteWriteArray::WriteStringArray(std::string_view cells)
{
    Levels(cells, 1, [](ByteWriteArray& out, std::string_view piece) { out.WriteUTF(piece); });
}

void ByteWriteArray::WriteInt2Array(std::string_view cells)
{
    Levels(cells, 2, WriteNumberOrThrow<std::int32_t>);
}

void ByteWriteArray::WriteFloat2Array(std::string_view cells)
{
    Levels(cells, 2, WriteNumberOrThrow<float>);
}

void ByteWriteArray::WriteString2Array(std::string_view cells)
{
    Levels(cells, 2, [](ByteWriteArray& out, std::string_view piece) { out.WriteUTF(piece); });
}

void ByteWriteArray::WriteInt3Array(std::string_view cells)
{
    Levels(cells, 3, WriteNumberOrThrow<std::int32_t>);
}

void ByteWriteArray::WriteFloat3Array(std::string_view cells)
{
    Levels(cells, 3, WriteNumberOrThrow<float>);
}

void ByteWriteArray::WriteString3Array(std::string_view cells)
{
    Levels(cells, 3, [](ByteWriteArray& out, std::string_view piece) { out.WriteUTF(piece); });
}
