#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"

namespace dm::engine::fixmath
{

/// 2D vector of Fixed. Lengths and normalisation never overflow: the squares are summed in 128 bits.
struct FixedVector2
{
    Fixed x;
    Fixed y;

    static constexpr FixedVector2 Zero() { return {}; }
    static constexpr FixedVector2 One() { return {Fixed::One(), Fixed::One()}; }
    static constexpr FixedVector2 Right() { return {Fixed::One(), Fixed::Zero()}; }
    static constexpr FixedVector2 Up() { return {Fixed::Zero(), Fixed::One()}; }

    /// Each component through Fixed::FromFloat.
    static FixedVector2 FromFloat(FloatVector2 v) { return {Fixed::FromFloat(v.x), Fixed::FromFloat(v.y)}; }
    FloatVector2 ToFloat() const { return {x.ToFloat(), y.ToFloat()}; }

    /// x·x + y·y with each product truncated like Fixed multiplication; saturates at MaxValue.
    Fixed SqrMagnitude() const;
    /// Sqrt(SqrMagnitude()): vectors of a few raw units have length zero.
    Fixed Magnitude() const;
    /// The vector scaled to length 1; a vector of length zero gives the zero vector.
    FixedVector2 Normalized() const;
    /// v.Normalized() for a caller that already holds v.Magnitude().
    static FixedVector2 Normalized(FixedVector2 v, Fixed magnitude);

    friend constexpr FixedVector2 operator+(FixedVector2 a, FixedVector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr FixedVector2 operator-(FixedVector2 a, FixedVector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr FixedVector2 operator-(FixedVector2 a) { return {-a.x, -a.y}; }
    friend constexpr FixedVector2 operator*(FixedVector2 a, Fixed s) { return {a.x * s, a.y * s}; }
    friend constexpr FixedVector2 operator*(Fixed s, FixedVector2 a) { return {a.x * s, a.y * s}; }
    friend FixedVector2 operator/(FixedVector2 a, Fixed s) { return {a.x / s, a.y / s}; }
    FixedVector2& operator+=(FixedVector2 b) { return *this = *this + b; }
    FixedVector2& operator-=(FixedVector2 b) { return *this = *this - b; }
    FixedVector2& operator*=(Fixed s) { return *this = *this * s; }
    friend constexpr bool operator==(FixedVector2 a, FixedVector2 b) = default;

    static constexpr Fixed Dot(FixedVector2 a, FixedVector2 b) { return a.x * b.x + a.y * b.y; }
    /// The z of the 3D cross product: positive when b lies counter-clockwise of a.
    static constexpr Fixed Cross(FixedVector2 a, FixedVector2 b) { return a.x * b.y - a.y * b.x; }
    static Fixed Distance(FixedVector2 a, FixedVector2 b) { return (a - b).Magnitude(); }
    /// v − 2(v·n)n; n is expected to be a unit normal.
    static FixedVector2 Reflect(FixedVector2 v, FixedVector2 n);
    /// v unchanged when not longer than maxLength, otherwise scaled to that length.
    static FixedVector2 ClampMagnitude(FixedVector2 v, Fixed maxLength);
    /// a + (b − a)·t with t clamped to [0, 1].
    static FixedVector2 Lerp(FixedVector2 a, FixedVector2 b, Fixed t);
    static FixedVector2 LerpUnclamped(FixedVector2 a, FixedVector2 b, Fixed t);
    /// The unsigned angle between a and b in degrees, [0, 180]; zero when either is of length zero.
    static Fixed Angle(FixedVector2 a, FixedVector2 b);
    /// v turned counter-clockwise by the angle in degrees.
    static FixedVector2 Rotate(FixedVector2 v, Fixed degrees);
};

}  // namespace dm::engine::fixmath
