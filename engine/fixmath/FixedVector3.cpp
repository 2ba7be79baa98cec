/*
 * Implements the non-inline 3D vector operations, passing length-based work to the same detail
 * helpers as FixedVector2.
 */
#include "engine/fixmath/FixedVector3.h"

#include "engine/fixmath/VectorMath.h"

namespace dm::engine::fixmath
{

Fixed FixedVector3::SqrMagnitude() const
{
    return detail::SumOfSquares({x, y, z});
}

Fixed FixedVector3::Magnitude() const
{
    return detail::LengthOf({x, y, z});
}

FixedVector3 FixedVector3::Normalized() const
{
    return detail::NormalizedOf(*this);
}

FixedVector3 FixedVector3::Reflect(FixedVector3 v, FixedVector3 n)
{
    return detail::ReflectOf(v, n);
}

FixedVector3 FixedVector3::ClampMagnitude(FixedVector3 v, Fixed maxLength)
{
    return detail::ClampMagnitudeOf(v, maxLength);
}

// Clamping t keeps the result between a and b: t = 1.5 gives b.
FixedVector3 FixedVector3::Lerp(FixedVector3 a, FixedVector3 b, Fixed t)
{
    return LerpUnclamped(a, b, Clamp01(t));
}

FixedVector3 FixedVector3::LerpUnclamped(FixedVector3 a, FixedVector3 b, Fixed t)
{
    return a + (b - a) * t;
}

// Neither vector needs to be normalised beforehand, since both lengths are passed along with the
// dot product.
Fixed FixedVector3::Angle(FixedVector3 a, FixedVector3 b)
{
    return detail::AngleDegrees(Dot(a, b), a.Magnitude(), b.Magnitude());
}

}  // namespace dm::engine::fixmath
