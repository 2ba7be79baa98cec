#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/CFEase.h"

namespace GamePlay
{

/// The easing curves by their content numbers, computed in single precision with the battle's own
/// float functions (the same bits on every machine) and turned back into fixed point. t is not clamped:
/// outside [0, 1] the same expressions extrapolate (the circular ones give NaN). None and numbers outside
/// 1..31 give 0.
class CF_Easing
{
public:
    CF_Easing() = delete;

    static dm::engine::fixmath::Fixed Get(dm::engine::fixmath::Fixed t, CFEase ease);
    /// The float curve itself; the presentation's entry.
    static float Evaluate(float t, CFEase ease);
};

/// 1 − cos(t × π/2) in single precision through the battle's own cosine; not clamped.
float EaseIn(float t);

}  // namespace GamePlay
