#pragma once

#include <cstdint>

namespace GamePlay::ProtoExt
{

/// A fixed-point raw value (signed 64-bit, 32 fraction bits) as the float the battle wire carries:
/// the raw value rounded to the nearest float, then scaled by 2^-32.
float FixedRawToFloat(std::int64_t raw);

/// A wire float as a fixed-point raw value: scaled by 2^32, then truncated toward zero. Magnitudes
/// of 2^31 and beyond have no fixed-point value and saturate to the extreme raw values; NaN gives 0.
std::int64_t FloatToFixedRaw(float value);

/// An input-frame component (units of 1/10000) as the float a SubPlayerInput vector carries.
float InputUnitsToFloat(std::int64_t units);

/// A SubPlayerInput vector component back to input units, truncated toward zero; out-of-range
/// values saturate and NaN gives 0.
std::int64_t FloatToInputUnits(float value);

}  // namespace GamePlay::ProtoExt
