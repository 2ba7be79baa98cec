#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"

#include "tests/tables/support/TablePeers.h"

#include "generated/tables/CfgMgr.h"

#include <gtest/gtest.h>

namespace dm::tables
{
namespace
{

using Ints = std::vector<std::int32_t>;

std::vector<std::uint8_t> Write(std::vector<TableDraft> tables)
{
    std::vector<std::uint8_t> blob;
    EXPECT_TRUE(BlobWriter::Write(std::move(tables), blob).ok());
    return blob;
}

// SkillSeries rows stored out of id order, with an unknown column between two known ones and a column
// "id" that must not fill `ID`.
TableDraft Series()
{
    TableDraft t{"SkillSeries", {{"ID", 1}, {"skillIDs", 7}, {"unknown", 8}, {"type", 3}, {"id", 1}}, 0, {}};
    for (const std::int32_t id : {9, 7, 3})
    {
        t.rows.push_back({id, IntArray(Ints{id * 100 + 1}), Int2Array(std::vector<IntArray>{Ints{1, 2}}),
                          std::string("FireDisc"), std::int32_t{555}});
    }
    return t;
}

class CfgMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CfgMgrTestPeer::Clear();
        TableDraft lv{"CharacterLv", {{"ID", 1}, {"heroId", 1}, {"lv", 1}}, 2, {}};
        lv.rows = {{std::int32_t{1003}, std::int32_t{3}, std::int32_t{2}}};
        TableDraft odd{"Map", {{"ID", 1}}, 1, {{std::int32_t{1}}, {std::int32_t{2}}}};
        ASSERT_TRUE(TableMgrMain::LoadTable(
                        Write({Series(), lv, odd, TableDraft{"Match", {{"ID", 1}, {"map", 7}}, 0, {}}}))
                        .ok());
    }
    void TearDown() override { CfgMgrTestPeer::Clear(); }
};

TEST_F(CfgMgrTest, RecordsAreBuiltOnceAndFilledByExactColumnName)
{
    const SkillSeriesCfg* seven = CfgMgr::GetSkillSeriesCfg(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven, CfgMgr::GetSkillSeriesCfg(7));
    EXPECT_EQ(seven->ID, 7);  // "id" did not overwrite it
    EXPECT_EQ(seven->skillIDs, IntArray(Ints{701}));
    EXPECT_EQ(seven->type, "FireDisc");  // read from the right place after the dropped column
    EXPECT_FALSE(seven->enable);         // no column: stays empty
    EXPECT_FALSE(seven->exclusionIDs.has_value());
    EXPECT_EQ(CfgMgr::GetSkillSeriesCfg(8), nullptr);
    EXPECT_EQ(CfgMgr::GetSkillSeriesCfg(8), nullptr);
}

// A record's text views the blob it was read from: a later load replaces the store's bytes, not those the
// record views (under the address sanitizer a freed blob would be caught here), and a text that is not
// well-formed UTF-8 reads repaired.
TEST_F(CfgMgrTest, RecordTextsOutliveTheNextLoadAndABadTextReadsRepaired)
{
    const SkillSeriesCfg* seven = CfgMgr::GetSkillSeriesCfg(7);
    ASSERT_NE(seven, nullptr);
    TableDraft bad{"SkillSeries", {{"ID", 1}, {"type", 3}, {"icon", 3}}, 0, {}};
    bad.rows.push_back({std::int32_t{4}, std::string("Fire\xff") + "Disc", std::string()});
    ASSERT_TRUE(TableMgrMain::LoadTable(Write({bad})).ok());
    EXPECT_EQ(seven->type, "FireDisc");
    const SkillSeriesCfg* four = CfgMgr::GetSkillSeriesCfg(4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->type, std::string("Fire\xef\xbf\xbd") + "Disc");
    EXPECT_TRUE(four->icon.empty());
}

