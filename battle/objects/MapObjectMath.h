#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/scene/Vector3.h"

#include <cstdint>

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

/// FixedVector2::Distance(a, b) <= reach, the same answer. The length is never shorter than the longer
/// axis less one unit of the last place (for an axis of at least 1), so a point that far off along an
/// axis needs no root.
inline bool WithinReach(FixedVector2 a, FixedVector2 b, Fixed reach)
{
    const FixedVector2 d = a - b;
    const auto beyond = [reach](Fixed axis)
    {
        const std::int64_t raw = axis.Raw();
        const std::uint64_t size =
            raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
        return size >= static_cast<std::uint64_t>(Fixed::kOneRaw) &&
               (reach.Raw() < 0 || size - 1 > static_cast<std::uint64_t>(reach.Raw()));
    };
    return !beyond(d.x) && !beyond(d.y) && d.Magnitude() <= reach;
}

}  // namespace GamePlay::MapObjectMath
