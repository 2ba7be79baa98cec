/*
 * Converts vectors and quaternions between protocol records, floats and fixed-point values, and
 * input units to and from floats. Fixed-point conversions go through the float overloads, so both
 * routes share one component mapping.
 */
#include "protocol/battle/ProtoExt.h"

#include <cmath>
#include <limits>

namespace GamePlay::ProtoExt
{

namespace
{

// The smallest float magnitude that no longer fits an int64; every float below it converts exactly.
constexpr float kTwoPow63 = 9223372036854775808.0f;

}  // namespace

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedQuaternion;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FixedVector3;
using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

SubVector2 ToSubVector2(const FixedVector2& v)
{
    return ToSubVector2(v.ToFloat());
}

SubVector2 ToSubVector2(FloatVector2 v)
{
    SubVector2 out;
    out.SetX(v.x);
    out.SetY(v.y);
    return out;
}

SubVector2 ToSubVector2(FloatVector3 v)
{
    return ToSubVector2(FloatVector2{v.x, v.y});
}

SubVector3 ToSubVector3(FloatVector3 v)
{
    SubVector3 out;
    out.SetX(v.x);
    out.SetY(v.y);
    out.SetZ(v.z);
    return out;
}

FloatVector2 ToVector2(const SubVector2& v)
{
    return {v.X(), v.Y()};
}

FloatVector3 ToVector3(const SubVector3& v)
{
    return {v.X(), v.Y(), v.Z()};
}

FixedVector2 ToTSVector2(const SubVector2& v)
{
    return FixedVector2::FromFloat(ToVector2(v));
}

FixedVector3 ToTSVector3(const SubVector3& v)
{
    return FixedVector3::FromFloat(ToVector3(v));
}

FixedQuaternion ToTSQuaternion(const SubQuaternion& q)
{
    return {Fixed::FromFloat(q.X()), Fixed::FromFloat(q.Y()), Fixed::FromFloat(q.Z()),
            Fixed::FromFloat(q.W())};
}

// A float has 24 significant bits, so larger counts may round: 16777217 becomes 16777216.
float InputUnitsToFloat(std::int64_t units)
{
    return static_cast<float>(units);
}

std::int64_t FloatToInputUnits(float value)
{
    // A received float may be anything; the cast itself is undefined outside the int64 range.
    if (std::isnan(value))
    {
        // NaN fails both range comparisons below and would otherwise reach the cast.
        return 0;
    }
    // Equality counts as too large because the int64 maximum is one less than this bound. The
    // lower test is strict because the negative bound is itself a valid int64.
    if (value >= kTwoPow63)
    {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value < -kTwoPow63)
    {
        return std::numeric_limits<std::int64_t>::min();
    }
    // Drops the fraction: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<std::int64_t>(value);
}

}  // namespace GamePlay::ProtoExt
