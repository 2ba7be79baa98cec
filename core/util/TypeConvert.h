#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Ostrel::Tool
{

/// Numbers to bytes and back; asc true puts the most significant byte first (big-endian).
class TypeConvert
{
public:
    static std::vector<std::uint8_t> getBytes(std::int16_t s, bool asc);
    static std::vector<std::uint8_t> getBytes(std::int32_t s, bool asc);
    static std::vector<std::uint8_t> getBytes(std::int64_t s, bool asc);
    /// The 4 bytes of s × 100 truncated toward zero (two decimals kept). A hundredfold outside the
    /// 32-bit range throws std::out_of_range.
    static std::vector<std::uint8_t> getBytes(float s, bool asc);

    /// Every byte is shifted in, in reading order (first to last when asc, else last to first): more
    /// bytes than the result holds shift the first ones out; fewer are not sign-extended.
    static std::int16_t getShort(std::span<const std::uint8_t> buf, bool asc);
    static std::int32_t getInt(std::span<const std::uint8_t> buf, bool asc);
    static std::int64_t getLong(std::span<const std::uint8_t> buf, bool asc);
    /// getInt divided by 100.
    static float getFloat(std::span<const std::uint8_t> buf, bool asc);
};

}  // namespace Ostrel::Tool
