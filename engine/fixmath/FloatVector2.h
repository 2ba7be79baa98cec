#pragma once

namespace dm::engine::fixmath
{

/// Plain single-precision 2D vector: the float side of the fixed-point bridges and the physics float face.
struct FloatVector2
{
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr bool operator==(FloatVector2 a, FloatVector2 b) = default;
};

}  // namespace dm::engine::fixmath
