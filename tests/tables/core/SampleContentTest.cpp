/*
 * Compiles the JSON tables in DM_CONTENT_TABLES_DIR into one binary blob and checks what loading,
 * validation and the generated accessors make of it. The first and last tests load the
 * process-wide store behind TableMgrMain; the two between them use a BlobStore of their own, so
 * the damage they do stays local. Content passes through three stages here: the compiler accepts
 * well-formed rows, the loader refuses rows that do not decode, and the validator reports
 * references and names that do not fit together.
 */
#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobValidator.h"
#include "tables/content/BlobWriter.h"
#include "tables/content/ContentCompiler.h"
#include "tables/core/CoreBlob.h"

#include "tests/support/TempFolder.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace dm::tables
{
namespace
{

// A compile failure is recorded without ending the test, because the fatal assertions of gtest
// cannot be used in a function that returns a value. Callers get whatever the blob then holds and
// assert on their own load of it.
std::vector<std::uint8_t> SampleBlob()
{
    std::vector<std::uint8_t> blob;
    const TableStatus status =
        ContentCompiler::CompileStore(*ContentCompiler::FindStore("core"), DM_CONTENT_TABLES_DIR, blob);
    // The error is read on the failing branch alone, as an ok status need not hold one.
    EXPECT_TRUE(status.ok()) << (status.ok() ? "" : status.error->Describe());
    return blob;
}

TEST(SampleContent, CompilesValidatesAndFillsEveryConstant)
{
    // The load comes first: the validator, ConstCfg::Init and the CfgMgr lookups below all work on
    // the store it fills.
    ASSERT_TRUE(TableMgrMain::LoadTable(SampleBlob()).ok());
    EXPECT_TRUE(BlobValidator::Validate(TableMgrMain::Store(), *ContentCompiler::FindStore("core")).empty());
    ASSERT_TRUE(ConstCfg::Init().ok());
    // Pins the column count of Const, so adding or removing a constant in the content means
    // changing this number too.
    EXPECT_EQ(TableMgrMain::GetTableMetaData("Const").fields.size(), 335u);
    EXPECT_EQ(ConstCfg::ID(), 1);
    EXPECT_EQ(ConstCfg::PlayerInitHP(), 1000);
    EXPECT_FLOAT_EQ(ConstCfg::bloodReturnTime(), 3.0f);
    EXPECT_TRUE(ConstCfg::characterCollider());
    EXPECT_EQ(ConstCfg::TreasureRaidMap(), "Scenes/TreasureRaid");
    EXPECT_EQ(ConstCfg::skillUpgradeExp(), IntArray(std::vector<std::int32_t>{20, 40, 80, 160}));
    // A nullable constant with no value is an empty optional rather than a zero. Those that do
    // hold a value are asserted first below, since dereferencing an empty optional is undefined.
    EXPECT_FALSE(ConstCfg::autoAttackTipAgain().has_value());
    ASSERT_TRUE(ConstCfg::winStreakDynamicDifficultyCoeff().has_value());
    EXPECT_EQ(ConstCfg::winStreakDynamicDifficultyCoeff()->size(), 3u);
    ASSERT_TRUE(ConstCfg::medalResetParaList().has_value());
    EXPECT_EQ((*ConstCfg::medalResetParaList())[1], (Vector2f{2000, 1500}));
    ASSERT_TRUE(ConstCfg::battleSeasonStartTime().has_value());
    EXPECT_EQ(ConstCfg::battleSeasonStartTime()->stamp, "2026-01-05 00:00:00");

    // Row 13 is one the validator insists on, as the next test shows by leaving it out.
    ASSERT_NE(CfgMgr::GetDropCfg(13), nullptr);
    ASSERT_NE(CfgMgr::GetDropCfg(14), nullptr);
    EXPECT_EQ(CfgMgr::GetDropCfg(14)->scale, 15000);
    // The lookup takes the pair (3, 2), not the row's ID, which is 1004.
    EXPECT_EQ(CfgMgr::GetCharacterLvCfgByUnionKey(3, 2)->ID, 1004);
    EXPECT_EQ(CfgMgr::GetPropertiesCfgList().size(), 61u);
    EXPECT_EQ(CfgMgr::GetAISetStateChangeReluctanceCfgList().size(), 5u);
    EXPECT_FALSE(CfgMgr::GetItemCfgList().front()->authority.has_value());
}

// Works on a copy of the sample tables with four files replaced, each breaking one kind of rule.
// The findings are compared as a whole list, so an extra finding, a lost one or a changed order
// fails as well.
TEST(SampleContent, ValidatorReportsEveryBrokenReferenceAndRepeatedName)
{
    const dm::tests::TempFolder dir("dm_tables_broken");
    for (const auto& entry : std::filesystem::directory_iterator(DM_CONTENT_TABLES_DIR))
    {
        // The full set is copied before anything is replaced, so that references to untouched
        // tables still resolve. The order matters: a plain copy throws when its target exists,
        // while the streams below truncate what is there.
        std::filesystem::copy(entry.path(), dir / entry.path().filename());
    }
    // Row 14 stays and 13 goes. In Match below, killDrop [14, 21] therefore has one good entry and
    // one bad, and just the 21 is reported.
    std::ofstream(dir / "Drop.json") << R"([{"ID": 14, "type": 3, "param": 10}])";
    std::ofstream(dir / "Match.json") << R"([{"ID": 1, "map": [1, 9], "killDrop": [14, 21]}])";
    std::ofstream(dir / "LootItem.json") << R"([{"ID": 1, "lootId": 7, "itemId": 1001}])";
    // Rows 1 and 3 share a device name. The finding is placed on the later row, 3, and names row 1
    // as the earlier holder; row 2 differs and goes unreported.
    std::ofstream(dir / "TablePerformanceConfig.json")
        << R"([{"ID": 1, "deviceName": "Software Renderer"}, {"ID": 2, "deviceName": "Mali-G52"},
               {"ID": 3, "deviceName": "Software Renderer"}])";

    std::vector<std::uint8_t> blob;
    // Broken references do not stop the compiler or the loader; finding them is left to the
    // validator.
    ASSERT_TRUE(ContentCompiler::CompileStore(*ContentCompiler::FindStore("core"), dir.Root(), blob).ok());
    BlobStore store;
    ASSERT_TRUE(store.Load(blob).ok());
    std::vector<std::string> found;
    for (const Violation& v : BlobValidator::Validate(store, *ContentCompiler::FindStore("core")))
    {
        found.push_back(v.Describe());
    }
    // Offsets are asked of the store because they shift with the sample content. A finding gives
    // the start of the row, not of the cell, which is why both Match findings share one offset.
    const std::string loot = std::to_string(store.GetReadStartPos("LootItem", 1));
    const std::string match = std::to_string(store.GetReadStartPos("Match", 1));
    const std::string device = std::to_string(store.GetReadStartPos("TablePerformanceConfig", 3));
    EXPECT_EQ(
        found,
        (std::vector<std::string>{
            "table Drop, id 13: this row must exist",
            "table LootItem, id 1, column lootId, byte offset " + loot +
                ": names Loot 7, which does not exist",
            "table Match, id 1, column map, byte offset " + match + ": names Map 9, which does not exist",
            "table Match, id 1, column killDrop, byte offset " + match +
                ": names Drop 21, which does not exist",
            "table TablePerformanceConfig, id 3, column deviceName, byte offset " + device +
                ": deviceName \"Software Renderer\" is already that of row 1; readers keep the last",
        }))
        << ::testing::PrintToString(found);
}

