#pragma once

#include "engine/fixmath/Fixed.h"

#include <cstdint>
#include <initializer_list>

namespace dm::engine::fixmath::detail
{

__extension__ typedef unsigned __int128 UInt128;

/// floor(√n), exact for every n.
std::uint64_t IntegerSqrt(UInt128 n);

/// Σ floor(c·c) over the components as Fixed multiplication floors each square, summed without wrap
/// (at most 4·2^94 for four components).
inline UInt128 RawSumOfSquares(std::initializer_list<Fixed> components)
{
    __extension__ typedef __int128 Int128;
    UInt128 sum = 0;
    for (Fixed c : components)
    {
        const Int128 raw = c.Raw();
        sum += static_cast<UInt128>((raw * raw) >> Fixed::kFractionBits);
    }
    return sum;
}

/// Σ floor(c·c) over the components, as Fixed multiplication would give it, but summed without wrap
/// and saturated at MaxValue.
Fixed SumOfSquares(std::initializer_list<Fixed> components);
/// Sqrt of SumOfSquares, computed on the 128-bit sum so that long vectors keep their true length.
/// Inline: the vectors' lengths unroll it for their own number of components.
inline Fixed LengthOf(std::initializer_list<Fixed> components)
{
    const std::uint64_t root = IntegerSqrt(RawSumOfSquares(components) << Fixed::kFractionBits);
    return root > static_cast<std::uint64_t>(INT64_MAX) ? Fixed::MaxValue()
                                                        : Fixed::FromRaw(static_cast<std::int64_t>(root));
}
/// The angle in degrees whose cosine is dot / (la · lb), clamped; zero when a length is zero.
Fixed AngleDegrees(Fixed dot, Fixed la, Fixed lb);

/// v / |v|, or the zero vector when the length is zero (the same rule for every dimension). A vector
/// already of length one is its own quotient and skips the divisions.
template <typename Vector>
Vector NormalizedOf(Vector v, Fixed length)
{
    if (length == Fixed::One())
    {
        return v;
    }
    return length == Fixed::Zero() ? Vector{} : v / length;
}
template <typename Vector>
Vector NormalizedOf(Vector v)
{
    return NormalizedOf(v, v.Magnitude());
}

template <typename Vector>
Vector ReflectOf(Vector v, Vector n)
{
    return v - n * (Vector::Dot(v, n) * Fixed::FromInt(2));
}

template <typename Vector>
Vector ClampMagnitudeOf(Vector v, Fixed maxLength)
{
    if (v.Magnitude() <= maxLength)
    {
        return v;
    }
    return maxLength <= Fixed::Zero() ? Vector{} : v.Normalized() * maxLength;
}

}  // namespace dm::engine::fixmath::detail
