/*
 * Holds the generator to the standard Mersenne Twister sequence, then checks what is built on it:
 * reseeding, equality, a digest of the state, and draws mapped to ranges and chances. The number
 * of draws used matters as much as their values, because two streams agree only while both have
 * consumed the same amount.
 */
#include "engine/fixmath/Mt19937.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace dm::engine::fixmath
{
namespace
{

TEST(Mt19937, TenThousandthOutputOfTheDefaultSeedIsTheStandardOne)
{
    Mt19937 mt;
    mt.Discard(9999);
    // The C++ standard sets this as the 10000th output of a default-constructed std::mt19937.
    // Skipping the first 9999 tests Discard as well.
    EXPECT_EQ(mt.NextUInt32(), 4123659995u);
}

TEST(Mt19937, MatchesTheStandardGeneratorForSeveralSeeds)
{
    for (const std::uint32_t seed : {0u, 1u, 42u, 5489u, 0x7FFFFFFFu, 0xFFFFFFFFu, 123456789u})
    {
        Mt19937 mt(seed);
        std::mt19937 reference(seed);
        // 2000 draws run through more than three blocks of 624 words, so the regeneration of the
        // state is compared too.
        for (int i = 0; i < 2000; ++i)
        {
            ASSERT_EQ(mt.NextUInt32(), reference()) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(Mt19937, ReseedingRestartsTheSequence)
{
    Mt19937 mt(7);
    const std::uint32_t first = mt.NextUInt32();
    mt.Discard(1000);
    mt.Seed(7);
    EXPECT_EQ(mt.NextUInt32(), first);
    EXPECT_EQ(Mt19937(9), Mt19937(9));
}

TEST(Mt19937, StateHashFollowsEveryDrawAndAgreesForEqualStreams)
{
    Mt19937 a(11);
    Mt19937 b(11);
    EXPECT_EQ(a.StateHash(), b.StateHash());
    EXPECT_NE(a.StateHash(), Mt19937(12).StateHash());
    // Every draw moves the digest, including the ones inside a block (only the position changes).
    std::uint64_t last = a.StateHash();
    // 700 draws cross the end of a 624-word block, so the digest is followed through a
    // regeneration as well.
    for (int i = 0; i < 700; ++i)
    {
        a.NextUInt32();
        ASSERT_NE(a.StateHash(), last) << "draw " << i;
        last = a.StateHash();
    }
    // Skipping must leave the same state as drawing one by one.
    b.Discard(700);
    EXPECT_EQ(a.StateHash(), b.StateHash());
}

TEST(Mt19937, MapToRangeCoversBothEndsOfTheHalfOpenRange)
{
    struct Case
    {
        std::uint32_t bits;
        std::int32_t a;
        std::int32_t b;
        std::int32_t expected;
    };
    // The results follow a + bits × (b - a) / 2^32, rounded down: 0x80000000 over [0,100) gives
    // 50. An empty or reversed range gives a. The width from INT32_MIN to INT32_MAX does not fit a
    // signed 32-bit number, so the last two rows catch an overflow there.
    const Case cases[] = {
        {0u, 0, 100, 0},
        {UINT32_MAX, 0, 100, 99},
        {0x80000000u, 0, 100, 50},
        {0u, -5, 5, -5},
        {UINT32_MAX, -5, 5, 4},
        {UINT32_MAX, 3, 3, 3},
        {UINT32_MAX, 3, -3, 3},
        {UINT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX - 1},
        {0u, INT32_MIN, INT32_MAX, INT32_MIN},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Mt19937::MapToRange(c.bits, c.a, c.b), c.expected)
            << c.bits << " [" << c.a << "," << c.b << ")";
    }
}

TEST(Mt19937, RangeDrawsStayInsideTheirBoundsAndReachThem)
{
    Mt19937 mt(2024);
    std::vector<int> seen(10, 0);
    const Fixed lo = Fixed::FromDouble(-1.5);
    const Fixed hi = Fixed::FromDouble(1.5);
    Fixed least = hi;
    Fixed greatest = lo;
    for (int i = 0; i < 20000; ++i)
    {
        const std::int32_t n = mt.Next(0, 10);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 10);
        ++seen[static_cast<std::size_t>(n)];
        const Fixed f = mt.Range(lo, hi);
        ASSERT_GE(f, lo);
        // Range over Fixed may return its upper bound, while Next above excludes it.
        ASSERT_LE(f, hi);
        least = Min(least, f);
        greatest = Max(greatest, f);
    }
    // An even spread of 20000 draws puts about 2000 in each slot, so 1800 leaves a tenth of slack.
    for (int count : seen)
    {
        EXPECT_GT(count, 1800);
    }
    EXPECT_LT(least, Fixed::FromDouble(-1.49));
    EXPECT_GT(greatest, Fixed::FromDouble(1.49));
}

TEST(Mt19937, ChancePercentSucceedsWhenTheDrawIsAtMostTheChance)
{
    struct Case
    {
        double percent;
        int expectedPasses;  // of 100 draws spread evenly over [0, 100)
    };
    // A draw equal to the chance passes, so 50 lets through 0 to 50, which is 51 draws, and even a
    // chance of 0 passes on a draw of 0. 24.5 passes 0 to 24, which is 25.
    const Case cases[] = {{0, 1}, {50, 51}, {99, 100}, {150, 100}, {-1, 0}, {24.5, 25}};
    for (const Case& c : cases)
    {
        int passes = 0;
        for (int r = 0; r < 100; ++r)
        {
            // Bits that map exactly onto the draw r.
            const auto bits = static_cast<std::uint32_t>((static_cast<std::uint64_t>(r) << 32) / 100 + 1);
            // The added 1 makes up for the truncated division. For r = 1 the bits are 42949673,
            // and times 100 that just exceeds 2^32, giving 1; 42949672 would give 0.
            ASSERT_EQ(Mt19937::MapToRange(bits, 0, 100), r);
            passes += Fixed::FromInt(r) <= Fixed::FromDouble(c.percent) ? 1 : 0;
        }
        EXPECT_EQ(passes, c.expectedPasses) << c.percent;
    }
    Mt19937 mt(1);
    Mt19937 copy(1);
    const bool pass = mt.ChancePercent(Fixed::FromInt(50));
    // The copy starts from the same seed, so its draw foretells the one ChancePercent uses.
    EXPECT_EQ(pass, copy.Next(0, 100) <= 50);
    EXPECT_EQ(mt, copy);  // exactly one draw per test
}

}  // namespace
}  // namespace dm::engine::fixmath
