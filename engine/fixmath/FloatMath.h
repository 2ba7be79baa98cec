#pragma once

namespace dm::engine::fixmath
{

// Single-precision sine and cosine of our own, for the few float formulas the simulation's outcome
// depends on (easing curves and the like). They use only IEEE additions and multiplications in double
// precision, never the run-time library, so every build and machine gives the same bits. The result is
// the double result rounded once to float: absolute error at most 1e-7 for |x| ≤ 10^5 (the float
// rounding itself is up to 6e-8); NaN and infinities give NaN.

float SinF(float radians);
float CosF(float radians);

}  // namespace dm::engine::fixmath
