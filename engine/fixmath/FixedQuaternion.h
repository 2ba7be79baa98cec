#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector3.h"

namespace dm::engine::fixmath
{

/// Rotation quaternion of Fixed components (x, y, z vector part, w scalar part). Angles are in degrees.
struct FixedQuaternion
{
    Fixed x;
    Fixed y;
    Fixed z;
    Fixed w = Fixed::One();

    static constexpr FixedQuaternion Identity() { return {}; }
    /// Rotation by angle degrees about axis (normalised here; a zero axis gives the identity).
    static FixedQuaternion AngleAxis(Fixed degrees, FixedVector3 axis);
    /// Rotation by z degrees about z, then x about x, then y about y (each about the fixed world axes).
    static FixedQuaternion Euler(Fixed xDegrees, Fixed yDegrees, Fixed zDegrees);
    static FixedQuaternion Euler(FixedVector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    /// The rotation b followed by a.
    friend FixedQuaternion operator*(FixedQuaternion a, FixedQuaternion b);
    /// v rotated by q.
    friend FixedVector3 operator*(FixedQuaternion q, FixedVector3 v);
    friend constexpr bool operator==(FixedQuaternion a, FixedQuaternion b) = default;

    static constexpr Fixed Dot(FixedQuaternion a, FixedQuaternion b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// The inverse of a unit quaternion.
    constexpr FixedQuaternion Conjugate() const { return {-x, -y, -z, w}; }
    /// Scaled to unit length; a zero quaternion gives the identity.
    FixedQuaternion Normalized() const;
    /// Spherical interpolation along the shorter arc, t clamped to [0, 1]; nearly equal rotations are
    /// interpolated linearly and renormalised.
    static FixedQuaternion Slerp(FixedQuaternion a, FixedQuaternion b, Fixed t);
    /// The angle between two rotations in degrees, [0, 180].
    static Fixed Angle(FixedQuaternion a, FixedQuaternion b);
};

}  // namespace dm::engine::fixmath
