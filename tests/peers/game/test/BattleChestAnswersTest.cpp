/*
 * Checks the battle chests beyond the plain opening: the cumulative chests earned by opening
 * others, and the skip that spends an item to bring the next chest at once. Each test first calls
 * StartWith, which starts the peer on its own copy of the sample tables with some constants
 * replaced; the other helpers need the logged-in client this leaves. Refusals are checked twice,
 * by their code and by the items or chest record staying as they were.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AnswersFixture.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::AnswersFixture;
using dm::tests::peers::game::GameClient;
namespace ResultCode = dm::tests::peers::game::ResultCode;

// The item a skip spends. The queries below spell the number out as 1012, so the two must change
// together.
constexpr std::int32_t kSkipItem = 1012;

// The sample tables, with constants replaced (each "key": value line of Const.json) where a test needs
// what the samples do not give: fewer chests held, more opened a cycle.
class BattleChestAnswers : public AnswersFixture
{
protected:
    BattleChestAnswers() : AnswersFixture("dm-game-chests", "device-chests") { startInSetUp = false; }
    // Patches Const.json as text. The value runs from behind `"key": ` to the next comma, line end
    // or brace: in `"k": 12,` the name takes 5 characters, the comma is at 7, and 7 - 0 - 5 = 2
    // characters are replaced. A key that is not found fails the test instead of leaving the
    // sample's value unnoticed. The copy throws on files that already exist, so this runs once per
    // test.
    void StartWith(const std::vector<std::pair<std::string, std::string>>& constants = {})
    {
        const auto tables = folder / "tables";
        std::filesystem::copy(DM_PEER_TABLES_DIR, tables, std::filesystem::copy_options::recursive);
        std::string body = dm::tests::TempFolder::ReadWhole(tables / "Const.json");
        for (const auto& [key, value] : constants)
        {
            const std::string name = "\"" + key + "\": ";
            const auto at = body.find(name);
            ASSERT_NE(at, std::string::npos) << key;
            const auto end = body.find_first_of(",\n}", at + name.size());
            body.replace(at + name.size(), end - at - name.size(), value);
        }
        // The temporary stream closes at the end of this statement, so the table is whole before
        // Start lets the peer read it.
        std::ofstream(tables / "Const.json", std::ios::trunc) << body;
        peerOptions.tables = tables;
        Start();
    }
    // Sets the count and does not add to it: an existing row is replaced. The role's id comes from
    // the client, so the peer must be started first.
    void Give(std::int32_t item, std::int32_t count)
    {
        Sql("INSERT OR REPLACE INTO items (role_id, item_id, count) VALUES (" + Role() + ", " +
            std::to_string(item) + ", " + std::to_string(count) + ")");
    }
    Msg::BattleChestInfo Chests()
    {
        const auto reply = client->Request(335, Msg::GCxGetAllBattleChestInfoRequest{});
        const auto* answer = reply.As<Msg::GCxGetAllBattleChestInfoResponse>();
        Msg::BattleChestInfo copy;
        if (answer != nullptr && answer->BattleChestInfo() != nullptr)
        {
            const auto& info = *answer->BattleChestInfo();
            copy.BattleChestIds() = info.BattleChestIds();
            copy.SetOpendChestNum(info.OpendChestNum());
            copy.SetGetNextChestTime(info.GetNextChestTime());
            copy.OpenCumulativeChestIndexs() = info.OpenCumulativeChestIndexs();
            copy.SetUsedRemoveCDTimes(info.UsedRemoveCDTimes());
        }
        return copy;
    }
    std::int32_t OpenCumulative(std::int32_t index)
    {
        Msg::GCxOpenCumulativeBattleChestRequest request;
        request.SetOpenIndex(index);
        return client->Request(339, request).code;
    }
    // A won battle's chest point, then the first chest opened with it.
    void WinAndOpen()
    {
        // The order is fixed: a report needs a started battle, and the chest needs the point that
        // the report gives.
        Msg::GCxGameStartRequest start;
        start.SetGameModelId(1);
        ASSERT_EQ(client->Request(612, start).code, ResultCode::Ok);
        Msg::GCxGameResultRequest result;
        result.SetGameModelId(1);
        Msg::GCxGameResultRequest_RoleInfo me;
        me.SetRoleId(client->RoleId());
        me.SetWinType(1);
        result.Roles().push_back(std::move(me));
        ASSERT_EQ(client->Request(392, result).code, ResultCode::Ok);
        ASSERT_EQ(client->Request(337, Msg::GCxOpenBattleChestRequest{}).code, ResultCode::Ok);
    }
};

// The samples: cumulative chest 0 needs one chest opened, chest 1 three.
TEST_F(BattleChestAnswers, ACumulativeChestOpensOnceACycleAfterItsThresholdIsReached)
{
    StartWith();
    EXPECT_EQ(OpenCumulative(0), ResultCode::LimitReached) << "no chest opened yet";
    WinAndOpen();

    // Sent by hand and not through OpenCumulative, which returns the code alone; the body is
    // checked here too.
    Msg::GCxOpenCumulativeBattleChestRequest request;
    request.SetOpenIndex(0);
    const auto reply = client->Request(339, request);
    ASSERT_EQ(reply.code, ResultCode::Ok);
    const auto* answer = reply.As<Msg::GCxOpenCumulativeBattleChestResponse>();
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(answer->BattleChestInfo(), nullptr);
    EXPECT_EQ(answer->BattleChestInfo()->OpenCumulativeChestIndexs(), std::vector<std::int32_t>{0});
    ASSERT_NE(answer->RewardUnit(), nullptr);
    EXPECT_FALSE(answer->RewardUnit()->Items().empty()) << "the cumulative chest's loot";
    EXPECT_EQ(Query("SELECT COUNT(*) FROM battle_chest_cumulative WHERE role_id = " + Role()), 1);

    // Taken after the successful opening, so that any loot handed out by one of the refused calls
    // below would show as a difference.
    const std::int64_t items = Query("SELECT SUM(count) FROM items WHERE role_id = " + Role());
    for (const auto& [index, code] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {0, ResultCode::LimitReached},  // already opened this cycle
             {1, ResultCode::LimitReached},  // its three chests are not opened yet
             {2, ResultCode::BadValue},
             {-1, ResultCode::BadValue}})
    {
        EXPECT_EQ(OpenCumulative(index), code) << index;
    }
    EXPECT_EQ(Query("SELECT SUM(count) FROM items WHERE role_id = " + Role()), items)
        << "refusals give nothing";
    EXPECT_EQ(Chests().OpenCumulativeChestIndexs(), std::vector<std::int32_t>{0}) << "kept in the store";
}

TEST_F(BattleChestAnswers, ASkipSpendsOneItemAndBringsTheWaitingChestUpToTheCyclesLimit)
{
    // Three slots leave room for a second chest beside the first. The higher opening limit is
    // needed as well, because under a limit of one no further chest comes before the cycle
    // refreshes.
    StartWith({{"fullBattleChestNum", "3"}, {"openBattleChestMaxTimes", "5"}});
    const Msg::BattleChestInfo first = Chests();
    ASSERT_EQ(first.BattleChestIds().size(), 1U) << "the first chest comes at once";
    ASSERT_GT(first.GetNextChestTime(), 0);

    // Without the item the skip is refused and the chest record stays as it was.
    EXPECT_EQ(client->Request(348, Msg::GCxRemoveCDForGetNextBattleChestRequest{}).code,
              ResultCode::NotEnough);
    EXPECT_EQ(Chests().BattleChestIds().size(), 1U);
    EXPECT_EQ(Chests().UsedRemoveCDTimes(), 0);

    // Two items, so that one is left after the first skip. With 2 of 3 slots filled and an item in
    // hand, the second skip can then be refused for the cycle's limit alone, and not for want of
    // an item or a free slot.
    Give(kSkipItem, 2);
    const auto skipped = client->Request(348, Msg::GCxRemoveCDForGetNextBattleChestRequest{});
    ASSERT_EQ(skipped.code, ResultCode::Ok);
    const auto* answer = skipped.As<Msg::GCxRemoveCDForGetNextBattleChestResponse>();
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(answer->NewBattleChestInfo(), nullptr);
    EXPECT_EQ(answer->NewBattleChestInfo()->BattleChestIds().size(), 2U);
    EXPECT_EQ(answer->NewBattleChestInfo()->UsedRemoveCDTimes(), 1);
    ASSERT_NE(answer->Unit(), nullptr);
    ASSERT_EQ(answer->Unit()->Items().size(), 1U) << "the item spent";
    EXPECT_EQ(Query("SELECT count FROM items WHERE role_id = " + Role() + " AND item_id = 1012"), 1);

    // The sample cycle allows one skip.
    EXPECT_EQ(client->Request(348, Msg::GCxRemoveCDForGetNextBattleChestRequest{}).code,
              ResultCode::LimitReached);
    EXPECT_EQ(Query("SELECT count FROM items WHERE role_id = " + Role() + " AND item_id = 1012"), 1);
    EXPECT_EQ(Chests().BattleChestIds().size(), 2U);
}

TEST_F(BattleChestAnswers, NoSkipIsTakenWhenNoChestIsOnItsWay)
{
    // One chest held fills the slots the server keeps.
    StartWith({{"fullBattleChestNum", "1"}});
    // With the item in hand the refusal cannot be NotEnough: BadValue shows that the full slots
    // are the reason. Neither the item nor the cycle's skip is used up.
    Give(kSkipItem, 1);
    EXPECT_EQ(client->Request(348, Msg::GCxRemoveCDForGetNextBattleChestRequest{}).code,
              ResultCode::BadValue);
    EXPECT_EQ(Query("SELECT count FROM items WHERE role_id = " + Role() + " AND item_id = 1012"), 1);
    EXPECT_EQ(Chests().UsedRemoveCDTimes(), 0);
}

}  // namespace
