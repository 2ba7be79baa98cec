#pragma once

#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FixedVector3.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "generated/protocol/battle.dm.h"

#include <cstdint>

// Conversions between the battle records and the battle's own values, component by component. A
// fixed-point component travels as its nearest float and comes back truncated toward zero
// (Fixed::ToFloat and Fixed::FromFloat).
namespace GamePlay::ProtoExt
{

using Com::Quillmere::Drakmoor2::Protocol::Msg::SubQuaternion;
using Com::Quillmere::Drakmoor2::Protocol::Msg::SubVector2;
using Com::Quillmere::Drakmoor2::Protocol::Msg::SubVector3;

SubVector2 ToSubVector2(const dm::engine::fixmath::FixedVector2& v);
SubVector2 ToSubVector2(dm::engine::fixmath::FloatVector2 v);
/// z is dropped.
SubVector2 ToSubVector2(dm::engine::fixmath::FloatVector3 v);
SubVector3 ToSubVector3(dm::engine::fixmath::FloatVector3 v);

dm::engine::fixmath::FloatVector2 ToVector2(const SubVector2& v);
dm::engine::fixmath::FloatVector3 ToVector3(const SubVector3& v);

dm::engine::fixmath::FixedVector2 ToTSVector2(const SubVector2& v);
dm::engine::fixmath::FixedVector3 ToTSVector3(const SubVector3& v);
dm::engine::fixmath::FixedQuaternion ToTSQuaternion(const SubQuaternion& q);

/// An input-frame component (units of 1/10000) as the float a SubPlayerInput vector carries; exact
/// below 16777216 units.
float InputUnitsToFloat(std::int64_t units);

/// A SubPlayerInput vector component back to input units, truncated toward zero; values beyond the
/// int64 range saturate and NaN gives 0.
std::int64_t FloatToInputUnits(float value);

}  // namespace GamePlay::ProtoExt
