#include "core/storage/ByteReadArray.h"

#include "core/storage/Utf8.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace
{

template <typename T>
T Little(const std::uint8_t* p)
{
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
    {
        v = static_cast<decltype(v)>((static_cast<std::uint64_t>(v) << 8) | p[i]);
    }
    return static_cast<T>(v);
}

template <typename T>
T Big(const std::uint8_t* p)
{
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
    {
        v = static_cast<decltype(v)>((static_cast<std::uint64_t>(v) << 8) | p[i]);
    }
    return static_cast<T>(v);
}

}  // namespace

const std::uint8_t* ByteReadArray::Take(std::size_t size, const char* what)
{
    if (m_Position > m_Stream.size() || size > m_Stream.size() - m_Position)
    {
        throw std::out_of_range(std::string("ByteReadArray: ") + what + " of " + std::to_string(size) +
                                " bytes at " + std::to_string(m_Position) + " runs past the end of " +
                                std::to_string(m_Stream.size()) + " bytes");
    }
    const std::uint8_t* p = m_Stream.data() + m_Position;
    m_Position += size;
    return p;
}

bool ByteReadArray::ReadBoolean()
{
    return *Take(1, "boolean") != 0;
}

std::uint8_t ByteReadArray::ReadByte()
{
    return *Take(1, "byte");
}

std::int16_t ByteReadArray::ReadShort()
{
    return Little<std::int16_t>(Take(2, "short"));
}

std::int32_t ByteReadArray::ReadInt()
{
    return Little<std::int32_t>(Take(4, "int"));
}

std::uint32_t ByteReadArray::ReadUInt32()
{
    return Little<std::uint32_t>(Take(4, "uint32"));
}

std::int64_t ByteReadArray::ReadLong()
{
    return Little<std::int64_t>(Take(8, "long"));
}

std::uint64_t ByteReadArray::ReadUlong()
{
    return Little<std::uint64_t>(Take(8, "ulong"));
}

char16_t ByteReadArray::ReadChar()
{
    return static_cast<char16_t>(Big<std::uint16_t>(Take(2, "char")));
}

float ByteReadArray::ReadFloat()
{
    return std::bit_cast<float>(Big<std::uint32_t>(Take(4, "float")));
}

double ByteReadArray::ReadDouble()
{
    return std::bit_cast<double>(Big<std::uint64_t>(Take(8, "double")));
}

std::size_t ByteReadArray::ReadBytes(std::span<std::uint8_t> destination, std::size_t offset,
                                     std::size_t length)
{
    if (offset > destination.size() || length > destination.size() - offset)
    {
        throw std::out_of_range("ByteReadArray: ReadBytes range does not fit the destination");
    }
    const std::size_t remain = m_Position < m_Stream.size() ? m_Stream.size() - m_Position : 0;
    const std::size_t n = length < remain ? length : remain;
    if (n > 0)
    {
        std::memcpy(destination.data() + offset, m_Stream.data() + m_Position, n);
    }
    m_Position += n;
    return n;
}

std::string ByteReadArray::ReadUTF()
{
    const std::int16_t n = ReadShort();
    if (n < 0)
    {
        throw std::invalid_argument("ByteReadArray: negative string length " + std::to_string(n) + " at " +
                                    std::to_string(m_Position - 2));
    }
    return ReadUTFBytes(static_cast<std::size_t>(n));
}

std::string ByteReadArray::ReadUTFBytes(std::size_t length)
{
    const std::size_t remain = m_Position < m_Stream.size() ? m_Stream.size() - m_Position : 0;
    const std::size_t n = length < remain ? length : remain;
    if (n == 0)
    {
        return {};
    }
    auto text = dm::core::Utf8::Sanitize(m_Stream.data() + m_Position, n);
    m_Position += n;
    return text;
}

std::size_t ByteReadArray::Count(const char* what)
{
    const std::int16_t n = ReadShort();
    if (n < 0)
    {
        throw std::invalid_argument(std::string("ByteReadArray: negative ") + what + " " + std::to_string(n) +
                                    " at " + std::to_string(m_Position - 2));
    }
    return static_cast<std::size_t>(n);
}

template <typename T>
T ByteReadArray::Element()
{
    if constexpr (std::is_same_v<T, std::int32_t>)
    {
        return ReadInt();
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        return ReadFloat();
    }
    else
    {
        return ReadUTF();
    }
}

template <typename T>
std::optional<std::vector<T>> ByteReadArray::Level1()
{
    const std::size_t count = Count("count");
    if (count == 0)
    {
        return std::nullopt;
    }
    std::vector<T> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        out.push_back(Element<T>());
    }
    return out;
}

template <typename T>
std::optional<std::vector<std::vector<T>>> ByteReadArray::Level2()
{
    const std::size_t rows = Count("row count");
    if (rows == 0)
    {
        return std::nullopt;
    }
    std::vector<std::vector<T>> out;
    out.reserve(rows);
    for (std::size_t r = 0; r < rows; ++r)
    {
        auto row = Level1<T>();
        out.push_back(row ? std::move(*row) : std::vector<T>{});
    }
    return out;
}

template <typename T>
std::optional<std::vector<std::vector<std::vector<T>>>> ByteReadArray::Level3()
{
    const std::size_t planes = Count("plane count");
    if (planes == 0)
    {
        return std::nullopt;
    }
    std::vector<std::vector<std::vector<T>>> out;
    out.reserve(planes);
    for (std::size_t p = 0; p < planes; ++p)
    {
        auto plane = Level2<T>();
        out.push_back(plane ? std::move(*plane) : std::vector<std::vector<T>>{});
    }
    return out;
}

std::optional<std::vector<std::int32_t>> ByteReadArray::ReadIntArray()
{
    return Level1<std::int32_t>();
}

std::optional<std::vector<float>> ByteReadArray::ReadFloatArray()
{
    return Level1<float>();
}

std::optional<std::vector<std::string>> ByteReadArray::ReadStringArray()
{
    return Level1<std::string>();
}

std::optional<std::vector<std::vector<std::int32_t>>> ByteReadArray::ReadInt2Array()
{
    return Level2<std::int32_t>();
}

std::optional<std::vector<std::vector<float>>> ByteReadArray::ReadFloat2Array()
{
    return Level2<float>();
}

std::optional<std::vector<std::vector<std::string>>> ByteReadArray::ReadString2Array()
{
    return Level2<std::string>();
}

std::optional<std::vector<std::vector<std::vector<std::int32_t>>>> ByteReadArray::ReadInt3Array()
{
    return Level3<std::int32_t>();
}

std::optional<std::vector<std::vector<std::vector<float>>>> ByteReadArray::ReadFloat3Array()
{
    return Level3<float>();
}

std::optional<std::vector<std::vector<std::vector<std::string>>>> ByteReadArray::ReadString3Array()
{
    return Level3<std::string>();
}
