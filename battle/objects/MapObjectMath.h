#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/scene/Vector3.h"

// Small conversions and interpolations shared by the map objects.

namespace GamePlay::MapObjectMath
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

/// The battle step: the single-precision 0.06666667 as a fixed-point number.
inline Fixed FixedTime()
{
    return Fixed::FromFloat(0.06666667f);
}

/// a + (b - a) × t with t clamped to [0, 1].
inline Fixed Lerp(Fixed a, Fixed b, Fixed t)
{
    return a + (b - a) * Clamp01(t);
}

inline FixedVector2 ToFixed2(dm::engine::scene::Vector3 v)
{
    return {Fixed::FromFloat(v.x), Fixed::FromFloat(v.y)};
}

inline FixedVector2 ToFixed2(dm::engine::fixmath::FloatVector3 v)
{
    return {Fixed::FromFloat(v.x), Fixed::FromFloat(v.y)};
}

inline dm::engine::fixmath::FloatVector2 ToFloat2(FixedVector2 v)
{
    return {v.x.ToFloat(), v.y.ToFloat()};
}

inline dm::engine::fixmath::FloatVector2 Plane(dm::engine::fixmath::FloatVector3 v)
{
    return {v.x, v.y};
}

}  // namespace GamePlay::MapObjectMath
