#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Quillmere::UI
{

/// Single precision to int32 as the rounding functions of the tables' engine do it, made total: NaN is 0
/// and values past the range saturate instead of being undefined. The hero windows' figures and the
/// battle entry's must round alike, or a hero's power would differ between the two.
inline std::int32_t ToInt32(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    if (value >= 2147483647.0)
    {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0)
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

inline std::int32_t FloorToInt(float value)
{
    return ToInt32(std::floor(static_cast<double>(value)));
}

inline std::int32_t CeilToInt(float value)
{
    return ToInt32(std::ceil(static_cast<double>(value)));
}

}  // namespace Quillmere::UI
