#include "battle/ai/MonsterDropMgr.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/player/Player.h"
#include "battle/player/StaticDataMgr.h"
#include "battle/world/BattleManager.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GamePlay
{

namespace
{

constexpr std::int32_t kItemList = 1;
constexpr std::int32_t kWithoutRepetition = 2;

std::int32_t At(const dm::tables::IntArray& list, std::size_t i)
{
    return list && i < list->size() ? (*list)[i] : 0;
}

std::int32_t Count(const dm::tables::IntArray& list)
{
    return list ? static_cast<std::int32_t>(list->size()) : 0;
}

// A hero piece drops only for a hero the local player owns.
bool Droppable(const ItemCfg& item)
{
    if (item.type != ConstCfg::characterPiecesType())
    {
        return true;
    }
    auto* hero = dynamic_cast<Player*>(BattleManager::mPlayer());
    if (hero == nullptr || !hero->staticMgr)
    {
        return false;
    }
    const auto& owned = hero->staticMgr->characters();
    return std::find(owned.begin(), owned.end(), item.linkId) != owned.end();
}

float DropBonus()
{
    Actor* hero = BattleManager::mPlayer();
    return hero != nullptr ? hero->skill_dropHighestProbability.ToFloat() : 0.0f;
}

}  // namespace

MonsterDropState& MonsterDropMgr::Current()
{
    return BattleContext::Current().Slot<MonsterDropState>();
}

void MonsterDropMgr::Initialize(std::int32_t randomSeed)
{
    MonsterDropState& state = Current();
    state.random.emplace(static_cast<std::uint32_t>(randomSeed));
    state.tableLootItems.clear();
    for (const LootItemCfg* row : CfgMgr::GetLootItemCfgList())
    {
        if (row != nullptr)
        {
            state.tableLootItems[row->lootId].push_back(row);
        }
    }
}

void MonsterDropMgr::Dispose()
{
    MonsterDropState& state = Current();
    state.random.reset();
    state.tableLootItems.clear();
}

bool MonsterDropMgr::IsInitialized()
{
    return Current().random.has_value();
}

std::int64_t MonsterDropMgr::Next(std::int64_t min, std::int64_t max)
{
    if (min > max)
    {
        std::swap(min, max);
    }
    MonsterDropState& state = Current();
    if (!state.random)
    {
        return min;
    }
    const std::int64_t bits = static_cast<std::int64_t>(state.random->NextUInt32() >> 1);
    return max == min ? min : min + bits % (max - min);
}

std::optional<std::vector<IntKeyValue>> MonsterDropMgr::GetLoot(std::int32_t id)
{
    return GetLoot(CfgMgr::GetLootCfg(id));
}

std::optional<std::vector<IntKeyValue>> MonsterDropMgr::GetLoot(const LootCfg* tableLoot)
{
    if (tableLoot == nullptr)
    {
        return std::nullopt;
    }
    if (!IsInitialized())
    {
        BDebug::LogError("MonsterDropMgr: loot " + std::to_string(tableLoot->ID) +
                         " asked before Initialize");
        return std::nullopt;
    }
    if (tableLoot->lootType == kItemList)
    {
        return GetLootItem(*tableLoot);
    }
    const auto chosen = GetRandomLoots(*tableLoot);
    if (!chosen)
    {
        return std::nullopt;
    }
    std::vector<IntKeyValue> list;
    for (const LootCfg* row : *chosen)
    {
        if (const auto loot = GetLoot(row); loot && !loot->empty())
        {
            list.insert(list.end(), loot->begin(), loot->end());
        }
    }
    return list;
}

std::optional<std::vector<const LootCfg*>> MonsterDropMgr::GetRandomLoots(const LootCfg& tableLoot)
{
    const std::int32_t count = Count(tableLoot.randomLootIdList);
    std::int64_t totalWeights = 0;
    for (std::int32_t i = 0; i < count; ++i)
    {
        totalWeights += At(tableLoot.randomLootWeightList, static_cast<std::size_t>(i));
    }
    const WeightOf weight = [&tableLoot](std::int32_t i)
    { return At(tableLoot.randomLootWeightList, static_cast<std::size_t>(i)); };
    std::optional<std::vector<std::int32_t>> picks;
    if (tableLoot.randomType == kWithoutRepetition)
    {
        picks = RandomWeightWithNoPepeat(count, tableLoot.randomTimes, totalWeights, weight);
    }
    else
    {
        picks = RandomWeights(count, tableLoot.randomTimes, totalWeights, weight);
    }
    if (!picks || picks->empty())
    {
        return std::nullopt;
    }
    std::vector<const LootCfg*> rows;
    rows.reserve(picks->size());
    for (const std::int32_t pick : *picks)
    {
        rows.push_back(CfgMgr::GetLootCfg(At(tableLoot.randomLootIdList, static_cast<std::size_t>(pick))));
    }
    return rows;
}

std::int32_t MonsterDropMgr::RareWeight(std::int32_t weight, std::int32_t totalRareWeights, float bonus)
{
    float b = 0.0f;
    if (bonus > 0.0f)
    {
        const float w = static_cast<float>(weight);
        const float rare = static_cast<float>(totalRareWeights);
        b = (w / rare) * ((bonus * 10000.0f) / ((1.0f - bonus) - rare / 10000.0f));
    }
    // A zero divisor (or a zero rare sum) gives an infinity or NaN: the weight is bounded instead.
    double added = std::isnan(b) ? 0.0 : std::round(static_cast<double>(b));
    const double low = -static_cast<double>(weight);
    const double high = static_cast<double>(kMaxWeight) - static_cast<double>(weight);
    added = std::clamp(added, std::min(low, high), std::max(low, high));
    const double result = static_cast<double>(weight) + added;
    return static_cast<std::int32_t>(std::clamp(result, 0.0, static_cast<double>(kMaxWeight)));
}

std::optional<std::vector<IntKeyValue>> MonsterDropMgr::GetLootItem(const LootCfg& tableLoot)
{
    MonsterDropState& state = Current();
    const auto entry = state.tableLootItems.find(tableLoot.ID);
    if (entry == state.tableLootItems.end())
    {
        return std::nullopt;
    }
    std::vector<const LootItemCfg*> candidates;
    candidates.reserve(entry->second.size());
    for (const LootItemCfg* row : entry->second)
    {
        const ItemCfg* item = row->lootId == tableLoot.ID ? CfgMgr::GetItemCfg(row->itemId) : nullptr;
        if (item != nullptr && Droppable(*item))
        {
            candidates.push_back(row);
        }
    }
    std::int32_t totalRareWeights = 0;
    for (const LootItemCfg* row : candidates)
    {
        if (row->isRare == 1)
        {
            totalRareWeights += row->weight;
        }
    }
    const float bonus = DropBonus();
    std::vector<std::int32_t> weights(candidates.size());
    std::int64_t totalWeights = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        const LootItemCfg& row = *candidates[i];
        weights[i] = row.isRare == 1 ? RareWeight(row.weight, totalRareWeights, bonus) : row.weight;
        totalWeights += weights[i];
    }
    const WeightOf weight = [&weights](std::int32_t i) { return weights[static_cast<std::size_t>(i)]; };
    const auto count = static_cast<std::int32_t>(candidates.size());
    std::optional<std::vector<std::int32_t>> picks;
    if (tableLoot.randomType == kWithoutRepetition)
    {
        picks = RandomWeightWithNoPepeat(count, tableLoot.randomTimes, totalWeights, weight);
    }
    else
    {
        picks = RandomWeights(count, tableLoot.randomTimes, totalWeights, weight);
    }
    if (!picks || picks->empty())
    {
        return std::nullopt;
    }
    std::vector<IntKeyValue> list;
    list.reserve(picks->size());
    for (const std::int32_t pick : *picks)
    {
        const LootItemCfg& row = *candidates[static_cast<std::size_t>(pick)];
        const std::int64_t n = Next(row.numLower, static_cast<std::int64_t>(row.numUpper) + 1);
        list.emplace_back(row.itemId, static_cast<std::int32_t>(n));
    }
    return list;
}

