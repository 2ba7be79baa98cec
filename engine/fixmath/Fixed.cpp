#include "engine/fixmath/Fixed.h"

#include <cmath>

namespace dm::engine::fixmath
{

namespace
{

__extension__ typedef __int128 Int128;

// 2^63 is exactly representable in both float and double; anything at or past it does not fit a raw.
template <typename T>
Fixed TruncateScaled(T scaled)
{
    if (std::isnan(scaled))
    {
        return Fixed::Zero();
    }
    constexpr T kLimit = static_cast<T>(9223372036854775808.0);
    if (scaled >= kLimit)
    {
        return Fixed::MaxValue();
    }
    if (scaled < -kLimit)
    {
        return Fixed::MinValue();
    }
    return Fixed::FromRaw(static_cast<std::int64_t>(scaled));  // truncates toward zero
}

}  // namespace

Fixed Fixed::FromRatio(std::int64_t num, std::int64_t den)
{
    return FromInt(num) / FromInt(den);
}

Fixed Fixed::FromFloatOutside(float scaled)
{
    return TruncateScaled(scaled);
}

Fixed Fixed::FromDouble(double d)
{
    return TruncateScaled(d * 4294967296.0);
}

double Fixed::ToDouble() const
{
    return static_cast<double>(raw_) * (1.0 / 4294967296.0);
}

Fixed operator%(Fixed a, Fixed b)
{
    if (b.raw_ == 0)
    {
        return Fixed::Zero();
    }
    return Fixed::FromRaw(static_cast<std::int64_t>(static_cast<Int128>(a.raw_) % b.raw_));
}

Fixed Round(Fixed x)
{
    const Fixed floor = Floor(x);
    const std::int64_t fraction = x.raw_ - floor.raw_;
    constexpr std::int64_t kHalf = Fixed::kOneRaw / 2;
    const bool floorIsEven = (floor.raw_ & Fixed::kOneRaw) == 0;
    if (fraction > kHalf || (fraction == kHalf && !floorIsEven))
    {
        return floor + Fixed::One();
    }
    return floor;
}

}  // namespace dm::engine::fixmath
