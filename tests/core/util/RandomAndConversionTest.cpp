/*
 * Checks the chance, random-pick, enum-flag and byte-conversion helpers against exact values where
 * the input fixes the result, and against bounds where it does not. For the chance tests, Scripted
 * pins the draw and seeded Mt19937 generators replay one sequence. The RandomHelper calls take no
 * generator, so their tests assert properties that hold for whatever was drawn: size,
 * distinctness, range, or membership in a set of allowed orders. The enum and byte tests need no
 * randomness and share nothing with the others.
 */
#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/Mt19937.h"

#include "core/util/Chance.h"
#include "core/util/EnumExt.h"
#include "core/util/RandomHelper.h"
#include "core/util/TypeConvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

using dm::engine::fixmath::EngineRandom;
using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::Mt19937;
using Ostrel::Tool::TypeConvert;

namespace
{

/// An engine source whose every draw maps to r in [0, 100).
EngineRandom Scripted(std::int32_t r)
{
    // Range(0, 100) maps bits to floor(bits * 100 / 2^32): the lowest bits of a bucket.
    const auto bits =
        static_cast<std::uint32_t>((std::uint64_t{static_cast<std::uint32_t>(r)} << 32) / 100 + 1);
    // The + 1 makes up for the integer division rounding down. For r = 49 the quotient is
    // 2104533975, which maps back to 48; adding one gives 2104533976, which maps to 49. The lambda
    // holds bits by value, so the source works after this function returns.
    return EngineRandom([bits] { return bits; });
}

}  // namespace

TEST(Chance, PassesWhenTheDrawIsBelowTheProbabilityAtBothEnds)
{
    // One fixed draw, the percentage to test it against, and the expected answer.
    struct Case
    {
        std::int32_t r;
        float probability;
        bool passes;
    };
    // A draw passes when it is strictly below the probability: 49 passes at 50 but 50 does not.
    // That makes 0 fail on the lowest draw and 100 pass on the highest, 99. Values outside 0 to
    // 100, here -1 and 150, behave like the nearest end.
    const std::vector<Case> cases = {
        {0, 0.0f, false},  {0, 1.0f, true},    {0, -1.0f, false},  {49, 50.0f, true},  {50, 50.0f, false},
        {98, 99.0f, true}, {99, 99.0f, false}, {99, 100.0f, true}, {99, 150.0f, true},
    };
    for (const auto& c : cases)
    {
        auto random = Scripted(c.r);
        // Confirms that the scripted bits really give r before the helper is judged on them. The
        // source repeats the same bits, so this extra draw does not shift the next one.
        ASSERT_EQ(random.Range(0, 100), c.r);
        EXPECT_EQ(Chance::Percentage(c.probability, random), c.passes)
            << "r=" << c.r << " p=" << c.probability;
    }
}

TEST(Chance, DeterministicSourceGivesTheSameAnswersAndTheRightShare)
{
    // Equal seeds give equal sequences as long as both generators are drawn from equally often,
    // hence one call on each per pass of the loop.
    Mt19937 a(1234);
    Mt19937 b(1234);
    int passes = 0;
    for (int i = 0; i < 10000; ++i)
    {
        const bool first = Chance::PercentageTrue(Fixed::FromInt(30), a);
        EXPECT_EQ(first, Chance::PercentageTrue(Fixed::FromInt(30), b));
        passes += first ? 1 : 0;
    }
    // 30 percent of 10000 is 3000. The standard deviation is about 46, so 200 leaves more than
    // four of them, and the fixed seed makes the count the same on each run.
    EXPECT_NEAR(passes, 3000, 200);
    Mt19937 c(7);
    for (int i = 0; i < 1000; ++i)
    {
        EXPECT_FALSE(Chance::PercentageTrue(Fixed::Zero(), c));
        EXPECT_TRUE(Chance::PercentageTrue(Fixed::FromInt(100), c));
    }
}

TEST(RandomHelper, WeightedPicksFollowTheWeightsAndRefuseEmptyCounts)
{
    // Index 1 carries the whole weight, so each of the three picks must be 1. Repeats are allowed
    // here, unlike in the NoPepeat helpers.
    const auto only = RandomHelper::RandomWeights(3, 3, [](std::int32_t i) { return i == 1 ? 5 : 0; });
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(*only, (std::vector<std::int32_t>{1, 1, 1}));
    EXPECT_EQ(RandomHelper::RandomWeights(0, 3, [](std::int32_t) { return 1; }), nullptr);
    EXPECT_EQ(RandomHelper::RandomWeights(3, 0, [](std::int32_t) { return 1; }), nullptr);
    // Weights that add up to zero give a list that exists but is empty, while a zero count gives a
    // null pointer. Callers have to tell the two apart.
    EXPECT_TRUE(RandomHelper::RandomWeights(2, 4, [](std::int32_t) { return 0; })->empty());
}

