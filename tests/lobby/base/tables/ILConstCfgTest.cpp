/*
 * Checks that the single Const row is read into the static constants completely or not at all. The
 * fixture reads the sample once and keeps the constants as JSON, and the cases compare against
 * that snapshot after reading a rebuilt or damaged blob. Init works on the blob currently loaded,
 * so a case loads its blob first and then calls it.
 */
#include "tables/blob/TableMgr.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecordJson.h"

#include <gtest/gtest.h>

#include "LobbyFixture.h"

// Gives the tests access to the stored values, which are static and would otherwise carry over
// into the next test.
class ILConstCfgTestPeer
{
public:
    static void Reset() { ILConstCfg::values_ = {}; }
};

namespace dm::lobby::tables
{
namespace
{

using namespace testing;
using dm::tables::TableDraft;
using dm::tables::TableErrorKind;

// The constants row of the sample, as a draft the tests can bend; it is the last table of its blob.
TableDraft SampleConstants()
{
    // A store of its own reads the sample here, so the one shared through TableMgr keeps its blob
    // and its cursor.
    dm::tables::BlobStore sample;
    EXPECT_TRUE(sample.Load(CompileLobby(SampleDir())).ok());
    TableDraft draft = Draft("Const");
    draft.rows.push_back(sample.ReadRow("Const", sample.GetReadStartPos("Const", 1)));
    return draft;
}

class ILConstCfgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ILConstCfgTestPeer::Reset();
        LoadLobby(CompileLobby(SampleDir()));
        ASSERT_TRUE(ILConstCfg::Init().ok());
        // Taken after a successful Init, so it holds the sample's values and not the reset ones.
        before_ = ILConstJson();
    }
    void TearDown() override { ILConstCfgTestPeer::Reset(); }

    nlohmann::ordered_json before_;
};

TEST_F(ILConstCfgTest, TheCursorEndsJustPastTheRow)
{
    std::vector<TableDraft> drafts = EmptyLobby();
    // The last draft is the Const table; it is replaced so that the sample row ends the blob.
    drafts.pop_back();
    drafts.push_back(SampleConstants());
    const std::vector<std::uint8_t> blob = Write(drafts);
    LoadLobby(blob);
    ASSERT_TRUE(ILConstCfg::Init().ok());
    // Nothing follows the row, so a cursor at the blob's size means the columns were read in full
    // and without overrun.
    EXPECT_EQ(TableMgr::Store().ReadStartPos(), static_cast<std::int32_t>(blob.size()));
    EXPECT_EQ(ILConstJson(), before_);
}

TEST_F(ILConstCfgTest, AMissingRowOtherColumnsOrACutRowLeaveEveryConstantAsItWas)
{
    struct Case
    {
        const char* what;
        std::function<void(TableDraft&)> change;
        std::size_t cut;
        TableErrorKind kind;
        std::string column;
    };
    // A row with ID 2 leaves no row 1 to find. The renamed column differs in the case of one
    // letter, and the error gives the expected name. Two bytes cut from the end fall into the last
    // column.
    const std::vector<Case> cases = {
        {"no row 1", [](TableDraft& c) { c.rows[0][0] = std::int32_t{2}; }, 0, TableErrorKind::MissingRow,
         ""},
        {"column 10 renamed", [](TableDraft& c) { c.columns[10].name = "discPushbackFactor"; }, 0,
         TableErrorKind::SchemaMismatch, "DiscPushbackFactor"},
        {"the row cut short", [](TableDraft&) {}, 2, TableErrorKind::OutOfRange, "highTreasureUpgradeType"},
    };
    for (const Case& c : cases)
    {
        std::vector<TableDraft> drafts = EmptyLobby();
        drafts.pop_back();
        drafts.push_back(SampleConstants());
        c.change(drafts.back());
        std::vector<std::uint8_t> blob = Write(drafts);
        blob.resize(blob.size() - c.cut);
        // Past the schema check, as a careless start would; a row that does not decode is refused by
        // the load itself.
        const dm::tables::TableStatus loaded = TableMgr::LoadTable(blob);
        ASSERT_EQ(loaded.ok(), c.cut == 0) << c.what;
        // The cut blob is refused by the load and the other two by Init, and whichever failed is
        // judged by the same checks.
        const dm::tables::TableStatus status = loaded.ok() ? ILConstCfg::Init() : loaded;
        ASSERT_FALSE(status.ok()) << c.what;
        EXPECT_EQ(status.error->kind, c.kind) << c.what << ": " << status.error->Describe();
        EXPECT_EQ(status.error->table, "Const") << c.what;
        EXPECT_EQ(status.error->column, c.column) << c.what << ": " << status.error->Describe();
        EXPECT_EQ(ILConstJson(), before_) << c.what;
    }
}

TEST_F(ILConstCfgTest, TimeStampsParseInTheFixedFormsAsUtcAndOtherTextGivesTheZeroDate)
{
    std::vector<TableDraft> drafts = EmptyLobby();
    drafts.pop_back();
    drafts.push_back(SampleConstants());
    TableDraft& consts = drafts.back();
    // The columns are found by name, so the test does not depend on their positions.
    for (std::size_t i = 0; i < consts.columns.size(); ++i)
    {
        if (consts.columns[i].name == "pvpBattleSeasonStartTime")
        {
            consts.rows[0][i] = Table::Timestamp::Parse(std::string_view("05/01/2026 10:00"));
        }
        if (consts.columns[i].name == "startRefreshBattleChestTime")
        {
            consts.rows[0][i] = Table::Timestamp::Parse(std::string_view("2026/01/02T04:30"));
        }
    }
    LoadLobby(Write(drafts));
    ASSERT_TRUE(ILConstCfg::Init().ok());
    using namespace std::chrono;
    EXPECT_EQ(ILConstCfg::startRefreshBattleChestTime().dateTime,
              sys_days(year(2026) / 1 / 2) + hours(4) + minutes(30));
    // The slashed form with the year last is not one of the fixed forms, so the date is the
    // minimum value, while the original text is kept beside it.
    EXPECT_EQ(ILConstCfg::pvpBattleSeasonStartTime().dateTime, Table::Timestamp::MinValue());
    EXPECT_EQ(ILConstCfg::pvpBattleSeasonStartTime().stamp, "05/01/2026 10:00");
}

}  // namespace
}  // namespace dm::lobby::tables
