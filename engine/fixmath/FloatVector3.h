#pragma once

namespace dm::engine::fixmath
{

/// Plain single-precision 3D vector: the float side of the fixed-point bridges.
struct FloatVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend constexpr bool operator==(FloatVector3 a, FloatVector3 b) = default;
};

}  // namespace dm::engine::fixmath
