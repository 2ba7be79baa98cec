/*
 * Checks the course of a battle as the game peer sees it, from its start or the match service's
 * hand-over, through the result report, to the award and the battle chest. A start opens a battle
 * and one good report uses it up, so the tests pair them and then show what a surplus or malformed
 * report gets. Awards and hand-overs come as pushes beside the answers, so a test listens for
 * their number first and runs the client until one is there. The peer runs on its own clock here.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <memory>

#include "AnswersFixture.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::AnswersFixture;
using dm::tests::peers::game::GameClient;
namespace ResultCode = dm::tests::peers::game::ResultCode;

constexpr std::int32_t kKingOfTheHill = 1;
constexpr std::int32_t kScoreType = 24;

class BattleAnswers : public AnswersFixture
{
protected:
    BattleAnswers() : AnswersFixture("dm-game-battle", "device-battle") {}
    void SetUp() override
    {
        // A failed ASSERT inside Start returns from Start alone, so control comes back here even
        // when the log-in failed; the check keeps the set-up from going on without one.
        AnswersFixture::SetUp();
        if (!HasFatalFailure())
        {
            client->Listen(160);
        }
    }
    // Returns the battle number, or the negated result code on a refusal, so one number carries
    // both: row 999 gives -UnknownThing. An accepted start without the expected body gives 0,
    // which the tests' "greater than 0" checks catch.
    std::int32_t StartGame(std::int32_t row = kKingOfTheHill)
    {
        Msg::GCxGameStartRequest start;
        start.SetGameModelId(row);
        const auto reply = client->Request(612, start);
        const auto* answer = reply.As<Msg::GCxGameStartResponse>();
        return reply.code == ResultCode::Ok && answer != nullptr ? answer->BattleNum() : -reply.code;
    }
    // Reports on the role's own behalf unless another id is given; 0 stands for "my own". A `win`
    // of 1 is a victory, 0 a draw and -1 a defeat.
    GameClient::Reply Report(std::int32_t win, std::int32_t kills = 3, std::int64_t role = 0)
    {
        Msg::GCxGameResultRequest result;
        result.SetGameModelId(kKingOfTheHill);
        Msg::GCxGameResultRequest_RoleInfo me;
        me.SetRoleId(role != 0 ? role : client->RoleId());
        me.SetWinType(win);
        me.SetKillCaused(kills);
        result.Roles().push_back(std::move(me));
        return client->Request(392, result);
    }
    // Copies the fields out, since the reply they come from ends with this function. A missing
    // body gives an empty record, which the size checks then fail on.
    Msg::BattleChestInfo Chests()
    {
        const auto reply = client->Request(335, Msg::GCxGetAllBattleChestInfoRequest{});
        Msg::BattleChestInfo copy;
        if (const auto* answer = reply.As<Msg::GCxGetAllBattleChestInfoResponse>();
            answer && answer->BattleChestInfo())
        {
            copy.BattleChestIds() = answer->BattleChestInfo()->BattleChestIds();
            copy.SetOpendChestNum(answer->BattleChestInfo()->OpendChestNum());
        }
        return copy;
    }
};

TEST_F(BattleAnswers, AReportedVictoryAwardsTrophiesAndChestPointsOnceAndTheChestOpensWithThem)
{
    const std::int32_t first = StartGame();
    ASSERT_GT(first, 0);
    EXPECT_EQ(StartGame(), first + 1) << "each start gets a battle number of its own";

    ASSERT_EQ(Report(1).code, ResultCode::Ok);
    // The award is a push of its own and need not be there when the report's answer is, so the
    // client runs until it arrives.
    ASSERT_TRUE(client->RunUntil([&] { return !client->Pushes(160).empty(); }));
    const auto* award =
        dynamic_cast<const Msg::GCxGameAwardEvent*>(client->Pushes(160).front().MessageBody.get());
    ASSERT_NE(award, nullptr);
    ASSERT_NE(award->CharacterInfo(), nullptr);
    EXPECT_EQ(award->CharacterInfo()->DanScore(), 30);
    ASSERT_NE(award->Rewards(), nullptr);
    ASSERT_EQ(award->Rewards()->Resources().size(), 2U) << "the chest points, then the trophies";
    EXPECT_EQ(award->Rewards()->Resources()[0].Type(), kScoreType);
    EXPECT_EQ(award->Rewards()->Resources()[0].NewCurValue(), 1);
    EXPECT_EQ(award->Rewards()->Resources()[1].Type(), 17);
    EXPECT_EQ(award->Rewards()->Resources()[1].NewCurValue(), 30);

    // Both starts are reported once each; a third report has no battle left to belong to.
    EXPECT_EQ(Report(-1).code, ResultCode::Ok);
    EXPECT_EQ(Report(1).code, ResultCode::BadValue);

    const Msg::BattleChestInfo before = Chests();
    ASSERT_EQ(before.BattleChestIds().size(), 1U);
    const auto opened = client->Request(337, Msg::GCxOpenBattleChestRequest{});
    ASSERT_EQ(opened.code, ResultCode::Ok);
    const auto* answer = opened.As<Msg::GCxOpenBattleChestResponse>();
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(answer->BattleChestInfo(), nullptr);
    EXPECT_EQ(answer->BattleChestInfo()->OpendChestNum(), 1);
    EXPECT_TRUE(answer->BattleChestInfo()->BattleChestIds().empty());
    ASSERT_NE(answer->RewardUnit(), nullptr);
    EXPECT_FALSE(answer->RewardUnit()->Items().empty()) << "the chest's loot";
    // The cycle allows one opening: no chest comes before it refreshes, and a second open is refused.
    EXPECT_EQ(client->Request(337, Msg::GCxOpenBattleChestRequest{}).code, ResultCode::LimitReached);
}

TEST_F(BattleAnswers, ReportsThatCannotBeAreRefusedAndChangeNothing)
{
    // The one battle that all the reports below share. Three are refused, and the draw at the end
    // is still accepted, which shows that a refused report does not use the battle up.
    ASSERT_GT(StartGame(), 0);
    EXPECT_EQ(Report(2).code, ResultCode::BadValue) << "no such win type";
    EXPECT_EQ(Report(1, -1).code, ResultCode::BadValue) << "negative kills";
    EXPECT_EQ(Report(1, 3, client->RoleId() + 1).code, ResultCode::BadValue) << "another role's result";
    EXPECT_TRUE(client->Pushes(160).empty());
    EXPECT_EQ(StartGame(999), -ResultCode::UnknownThing) << "a match row the tables lack";
    // The battle started is still waiting for its one good report.
    EXPECT_EQ(Report(0).code, ResultCode::Ok);
    // Without points the first chest does not open.
    EXPECT_EQ(client->Request(337, Msg::GCxOpenBattleChestRequest{}).code, ResultCode::Ok)
        << "a draw gives the defeat's point";
}

// The match service hands the room over to the peer's own battle endpoint, which the result report or a
// break of the battle then ends.
TEST_F(BattleAnswers, TheHandOverNamesTheBattleEndpointWhoseRoomTheReportOrABreakEnds)
{
    client->Listen(144);
    const auto join = [&]
    {
        Msg::GCxJoinBattleRequest request;
        request.SetGameModelId(kKingOfTheHill);
        return client->Request(161, request).code;
    };
    ASSERT_EQ(join(), ResultCode::Ok);
    ASSERT_TRUE(client->RunUntil([&] { return !client->Pushes(144).empty(); }));
    const auto* handOver =
        dynamic_cast<const Msg::BMCxBattleInfoEvent*>(client->Pushes(144)[0].MessageBody.get());
    ASSERT_NE(handOver, nullptr);
    EXPECT_EQ(handOver->BattleServerIP(), peer->Host());
    EXPECT_EQ(handOver->BattleServerKcpPort(), peer->Battle().Port());
    EXPECT_EQ(peer->Battle().Counts().rooms, 1);

    // No StartGame comes before this report: the join already gave it a battle. The room count is
    // read right after the answer without waiting, so the peer has to end the room before it
    // answers.
    ASSERT_EQ(Report(1).code, ResultCode::Ok);
    EXPECT_EQ(peer->Battle().Counts().rooms, 0) << "the reported battle is over on the battle server too";

    ASSERT_EQ(join(), ResultCode::Ok);
    EXPECT_EQ(peer->Battle().Counts().rooms, 1);
    // The break ends the room without any result report, the second way out of a battle.
    ASSERT_EQ(client->Request(629, Msg::GCxOnPvpBattleBreakRequest{}).code, ResultCode::Ok);
    EXPECT_EQ(peer->Battle().Counts().rooms, 0) << "so is a battle left";
}

}  // namespace