std::optional<std::vector<std::int32_t>> MonsterDropMgr::RandomWeights(std::int32_t listCount,
                                                                       std::int32_t randomCount,
                                                                       std::int64_t totalWeights,
                                                                       const WeightOf& weight)
{
    if (listCount < 1 || randomCount < 1)
    {
        return std::nullopt;
    }
    std::vector<std::int32_t> weights(static_cast<std::size_t>(listCount));
    for (std::int32_t i = 0; i < listCount; ++i)
    {
        weights[static_cast<std::size_t>(i)] = weight(i);
    }
    std::vector<std::int32_t> picks;
    for (std::int32_t n = 0; n < randomCount; ++n)
    {
        const std::int32_t r = RandomWeight(weights, totalWeights);
        if (r >= 0)
        {
            picks.push_back(r);
        }
    }
    return picks;
}

std::int32_t MonsterDropMgr::RandomWeight(const std::vector<std::int32_t>& weights, std::int64_t totalWeights)
{
    if (totalWeights <= 0)
    {
        return -1;
    }
    std::int64_t r = Next(1, totalWeights + 1);
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        r -= weights[i];
        if (r < 1)
        {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::vector<std::int32_t> MonsterDropMgr::RandomWeightWithNoPepeat(std::int32_t listCount,
                                                                   std::int32_t randomCount,
                                                                   std::int64_t totalWeights,
                                                                   const WeightOf& weight)
{
    std::vector<std::int32_t> picks;
    if (totalWeights <= 0 || listCount < 1)
    {
        return picks;
    }
    struct Scored
    {
        std::int32_t key;
        std::int64_t value;
    };
    std::vector<Scored> scored;
    scored.reserve(static_cast<std::size_t>(listCount));
    for (std::int32_t i = 0; i < listCount; ++i)
    {
        const std::int64_t s = Next(0, totalWeights);
        const std::int64_t w = weight(i);
        scored.push_back({i, s + w + 1});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& a, const Scored& b) { return a.value > b.value; });
    const std::int32_t n = std::max(0, std::min(listCount, randomCount));
    picks.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
    {
        picks.push_back(scored[static_cast<std::size_t>(i)].key);
    }
    return picks;
}

}  // namespace GamePlay