TEST(SampleContent, TheLoaderNamesTheCellOfARowThatDoesNotDecode)
{
    std::vector<std::uint8_t> blob = SampleBlob();
    BlobStore store;
    ASSERT_TRUE(store.Load(blob).ok());
    // The row that ends the blob loses its last bytes: its last cells now run past the end.
    std::string table;
    std::int32_t id = 0;
    // Starts below zero so that a row at offset 0 would count too.
    std::int32_t last = -1;
    // Finds the row with the greatest start. No other row begins after it, so a byte cut from the
    // end of the blob falls in this row's last column.
    for (const auto& [name, meta] : store.GetTBMetaDatas())
    {
        for (const std::int32_t rowId : meta.idlist)
        {
            if (store.GetReadStartPos(name, rowId) > last)
            {
                last = store.GetReadStartPos(name, rowId);
                table = name;
                id = rowId;
            }
        }
    }
    // Taken as a separate string before the store is loaded again, so the expected name does not
    // depend on what the failed load leaves behind.
    const std::string column(store.GetTableMetaData(table).fields.back());
    blob.resize(blob.size() - 1);
    const TableStatus status = store.Load(blob);
    ASSERT_FALSE(status.ok()) << "the validator never sees a blob whose rows do not decode";
    EXPECT_EQ(status.error->table, table);
    EXPECT_EQ(status.error->rowId, id);
    EXPECT_EQ(status.error->column, column);
    // The offset is that of the failing read, somewhere at or after the start of the row.
    EXPECT_GE(status.error->offset, last);
    EXPECT_NE(status.error->Describe().find("read out of range"), std::string::npos)
        << status.error->Describe();
}

// The core store's one load from outside (start-up, `battle --tables`): nothing of a blob that is not
// whole reaches the records, so no record read fails midway through a match.
TEST(SampleContent, TheCoreLoadTakesOnlyAWholeBlobAndKeepsTheOneBeforeOtherwise)
{
    const std::vector<std::uint8_t> sample = SampleBlob();
    ASSERT_TRUE(LoadCoreBlob(sample).ok());
    // The hash stands for the whole content of the store. Comparing it after each refusal shows
    // that no part of the refused blob got in.
    const std::uint64_t before = TableMgrMain::Store().StateHash();
    BlobStore probe;
    ASSERT_TRUE(probe.Load(sample).ok());
    // The probe holds the same bytes as the shared store, so a row position found in it is valid
    // for patching copies of the sample.
    const std::int32_t character = probe.GetReadStartPos("Character", probe.GetIdList("Character").front());
    struct Case
    {
        const char* name;
        std::function<std::vector<std::uint8_t>()> blob;
        const char* says;
    };
    const Case cases[] = {
        {"a table of the schema missing",
         []
         {
             std::vector<std::uint8_t> blob;
             // This blob is well formed, with a single Const row, so it is the check against the
             // schema that refuses it and not the decoder.
             EXPECT_TRUE(
                 BlobWriter::Write({TableDraft{"Const", {{"ID", 1}}, 0, {{std::int32_t{1}}}}}, blob).ok());
             return blob;
         },
         "the blob lacks a table of the schema"},
        // A text length of Character's second column made to run past the end of the blob.
        {"a Character row that does not decode",
         [&]
         {
             auto blob = sample;
             // Adding 4 steps over the first column's four bytes and lands on the first byte of
             // the second column.
             blob[static_cast<std::size_t>(character) + 4] = 0x7F;
             return blob;
         },
         "table \"Character\""},
    };
    for (const Case& c : cases)
    {
        const TableStatus status = LoadCoreBlob(c.blob());
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_NE(status.error->Describe().find(c.says), std::string::npos)
            << c.name << ": " << status.error->Describe();
        EXPECT_EQ(TableMgrMain::Store().StateHash(), before) << c.name << ": the store keeps the blob before";
    }
}

}  // namespace
}  // namespace dm::tables
