#pragma once

#include "engine/fixmath/Fixed.h"

namespace dm::engine::fixmath
{

// Square root and trigonometry on Fixed. All of it is integer arithmetic over tables built at compile
// time, so a result depends on nothing but its raw input.
//
// Tables and error bounds (absolute, against the exact result, measured by the tests' sweeps):
//   Sin / Cos: a quarter wave of kSineTableSize = 1024 intervals (1025 entries) with linear
//              interpolation; error at most 4e-7. Exact at 0, ±π/2, ±π (for the Fixed constants).
//   Atan / Atan2: atan over [0, 1] in kAtanTableSize = 1024 intervals with linear interpolation, the
//              other octants by symmetry; error at most 2e-7 rad. Exact on the four axes, and the
//              diagonals give exactly ±π/4 and ±3π/4.
//   Asin / Acos: through Atan2 and Sqrt (asin x = atan2(x, √(1−x²))); error at most 2e-7 rad, also
//              next to ±1. Exact at -1, 0 and 1.
//   Tan: Sin / Cos, so its error grows like 1/cos² near the poles.
//   Sqrt: exact, the floor of the true root of the raw value (no table).

inline constexpr int kSineTableSize = 1024;
inline constexpr int kAtanTableSize = 1024;

/// The root, truncated to the raw value below the exact one. A negative argument gives zero.
Fixed Sqrt(Fixed x);

/// degrees · π / 180 from the exact 128-bit product, so multiples of 45° map onto the Fixed constants.
Fixed DegreesToRadians(Fixed degrees);
/// radians · 180 / π, the inverse mapping (π/2 gives exactly 90).
Fixed RadiansToDegrees(Fixed radians);

/// Sine of an angle in radians (any magnitude: the angle is reduced modulo 2π first).
Fixed Sin(Fixed radians);
/// Cosine of an angle in radians.
Fixed Cos(Fixed radians);
/// Tangent; at a pole (cosine exactly zero) gives MaxValue or MinValue with the sign of the sine.
Fixed Tan(Fixed radians);
/// Arc tangent in (-π/2, π/2).
Fixed Atan(Fixed x);
/// The angle of (x, y) in [-π, π]: atan2(0, 0) is 0, the negative x axis gives +π.
Fixed Atan2(Fixed y, Fixed x);
/// Arc sine in [-π/2, π/2]; arguments outside [-1, 1] are clamped to it.
Fixed Asin(Fixed x);
/// Arc cosine in [0, π]; arguments outside [-1, 1] are clamped to it.
Fixed Acos(Fixed x);

/// Base-2 logarithm, bit by bit to the last raw bit; zero or a negative argument gives MinValue.
Fixed Log2(Fixed x);
/// 2 to the power x through a series in 62 fraction bits; saturates at MaxValue, underflows to zero.
Fixed Exp2(Fixed x);
/// base to the power exponent. A whole exponent multiplies by squaring (each product floored like
/// Fixed multiplication; a negative one divides 1 by the result); any other exponent is
/// Exp2(exponent · Log2(base)) and needs a positive base (zero otherwise). 0 to the power 0 is 1.
Fixed Pow(Fixed base, Fixed exponent);

}  // namespace dm::engine::fixmath
