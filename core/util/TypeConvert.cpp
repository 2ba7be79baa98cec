/*
 * Turns integers and two-decimal floats into bytes and back. Bytes and Gather do the work for
 * every overload, and floats travel as a 32-bit hundredfold integer. Writer and reader must agree
 * on asc and on the width, since neither is stored in the bytes.
 */
#include "core/util/TypeConvert.h"

#include <cmath>
#include <stdexcept>

namespace Ostrel::Tool
{
namespace
{

template <typename T>
std::vector<std::uint8_t> Bytes(T value, bool asc)
{
    // Unsigned, so that the right shifts bring in zeros instead of copies of the sign bit.
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    std::vector<std::uint8_t> out(sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i)
    {
        // The lowest byte is taken first: 258 as 16 bits gives 01 02 with asc and 02 01 without.
        out[asc ? sizeof(T) - 1 - i : i] = static_cast<std::uint8_t>(v & 0xFFu);
        v = static_cast<decltype(v)>(static_cast<std::uint64_t>(v) >> 8);
    }
    return out;
}

std::uint64_t Gather(std::span<const std::uint8_t> buf, bool asc)
{
    // An empty buffer leaves this 0, so the getters then return 0.
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < buf.size(); ++k)
    {
        v = (v << 8) | buf[asc ? k : buf.size() - 1 - k];
    }
    return v;
}

}  // namespace

std::vector<std::uint8_t> TypeConvert::getBytes(std::int16_t s, bool asc)
{
    return Bytes(s, asc);
}

std::vector<std::uint8_t> TypeConvert::getBytes(std::int32_t s, bool asc)
{
    return Bytes(s, asc);
}

std::vector<std::uint8_t> TypeConvert::getBytes(std::int64_t s, bool asc)
{
    return Bytes(s, asc);
}

std::vector<std::uint8_t> TypeConvert::getBytes(float s, bool asc)
{
    // 1.239 becomes 123 and reads back as 1.23. The negated range test also catches NaN, for which
    // both comparisons are false.
    const double hundredfold = std::trunc(static_cast<double>(s) * 100.0);
    if (!(hundredfold >= -2147483648.0 && hundredfold <= 2147483647.0))
    {
        throw std::out_of_range("TypeConvert: a hundredfold float outside the 32-bit range");
    }
    return Bytes(static_cast<std::int32_t>(hundredfold), asc);
}

std::int16_t TypeConvert::getShort(std::span<const std::uint8_t> buf, bool asc)
{
    // The narrowing keeps the low 16 bits: FF FF gives -1, but a lone FF gives 255.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(Gather(buf, asc)));
}

std::int32_t TypeConvert::getInt(std::span<const std::uint8_t> buf, bool asc)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Gather(buf, asc)));
}

std::int64_t TypeConvert::getLong(std::span<const std::uint8_t> buf, bool asc)
{
    return static_cast<std::int64_t>(Gather(buf, asc));
}

float TypeConvert::getFloat(std::span<const std::uint8_t> buf, bool asc)
{
    return static_cast<float>(getInt(buf, asc)) / 100.0f;
}

}  // namespace Ostrel::Tool
