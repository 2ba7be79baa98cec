
/*
 * Checks how a reward record becomes the drop rows a player is shown. Make turns a short Record
 * into a SubRewards message, GetDropList or RewardAccumulation builds rows from it, and
 * SortDropList orders rows by item tier. The fixture loads a small table set and binds its own
 * neighbours before each test, then clears both, because the systems under test are singletons
 * that outlive a test. Expected rows read as type, id, count; with type 0 the id is an item ID,
 * otherwise it is matched against linkId.
 */
#include "lobby/result/ILBattleSystem.h"
#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILBattleSystem;
using Quillmere::UI::ILDropData;
using Quillmere::UI::ILItemSystem;

// Resource type 1, hero 3, part 8, treasure 9; the chest points are resource 24.
const std::map<std::string, std::string>& Tables()
{
    // Resource 24 has no Item row on purpose of the cases below: counting its points or listing it
    // must work without an item config.
    static const std::map<std::string, std::string> tables{
        {"Const", R"([{"ID": 1, "battleChestScoreType": 24, "resourceType": 1, "characterType": 3,
                      "partType": 8, "treasureType": 9, "chestType": 4, "battleChestType": 16,
                      "weekVitalityType": 26}])"},
        {"Item", R"([{"ID": 1018, "type": 1, "linkId": 18, "tier": 2, "icon": "gold"},
                     {"ID": 1019, "type": 1, "linkId": 19, "tier": 3, "icon": "diamond"},
                     {"ID": 1026, "type": 1, "linkId": 26, "tier": 1, "icon": "week"},
                     {"ID": 1028, "type": 3, "linkId": 3, "tier": 4, "icon": "hero"},
                     {"ID": 1008, "type": 8, "linkId": 5, "tier": 1, "icon": "part"},
                     {"ID": 1009, "type": 9, "linkId": 7, "tier": 5, "icon": "treasure"},
                     {"ID": 1004, "type": 4, "linkId": 0, "tier": 4, "icon": "chest"},
                     {"ID": 437, "type": 12, "linkId": 0, "tier": 2, "icon": "card"}])"},
    };
    return tables;
}

// Treasure 7 is owned and started at star 2.
struct OwnsTreasureSeven : dm::tests::QuietInventoryNeighbours
{
    // Both answers matter for a treasure row: 7 at star 3 is owned and above the initial 2, so it
    // is dropped, while 7 at star 2 stays. Treasure 8 is not owned, so even star 9 leaves it in.
    bool IsTreasureOwned(std::int32_t modelId) const override { return modelId == 7; }
    std::int32_t TreasureInitialStar(std::int32_t /*modelId*/) const override { return 2; }
};

struct Resource
{
    std::int32_t type;
    // Signed: a negative change is a loss.
    std::int64_t change;
};
struct Item
{
    std::int32_t id;
    std::int32_t change;
};
// The cases fill this with designated initializers, so a list left out is empty, and those named
// must follow the declaration order here.
struct Record
{
    std::vector<Resource> resources;
    std::vector<Item> items;
    std::vector<std::int32_t> heroes;
    std::vector<std::pair<std::int32_t, bool>> parts;              // model, deleted
    std::vector<std::pair<std::int32_t, std::int32_t>> treasures;  // model, star
};

// Keeps the order and the duplicates within each list, which the stacking cases rely on. The order
// between kinds of reward is not decided here: the message has a separate list for each, and the
// builder under test picks the sequence.
Msg::SubRewards Make(const Record& r)
{
    Msg::SubRewards rewards;
    for (const auto& [type, change] : r.resources)
    {
        auto& row = rewards.Resources().emplace_back();
        row.SetType(type);
        row.SetChangeValue(change);
    }
    for (const auto& [id, change] : r.items)
    {
        auto& row = rewards.Items().emplace_back();
        row.SetItemID(id);
        // Only the change is filled in, so an expected count such as 437 with 2 + 3 = 5 has to
        // come from the changes.
        row.SetItemchangeNum(change);
    }
    for (const std::int32_t hero : r.heroes)
    {
        rewards.Characters().emplace_back().SetModelID(hero);
    }
    for (const auto& [model, deleted] : r.parts)
    {
        auto& row = rewards.Parts().emplace_back();
        row.SetModelID(model);
        row.SetIsDelete(deleted);
    }
    for (const auto& [model, star] : r.treasures)
    {
        auto& row = rewards.Treasures().emplace_back();
        row.SetTreasureModelID(model);
        row.SetTreasureStarLevel(star);
    }
    return rewards;
}

class DropList : public ::testing::Test
{
protected:
    // Done in the constructor, which runs ahead of SetUp, so table loading is covered as well.
    DropList() { logs.SilenceAll(); }
    void SetUp() override
    {
        // Compiled once per process and loaded again for each test.
        static const auto blob = dm::lobby::tables::testing::Content::Only("drops", Tables()).Compile();
        dm::lobby::tables::testing::LoadLobby(blob);
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(ILConstCfg::Init().ok());
        ILItemSystem::Instance()->Init();
        Quillmere::UI::ILInventoryNeighbours::Bind(&neighbours);
    }
    void TearDown() override
    {
        // The bound object is a member of this fixture and dies with it, so the pointer must be
        // cleared before the next test binds its own.
        Quillmere::UI::ILInventoryNeighbours::Bind(nullptr);
        dm::tests::ResetLobbySingletons();
    }
    static ILBattleSystem& battle() { return *ILBattleSystem::Instance(); }

