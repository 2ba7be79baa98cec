#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/// Random picks that no seed reproduces: every call seeds a new generator from the platform's secure
/// random source. For offers, turntable events, bot pools and simulated matching; never for anything
/// the battle's step depends on. Lists come from Framework::ListPool and belong to the caller, who
/// gives them back with Framework::ListPoolExt::ReleaseToPool. Main thread.
class RandomHelper
{
public:
    using List = std::shared_ptr<std::vector<std::int32_t>>;
    using Weight = std::function<std::int32_t(std::int32_t index)>;

    /// 4 bytes of the secure source as a little-endian signed 32-bit integer.
    static std::int32_t GetRandomSeed();
    /// randomCount weighted picks with repetition (index i with probability w[i] / total); none when
    /// a count is below 1. With no positive total nothing is picked.
    static List RandomWeights(std::int32_t listCount, std::int32_t randomCount, const Weight& _getWeight);
    /// min(randomCount, listCount) distinct indexes below listCount, in random order.
    static List RandomNoPepeat(std::int32_t listCount, std::int32_t randomCount);
    /// min(listCount, randomCount) distinct indexes, heavier ones tending to come first.
    static List RandomWeightWithNoPepeat(std::int32_t listCount, std::int32_t randomCount,
                                         const Weight& _getWeight);
    /// 0 .. count - 1 rotated to start at a random index (not shuffled); empty for count 0 or less.
    static std::vector<std::int32_t> RandomArray(std::int32_t count);
    /// The elements of source in random order, in a pooled list.
    template <typename T>
    static std::shared_ptr<std::vector<T>> RandomList(const std::vector<T>& source);

private:
    static List Ranked(std::int32_t listCount, std::int32_t take,
                       const std::function<std::int64_t(std::int32_t)>& score);
};

#include "core/pools/ListPool.h"

template <typename T>
std::shared_ptr<std::vector<T>> RandomHelper::RandomList(const std::vector<T>& source)
{
    auto out = Framework::ListPool<T>::Get();
    out->reserve(source.capacity());
    const auto order =
        RandomNoPepeat(static_cast<std::int32_t>(source.size()), static_cast<std::int32_t>(source.size()));
    for (const std::int32_t k : *order)
    {
        out->push_back(source[static_cast<std::size_t>(k)]);
    }
    Framework::ListPoolExt::ReleaseToPool(order);
    return out;
}
