/*
 * Checks how LootPreview walks the loot tree, both for the rows it shows and for the item counts
 * of a chest. The fixture compiles a small set of Loot, LootItem and BattleChest rows and loads it
 * before each test, so the expected lists can be traced by hand from those rows. Error lines are
 * captured where a walk or a lookup has to report a problem as well as return a result.
 */
#include "lobby/base/tables/LootPreview.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "LobbyFixture.h"

namespace dm::lobby::tables
{
namespace
{

using namespace testing;
using dm::engine::platform::LogType;

class LootPreviewTest : public ::testing::Test
{
protected:
    // 10 is a node over the leaves 11 and 12; 13 a leaf without rows; 20 and 21 point at each other;
    // 30 reaches leaf 11 twice (through 31 and directly); 40 starts a chain 40 levels deep.
    void SetUp() override
    {
        std::string loots = R"([{"ID": 10, "lootType": 2, "randomLootIdList": [11, 12, 13]},
            {"ID": 11, "lootType": 1}, {"ID": 12, "lootType": 1}, {"ID": 13, "lootType": 1},
            {"ID": 20, "lootType": 2, "randomLootIdList": [21]}, {"ID": 21, "lootType": 2, "randomLootIdList": [20, 12]},
            {"ID": 30, "lootType": 2, "randomLootIdList": [31, 11]}, {"ID": 31, "lootType": 2, "randomLootIdList": [11]})";
        // Depth 0 writes 400 pointing at 401 and depth 39 writes 439 pointing at 440, which is
        // then added as the leaf.
        for (int depth = 0; depth < 40; ++depth)
        {
            loots += ", {\"ID\": " + std::to_string(400 + depth) +
                     ", \"lootType\": 2, \"randomLootIdList\": [" + std::to_string(401 + depth) + "]}";
        }
        loots += R"(, {"ID": 440, "lootType": 1}])";
        // Row 2 is shown but has weight 0, and row 4 has weight but is not shown, so the two kinds
        // of preview must treat them differently. Row 5 gives the deep chain's leaf something to
        // count.
        const Content content = Content::Only(
            "loot",
            {{"Loot", loots},
             {"LootItem", R"([{"ID": 1, "lootId": 11, "itemId": 85, "weight": 10, "numUpper": 2, "isShow": 1},
                                     {"ID": 2, "lootId": 11, "itemId": 86, "weight": 0, "numUpper": 9, "isShow": 1},
                                     {"ID": 3, "lootId": 12, "itemId": 85, "weight": 5, "numUpper": 5, "isShow": 3},
                                     {"ID": 4, "lootId": 12, "itemId": 1001, "weight": 5, "numUpper": 1, "isShow": 0},
                                     {"ID": 5, "lootId": 440, "itemId": 1001, "weight": 5, "numUpper": 1, "isShow": 1}])"},
             {"BattleChest", R"([{"ID": 1, "lootId": [101, 102, 103]}, {"ID": 2}])"}});
        // The scratch folder goes at the end of SetUp; the tests read from the loaded blob and
        // need no files.
        LoadLobby(content.Compile());
    }

    static std::vector<std::int32_t> Rows(const std::vector<const ILLootItemCfg*>& rows)
    {
        std::vector<std::int32_t> ids;
        for (const auto* row : rows)
        {
            ids.push_back(row->ID);
        }
        return ids;
    }
};

TEST_F(LootPreviewTest, ANodeGivesTheShownRowsOfItsLeavesLastChildFirstEachOnce)
{
    const LootPreview preview;
    // Children 13, 12, 11 in turn: 13 has no rows, 12 gives row 3 (4 is hidden), and 11 gives 1
    // and 2 in row order.
    EXPECT_EQ(Rows(preview.PossibleLoot(std::vector<std::int32_t>{10})),
              (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_TRUE(preview.PossibleLoot(std::vector<std::int32_t>{13}).empty());
    EXPECT_TRUE(preview.PossibleLoot(std::vector<std::int32_t>{99}).empty());
    // Ids are taken last first; a row reached again is listed once.
    EXPECT_EQ(Rows(preview.PossibleLoot(std::vector<std::int32_t>{11, 10, 30})),
              (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(LootPreviewTest, TheChestSumsTheLargestCountsOfRowsWithWeight)
{
    const LootPreview preview;
    // Item 85 adds 2 from row 1 and 5 from row 3. Row 4 counts for 1001 although its isShow is 0.
    EXPECT_EQ(preview.ChestPreview(10), (std::vector<ItemCount>{{85, 7}, {1001, 1}}));
    EXPECT_EQ(preview.ChestPreview(30), (std::vector<ItemCount>{{85, 4}}));  // leaf 11 is reached twice
    EXPECT_TRUE(preview.ChestPreview(13).empty());
}

TEST_F(LootPreviewTest, ACycleOrATooDeepTreeStopsWithOneLogLine)
{
    const LootPreview preview;
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "LootPreview");
    // 20 leads to 21, whose last child 12 gives row 3 before the step back to 20 is cut off. What
    // was found before the cycle is kept.
    EXPECT_EQ(Rows(preview.PossibleLoot(std::vector<std::int32_t>{20})), (std::vector<std::int32_t>{3}));
    EXPECT_TRUE(log.Contains(LogType::Error, "loot 20 comes back below itself"));
    // Leaf 440 does hold a row with weight, so an empty result shows that the walk stopped before
    // reaching it.
    EXPECT_TRUE(preview.ChestPreview(400).empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "too deep or too large"));
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(LootPreviewTest, AChestPreviewsTheLootOfTheProgressBeforeIts)
{
    const ILBattleChestCfg* chest = ILCfgMgr::GetILBattleChestCfg(1);
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "has no loot for progress index 9");
    // Progress counts from 1 into the lootId list: 2 takes the second entry, 102. Values below 1
    // take the first entry without an error, and 9 falls back to the last with one.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {{0, 101}, {1, 101},  {2, 102},
                                                                      {3, 103}, {-5, 101}, {9, 103}};
    for (const auto& [progress, loot] : cases)
    {
        EXPECT_EQ(LootPreview::ChestLootId(*chest, progress), loot) << progress;
    }
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    // Chest 2 has no lootId list at all, which gives 0.
    EXPECT_EQ(LootPreview::ChestLootId(*ILCfgMgr::GetILBattleChestCfg(2), 1), 0);
}

}  // namespace
}  // namespace dm::lobby::tables
