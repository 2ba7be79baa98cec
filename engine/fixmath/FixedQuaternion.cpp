/*
 * Builds, combines, applies and interpolates rotations held as fixed-point quaternions. Angles
 * enter and leave in degrees, while the half angles inside are radians for Sin, Cos and Acos.
 * Euler is composed from AngleAxis and the quaternion product, and Slerp ends in Normalized to
 * remove the length error of its blend.
 */
#include "engine/fixmath/FixedQuaternion.h"

#include "engine/fixmath/FixedMath.h"
#include "engine/fixmath/VectorMath.h"

namespace dm::engine::fixmath
{

namespace
{

constexpr Fixed kTwo = Fixed::FromInt(2);
// Past this cosine the arc is too short for the sine weights to keep their precision.
constexpr Fixed kLinearThreshold = Fixed::FromRaw(4294752547);  // 0.99995

}  // namespace

// The vector part is the unit axis times the sine of half the angle: 90° about z gives (0, 0,
// 0.7071, 0.7071).
FixedQuaternion FixedQuaternion::AngleAxis(Fixed degrees, FixedVector3 axis)
{
    const FixedVector3 n = axis.Normalized();
    if (n == FixedVector3::Zero())
    {
        return Identity();
    }
    const Fixed half = DegreesToRadians(degrees) / kTwo;
    const Fixed s = Sin(half);
    return {n.x * s, n.y * s, n.z * s, Cos(half)};
}

FixedQuaternion FixedQuaternion::Euler(Fixed xDegrees, Fixed yDegrees, Fixed zDegrees)
{
    const FixedQuaternion qx = AngleAxis(xDegrees, FixedVector3::Right());
    const FixedQuaternion qy = AngleAxis(yDegrees, FixedVector3::Up());
    const FixedQuaternion qz = AngleAxis(zDegrees, FixedVector3::Forward());
    // The rightmost factor turns first. Every product rounds, so regrouping the factors could
    // change the last raw bits.
    return qy * (qx * qz);
}

FixedQuaternion operator*(FixedQuaternion a, FixedQuaternion b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expects a unit q. For 90° about z and v = (1, 0, 0), t is (0, 1.414, 0), and the sum is v + (0,
// 1, 0) + (-1, 0, 0) = (0, 1, 0).
FixedVector3 operator*(FixedQuaternion q, FixedVector3 v)
{
    // v + 2w(u × v) + 2u × (u × v), with u the vector part.
    const FixedVector3 u{q.x, q.y, q.z};
    const FixedVector3 t = FixedVector3::Cross(u, v) * kTwo;
    return v + t * q.w + FixedVector3::Cross(u, t);
}

FixedQuaternion FixedQuaternion::Normalized() const
{
    const Fixed length = detail::LengthOf({x, y, z, w});
    if (length == Fixed::Zero())
    {
        return Identity();
    }
    // A quaternion already of unit length is returned bit for bit, without four divisions.
    if (length == Fixed::One())
    {
        return *this;
    }
    return {x / length, y / length, z / length, w / length};
}

FixedQuaternion FixedQuaternion::Slerp(FixedQuaternion a, FixedQuaternion b, Fixed t)
{
    t = Clamp01(t);
    Fixed cosine = Dot(a, b);
    // b and -b are the same rotation; negating b selects the shorter arc.
    if (cosine < Fixed::Zero())
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    Fixed wa = Fixed::One() - t;
    Fixed wb = t;
    // Equal inputs would make sine zero. From about 0.01 rad of arc downwards the linear weights 1
    // − t and t stay in force.
    if (cosine < kLinearThreshold)
    {
        const Fixed theta = Acos(cosine);
        const Fixed sine = Sin(theta);
        wa = Sin(theta * (Fixed::One() - t)) / sine;
        wb = Sin(theta * t) / sine;
    }
    const FixedQuaternion r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                            a.w * wa + b.w * wb};
    return r.Normalized();
}

// The absolute value treats q and -q alike, and the doubling undoes the half angle: a dot product
// of 0.7071 gives 45°, so 90°.
Fixed FixedQuaternion::Angle(FixedQuaternion a, FixedQuaternion b)
{
    const Fixed cosine = Min(Abs(Dot(a, b)), Fixed::One());
    return RadiansToDegrees(Acos(cosine)) * kTwo;
}

}  // namespace dm::engine::fixmath
