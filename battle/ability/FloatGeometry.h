#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

namespace AbilitySystem::geometry
{

// The single-precision vector maths the target search works in. Trigonometry is our own (no run-time
// library call decides a result), so every build picks the same targets.

using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

constexpr float kRadToDeg = 57.29578f;

inline FloatVector3 Add(FloatVector3 a, FloatVector3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline FloatVector3 Sub(FloatVector3 a, FloatVector3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline FloatVector3 Scale(FloatVector3 a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(FloatVector3 a, FloatVector3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float SqrMagnitude(FloatVector3 a)
{
    return Dot(a, a);
}
inline FloatVector3 Cross(FloatVector3 a, FloatVector3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Magnitude(FloatVector3 a);
/// The unit vector, or zero for a vector shorter than 1e-5.
FloatVector3 Normalized(FloatVector3 a);
FloatVector2 Normalized(FloatVector2 a);

/// Turned by `degrees` about +z (positive turns x towards y).
FloatVector3 RotateZ(FloatVector3 v, float degrees);
/// The angle between two 2D vectors in degrees, 0 when either is (almost) zero.
float Angle(FloatVector2 a, FloatVector2 b);
float Angle(FloatVector3 a, FloatVector3 b);
/// The angle from `from` to `to` about `axis`, signed by the side of the axis.
float SignedAngle(FloatVector3 from, FloatVector3 to, FloatVector3 axis);
/// The point of the segment nearest `point`; the start for a segment of zero length.
FloatVector3 NearestPointOnSegment(FloatVector3 start, FloatVector3 end, FloatVector3 point);

/// acos in double precision from our own arctangent.
double Acos(double x);

}  // namespace AbilitySystem::geometry
