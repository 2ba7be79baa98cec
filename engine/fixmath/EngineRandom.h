#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/fixmath/Mt19937.h"

#include <cstdint>
#include <functional>

namespace dm::engine::fixmath
{

/// The engine's random source, for draws outside the battle's fixed step (presentation, offers,
/// shuffles, scatter). Seeded explicitly; never reads a clock. Tests may inject the raw 32-bit
/// stream to script exact outcomes. Float results are computed in a fixed order, so a seed gives
/// the same values in every build.
class EngineRandom
{
public:
    /// A Mersenne Twister stream from seed.
    explicit EngineRandom(std::uint32_t seed = Mt19937::kDefaultSeed);
    /// Draws come from bits (called once per 32-bit draw); bits must not be empty.
    explicit EngineRandom(std::function<std::uint32_t()> bits);

    /// Restarts as a Mersenne Twister stream from seed (also replacing an injected stream).
    void Seed(std::uint32_t seed);

    std::uint32_t NextUInt32();
    /// A 64-bit digest of the twister's state; an injected stream digests as the number of draws
    /// taken from it, the only state of it this source can see.
    std::uint64_t StateHash() const;
    /// A whole number in [a, b); b ≤ a gives a. One draw.
    std::int32_t Range(std::int32_t a, std::int32_t b);
    /// A float in [a, b], both ends reachable. One draw.
    float Range(float a, float b);
    /// A float in [0, 1], both ends reachable. One draw.
    float Value();
    /// True when a whole number drawn from [0, 100) is at most percent. One draw.
    bool ChancePercent(float percent);
    /// A point with x² + y² ≤ 1, by rejection from the square (two draws a try). After 64 rejected
    /// tries (only a scripted stream can do that) the centre is returned.
    FloatVector2 InsideUnitCircle();
    /// A point with x² + y² + z² ≤ 1, likewise (three draws a try).
    FloatVector3 InsideUnitSphere();

private:
    static constexpr int kMaxRejections = 64;

    Mt19937 twister_;
    std::function<std::uint32_t()> bits_;
    std::uint64_t injectedDraws_ = 0;
};

}  // namespace dm::engine::fixmath
