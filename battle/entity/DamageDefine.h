/*
 * Names the types and sources that accompany damage figures; the damage calculations start from
 * DefaultDamage and may be given another type by the registered maths.
 */
#pragma once

#include <cstdint>

namespace GamePlay
{

enum class DamageType : std::int32_t
{
    None = 0,
    DefaultDamage = 1,
    BackDamage = 2,
    CritDamage = 3,
    FreezeDamage = 4,
    SniperFactor = 5,
    CounterDamage = 6,
    MultipleMelee = 7,
    Return = 8,
    LoseSP = 9,
    ReturnSP = 10,
};

enum class DamegeSource : std::int32_t
{
    none = 0,
    disc = 1,
    melee = 2,
    explosion = 3,
    outofbounds = 4,
    fire = 5,
    counterdamage = 6,
};

}  // namespace GamePlay
