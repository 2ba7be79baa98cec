#pragma once

#include "generated/lobby/tables/ILRecords.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace dm::lobby::tables
{

/// An item and a count.
struct ItemCount
{
    std::int32_t itemId = 0;
    std::int32_t count = 0;
    friend bool operator==(const ItemCount&, const ItemCount&) = default;
};

/// What loot rows can give, for previews; the draws themselves are the server's. A leaf loot (`lootType`
/// 1) gives its "LootItem" rows, a node loot the results of its children, walked from the last child to
/// the first. Content is outside input: a loot met again below itself (a cycle), a chain deeper than
/// kMaxDepth or an expansion past kMaxSteps loots is cut off there with one log line, never followed for
/// ever. Built over ILCfgMgr's records, which it only reads; main thread only.
class LootPreview
{
public:
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxSteps = 4096;

    /// Groups every "LootItem" row under its `lootId`, each group in table order.
    LootPreview();

    /// Every row with `isShow` above 0 that the loots can reach, each row once, the loots taken from the
    /// last id to the first.
    std::vector<const ILLootItemCfg*> PossibleLoot(std::span<const std::int32_t> lootIds) const;

    /// The chest preview of one loot: per item, in the order items are first met, the sum of `numUpper`
    /// over the reachable rows of positive `weight` (a row reached twice counts twice).
    std::vector<ItemCount> ChestPreview(std::int32_t lootId) const;

    /// The loot a battle chest previews at breakthrough progress index `progressIndex`: element
    /// max(0, progressIndex - 1) of its `lootId`, the last element past the end (logged), 0 without a list.
    static std::int32_t ChestLootId(const ILBattleChestCfg& chest, std::int32_t progressIndex);

private:
    template <class Visit>
    void Expand(std::int32_t lootId, const Visit& visit) const;

    std::map<std::int32_t, std::vector<const ILLootItemCfg*>> groups_;
};

}  // namespace dm::lobby::tables
