/*
 * Checks the cached access to table rows: by ID, by union key, as a list and as a dictionary.
 * Records are decoded on demand into static caches and handed out as shared pointers, so a lookup,
 * the list and the dictionary yield the same object. The caches do not follow a newly loaded blob
 * by themselves, which is why the cases clear them through the test peer. The last cases load
 * damaged or incomplete blobs to see what is returned and how often it is logged.
 */
#include "tables/blob/TableMgr.h"

#include "lobby/base/tables/ILListOrder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "LobbyFixture.h"

namespace dm::lobby::tables
{
namespace
{

using namespace testing;
using dm::engine::platform::LogType;

// The rows are written out of ID order on purpose, so that table order, reading order and sorted
// order can be told apart.
class ILCfgMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const Content content = Content::Only(
            "cfgmgr",
            {{"MatchTips", R"([{"ID": 7, "describeKey": "TIP_7"}, {"ID": 5, "describeKey": "TIP_5"},
                                        {"ID": 9, "describeKey": ""}, {"ID": 2, "describeKey": "TIP_2"},
                                        {"ID": 4, "describeKey": "TIP_4", "icon": "tip", "memo": "four"}])"},
             {"Head", R"([{"ID": 1, "headIcon": "head_1"}, {"ID": 2, "headIcon": "head_2",
                                    "unlockCondition": [3, 2]}])"},
             {"CharacterLv", R"([{"ID": 1004, "heroId": 3, "lv": 2}, {"ID": 1005, "heroId": -1, "lv": 2},
                                          {"ID": 1006, "heroId": 2, "lv": 3}])"},
             {"Chapter", R"([{"ID": 10, "sort": 3}, {"ID": 11, "sort": 1}, {"ID": 12, "sort": 2}])"},
             {"ChallengeChapter", R"([{"ID": 3}, {"ID": 1}, {"ID": 2}])"},
             {"Guide", R"([{"ID": 201, "groupId": 2, "serialNumber": 1},
                                    {"ID": 103, "groupId": 1, "serialNumber": 3},
                                    {"ID": 101, "groupId": 1, "serialNumber": 1},
                                    {"ID": 202, "groupId": 2, "serialNumber": 0}])"}});
        LoadLobby(content.Compile());
    }
    // The caches are static, so without this the next test could be given records of this blob.
    void TearDown() override { ILCfgMgrTestPeer::Clear(); }
};

std::vector<std::int32_t> Ids(const auto& list)
{
    std::vector<std::int32_t> ids;
    for (const auto* record : list)
    {
        ids.push_back(record->ID);
    }
    return ids;
}

// Rows 5 and 2 are asked for singly and so head the list; the walk of the whole table then adds
// the rest in table order, 7, 9 and 4.
TEST_F(ILCfgMgrTest, RowsAreReadOnceSharedAndListedInTheOrderOfFirstReading)
{
    const ILMatchTipsCfg* five = ILCfgMgr::GetILMatchTipsCfg(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->describeKey, "TIP_5");
    EXPECT_EQ(ILCfgMgr::GetILMatchTipsCfg(5), five);
    ILCfgMgr::GetILMatchTipsCfg(2);
    const auto& list = ILCfgMgr::GetILMatchTipsCfgList();
    EXPECT_EQ(Ids(list), (std::vector<std::int32_t>{5, 2, 7, 9, 4}));
    EXPECT_EQ(list.front(), five);
    // The same address shows that callers share one list and do not get copies.
    EXPECT_EQ(&ILCfgMgr::GetILMatchTipsCfgList(), &list);
    const auto& dic = ILCfgMgr::GetILMatchTipsCfgDic();
    EXPECT_EQ(dic.size(), 5u);
    EXPECT_EQ(dic.at(4), list.back());
    EXPECT_EQ(ILCfgMgr::GetILMatchTipsCfg(4)->memo, "four");
    // Asked for twice so that a remembered miss is covered as well; neither call may add an entry
    // to the list.
    EXPECT_EQ(ILCfgMgr::GetILMatchTipsCfg(3), nullptr);
    EXPECT_EQ(ILCfgMgr::GetILMatchTipsCfg(3), nullptr);
    EXPECT_EQ(ILCfgMgr::GetILMatchTipsCfgList().size(), 5u);
}

