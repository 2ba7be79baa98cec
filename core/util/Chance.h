#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/Mt19937.h"

/// Percentage tests. A whole number r is drawn from 0 to 99 and the test passes when r < probability:
/// 0 never passes, 100 (or more) always does, and p passes p times in 100.
class Chance
{
public:
    /// On the engine's random source (presentation and lobby draws). One draw.
    static bool Percentage(float probability, dm::engine::fixmath::EngineRandom& random);
    /// On the battle's deterministic source: the same seed and call order give the same answers, and
    /// every call advances the source. One draw.
    static bool PercentageTrue(dm::engine::fixmath::Fixed probability, dm::engine::fixmath::Mt19937& source);
};
