/*
 * Checks that the lobby accepts a blob only if its tables match the records the code expects, and
 * that a refusal leaves the loaded data as it was. Each case damages a copy of a valid blob, tries
 * to load it and compares the store's state hash with the one taken before. The schema faults are
 * also loaded past the check, to see that the separate start check reports the same error.
 */
#include "tables/blob/TableMgr.h"

#include "lobby/base/tables/LobbyBlob.h"

#include <gtest/gtest.h>

#include <functional>

#include "LobbyFixture.h"

namespace dm::lobby::tables
{
namespace
{

using namespace testing;
using dm::tables::TableDraft;
using dm::tables::TableErrorKind;

// On an unknown name the test is marked as failed and the first draft is returned, because a
// reference has to refer to something; the list must therefore not be empty.
TableDraft& Find(std::vector<TableDraft>& drafts, const std::string& name)
{
    for (TableDraft& draft : drafts)
    {
        if (draft.name == name)
        {
            return draft;
        }
    }
    ADD_FAILURE() << name;
    return drafts.front();
}

// The column stays empty when the fault concerns the table as a whole, such as a missing table,
// key or row.
struct Broken
{
    const char* what;
    std::function<void(std::vector<TableDraft>&)> change;
    TableErrorKind kind;
    std::string table;
    std::string column;
};

TEST(LobbyBlob, ABlobWhoseTablesDifferFromTheRecordsIsRefusedAndChangesNothing)
{
    // For a rename, a swap or a missing column the error names the column that was expected at
    // that place; for a surplus one it names the column found.
    const std::vector<Broken> cases = {
        {"a table missing",
         [](auto& d) { std::erase_if(d, [](const TableDraft& t) { return t.name == "Notice"; }); },
         TableErrorKind::NotFound, "Notice", ""},
        {"a column renamed", [](auto& d) { Find(d, "Audio").columns[2].name = "pType"; },
         TableErrorKind::SchemaMismatch, "Audio", "ptype"},
        {"a type code changed", [](auto& d) { Find(d, "Audio").columns[6].type = 1; },
         TableErrorKind::SchemaMismatch, "Audio", "volunm"},
        {"two columns swapped",
         [](auto& d) { std::swap(Find(d, "Signin").columns[3], Find(d, "Signin").columns[4]); },
         TableErrorKind::SchemaMismatch, "Signin", "itemId"},
        {"a column short", [](auto& d) { Find(d, "Audio").columns.pop_back(); },
         TableErrorKind::SchemaMismatch, "Audio", "volunm"},
        {"a column more",
         [](auto& d) {
             Find(d, "Audio").columns.push_back({"extra", 1});
         },
         TableErrorKind::SchemaMismatch, "Audio", "extra"},
        {"a union key missing", [](auto& d) { Find(d, "SlotsLevelCost").keyKind = 0; },
         TableErrorKind::SchemaMismatch, "SlotsLevelCost", ""},
        {"the constants row missing", [](auto& d) { Find(d, "Const").rows.clear(); },
         TableErrorKind::MissingRow, "Const", ""},
    };
    LoadLobby(Write(EmptyLobby()));
    // Taken from a valid blob, so an unchanged hash means that blob is still the one loaded.
    const std::uint64_t before = TableMgr::Store().StateHash();
    for (const Broken& c : cases)
    {
        std::vector<TableDraft> drafts = EmptyLobby();
        c.change(drafts);
        const std::vector<std::uint8_t> blob = Write(drafts);
        const dm::tables::TableStatus refused = LoadLobbyBlob(blob);
        ASSERT_FALSE(refused.ok()) << c.what;
        EXPECT_EQ(refused.error->kind, c.kind) << c.what << ": " << refused.error->Describe();
        EXPECT_EQ(refused.error->table, c.table) << c.what;
        EXPECT_EQ(refused.error->column, c.column) << c.what << ": " << refused.error->Describe();
        EXPECT_EQ(TableMgr::Store().StateHash(), before) << c.what;

        // Loaded past the check, the lobby's own start refuses it the same way.
        ASSERT_TRUE(TableMgr::LoadTable(blob).ok()) << c.what;
        const dm::tables::TableStatus again = CheckLobbyBlob();
        ASSERT_FALSE(again.ok()) << c.what;
        // Comparing the full description covers kind, table and column in one go.
        EXPECT_EQ(again.error->Describe(), refused.error->Describe());
        // The load past the check replaced the store's content, so the valid blob is put back;
        // otherwise the hash comparison of the next case would fail.
        LoadLobby(Write(EmptyLobby()));
    }
}

TEST(LobbyBlob, CutOrDamagedBytesAreRefusedWithTheirOffsetAndChangeNothing)
{
    const std::vector<std::uint8_t> sample = CompileLobby(SampleDir());
    LoadLobby(sample);
    const std::uint64_t before = TableMgr::Store().StateHash();
    // The cuts range from no bytes at all, through a few at the start, to half of the sample, and
    // each refusal must give an offset that is not negative.
    for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{200}, sample.size() / 2})
    {
        const dm::tables::TableStatus refused = LoadLobbyBlob(
            std::vector<std::uint8_t>(sample.begin(), sample.begin() + static_cast<long>(size)));
        ASSERT_FALSE(refused.ok()) << size;
        EXPECT_GE(refused.error->offset, 0) << refused.error->Describe();
        EXPECT_EQ(TableMgr::Store().StateHash(), before);
    }
    // Starts from the whole sample, so the count is the one thing wrong with it.
    std::vector<std::uint8_t> huge = sample;
    huge[0] = 0x7f;  // a table count the bytes cannot hold
    EXPECT_EQ(LoadLobbyBlob(huge).error->kind, TableErrorKind::BadCount);
    EXPECT_EQ(TableMgr::Store().StateHash(), before);
}

}  // namespace
}  // namespace dm::lobby::tables
