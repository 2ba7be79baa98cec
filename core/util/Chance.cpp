/*
 * Both tests compare one whole draw with the threshold, so a fraction counts as the next whole
 * percent: 12.5 passes for 0 to 12, 13 draws in 100.
 */
#include "core/util/Chance.h"

bool Chance::Percentage(float probability, dm::engine::fixmath::EngineRandom& random)
{
    const std::int32_t r = random.Range(0, 100);
    return static_cast<float>(r) < probability;
}

bool Chance::PercentageTrue(dm::engine::fixmath::Fixed probability, dm::engine::fixmath::Mt19937& source)
{
    const std::int32_t r = source.Next(0, 100);
    return dm::engine::fixmath::Fixed::FromInt(r) < probability;
}
