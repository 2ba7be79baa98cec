/*
 * Checks how ConstCfg fills its static values from row 1 of the "Const" table. Loading a blob only
 * replaces what the tables hold; the values change when Init() runs after it and succeeds. They
 * are shared by the whole process, so each test resets them first, then repeats the pair of
 * LoadTable and Init with blobs from ConstBlob.
 */
#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"

#include "tests/tables/support/TablePeers.h"

#include "generated/tables/ConstCfg.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace dm::tables
{
namespace
{

// Builds a blob with a single "Const" row. The caller's columns and cells must match in number and
// order; ID goes to the front of both, which keeps them aligned.
std::vector<std::uint8_t> ConstBlob(std::int32_t rowId, std::vector<TableDraft::Column> columns,
                                    std::vector<TableValue> row)
{
    columns.insert(columns.begin(), {"ID", 1});
    row.insert(row.begin(), rowId);
    BlobWriter writer;
    writer.AddTable({"Const", columns, 0, {row}});
    std::vector<std::uint8_t> blob;
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(writer.Write(blob).ok());
    return blob;
}

TEST(ConstCfg, FillsByNameReadingUnknownColumnsAndDecodingEveryCode)
{
    ConstCfgTestPeer::Reset();
    ASSERT_TRUE(
        TableMgrMain::LoadTable(ConstBlob(1,
                                          {{"bloodReturnTime", 5},
                                           {"unknownInts", 7},
                                           {"MeleeRadius", 18},
                                           {"bloodreturntime", 5},
                                           {"reviveDuration", 5},
                                           {"autoAttackTipAgain", 7},
                                           {"PlayerInitHP", 1},
                                           {"PlayerInitHP", 1}},
                                          {2.5f, IntArray(std::vector<std::int32_t>{1, 2}), Vector2f{1, 2},
                                           9.0f, 3.0f, IntArray(), std::int32_t{5}, std::int32_t{7}}))
            .ok());
    ASSERT_TRUE(ConstCfg::Init().ok());
    EXPECT_EQ(ConstCfg::ID(), 1);
    // The column "bloodreturntime" holds 9.0, so 2.5 shows that names match by exact case.
    EXPECT_FLOAT_EQ(ConstCfg::bloodReturnTime(), 2.5f);
    EXPECT_FLOAT_EQ(ConstCfg::reviveDuration(), 3.0f);  // after a Vector2 column, read from the right place
    EXPECT_FLOAT_EQ(ConstCfg::MeleeRadius(), 0.0f);     // a column of another type leaves it empty
    EXPECT_FALSE(ConstCfg::autoAttackTipAgain().has_value());
    EXPECT_EQ(ConstCfg::PlayerInitHP(), 7);  // of two columns of one name, the later stays
    // The blob has no such column, so the value stays at its reset state.
    EXPECT_EQ(ConstCfg::PlayerHideHP(), 0);
}

// A text is decoded into the member's own room on each fill: what a longer text left must not show.
TEST(ConstCfg, EachFillReplacesATextWhole)
{
    // Reset once, not per round: each text must be written over the one before it, such as the
    // empty text over the long one. The byte 0xFF becomes three bytes, so that five-byte text
    // reads back as seven.
    ConstCfgTestPeer::Reset();
    const std::string longName = "a map name longer than any short-string room";
    for (const auto& [stored, read] : std::vector<std::pair<std::string, std::string>>{
             {longName, longName},
             {"", ""},
             {"short", "short"},
             {"ok\xFFno", "ok\xEF\xBF\xBDno"},
             {"caf\xC3\xA9", "caf\xC3\xA9"},
         })
    {
        ASSERT_TRUE(TableMgrMain::LoadTable(ConstBlob(1, {{"heroTrialMap", 3}}, {stored})).ok());
        ASSERT_TRUE(ConstCfg::Init().ok());
        EXPECT_EQ(ConstCfg::heroTrialMap(), read) << stored;
    }
}

TEST(ConstCfg, MissingRowOrTruncatedRowChangesNothing)
{
    ConstCfgTestPeer::Reset();
    ASSERT_TRUE(TableMgrMain::LoadTable(ConstBlob(1, {{"PlayerInitHP", 1}}, {std::int32_t{900}})).ok());
    // Sets 900 as the value that the failures below must leave alone.
    ASSERT_TRUE(ConstCfg::Init().ok());

    // The load succeeds, as a row with id 2 is valid; Init fails because it looks for row 1.
    ASSERT_TRUE(TableMgrMain::LoadTable(ConstBlob(2, {{"PlayerInitHP", 1}}, {std::int32_t{5}})).ok());
    const TableStatus missing = ConstCfg::Init();
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error->kind, TableErrorKind::MissingRow);
    EXPECT_EQ(missing.error->table, "Const");

    std::vector<std::uint8_t> cut =
        ConstBlob(1, {{"PlayerInitHP", 1}, {"seasonName", 3}}, {std::int32_t{7}, std::string("SEASON")});
    // Drops the last two bytes of "SEASON", so its stored length reaches past the end of the blob.
    cut.resize(cut.size() - 2);
    const TableStatus truncated = TableMgrMain::LoadTable(cut);
    ASSERT_FALSE(truncated.ok()) << "a row that does not decode refuses the blob";
    EXPECT_EQ(truncated.error->column, "seasonName");
    EXPECT_FALSE(ConstCfg::Init().ok()) << "the blob before it has no row 1";
    // Neither the 5 from row 2 nor the 7 from the refused blob got in.
    EXPECT_EQ(ConstCfg::PlayerInitHP(), 900);

    // Four zero bytes are a table count of 0: a valid blob without "Const", so Init reports
    // NotFound instead of MissingRow.
    std::vector<std::uint8_t> none{0, 0, 0, 0};
    ASSERT_TRUE(TableMgrMain::LoadTable(none).ok());
    EXPECT_EQ(ConstCfg::Init().error->kind, TableErrorKind::NotFound);
}

}  // namespace
}  // namespace dm::tables
