#include "protocol/battle/ProtoExt.h"

#include <cmath>
#include <limits>

namespace GamePlay::ProtoExt
{

namespace
{

// The smallest float magnitude that no longer fits an int64; every float below it converts exactly.
constexpr float kTwoPow63 = 9223372036854775808.0f;

}  // namespace

float InputUnitsToFloat(std::int64_t units)
{
    return static_cast<float>(units);
}

std::int64_t FloatToInputUnits(float value)
{
    // A received float may be anything; the cast itself is undefined outside the int64 range.
    if (std::isnan(value))
    {
        return 0;
    }
    if (value >= kTwoPow63)
    {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value < -kTwoPow63)
    {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace GamePlay::ProtoExt
