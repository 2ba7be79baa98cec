#pragma once

#include <cstdint>

namespace GamePlay
{

/// The kinds of input recorded into a hero's pending frame, and the field each fills.
enum class PlayerInputType : std::int32_t
{
    None = 0,
    Dash = 1,                ///< dash
    DashHeld = 2,            ///< dashHeld
    Attack = 3,              ///< attack
    Throw = 4,               ///< inputThrow
    ThrowHeld = 5,           ///< throwHeld
    Move = 6,                ///< ts_move
    FireDirection = 7,       ///< ts_throw
    Rotate = 8,              ///< ts_aim
    Ultimate = 9,            ///< ultimate
    UltimateDirection = 10,  ///< ts_ultimate
};

/// Whether the number names one of the kinds above.
constexpr bool IsKnownInputType(PlayerInputType type)
{
    return static_cast<std::int32_t>(type) >= 0 &&
           static_cast<std::int32_t>(type) <= static_cast<std::int32_t>(PlayerInputType::UltimateDirection);
}

}  // namespace GamePlay
