#include "engine/fixmath/VectorMath.h"

#include "engine/fixmath/FixedMath.h"

#include <cmath>
#include <cstdint>

namespace dm::engine::fixmath::detail
{

std::uint64_t IntegerSqrt(UInt128 n)
{
    // The double root is only a first guess (of a rounded argument, its halves converted apart, which
    // is cheaper than the library's 128-bit conversion); the integer corrections make the result the
    // exact floor whatever the guess was.
    const auto hi = static_cast<std::uint64_t>(n >> 64);
    const auto lo = static_cast<std::uint64_t>(n);
    const double approx = hi == 0
                              ? static_cast<double>(lo)
                              : static_cast<double>(hi) * 18446744073709551616.0 + static_cast<double>(lo);
    const double guess = std::sqrt(approx);
    std::uint64_t r = guess < 18446744073709551616.0 ? static_cast<std::uint64_t>(guess) : UINT64_MAX;
    while (static_cast<UInt128>(r) * r > n)
    {
        --r;
    }
    while (r != UINT64_MAX && static_cast<UInt128>(r + 1) * (r + 1) <= n)
    {
        ++r;
    }
    return r;
}

Fixed SumOfSquares(std::initializer_list<Fixed> components)
{
    const UInt128 sum = RawSumOfSquares(components);
    if (sum > static_cast<UInt128>(INT64_MAX))
    {
        return Fixed::MaxValue();
    }
    return Fixed::FromRaw(static_cast<std::int64_t>(sum));
}

Fixed AngleDegrees(Fixed dot, Fixed la, Fixed lb)
{
    const Fixed denominator = la * lb;
    if (denominator <= Fixed::Zero())
    {
        return Fixed::Zero();
    }
    return RadiansToDegrees(Acos(Clamp(dot / denominator, -Fixed::One(), Fixed::One())));
}

}  // namespace dm::engine::fixmath::detail
