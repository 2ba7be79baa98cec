#pragma once

#include <cstdint>

namespace GamePlay::ProtoExt
{

/// An input-frame component (units of 1/10000) as the float a SubPlayerInput vector carries; exact
/// below 16777216 units.
float InputUnitsToFloat(std::int64_t units);

/// A SubPlayerInput vector component back to input units, truncated toward zero; values beyond the
/// int64 range saturate and NaN gives 0.
std::int64_t FloatToInputUnits(float value);

}  // namespace GamePlay::ProtoExt
