#pragma once

#include "engine/fixmath/Mt19937.h"

#include "core/util/KeyValueRecords.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace GamePlay
{

/// The loot of a PvE match (a context slot behind MonsterDropMgr's static names): the item lists by
/// loot id and the match's own generator, the published MT19937 seeded with the match's seed.
struct MonsterDropState
{
    std::optional<dm::engine::fixmath::Mt19937> random;
    std::map<std::int32_t, std::vector<const LootItemCfg*>> tableLootItems;
};

/// Turns loot ids into (item id, count) pairs with the match's seeded generator, so the same seed and
/// the same sequence of requests give the same loot. Every draw is
/// Next(min, max) = min + ((next 32 bits >> 1) mod (max − min)), the bounds swapped when min > max.
///
/// Where the rules left a fault, the sound result is taken: a list of weights that sums to 0 or less
/// picks nothing and draws nothing (no modulo by zero); a rare item's bonus weight is kept finite and
/// within [0, kMaxWeight] (a zero divisor in the bonus formula no longer gives an infinite weight); and
/// the draw range of an item list is the sum of its adjusted weights, so a drop bonus no longer leaves
/// the last candidates less likely or unreachable. Without a drop bonus the draws are exactly those of
/// the plain rule. Main thread of the battle.
class MonsterDropMgr
{
public:
    using WeightOf = std::function<std::int32_t(std::int32_t position)>;

    /// The largest weight an item's bonus can raise it to.
    static constexpr std::int32_t kMaxWeight = 1'000'000'000;

    MonsterDropMgr() = delete;

    static MonsterDropState& Current();
    /// A new generator from the seed and the item lists from the LootItem table (a second call
    /// replaces both).
    static void Initialize(std::int32_t randomSeed);
    static void Dispose();
    static bool IsInitialized();

    /// None for an id without a row, before Initialize (logged) and when nothing is picked.
    static std::optional<std::vector<IntKeyValue>> GetLoot(std::int32_t id);
    static std::optional<std::vector<IntKeyValue>> GetLoot(const LootCfg* tableLoot);
    static std::optional<std::vector<IntKeyValue>> GetLootItem(const LootCfg& tableLoot);
    static std::optional<std::vector<const LootCfg*>> GetRandomLoots(const LootCfg& tableLoot);

    /// min(listCount, randomCount) positions by descending score (the draw plus the weight plus 1);
    /// equal scores keep the list order. Empty when the weights sum to 0 or less.
    static std::vector<std::int32_t> RandomWeightWithNoPepeat(std::int32_t listCount,
                                                              std::int32_t randomCount,
                                                              std::int64_t totalWeights,
                                                              const WeightOf& weight);
    /// randomCount independent picks; none when either count is below 1.
    static std::optional<std::vector<std::int32_t>> RandomWeights(std::int32_t listCount,
                                                                  std::int32_t randomCount,
                                                                  std::int64_t totalWeights,
                                                                  const WeightOf& weight);
    /// One position, or −1 (the weights ran out, or they sum to 0 or less).
    static std::int32_t RandomWeight(const std::vector<std::int32_t>& weights, std::int64_t totalWeights);
    /// The draw rule on the match's generator.
    static std::int64_t Next(std::int64_t min, std::int64_t max);
    /// A rare item's weight with the local hero's drop bonus (`bonus`, the actor's
    /// skill_dropHighestProbability as a float), bounded as said above.
    static std::int32_t RareWeight(std::int32_t weight, std::int32_t totalRareWeights, float bonus);
};

}  // namespace GamePlay
