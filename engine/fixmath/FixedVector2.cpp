/*
 * Implements the non-inline 2D vector operations: length-based work goes to the detail helpers
 * that FixedVector3 also uses, while interpolation and rotation are computed here.
 */
#include "engine/fixmath/FixedVector2.h"

#include "engine/fixmath/FixedMath.h"
#include "engine/fixmath/VectorMath.h"

namespace dm::engine::fixmath
{

Fixed FixedVector2::SqrMagnitude() const
{
    return detail::SumOfSquares({x, y});
}

Fixed FixedVector2::Magnitude() const
{
    return detail::LengthOf({x, y});
}

FixedVector2 FixedVector2::Normalized() const
{
    return detail::NormalizedOf(*this);
}

FixedVector2 FixedVector2::Normalized(FixedVector2 v, Fixed magnitude)
{
    return detail::NormalizedOf(v, magnitude);
}

FixedVector2 FixedVector2::Reflect(FixedVector2 v, FixedVector2 n)
{
    return detail::ReflectOf(v, n);
}

FixedVector2 FixedVector2::ClampMagnitude(FixedVector2 v, Fixed maxLength)
{
    return detail::ClampMagnitudeOf(v, maxLength);
}

FixedVector2 FixedVector2::Lerp(FixedVector2 a, FixedVector2 b, Fixed t)
{
    return LerpUnclamped(a, b, Clamp01(t));
}

// At t = 1 this is a + (b − a), so b is reached exactly; t = 2 extrapolates to 2b − a.
FixedVector2 FixedVector2::LerpUnclamped(FixedVector2 a, FixedVector2 b, Fixed t)
{
    return a + (b - a) * t;
}

Fixed FixedVector2::Angle(FixedVector2 a, FixedVector2 b)
{
    return detail::AngleDegrees(Dot(a, b), a.Magnitude(), b.Magnitude());
}

// One sine and cosine pair serves both components. Turning (1, 0) by 90° has c = 0 and s = 1,
// giving (0, 1).
FixedVector2 FixedVector2::Rotate(FixedVector2 v, Fixed degrees)
{
    const Fixed radians = DegreesToRadians(degrees);
    const Fixed c = Cos(radians);
    const Fixed s = Sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace dm::engine::fixmath