TEST_F(CfgMgrTest, ListPutsEarlierSingleFetchesFirstThenStoredOrder)
{
    const SkillSeriesCfg* seven = CfgMgr::GetSkillSeriesCfg(7);
    const auto& list = CfgMgr::GetSkillSeriesCfgList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], seven);
    EXPECT_EQ(list[1]->ID, 9);
    EXPECT_EQ(list[2]->ID, 3);
    EXPECT_EQ(&CfgMgr::GetSkillSeriesCfgList(), &list);
    EXPECT_EQ(CfgMgr::GetSkillSeriesCfgDic().size(), 3u);
    EXPECT_EQ(CfgMgr::GetSkillSeriesCfgDic().at(3), list[2]);
}

// Records are made several at a time: each stays where it was built, with its own row, while later rows
// are built beside it, one by one or by a whole list.
TEST_F(CfgMgrTest, RecordsKeepTheirPlaceAndRowWhileMoreAreBuilt)
{
    TableDraft many{"SkillSeries", {{"ID", 1}, {"skillIDs", 7}}, 0, {}};
    for (std::int32_t id = 1; id <= 70; ++id)
    {
        many.rows.push_back({id, IntArray(Ints{id, id * 2})});
    }
    ASSERT_TRUE(TableMgrMain::LoadTable(Write({many})).ok());
    std::vector<const SkillSeriesCfg*> first;
    for (std::int32_t id = 1; id <= 40; ++id)
    {
        first.push_back(CfgMgr::GetSkillSeriesCfg(id));
        ASSERT_NE(first.back(), nullptr);
    }
    const auto& list = CfgMgr::GetSkillSeriesCfgList();
    ASSERT_EQ(list.size(), 70u);
    for (std::int32_t id = 1; id <= 70; ++id)
    {
        const SkillSeriesCfg* row = CfgMgr::GetSkillSeriesCfg(id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row, list[static_cast<std::size_t>(id - 1)]);
        EXPECT_EQ(row->ID, id);
        EXPECT_EQ(row->skillIDs, IntArray(Ints{id, id * 2}));
        if (id <= 40)
        {
            EXPECT_EQ(row, first[static_cast<std::size_t>(id - 1)]);
        }
    }
}

TEST_F(CfgMgrTest, UnionKeyAndIdShareOneRecord)
{
    const CharacterLvCfg* byKey = CfgMgr::GetCharacterLvCfgByUnionKey(3, 2);
    ASSERT_NE(byKey, nullptr);
    EXPECT_EQ(byKey, CfgMgr::GetCharacterLvCfg(1003));
    EXPECT_EQ(byKey->lv, 2);
    EXPECT_EQ(CfgMgr::GetCharacterLvCfgByUnionKey(3, 9), nullptr);
}

TEST_F(CfgMgrTest, EmptyTablesAndTablesWithoutIdMapCompleteEmpty)
{
    EXPECT_TRUE(CfgMgr::GetMatchCfgList().empty());
    EXPECT_TRUE(CfgMgr::GetMatchCfgDic().empty());
    EXPECT_TRUE(CfgMgr::GetMapCfgList().empty());
    EXPECT_THROW(CfgMgr::GetMonsterCfg(1), TableException);
}

TEST_F(CfgMgrTest, ABlobWithARowThatDoesNotDecodeIsRefusedBeforeAnyRecordReadsIt)
{
    ASSERT_TRUE(
        TableMgrMain::LoadTable(
            Write({TableDraft{"Drop", {{"ID", 1}, {"desc", 3}}, 0, {{std::int32_t{13}, std::string("ok")}}}}))
            .ok());
    std::vector<std::uint8_t> blob = Write(
        {TableDraft{"Drop",
                    {{"ID", 1}, {"desc", 3}},
                    0,
                    {{std::int32_t{13}, std::string("new")}, {std::int32_t{14}, std::string("cut short")}}}});
    blob.resize(blob.size() - 4);
    const TableStatus status = TableMgrMain::LoadTable(blob);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error->table, "Drop");
    EXPECT_EQ(status.error->column, "desc");
    EXPECT_EQ(status.error->rowId, 14);
    // The records still read the blob that was there: no read of the refused one can fail later.
    EXPECT_EQ(CfgMgr::GetDropCfg(13)->desc, "ok");
    EXPECT_EQ(CfgMgr::GetDropCfg(14), nullptr);
}

}  // namespace
}  // namespace dm::tables
