#pragma once

#include "engine/fixmath/Fixed.h"

#include <array>
#include <cstdint>

namespace dm::engine::fixmath
{

/// The battle's random source: the 32-bit Mersenne Twister, bit-identical with std::mt19937 (same
/// seeding from one 32-bit seed, same tempering), with the range draws the battle uses. It is
/// seeded explicitly and never reads a clock. Also a UniformRandomBitGenerator for <random>.
class Mt19937
{
public:
    using result_type = std::uint32_t;
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    explicit Mt19937(std::uint32_t seed = kDefaultSeed) { Seed(seed); }

    void Seed(std::uint32_t seed);
    /// The next 32 bits of the sequence.
    std::uint32_t NextUInt32();
    /// Skips n outputs.
    void Discard(std::uint64_t n);
    /// A 64-bit digest of the whole state (every word and the position): equal streams give equal
    /// digests, so a world hash can fold the source in without copying it.
    std::uint64_t StateHash() const;

    /// A whole number in [a, b) from one draw: a + ⌊u · (b − a) / 2^32⌋. b ≤ a gives a (and still draws).
    std::int32_t Next(std::int32_t a, std::int32_t b);
    /// A fixed-point number in [a, b], both ends reachable: a + (b − a) · u / (2^32 − 1), from one draw.
    Fixed Range(Fixed a, Fixed b);
    /// True when a whole number drawn from [0, 100) is at most percent: 0 passes 1 time in 100,
    /// 99 or more always passes, a negative chance never. One draw per call.
    bool ChancePercent(Fixed percent);

    /// The mapping of Next: a + ⌊bits · (b − a) / 2^32⌋, or a when b ≤ a.
    static std::int32_t MapToRange(std::uint32_t bits, std::int32_t a, std::int32_t b);

    static constexpr std::uint32_t min() { return 0; }
    static constexpr std::uint32_t max() { return UINT32_MAX; }
    std::uint32_t operator()() { return NextUInt32(); }

    friend bool operator==(const Mt19937& a, const Mt19937& b);

private:
    static constexpr std::size_t kStateSize = 624;

    void Twist();

    std::array<std::uint32_t, kStateSize> state_{};
    std::size_t index_ = kStateSize;
};

}  // namespace dm::engine::fixmath
