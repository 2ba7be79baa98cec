#include "protocol/battle/ProtoExt.h"

#include <cmath>
#include <limits>

namespace GamePlay::ProtoExt
{

namespace
{

constexpr float kTwoPow32 = 4294967296.0f;
constexpr float kTwoPowMinus32 = 1.0f / kTwoPow32;
// The smallest float that no longer fits an int64; every float below it in magnitude converts exactly.
constexpr float kTwoPow63 = 9223372036854775808.0f;

// Truncation toward zero with the out-of-range cases defined instead of undefined.
std::int64_t TruncateSaturating(float value)
{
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

}  // namespace

float FixedRawToFloat(std::int64_t raw)
{
    return static_cast<float>(raw) * kTwoPowMinus32;
}

std::int64_t FloatToFixedRaw(float value)
{
    // The product is exact in single precision: scaling by a power of two only moves the exponent.
    return TruncateSaturating(value * kTwoPow32);
}

float InputUnitsToFloat(std::int64_t units)
{
    return static_cast<float>(units);
}

std::int64_t FloatToInputUnits(float value)
{
    return TruncateSaturating(value);
}

}  // namespace GamePlay::ProtoExt
