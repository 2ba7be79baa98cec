/*
 * Checks that the lobby validator reports a single fault in otherwise good content with the exact
 * table, row and column. One test copies the sample folder, edits one row of JSON, compiles the
 * copy and compares the complete list of violations with one expected line. The other alters a
 * compiled blob directly and also checks that the lobby's load refuses it. Both rely on the
 * unedited sample giving no violations.
 */
#include "tables/blob/BlobStore.h"
#include "tables/content/BlobValidator.h"

#include "lobby/base/tables/LobbyBlob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "LobbyFixture.h"

namespace dm::lobby::tables
{
namespace
{

using namespace testing;
using nlohmann::json;

// The lines the validator gives, without their byte offsets, which are checked here to be their rows'.
std::vector<std::string> Violations(const std::vector<std::uint8_t>& blob)
{
    // A store of its own, so validating leaves the tables loaded in TableMgr alone. The load goes
    // straight to BlobStore, and a blob with a wrong column type still has to get through it to be
    // validated.
    dm::tables::BlobStore store;
    EXPECT_TRUE(store.Load(blob).ok());
    std::vector<std::string> lines;
    for (dm::tables::Violation v : dm::tables::BlobValidator::Validate(store, LobbySchema()))
    {
        // A violation about a whole group or column has no id and must carry -1. One about an id
        // with no row must carry whatever the store returns for that id.
        const std::int32_t row = v.id ? store.GetReadStartPos(v.table, *v.id) : -1;
        EXPECT_EQ(v.offset, row) << v.Describe();
        // With the offset checked, -1 keeps it out of the text, so expected lines do not change
        // when rows move in the blob.
        v.offset = -1;
        lines.push_back(v.Describe());
    }
    return lines;
}

// Rewrites one row of a sample table.
void Edit(const Content& content, const std::string& table, std::int32_t id,
          const std::function<void(json&)>& change)
{
    std::vector<json> rows = SourceRows(content.Dir(), table);
    // Indexing a const json needs the key to be present, so the rows of an edited table must carry
    // an ID.
    const auto row = std::find_if(rows.begin(), rows.end(), [id](const json& r) { return r["ID"] == id; });
    // Leaves this helper alone; the calling test goes on with the unedited table and then fails
    // its comparison too.
    ASSERT_NE(row, rows.end()) << table << " " << id;
    change(*row);
    // The change was made in memory, so the table is written back whole, with its rows in their
    // old order.
    content.Set(table, json(rows).dump());
}

struct Broken
{
    const char* table;
    // The row to edit, which need not be the row reported: the Loot case edits row 1, but the
    // violation is found at row 2.
    std::int32_t id;
    std::function<void(json&)> change;
    std::string expected;
};

TEST(LobbyValidator, EachBrokenCopyIsReportedWithItsTableRowAndColumn)
{
    const std::vector<Broken> cases = {
        {"Commodity", 2, [](json& r) { r["purchaseId"] = 99; },
         "table Commodity, id 2, column purchaseId: names Purchase 99, which does not exist"},
        {"CharacterLv", 1001, [](json& r) { r["heroId"] = 99; },
         "table CharacterLv, id 1001, column heroId: names Character 99, which does not exist"},
        {"Loot", 1,
         [](json& r)
         {
             r["lootType"] = 2;
             // In the sample, loot 3 already leads to 2 and 2 to 1, so this link closes the ring.
             // The report falls on 2, the row that points back to the start.
             r["randomLootIdList"] = {3};
         },
         "table Loot, id 2, column randomLootIdList: leads back to row 1: 1 -> 3 -> 2 -> 1"},
        {"ErrorCode", 2, [](json& r) { r["errorId"] = 11; },
         "table ErrorCode, id 2, column errorId: errorId 11 is already that of row 1; readers keep the "
         "first"},
        {"Unlock", 5, [](json& r) { r["function_id"] = 11; },
         "table Unlock, id 5, column function_id: function_id 11 is already that of row 1; readers keep the "
         "first"},
        {"Unlock", 2,
         [](json& r) {
             // nlohmann::json turns a list of pairs into an object only when each pair starts with
             // a string, so this stays an array holding the pair 12, 1.
             r["condition1"] = {{12, 1}};
         },
         "table Unlock, id 2, column condition1: names Condition 12, which does not exist"},
        {"Commodity", 1, [](json& r) { r["itemIds"] = nullptr; },
         "table Commodity, id 1, column itemIds: holds 0 elements; readers take at least 1"},
        {"Guide", 103,
         [](json& r) {
             // Two plain strings make an array of two elements, one short of the three that are
             // required.
             r["uiParams"] = {"icon_part", "MODULE_PART"};
         },
         "table Guide, id 103, column uiParams: holds 2 elements; readers take at least 3"},
        {"Guide", 101, [](json& r) { r["maskParam"] = {0.5}; },
         "table Guide, id 101, column maskParam: holds 1 elements; readers take at least 3"},
        {"Item", 1011, [](json& r) { r["linkId"] = 7; },
         "table Item, id 1011, column linkId: names Treasure 7, which does not exist"},
        {"Item", 85, [](json& r) { r["linkId"] = 3; },
         "table Item, id 85, column linkId: linkId 3 is none of the constants seasonMedalType, goldType, "
         "diamondType, treasureUpgradeType, univeralChrctFragType, universalPrtFragType, strengthType, "
         "battleChestScoreType, dailyVitalityType, weekVitalityType"},
        {"CharacterLeagueLevel", 3, [](json& r) { r["beginMedal"] = 20; },
         "table CharacterLeagueLevel, id 3, column beginMedal: beginMedal 20 falls below 50 of row 2; "
         "readers "
         "expect ascending order"},
        {"SlotsLevelCost", 32, [](json& r) { r["slotsID"] = 9; },
         "table SlotsLevelCost, id 32, column slotsID: slotsID 9 is none of the constants "
         "clothesSlotModelId, "
         "pantsSlotModelId, hatSlotModelId, shoesSlotModelId, necklaceSlotModelId, wristbandSlotModelId"},
        {"Signin", 3, [](json& r) { r["specialActivityGroup"] = 2; },
         "table Signin, column specialActivityGroup: specialActivityGroup 1 holds 6 rows; readers take at "
         "least 7"},
        {"Notice", 2, [](json& r) { r["endTime"] = "31/03/2026"; },
         "table Notice, id 2, column endTime: \"31/03/2026\" is not a date in a known form"},
        {"DailyMissionVitalityChest", 2, [](json& r) { r["ID"] = 12; },
         "table DailyMissionVitalityChest, id 2: this row must exist"},
        {"Character", 3,
         [](json& r) {
             // Still three entries, but 17 stands where 35 is needed, so the check must go by key
             // and not by count. The extra 17 brings no line of its own.
             r["properties"] = {{2, 1200}, {17, 80}, {36, 110}};
         },
         "table Character, id 3, column properties: has no entry for 35; readers take 2, 35, 36"},
    };
    for (const Broken& c : cases)
    {
        // A fresh copy for each case, removed at the end of the round, so edits do not add up and
        // the folder name can be used again.
        const Content content = Content::Sample("validate");
        Edit(content, c.table, c.id, c.change);
        std::vector<std::string> found = Violations(content.Compile());
        // Compared as a std::string, since == on the bare pointers would compare addresses.
        if (std::string(c.table) == "Signin")
        {
            // Moving a day to a group of its own also makes that group short.
            std::erase_if(found, [](const std::string& line)
                          { return line.find("specialActivityGroup 2 holds") != std::string::npos; });
        }
        // The whole list is compared, so an extra violation caused by the edit fails the case just
        // as a missing one does.
        EXPECT_EQ(found, std::vector<std::string>{c.expected}) << c.table << " " << c.id;
    }
}

TEST(LobbyValidator, AWrongTypeCodeIsReportedAndRefusedAtLoad)
{
    // The JSON sources hold values and no type codes, so this fault has to be put into the
    // compiled bytes.
    std::vector<std::uint8_t> blob = CompileLobby(SampleDir());
    // The directory stores each column as its name and its type code; make askLottoNum a float.
    const std::string name = "askLottoNum";
    // Takes the first place where the name occurs, which has to be its directory entry.
    const auto at = std::search(blob.begin(), blob.end(), name.begin(), name.end());
    ASSERT_NE(at, blob.end());
    // Confirms that the byte after the name is the int code before it is overwritten; a change in
    // the directory's layout would stop the test here.
    ASSERT_EQ(*(at + static_cast<long>(name.size())), 1);
    *(at + static_cast<long>(name.size())) = 5;
    EXPECT_EQ(
        Violations(blob),
        std::vector<std::string>{"table DrawLottoStageAward, column askLottoNum: stored as float, the schema "
                                 "says int"});
    // The same bytes that a plain BlobStore accepted must be turned away by the lobby's own load,
    // with the error naming the table and column.
    const dm::tables::TableStatus refused = LoadLobbyBlob(blob);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->table, "DrawLottoStageAward");
    EXPECT_EQ(refused.error->column, "askLottoNum");
}

}  // namespace
}  // namespace dm::lobby::tables