    dm::tests::LogCapture logs;
    OwnsTreasureSeven neighbours;
};

struct Case
{
    const char* what;
    Record record;
    std::vector<ILDropData> rows;  // unsorted
    std::int32_t chestPoints;
};

// Rows are compared as a vector, so their order counts as well as their content. In the first case
// 30 + 5 goes to changeBattleChest as 35 and only resource 18 becomes a row.
TEST_F(DropList, ResultRowsNetEachKeyCountTheChestPointsApartAndLeaveOutWhatIsNoReward)
{
    const std::vector<Case> cases{
        {"the chest points make no row", {.resources = {{24, 30}, {18, 100}, {24, 5}}}, {{1, 18, 100}}, 35},
        {"a gain and an equal loss net to nothing",
         {.resources = {{18, 5}, {18, -5}, {19, 7}}},
         {{1, 19, 7}},
         0},
        {"a loss nets against a later gain", {.resources = {{18, -3}, {18, 5}}}, {{1, 18, 2}}, 0},
        {"items stack by id; no gain makes no row",
         {.items = {{437, 2}, {437, 3}, {1004, 1}, {1018, 0}, {1019, -4}}},
         {{0, 437, 5}, {0, 1004, 1}},
         0},
        {"a deleted part makes no row; heroes are rows",
         {.heroes = {3}, .parts = {{5, false}, {6, true}}},
         {{8, 5, 1}, {3, 3, 1}},
         0},
        {"an owned treasure above its first star makes no row",
         {.treasures = {{7, 3}, {7, 2}, {8, 9}}},
         {{9, 7, 1}, {9, 8, 1}},
         0},
        {"weekly vitality is shown here", {.resources = {{26, 4}}}, {{1, 26, 4}}, 0},
        {"blocks come in order: resources, parts, heroes, items, treasures",
         {.resources = {{18, 1}},
          .items = {{437, 1}},
          .heroes = {3},
          .parts = {{5, false}},
          .treasures = {{8, 1}}},
         {{1, 18, 1}, {8, 5, 1}, {3, 3, 1}, {0, 437, 1}, {9, 8, 1}},
         0},
    };
    for (const Case& c : cases)
    {
        // The counter lives in the singleton, so the 35 of the first case must not be left for the
        // next, which expects 0.
        battle().changeBattleChest = 0;
        const Msg::SubRewards rewards = Make(c.record);
        EXPECT_EQ(battle().GetDropList(&rewards, true), c.rows) << c.what;
        EXPECT_EQ(battle().changeBattleChest, c.chestPoints) << c.what;
    }
}

TEST_F(DropList, NoRecordGivesTheEmptySharedListAndWithoutStackingEachChangeIsARow)
{
    const Msg::SubRewards rewards = Make({.resources = {{18, 5}, {18, 6}}});
    // 5 and 6 share the key of type 1 and id 18, so they stack into one row. That row is what the
    // null call below has to clear.
    EXPECT_EQ(battle().GetDropList(&rewards, true).size(), 1U);
    EXPECT_TRUE(battle().GetDropList(nullptr, true).empty()) << "the shared list starts again";
    // Without stacking the two changes stay apart in record order.
    EXPECT_EQ(battle().GetDropList(&rewards, false), (std::vector<ILDropData>{{1, 18, 5}, {1, 18, 6}}));
}

TEST_F(DropList, TheRewardWindowKeepsItsOwnRulesOverTheSameBuilder)
{
    // Gains only, heroes to their pages, chests and weekly vitality left out, chest points shown.
    const Msg::SubRewards rewards = Make(
        {.resources = {{18, 5}, {18, -5}, {24, 3}, {26, 2}}, .items = {{1004, 1}, {437, 1}}, .heroes = {3}});
    std::vector<ILDropData> rows;
    std::vector<std::int32_t> heroes;
    // Here the loss of 5 is skipped instead of netted, so resource 18 keeps its 5, where
    // GetDropList would show no row for it. Hero 3 lands in the second output list and not among
    // the rows.
    ILItemSystem::RewardAccumulation(rewards, rows, heroes, true);
    EXPECT_EQ(rows, (std::vector<ILDropData>{{1, 18, 5}, {1, 24, 3}, {0, 437, 1}}));
    EXPECT_EQ(heroes, std::vector<std::int32_t>{3});
}

TEST_F(DropList, SortingPutsHigherTiersFirstKeepsTiesInOrderAndRowsWithoutAConfigLast)
{
    // The tier is found through the item: type 1 with id 18 leads to item 1018 at tier 2, and type
    // 0 with id 437 to that item, also tier 2. The input puts 18 before 437 and 999 before hero 4,
    // so both pairs show that ties keep their order.
    std::vector<ILDropData> rows{
        {0, 999, 1},  // unknown item: no config
        {1, 18, 1},   // tier 2
        {8, 5, 1},    // tier 1
        {0, 437, 1},  // tier 2
        {9, 7, 1},    // tier 5
        {3, 4, 1},    // a hero with no item: no config
        {3, 3, 1},    // tier 4
        {1, 19, 1},   // tier 3
    };
    ILBattleSystem::SortDropList(rows);
    EXPECT_EQ(
        rows,
        (std::vector<ILDropData>{
            {9, 7, 1}, {3, 3, 1}, {1, 19, 1}, {1, 18, 1}, {0, 437, 1}, {8, 5, 1}, {0, 999, 1}, {3, 4, 1}}));
    std::vector<ILDropData> none;
    ILBattleSystem::SortDropList(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