// An absent integer list is an empty optional, which differs from an empty text: that one is a
// string of length zero. A table without rows gives an empty list and dictionary, and null for an
// ID.
TEST_F(ILCfgMgrTest, EmptyListsAreNullEmptyTextsAreEmptyAndEmptyTablesAreEmpty)
{
    EXPECT_FALSE(ILCfgMgr::GetILHeadCfg(1)->unlockCondition.has_value());
    EXPECT_EQ(ILCfgMgr::GetILHeadCfg(2)->unlockCondition,
              dm::tables::IntArray(std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(ILCfgMgr::GetILMatchTipsCfg(9)->describeKey, "");
    EXPECT_TRUE(ILCfgMgr::GetILTrophyRewardCfgList().empty());
    EXPECT_TRUE(ILCfgMgr::GetILTrophyRewardCfgDic().empty());
    EXPECT_EQ(ILCfgMgr::GetILTrophyRewardCfg(1), nullptr);
}

// Both halves have to match, and negative values are valid: (-1, 2) finds row 1005, while (2, -1)
// gives null and not row 1006, which has the same hero.
TEST_F(ILCfgMgrTest, AUnionKeyFindsTheRecordOfItsIdWithEachHalfTakenUnsigned)
{
    const ILCharacterLvCfg* row = ILCfgMgr::GetILCharacterLvCfgByUnionKey(3, 2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row, ILCfgMgr::GetILCharacterLvCfg(1004));
    EXPECT_EQ(ILCfgMgr::GetILCharacterLvCfgByUnionKey(-1, 2)->ID, 1005);
    EXPECT_EQ(ILCfgMgr::GetILCharacterLvCfgByUnionKey(3, 3), nullptr);
    EXPECT_EQ(ILCfgMgr::GetILCharacterLvCfgByUnionKey(2, -1), nullptr);
    EXPECT_EQ(Ids(ILCfgMgr::GetILCharacterLvCfgList()), (std::vector<std::int32_t>{1004, 1005, 1006}));
}

// The sorts reorder the shared lists in place, so later callers see the new order, while lookup by
// ID and the dictionary size are unaffected. Chapters go by their sort column, challenge chapters
// by ID, and guides by group and then serial number, which puts 202 with serial 0 before 201 with
// serial 1.
TEST_F(ILCfgMgrTest, TheThreeListOrdersHoldForEveryLaterReader)
{
    ILListOrder::SortChapterList();
    ILListOrder::SortChallengeChapterList();
    ILListOrder::SortGuideList();
    EXPECT_EQ(Ids(ILCfgMgr::GetILChapterCfgList()), (std::vector<std::int32_t>{11, 12, 10}));
    EXPECT_EQ(Ids(ILCfgMgr::GetILChallengeChapterCfgList()), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(Ids(ILCfgMgr::GetILGuideCfgList()), (std::vector<std::int32_t>{101, 103, 202, 201}));
    EXPECT_EQ(ILCfgMgr::GetILChapterCfg(10)->sort, 3);
    EXPECT_EQ(ILCfgMgr::GetILChapterCfgDic().size(), 3u);
}

// One clearing reaches every table's cache: the first table, one between and the last one of the schema
// sit in different files of the generated accessors.
TEST(ILCfgMgrCaches, ClearingForgetsTheCachedRowsOfEveryTableSoTheNextBlobIsReadAfresh)
{
    // Builds a blob whose three tables carry the given number, so a record left from the previous
    // round shows up as a wrong value.
    const auto blob = [](int value)
    {
        const std::string v = std::to_string(value);
        return Content::Only("clear-" + v,
                             {{"AIAssign", R"([{"ID": 1, "battleNum": )" + v + "}]"},
                              {"MatchTips", R"([{"ID": 1, "describeKey": "TIP_)" + v + R"("}])"},
                              {"Unlock", R"([{"ID": 1, "function_id": )" + v + "}]"}})
            .Compile();
    };
    for (const int value : {3, 4})
    {
        SCOPED_TRACE(value);
        // Without this, the second round would still be given the records holding 3 after the blob
        // with 4 was loaded.
        ILCfgMgrTestPeer::Clear();
        LoadLobby(blob(value));
        ASSERT_NE(ILCfgMgr::GetILAIAssignCfg(1), nullptr);
        EXPECT_EQ(ILCfgMgr::GetILAIAssignCfg(1)->battleNum, value);
        ASSERT_NE(ILCfgMgr::GetILMatchTipsCfg(1), nullptr);
        EXPECT_EQ(ILCfgMgr::GetILMatchTipsCfg(1)->describeKey, "TIP_" + std::to_string(value));
        ASSERT_EQ(ILCfgMgr::GetILUnlockCfgList().size(), 1u);
        EXPECT_EQ(ILCfgMgr::GetILUnlockCfgList()[0]->function_id, value);
    }
    ILCfgMgrTestPeer::Clear();
}

TEST(ILCfgMgrFaults, AMissingTableOrUnionKeyGivesNullAndOneLogLine)
{
    // A blob loaded without the lobby check: one table, CharacterLv stored without its union key.
    dm::tables::TableDraft lv = Draft("CharacterLv");
    // Key kind 0 stores the table without a union key, so a lookup by ID works and one by hero and
    // level cannot.
    lv.keyKind = 0;
    lv.rows.push_back({std::int32_t{1004}, std::int32_t{3}, std::int32_t{2}, {}, {}, {}});
    ASSERT_TRUE(TableMgr::LoadTable(Write({lv})).ok());
    ILCfgMgrTestPeer::Clear();
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "ILCfgMgr");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ILCfgMgr::GetILMatchTipsCfg(1), nullptr);
        EXPECT_TRUE(ILCfgMgr::GetILMatchTipsCfgList().empty());
        EXPECT_EQ(ILCfgMgr::GetILCharacterLvCfgByUnionKey(3, 2), nullptr);
    }
    // Three rounds of three failing calls leave two lines, one for the missing table and one for
    // the missing union key, so a fault read again and again does not flood the log.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "table not found: table \"MatchTips\""));
    EXPECT_TRUE(log.Contains(LogType::Error, "not stored with a two-int union key"));
    EXPECT_EQ(ILCfgMgr::GetILCharacterLvCfg(1004)->lv, 2);  // the rows themselves still read
    ILCfgMgrTestPeer::Clear();
}

