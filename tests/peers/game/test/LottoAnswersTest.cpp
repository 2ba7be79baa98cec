/*
 * Checks the draw lottos through a client: what a draw costs and gives, the daily free draw, the
 * weekly count of draws with its awards, and how a treasure already owned comes as pieces. The
 * tests set the fixture's clock and put tickets into the store by SQL, then judge by the answers
 * and, for treasures, by the rows left behind. The pointer that the lookup of a lotto returns
 * lives only until the next lookup, which shapes how the tests hold on to values.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <string>

#include "AnswersFixture.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::AnswersFixture;
using dm::tests::peers::game::GameClient;

constexpr std::int64_t kDayMs = 86'400'000;
// Ten in the morning UTC of day 20,000 since the epoch, so the next midnight is 20'001 * kDayMs.
constexpr std::int64_t kMorning = 20'000 * kDayMs + 10 * 3'600'000;

// The sample lottos: the common one costs a ticket 437 a draw; the advanced one a ticket 438, with one
// free draw a day, weekly stage loops and stage awards at 10, 30, 60 and 100 draws. A new role holds 3
// common tickets and 500 diamonds; advanced tickets cost 100 diamonds, ten of them 900.
class LottoAnswers : public AnswersFixture
{
protected:
    LottoAnswers() : AnswersFixture("dm-game-lotto", "device-lotto", kMorning) {}
    // Asks for the list of lottos afresh and returns the entry with this id, or null when the
    // answer is of another kind or lacks the id. The pointer leads into the reply kept in state,
    // so the next call of Lotto ends its life; Draw and BuyTickets leave it alone.
    const Msg::SubRoleDrawLottoInfo* Lotto(std::int32_t id)
    {
        state = client->Request(285, Msg::GCxGetRoleDrawLottoRequest{});
        const auto* answer = state.As<Msg::GCxGetRoleDrawLottoReponse>();
        if (answer == nullptr)
        {
            return nullptr;
        }
        for (const auto& info : answer->RoleDrawLottos())
        {
            if (info.LottoId() == id)
            {
                return &info;
            }
        }
        return nullptr;
    }
    GameClient::Reply Draw(std::int32_t lotto, std::int32_t times)
    {
        Msg::GCxRoleDrawLottoRequest request;
        request.SetLottoId(lotto);
        request.SetLottoTimes(times);
        return client->Request(289, request);
    }
    GameClient::Reply BuyTickets(std::int32_t count)
    {
        Msg::GCxRoleBuyDrawLottoCardRequest request;
        request.SetBuyNum(count);
        return client->Request(618, request);
    }

    // A member and not a local of Lotto, because the entry Lotto returns has to outlive the call.
    GameClient::Reply state;
};

TEST_F(LottoAnswers, DrawsSpendTheirTicketsGiveOnePrizeEachAndCountTowardTheStage)
{
    const auto* common = Lotto(1);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->StageLoopEndTime(), 0) << "the common lotto has no stage loop";
    EXPECT_EQ(common->LottoEndTime(), 20'001 * kDayMs) << "announced to end at the next midnight";

    EXPECT_EQ(Draw(1, 10).code, 1001) << "3 tickets do not pay ten draws";
    const auto one = Draw(1, 1);
    ASSERT_EQ(one.code, 0);
    const auto* drawn = one.As<Msg::GCxRoleDrawLottoReponse>();
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->Results().size(), 1U);
    ASSERT_NE(drawn->RewardUnit(), nullptr);
    ASSERT_EQ(drawn->RewardUnit()->Items().size(), 1U);
    EXPECT_EQ(drawn->RewardUnit()->Items()[0].ItemID(), 437);
    EXPECT_EQ(drawn->RewardUnit()->Items()[0].ItemNum(), 2);
    EXPECT_EQ(drawn->NewRoleDrawLotto()->MissGuaranteeTimes(), 1);
    // The prize above was two of the lotto's own tickets, so the role now holds 3 - 1 + 2 = 4.
    // Three draws could be paid for, and the refusal is about the number of draws.
    EXPECT_EQ(Draw(1, 3).code, 4) << "only one or ten draws";
}

TEST_F(LottoAnswers, TheAdvancedLottoGivesOneFreeDrawADayAndItsStageLoopStartsAgainWhenItEnds)
{
    const auto* advanced = Lotto(2);
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(advanced->UsedFreeTimes(), 0);
    EXPECT_EQ(advanced->NextFreeTime(), 20'001 * kDayMs);
    // Copied out because the later calls of Lotto replace the reply that advanced points into.
    const std::int64_t stageEnd = advanced->StageLoopEndTime();
    EXPECT_GT(stageEnd, kMorning);
    // The loop ends on a whole number of weeks since the epoch. Day 20,000 is one past 7 * 2,857 =
    // 19,999, so the first such end after kMorning is day 20,006.
    EXPECT_EQ(stageEnd % (7 * kDayMs), 0);

    ASSERT_EQ(Draw(2, 1).code, 0) << "the free draw needs no ticket";
    EXPECT_EQ(Draw(2, 1).code, 1001) << "no ticket for the second";
    ASSERT_EQ(BuyTickets(10).code, 21) << "500 diamonds do not pay 900";
    // One ticket at 100 diamonds fits into the 500 that the refused purchase must have left.
    ASSERT_EQ(BuyTickets(1).code, 0);
    ASSERT_EQ(Draw(2, 1).code, 0);
    // The free draw and the paid one count, the refused one does not.
    EXPECT_EQ(Lotto(2)->StageLottoTimes(), 2);

    Msg::GCxReceivedDrawLottoStageAwardRequest claim;
    claim.SetLottoId(2);
    claim.SetStageAwardId(1);
    EXPECT_EQ(client->Request(287, claim).code, 3302) << "10 draws are needed";

    // The next day: the free draw is back and, after a restart, the counts are still there.
    now = kMorning + kDayMs;
    Start();
    // The clock was moved before the restart, so the peer comes up in the new day. The free draw
    // follows the day, while the two stage draws belong to the week's loop and remain.
    EXPECT_EQ(Lotto(2)->UsedFreeTimes(), 0);
    EXPECT_EQ(Lotto(2)->StageLottoTimes(), 2);
    // The stage loop over: its draws start again.
    now = stageEnd + 1;
    EXPECT_EQ(Lotto(2)->StageLottoTimes(), 0);
}

TEST_F(LottoAnswers, AStageAwardReachedIsGrantedOnceInItsLoop)
{
    // A plain insert is enough because a new role holds no ticket 438. Ten of the 20 pay the draw
    // below.
    Sql("INSERT INTO items (role_id, item_id, count) VALUES (" + std::to_string(client->RoleId()) +
        ", 438, 20)");
    ASSERT_EQ(Draw(2, 10).code, 0);
    const auto* advanced = Lotto(2);
    ASSERT_NE(advanced, nullptr);
    // A ten-draw counts as ten, which is just what the first stage award needs.
    EXPECT_EQ(advanced->StageLottoTimes(), 10);
    EXPECT_EQ(advanced->UsedFreeTimes(), 0) << "a ten-draw is never free";

    Msg::GCxReceivedDrawLottoStageAwardRequest claim;
    claim.SetLottoId(2);
    claim.SetStageAwardId(1);
    const auto granted = client->Request(287, claim);
    ASSERT_EQ(granted.code, 0);
    const auto* award = granted.As<Msg::GCxReceivedDrawLottoStageAwardReponse>();
    ASSERT_NE(award, nullptr);
    ASSERT_NE(award->RoleDrawLottos(), nullptr);
    EXPECT_EQ(award->RoleDrawLottos()->ReceivedStageAwardIds(), (std::vector<std::int32_t>{1}));
    ASSERT_NE(award->RewardUnit(), nullptr);
    EXPECT_FALSE(award->RewardUnit()->Resources().empty()) << "2000 gold";
    // The same claim in the same loop now gets 2002, unlike the 3302 of an award whose draws are
    // not reached.
    EXPECT_EQ(client->Request(287, claim).code, 2002) << "once a loop";
}

// The advanced lotto's prizes hold the Lantern (treasure item 1009): drawn, the role owns it at its
// initial star and the draw tells it among the treasures; drawn again, it comes as the 20 pieces that
// make one.
TEST_F(LottoAnswers, ADrawnTreasureIsOwnedAtItsInitialStarAndOneOwnedComesAsItsPieces)
{
    // 200 tickets pay for 20 ten-draws, the most the loop below makes, so a draw is not refused
    // for want of tickets.
    Sql("INSERT INTO items (role_id, item_id, count) VALUES (" + Role() + ", 438, 200)");
    int treasures = 0;
    int pieces = 0;
    // Stops after the batch that first brings pieces, since by then both outcomes have been seen.
    for (int tens = 0; tens < 20 && pieces == 0; ++tens)
    {
        const auto reply = Draw(2, 10);
        ASSERT_EQ(reply.code, 0);
        const auto* drawn = reply.As<Msg::GCxRoleDrawLottoReponse>();
        ASSERT_NE(drawn, nullptr);
        for (const auto& result : drawn->Results())
        {
            ASSERT_NE(result.RewardUnit(), nullptr);
            for (const auto& treasure : result.RewardUnit()->Treasures())
            {
                EXPECT_EQ(treasure.TreasureModelID(), 1);
                EXPECT_EQ(treasure.TreasureStarLevel(), 1);
                EXPECT_GT(treasure.TreasureID(), 0);
                ++treasures;
            }
            for (const auto& item : result.RewardUnit()->Items())
            {
                if (item.ItemID() == 1011)
                {
                    // The results are walked in the order listed, so the treasure has to come
                    // before its pieces even when both fall into one ten-draw.
                    EXPECT_EQ(treasures, 1) << "pieces only once the treasure is owned";
                    EXPECT_EQ(item.ItemchangeNum(), 20);
                    ++pieces;
                }
            }
        }
    }
    EXPECT_EQ(treasures, 1);
    EXPECT_GT(pieces, 0) << "the lantern drawn a second time";
    // However often the lantern was drawn, one row stands for it, and the repeat did not raise its
    // star.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM treasures WHERE role_id = " + Role() + " AND model_id = 1"), 1);
    EXPECT_EQ(Query("SELECT star FROM treasures WHERE role_id = " + Role() + " AND model_id = 1"), 1);
}

}  // namespace