TEST(RandomHelper, DistinctPicksAreDistinctAndBounded)
{
    for (int round = 0; round < 20; ++round)
    {
        const auto three = RandomHelper::RandomNoPepeat(5, 3);
        EXPECT_EQ(three->size(), 3u);
        EXPECT_EQ(std::set<std::int32_t>(three->begin(), three->end()).size(), 3u);
        EXPECT_TRUE(
            std::all_of(three->begin(), three->end(), [](std::int32_t i) { return i >= 0 && i < 5; }));

        // Asking for 5 out of 3 is cut down to the 3 that exist. The order is random, so the copy
        // is sorted before it is compared.
        auto all = *RandomHelper::RandomNoPepeat(3, 5);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, (std::vector<std::int32_t>{0, 1, 2}));

        const auto weighted =
            RandomHelper::RandomWeightWithNoPepeat(4, 2, [](std::int32_t i) { return i * 100; });
        EXPECT_EQ(weighted->size(), 2u);
        EXPECT_NE((*weighted)[0], (*weighted)[1]);
    }
    // An empty or negative pool yields an empty list, not null as RandomWeights does for a zero
    // count.
    EXPECT_TRUE(RandomHelper::RandomNoPepeat(0, 3)->empty());
    EXPECT_TRUE(RandomHelper::RandomNoPepeat(-2, 3)->empty());
}

TEST(RandomHelper, RandomArrayIsARotationAndRandomListAPermutation)
{
    // Four items have 24 orders but just these 4 rotations, so a full shuffle would almost surely
    // leave the set within 50 rounds.
    const std::set<std::vector<std::int32_t>> rotations = {
        {0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2}};
    for (int round = 0; round < 50; ++round)
    {
        EXPECT_TRUE(rotations.contains(RandomHelper::RandomArray(4)));
    }
    EXPECT_TRUE(RandomHelper::RandomArray(0).empty());

    const std::vector<std::string> source = {"a", "b", "c", "d"};
    // The source is already in sorted order, so sorting the result and comparing shows that no
    // element was lost, added or doubled. Nothing here demands that the order changed.
    auto shuffled = *RandomHelper::RandomList(source);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, source);
}

TEST(EnumExt, PowerupBitsAndSetFlagCounts)
{
    enum class Powerup : std::uint32_t
    {
        Fire = 1,
        Ice = 2,
        Both = 3,
    };
    EXPECT_TRUE(EnumExt::HasPowerup(Powerup::Both, Powerup::Ice));
    // The flags asked for must all be present: 1 & 3 is 1, not 3, so Fire does not count as Both.
    EXPECT_FALSE(EnumExt::HasPowerup(Powerup::Fire, Powerup::Both));
    EXPECT_EQ(EnumExt::CountSetFlags(0), 0);
    EXPECT_EQ(EnumExt::CountSetFlags(~std::uint64_t{0}), 64);
}

TEST(TypeConvert, BytesInBothOrdersAndReadsWithoutSignExtension)
{
    // The flag true puts the most significant byte first, false the least significant.
    EXPECT_EQ(TypeConvert::getBytes(std::int32_t{1}, true), (std::vector<std::uint8_t>{0, 0, 0, 1}));
    EXPECT_EQ(TypeConvert::getBytes(std::int32_t{1}, false), (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(TypeConvert::getBytes(std::int16_t{-2}, true), (std::vector<std::uint8_t>{0xFF, 0xFE}));
    EXPECT_EQ(TypeConvert::getBytes(std::int64_t{0x0102030405060708}, false),
              (std::vector<std::uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
    // A float travels as a 32-bit count of hundredths, cut and not rounded: 1.239 becomes 123,
    // where rounding would give 124. Reading it back therefore yields 1.23.
    const auto cents = TypeConvert::getBytes(1.239f, true);
    EXPECT_EQ(cents, TypeConvert::getBytes(std::int32_t{123}, true));
    EXPECT_FLOAT_EQ(TypeConvert::getFloat(cents, true), 1.23f);
    // 3e7 times 100 is 3e9, above the 32-bit limit of 2147483647, so the call throws instead of
    // wrapping.
    EXPECT_THROW(TypeConvert::getBytes(3e7f, true), std::out_of_range);

    const std::vector<std::uint8_t> ffff = {0xFF, 0xFF};
    // Two bytes are widened to an int with zeros, giving 65535. The same bytes fill a short
    // completely, so there the top bit is the sign and the result is -1.
    EXPECT_EQ(TypeConvert::getInt(ffff, true), 65535);
    EXPECT_EQ(TypeConvert::getShort(ffff, true), -1);
    const std::vector<std::uint8_t> five = {1, 2, 3, 4, 5};
    EXPECT_EQ(TypeConvert::getInt(five, true), 0x02030405);  // the first byte is shifted out
    // With the low byte first, the fifth byte would start at bit 32 and does not fit an int;
    // getLong below keeps it.
    EXPECT_EQ(TypeConvert::getInt(five, false), 0x04030201);
    EXPECT_EQ(TypeConvert::getLong(five, false), 0x0504030201);
}
