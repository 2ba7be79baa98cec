/*
 * Numbers the kinds of buff that IBuff::buffType reports, each with an explicit value.
 */
#pragma once

#include <cstdint>

namespace GamePlay
{

enum class BuffType : std::int32_t
{
    Rage = 0,
    Stealth = 1,
    Invlunerable = 2,
    JumpDamageUp = 3,
    Toxic = 4,
    Immovable = 5,
    Slide = 6,
    MaxSP = 7,
    Freeze = 8,
    OnFire = 9,
    Slime = 10,
    MoveRate = 11,
    Stun = 12,
    Pushback = 13,
    Drill = 14,
    Unstoppable = 15,
    Movement = 16,
    FeignDeath = 17,
    Enwind = 18,
    Ghost = 19,
    DamageDeepen = 20,
    Weak = 21,
    Revenge = 22,
    Stiff = 23,
    // Kept apart from the run 0 to 23, since 0 already means Rage.
    None = 99999,
};

}  // namespace GamePlay
