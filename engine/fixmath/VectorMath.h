#pragma once

#include "engine/fixmath/Fixed.h"

#include <cstdint>
#include <initializer_list>

namespace dm::engine::fixmath::detail
{

__extension__ typedef unsigned __int128 UInt128;

/// floor(√n), exact for every n.
std::uint64_t IntegerSqrt(UInt128 n);

/// Σ floor(c·c) over the components, as Fixed multiplication would give it, but summed without wrap
/// and saturated at MaxValue.
Fixed SumOfSquares(std::initializer_list<Fixed> components);
/// Sqrt of SumOfSquares, computed on the 128-bit sum so that long vectors keep their true length.
Fixed LengthOf(std::initializer_list<Fixed> components);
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