TEST(ILCfgMgrFaults, ARowThatDoesNotDecodeIsLeftOutWithItsColumnNamed)
{
    dm::tables::TableDraft tips = Draft("MatchTips");
    for (const std::int32_t id : {1, 2, 3})
    {
        tips.rows.push_back(
            {id, std::string("TIP"), std::string("icon"), std::string("memo of the last row")});
    }
    std::vector<std::uint8_t> blob = Write({tips, Draft("CharacterLv")});
    // The middle row's last text made to run past the end: a load that walks every row refuses the
    // blob; one that checks only the layout (a careless start) leaves it for the records to meet.
    const std::string memo = "memo of the last row";
    // Finds the memo of row 1 and steps over it, then over row 2's ID (4 bytes), "TIP" (2 for the
    // length and 3 for the text) and "icon" (2 and 4). That lands on the first byte of the length
    // of row 2's memo; changing a column or a text above moves it.
    const std::size_t second =
        std::string(blob.begin(), blob.end()).find(memo) + memo.size() + 4 + 2 + 3 + 2 + 4;
    blob[second] = 0x7F;
    ASSERT_FALSE(TableMgr::LoadTable(blob).ok());
    // Loading straight into the store skips the walk over the rows, so the bad length is still
    // there when a record is decoded.
    ASSERT_TRUE(TableMgr::Store().Load(blob).ok());
    ILCfgMgrTestPeer::Clear();
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "ILCfgMgr");
    EXPECT_EQ(ILCfgMgr::GetILMatchTipsCfg(2), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "column \"memo\", row 2"));
    // The bad row is skipped and the walk goes on to row 3.
    EXPECT_EQ(Ids(ILCfgMgr::GetILMatchTipsCfgList()), (std::vector<std::int32_t>{1, 3}));
    ILCfgMgr::GetILMatchTipsCfgList();
    // One line comes from the lookup of row 2 and one from the first list call; the second list
    // call uses the finished list and logs nothing.
    EXPECT_EQ(log.Count(LogType::Error), 2u);  // the whole-table walk tried the bad row once
    ILCfgMgrTestPeer::Clear();
}

}  // namespace
}  // namespace dm::lobby::tables
