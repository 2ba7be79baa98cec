#pragma once

#include "engine/fixmath/Fixed.h"

namespace dm::core
{

/// The battle's logic step, 1/15 s, made from the float 0.06666667 as the battle always has; the
/// shared constants publish it as GameConst::fixedTime.
inline const engine::fixmath::Fixed kFixedStep = engine::fixmath::Fixed::FromFloat(0.06666667f);

}  // namespace dm::core
