/*
 * Loads the battle tables into battle_, one pass per file through Each, which hands every row to a
 * lambda that stores it. Most tables are keyed by an id, so a repeated key replaces the earlier
 * row, while loot items gather under their loot id. The last step looks up the score item in
 * items_, which must already be filled.
 */
#include "engine/text/SafeJson.h"

#include "tests/peers/game/GameData.h"
#include "tests/peers/game/TableFiles.h"

#include <stdexcept>

namespace dm::tests::peers::game
{

namespace
{

// The fill runs inside the try as well, so a bad field in a row is reported with the file's path
// just like malformed JSON. Other exception types pass through unchanged.
template <class Fill>
void Each(const std::filesystem::path& file, Fill fill)
{
    try
    {
        for (const auto& row : ReadTable(file))
        {
            fill(row);
        }
    }
    catch (const nlohmann::json::exception& e)
    {
        throw std::runtime_error(file.string() + ": " + engine::text::JsonFailureText(e));
    }
}

}  // namespace

void GameData::LoadBattle(const std::filesystem::path& tables)
{
    Each(tables / "Match.json",
         [&](const nlohmann::json& row)
         {
             const auto id = row.at("ID").get<std::int32_t>();
             // True only for exactly 1; a missing field or another number means no league match.
             battle_.matches[id] = row.value("LeagueMatch", 0) == 1;
             battle_.rooms[id] = {row.value("matchLimitPlayer", 2), row.value("teamCount", 0)};
         });
    Each(tables / "BattleChest.json", [&](const nlohmann::json& row)
         { battle_.chests[row.at("ID").get<std::int32_t>()] = Ints(row, "lootId"); });
    Each(tables / "Loot.json",
         [&](const nlohmann::json& row)
         {
             battle_.loots[row.at("ID").get<std::int32_t>()] = {row.value("lootType", 0),
                                                                Ints(row, "randomLootIdList")};
         });
    Each(tables / "TreasureRaidReward.json", [&](const nlohmann::json& row)
         { battle_.raidLoots[row.at("damage").get<std::int64_t>()] = row.value("rewardLootId", 0); });
    Each(tables / "LootItem.json",
         [&](const nlohmann::json& row)
         {
             // Several rows may share a lootId, and each adds one entry: two rows with lootId 7
             // leave two candidates under 7.
             battle_.lootItems[row.at("lootId").get<std::int32_t>()].push_back(
                 {row.at("itemId").get<std::int32_t>(), row.value("weight", 0), row.value("numUpper", 0)});
         });
    Each(tables / "Const.json",
         [&](const nlohmann::json& row)
         {
             // Present values serve as fallbacks for the scalars, but the two cumulative lists are
             // replaced by each row read.
             battle_.scoreType = row.value("battleChestScoreType", battle_.scoreType);
             battle_.scorePerChest = row.value("openBattleChestNeedScoreNum", battle_.scorePerChest);
             battle_.maxOpens = row.value("openBattleChestMaxTimes", battle_.maxOpens);
             battle_.fullChests = row.value("fullBattleChestNum", battle_.fullChests);
             battle_.victoryScore = row.value("pvpVictoryAddBattleChestScoreNum", battle_.victoryScore);
             battle_.defeatScore = row.value("pvpDefeatAddBattleChestScoreNum", battle_.defeatScore);
             battle_.cumulativeChestIds = Ints(row, "battleChestCumulativeChestIds");
             battle_.cumulativeThresholds = Ints(row, "battleChestCumulativeChestNeedOpenBoxNums");
             battle_.removeCdItem = row.value("battleChestRemoveCDItemId", battle_.removeCdItem);
             battle_.removeCdLimit = row.value("battleChestRemoveCDLimitForOnceCycle", battle_.removeCdLimit);
         });
    // Has to follow the Const pass, which may change scoreType. The first matching item wins, and
    // scoreItem is left untouched when none matches.
    for (const auto& [id, item] : items_)
    {
        if (item.type == kResourceItemType && item.linkId == battle_.scoreType)
        {
            battle_.scoreItem = id;
            break;
        }
    }
}

}  // namespace dm::tests::peers::game
