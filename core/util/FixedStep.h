#pragma once

#include "engine/fixmath/Fixed.h"

namespace dm::core
{

/// The battle's logic step, 1/15 s, as the float 0.06666667 the battle has always used; every place
/// that needs the step takes it from here.
inline constexpr float kFixedStepSeconds = 0.06666667f;

/// The same step in fixed point (exact: the float's bits fit a Q32.32 number); the shared constants
/// publish it as GameConst::fixedTime.
inline const engine::fixmath::Fixed kFixedStep = engine::fixmath::Fixed::FromFloat(kFixedStepSeconds);

}  // namespace dm::core
