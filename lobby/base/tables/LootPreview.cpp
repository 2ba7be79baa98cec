/*
 * Expands loot ids into the item rows reachable below them and passes each row to a visitor. The
 * constructor groups the rows by lootId once; Expand then starts a new Walk per requested id,
 * which descends through ILCfgMgr's loot records and visits the groups at the leaves. PossibleLoot
 * and ChestPreview supply the visitors that collect rows or add up counts.
 */
#include "lobby/base/tables/LootPreview.h"

#include "core/log/BDebug.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <algorithm>
#include <string>

namespace dm::lobby::tables
{

namespace
{

// The expansion of one request: the loots on the way down, the depth and the work done so far.
class Walk
{
public:
    // Walks depth first. path_ holds only the loots above lootId, so a loot shared by two branches
    // is expanded twice, and only one found below itself counts as a cycle.
    template <class Visit>
    void Into(std::int32_t lootId, const Visit& visit,
              const std::map<std::int32_t, std::vector<const ILLootItemCfg*>>& groups)
    {
        if (stopped_)
        {
            return;
        }
        // A chain of 32 loots passes and the 33rd stops the walk. The first call arrives with step
        // 1 and an empty path, so it cannot enter this branch, and front() has an element on every
        // later call.
        if (++steps_ > LootPreview::kMaxSteps || static_cast<int>(path_.size()) >= LootPreview::kMaxDepth)
        {
            Stop("the loot tree below " + std::to_string(path_.front()) + " is too deep or too large");
            return;
        }
        if (std::find(path_.begin(), path_.end(), lootId) != path_.end())
        {
            Stop("loot " + std::to_string(lootId) + " comes back below itself");
            return;
        }
        const ILLootCfg* loot = ILCfgMgr::GetILLootCfg(lootId);
        // An unknown id yields nothing, but its siblings are still walked.
        if (loot == nullptr)
        {
            return;
        }
        if (loot->lootType == 1)
        {
            if (const auto it = groups.find(loot->ID); it != groups.end())
            {
                for (const ILLootItemCfg* row : it->second)
                {
                    visit(*row);
                }
            }
            return;
        }
        if (!loot->randomLootIdList)
        {
            return;
        }
        path_.push_back(lootId);
        const std::vector<std::int32_t>& children = *loot->randomLootIdList;
        // Children 11 and 12 are visited as 12, then 11, which decides the order of the rows and
        // items in the results.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
        {
            Into(*child, visit, groups);
        }
        path_.pop_back();
    }

private:
    void Stop(const std::string& why)
    {
        // Never reset within a walk, so the pending siblings return at once and a single line is
        // logged; rows already visited stay in the result.
        stopped_ = true;
        BDebug::LogError("LootPreview: " + why + "; the preview stops there");
    }

    std::vector<std::int32_t> path_;
    int steps_ = 0;
    bool stopped_ = false;
};

}  // namespace

LootPreview::LootPreview()
{
    for (const ILLootItemCfg* row : ILCfgMgr::GetILLootItemCfgList())
    {
        // The groups point to the cache's own records, so this object must not be used after
        // ClearTableCaches.
        groups_[row->lootId].push_back(row);
    }
}

template <class Visit>
void LootPreview::Expand(std::int32_t lootId, const Visit& visit) const
{
    // A new Walk gives each requested id its own step and depth limits.
    Walk().Into(lootId, visit, groups_);
}

std::vector<const ILLootItemCfg*> LootPreview::PossibleLoot(std::span<const std::int32_t> lootIds) const
{
    std::vector<const ILLootItemCfg*> rows;
    for (auto id = lootIds.rbegin(); id != lootIds.rend(); ++id)
    {
        Expand(*id,
               [&rows](const ILLootItemCfg& row)
               {
                   // Comparing addresses is enough, as the cache holds one record per row.
                   if (row.isShow > 0 && std::find(rows.begin(), rows.end(), &row) == rows.end())
                   {
                       rows.push_back(&row);
                   }
               });
    }
    return rows;
}

std::vector<ItemCount> LootPreview::ChestPreview(std::int32_t lootId) const
{
    std::vector<ItemCount> items;
    Expand(lootId,
           [&items](const ILLootItemCfg& row)
           {
               if (row.weight <= 0)
               {
                   return;
               }
               const auto it =
                   std::find_if(items.begin(), items.end(),
                                [&row](const ItemCount& item) { return item.itemId == row.itemId; });
               if (it == items.end())
               {
                   items.push_back({row.itemId, row.numUpper});
               }
               else
               {
                   // Rows giving 3 and then 2 of an item show 5, at the place where it was first
                   // met.
                   it->count += row.numUpper;
               }
           });
    return items;
}

std::int32_t LootPreview::ChestLootId(const ILBattleChestCfg& chest, std::int32_t progressIndex)
{
    if (!chest.lootId || chest.lootId->empty())
    {
        return 0;
    }
    // Indexes 0 and 1 both pick the first element and 3 picks element 2; negatives become 0 before
    // the cast, so it cannot wrap.
    const auto index = static_cast<std::size_t>(progressIndex > 1 ? progressIndex - 1 : 0);
    if (index >= chest.lootId->size())
    {
        BDebug::LogError("LootPreview: battle chest " + std::to_string(chest.ID) +
                         " has no loot for progress index " + std::to_string(progressIndex) +
                         "; its last loot is shown");
        return chest.lootId->back();
    }
    return (*chest.lootId)[index];
}

}  // namespace dm::lobby::tables
