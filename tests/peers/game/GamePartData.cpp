/*
 * Loads parts, seat costs, treasures and star costs into maps, along with the treasure-plan limit,
 * and answers lookups on them. Each table is read under its own guard, which is given that table's
 * path. Every item list with its counts passes through CostOf, so mismatched lists stop the load
 * instead of reaching a caller. Lookups return pointers into GameData's own containers, or null
 * when no row matches.
 */
#include "tests/peers/game/GameData.h"
#include "tests/peers/game/TableFiles.h"

#include <algorithm>
#include <stdexcept>

namespace dm::tests::peers::game
{

namespace
{

// A missing key or a value that is not an array gives an empty list; an array holding something
// other than numbers throws from the JSON library.
std::vector<std::int32_t> IntsOf(const nlohmann::json& row, const char* key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_array() ? it->get<std::vector<std::int32_t>>()
                                             : std::vector<std::int32_t>{};
}

// Pairs two parallel lists, where entry i of one belongs to entry i of the other. Two ids with one
// count throw, as do ids whose counts key is missing. When both lists are missing the sizes match
// at 0, and the row passes as an empty cost.
CostRow CostOf(const std::filesystem::path& file, const nlohmann::json& row, const char* ids,
               const char* nums)
{
    CostRow cost{IntsOf(row, ids), IntsOf(row, nums)};
    if (cost.itemIds.size() != cost.itemNums.size())
    {
        throw std::runtime_error(file.string() + ": row " + std::to_string(row.at("ID").get<std::int32_t>()) +
                                 " lists " + std::to_string(cost.itemIds.size()) + " items and " +
                                 std::to_string(cost.itemNums.size()) + " counts");
    }
    return cost;
}

}  // namespace

void GameData::LoadPartsAndTreasures(const std::filesystem::path& tables)
{
    const auto partFile = tables / "Part.json";
    GuardTable(partFile,
               [&]
               {
                   for (const auto& row : ReadTable(partFile))
                   {
                       const CostRow yield =
                           CostOf(partFile, row, "disintegrationItemID", "disintegrationItemValue");
                       PartRow part{row.at("ID").get<std::int32_t>(), row.at("position").get<std::int32_t>(),
                                    yield.itemIds, yield.itemNums};
                       // Moving the row leaves its integer id intact, so the key is right
                       // whichever is read first. With emplace, a repeated id keeps the first row
                       // and drops the later one.
                       parts_.emplace(part.id, std::move(part));
                   }
               });
    const auto costFile = tables / "SlotsLevelCost.json";
    GuardTable(costFile,
               [&]
               {
                   for (const auto& row : ReadTable(costFile))
                   {
                       // Keyed by seat and level together, as the costs differ per seat; SlotCost
                       // must build its key in the same order.
                       slotCosts_.emplace(std::pair{row.at("slotsID").get<std::int32_t>(),
                                                    row.at("slotsLevel").get<std::int32_t>()},
                                          CostOf(costFile, row, "costItemID", "costItemQuantity"));
                   }
               });
    const auto treasureFile = tables / "Treasure.json";
    GuardTable(treasureFile,
               [&]
               {
                   for (const auto& row : ReadTable(treasureFile))
                   {
                       TreasureRow treasure;
                       treasure.id = row.at("ID").get<std::int32_t>();
                       treasure.position = row.at("position").get<std::int32_t>();
                       treasure.initialStar = row.value("initialStar", 1);
                       // The lower of two limits: maxLevel 10 with maxStartDisp 4 gives min(10, 8)
                       // = 8, while maxLevel 6 with the same 4 gives 6.
                       treasure.maxStar = std::min(row.at("maxLevel").get<std::int32_t>(),
                                                   2 * row.at("maxStartDisp").get<std::int32_t>());
                       treasure.synthesis =
                           CostOf(treasureFile, row, "synthesisItemID", "synthesisItemValue");
                       treasures_.emplace(treasure.id, std::move(treasure));
                   }
               });
    const auto starFile = tables / "TreasureStarUpgrade.json";
    GuardTable(starFile,
               [&]
               {
                   for (const auto& row : ReadTable(starFile))
                   {
                       starCosts_.emplace(std::pair{row.at("treasureID").get<std::int32_t>(),
                                                    row.at("starlevel").get<std::int32_t>()},
                                          CostOf(starFile, row, "starUpdateConsumptionItemID",
                                                 "starUpdateConsumptionItemValue"));
                   }
               });
    const auto constFile = tables / "Const.json";
    // An empty array makes at(0) throw, while a first row without the key gives 0.
    GuardTable(constFile,
               [&] { maxTreasurePlans_ = ReadTable(constFile).at(0).value("maxTreasurePlanNum", 0); });
}

// Map nodes do not move, so the pointer holds as long as the entry and this GameData do.
const PartRow* GameData::Part(std::int32_t id) const
{
    const auto found = parts_.find(id);
    return found == parts_.end() ? nullptr : &found->second;
}

// Exact match on the level to be reached, not the one held: going from 4 to 5 asks for level 5.
// Nothing falls back to a lower level's cost.
const CostRow* GameData::SlotCost(std::int32_t seat, std::int32_t level) const
{
    const auto found = slotCosts_.find({seat, level});
    return found == slotCosts_.end() ? nullptr : &found->second;
}

const TreasureRow* GameData::Treasure(std::int32_t id) const
{
    const auto found = treasures_.find(id);
    return found == treasures_.end() ? nullptr : &found->second;
}

// Offers sit in a vector to keep their order, hence a scan instead of a key search; the first
// match is returned.
const HeroTrialRow* GameData::HeroTrial(std::int32_t id) const
{
    const auto found = std::find_if(heroTrials_.begin(), heroTrials_.end(),
                                    [id](const HeroTrialRow& row) { return row.id == id; });
    return found == heroTrials_.end() ? nullptr : &*found;
}

// Looks at the cost table alone and does not compare `star` with the treasure's maxStar, so a cost
// found here does not prove that the star is within that limit.
const CostRow* GameData::StarCost(std::int32_t treasure, std::int32_t star) const
{
    const auto found = starCosts_.find({treasure, star});
    return found == starCosts_.end() ? nullptr : &found->second;
}

}  // namespace dm::tests::peers::game
