#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector3.h"

namespace dm::engine::fixmath
{

/// 3D vector of Fixed, with the same length and normalisation rules as FixedVector2.
struct FixedVector3
{
    Fixed x;
    Fixed y;
    Fixed z;

    static constexpr FixedVector3 Zero() { return {}; }
    static constexpr FixedVector3 One() { return {Fixed::One(), Fixed::One(), Fixed::One()}; }
    static constexpr FixedVector3 Right() { return {Fixed::One(), Fixed::Zero(), Fixed::Zero()}; }
    static constexpr FixedVector3 Up() { return {Fixed::Zero(), Fixed::One(), Fixed::Zero()}; }
    static constexpr FixedVector3 Forward() { return {Fixed::Zero(), Fixed::Zero(), Fixed::One()}; }

    /// (v.x, v.y, z).
    static constexpr FixedVector3 FromVector2(FixedVector2 v, Fixed z = Fixed::Zero())
    {
        return {v.x, v.y, z};
    }
    constexpr FixedVector2 XY() const { return {x, y}; }

    static FixedVector3 FromFloat(FloatVector3 v)
    {
        return {Fixed::FromFloat(v.x), Fixed::FromFloat(v.y), Fixed::FromFloat(v.z)};
    }
    FloatVector3 ToFloat() const { return {x.ToFloat(), y.ToFloat(), z.ToFloat()}; }

    Fixed SqrMagnitude() const;
    Fixed Magnitude() const;
    /// The vector scaled to length 1; a vector of length zero gives the zero vector.
    FixedVector3 Normalized() const;

    friend constexpr FixedVector3 operator+(FixedVector3 a, FixedVector3 b)
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr FixedVector3 operator-(FixedVector3 a, FixedVector3 b)
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr FixedVector3 operator-(FixedVector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr FixedVector3 operator*(FixedVector3 a, Fixed s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr FixedVector3 operator*(Fixed s, FixedVector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend FixedVector3 operator/(FixedVector3 a, Fixed s) { return {a.x / s, a.y / s, a.z / s}; }
    FixedVector3& operator+=(FixedVector3 b) { return *this = *this + b; }
    FixedVector3& operator-=(FixedVector3 b) { return *this = *this - b; }
    FixedVector3& operator*=(Fixed s) { return *this = *this * s; }
    friend constexpr bool operator==(FixedVector3 a, FixedVector3 b) = default;

    static constexpr Fixed Dot(FixedVector3 a, FixedVector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr FixedVector3 Cross(FixedVector3 a, FixedVector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Fixed Distance(FixedVector3 a, FixedVector3 b) { return (a - b).Magnitude(); }
    /// v − 2(v·n)n; n is expected to be a unit normal.
    static FixedVector3 Reflect(FixedVector3 v, FixedVector3 n);
    static FixedVector3 ClampMagnitude(FixedVector3 v, Fixed maxLength);
    /// a + (b − a)·t with t clamped to [0, 1].
    static FixedVector3 Lerp(FixedVector3 a, FixedVector3 b, Fixed t);
    static FixedVector3 LerpUnclamped(FixedVector3 a, FixedVector3 b, Fixed t);
    /// The unsigned angle between a and b in degrees, [0, 180]; zero when either is of length zero.
    static Fixed Angle(FixedVector3 a, FixedVector3 b);
};

}  // namespace dm::engine::fixmath
