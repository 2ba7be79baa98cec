/*
 * Draws indexes with a Mersenne Twister that is seeded anew from secure random bytes. Weighted
 * picks with repetition walk the running sum of the weights. The two pickers without repetition
 * differ only in the score they give an index: both hand it to Ranked, which sorts by score and
 * keeps the top entries. The list results are taken from the pool.
 */
#include "core/util/RandomHelper.h"

#include "core/crypto/SecureRandom.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>

namespace
{

std::mt19937 FreshGenerator()
{
    return std::mt19937(static_cast<std::uint32_t>(RandomHelper::GetRandomSeed()));
}

/// A uniform whole number in [a, b); a when b <= a.
std::int64_t Next(std::mt19937& generator, std::int64_t a, std::int64_t b)
{
    // An empty range returns early because uniform_int_distribution requires its lower bound not
    // to exceed its upper one, here b - 1.
    if (b <= a)
    {
        return a;
    }
    return std::uniform_int_distribution<std::int64_t>(a, b - 1)(generator);
}

}  // namespace

std::int32_t RandomHelper::GetRandomSeed()
{
    std::uint8_t bytes[4];
    dm::core::SecureRandom::Fill(bytes);
    // The bytes are widened to unsigned before shifting, so a high top byte cannot overflow a
    // signed int. Bytes 1, 0, 0, 128 give 0x80000001, which is returned as -2147483647.
    const std::uint32_t v = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                            std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(v);
}

RandomHelper::List RandomHelper::RandomWeights(std::int32_t listCount, std::int32_t randomCount,
                                               const Weight& _getWeight)
{
    // The result here is null, not an empty list, so callers must test it before use or release.
    if (listCount < 1 || randomCount < 1)
    {
        return nullptr;
    }
    std::vector<std::int64_t> weights(static_cast<std::size_t>(listCount));
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < listCount; ++i)
    {
        weights[static_cast<std::size_t>(i)] = _getWeight(i);
        total += weights[static_cast<std::size_t>(i)];
    }
    auto picks = Framework::ListPool<std::int32_t>::Get();
    for (std::int32_t n = 0; n < randomCount; ++n)
    {
        auto generator = FreshGenerator();
        // r lies in 1..total, and the first index whose running sum reaches it wins. Weights 2 and
        // 3 give a total of 5: r = 2 falls to 0 at index 0, while r = 3 leaves 1 and then falls to
        // -2 at index 1. With a total of 0, r stays 1 and no index is pushed.
        std::int64_t r = Next(generator, 1, total + 1);
        for (std::int32_t i = 0; i < listCount; ++i)
        {
            r -= weights[static_cast<std::size_t>(i)];
            if (r < 1)
            {
                picks->push_back(i);
                break;
            }
        }
    }
    return picks;
}

RandomHelper::List RandomHelper::Ranked(std::int32_t listCount, std::int32_t take,
                                        const std::function<std::int64_t(std::int32_t)>& score)
{
    auto out = Framework::ListPool<std::int32_t>::Get();
    if (listCount <= 0)
    {
        return out;
    }
    std::vector<std::pair<std::int32_t, std::int64_t>> pairs;
    pairs.reserve(static_cast<std::size_t>(listCount));
    // Scores are drawn once per index before sorting; drawing them inside the comparison would
    // make the order inconsistent, which std::sort does not allow.
    for (std::int32_t i = 0; i < listCount; ++i)
    {
        pairs.emplace_back(i, score(i));
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const auto n = static_cast<std::size_t>(std::clamp(take, 0, listCount));
    for (std::size_t k = 0; k < n; ++k)
    {
        out->push_back(pairs[k].first);
    }
    return out;
}

RandomHelper::List RandomHelper::RandomNoPepeat(std::int32_t listCount, std::int32_t randomCount)
{
    auto generator = FreshGenerator();
    // The range is ten times the count to make equal scores rarer, and 64-bit so that the product
    // cannot overflow.
    const std::int64_t range = std::int64_t{listCount} * 10;
    return Ranked(listCount, randomCount, [&](std::int32_t) { return Next(generator, 0, range); });
}

RandomHelper::List RandomHelper::RandomWeightWithNoPepeat(std::int32_t listCount, std::int32_t randomCount,
                                                          const Weight& _getWeight)
{
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < listCount; ++i)
    {
        total += _getWeight(i);
    }
    // A score is a draw from [0, total) plus the weight plus 1. Weights 1 and 9 score 2..11 and
    // 10..19, so the lighter index can still come first, but rarely. The weight callback runs
    // twice per index and should answer the same both times.
    auto generator = FreshGenerator();
    return Ranked(listCount, randomCount,
                  [&](std::int32_t i) { return Next(generator, 0, total) + _getWeight(i) + 1; });
}

std::vector<std::int32_t> RandomHelper::RandomArray(std::int32_t count)
{
    std::vector<std::int32_t> out;
    if (count <= 0)
    {
        return out;
    }
    auto generator = FreshGenerator();
    const auto start = static_cast<std::int32_t>(Next(generator, 0, count));
    out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        // Wraps past the end: count 5 with start 3 gives 3, 4, 0, 1, 2. The sum is 64-bit so that
        // a large count cannot overflow it.
        out.push_back(static_cast<std::int32_t>((std::int64_t{start} + i) % count));
    }
    return out;
}
