/*
 * Checks the growth fund: which stages are on offer, which rows the role has reached, and when a
 * row's common and advanced rewards can be claimed. Progress writes straight into the peer's
 * store, while Growth and Claim ask as a client does, so the answers have to follow the stored
 * chapters. A store purchase granted by the peer then opens the advanced rewards of its stage.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/peers/game/answers/Answers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/commerce.dm.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "AnswersFixture.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::AnswersFixture;
using dm::tests::peers::game::GameClient;
using dm::tests::peers::game::StorePurchase;

// The sample growth fund: stage 1 rows 1 (chapter 1 passed) and 2 (level 1-2 passed), stage 2 row 3
// (league rank 2, which the peer never grants); stage 1 sells as "growth_fund_1".
class FundAnswers : public AnswersFixture
{
protected:
    FundAnswers() : AnswersFixture("dm-game-fund", "device-fund") {}
    // The role's furthest normal chapter and level.
    void Progress(int chapter, int level)
    {
        // The upsert works whether or not the role has a row for normal chapters yet, and a second
        // call replaces the first.
        Sql("INSERT INTO chapters (role_id, chapter_type, max_chapter, max_level) VALUES (" + Role() +
            ", 1, " + std::to_string(chapter) + ", " + std::to_string(level) +
            ") ON CONFLICT (role_id, chapter_type) DO UPDATE SET max_chapter = "
            "excluded.max_chapter, max_level = excluded.max_level");
    }
    // Fetches the fund list and returns its entry of type 1, or null without an answer or such an
    // entry. The pointer leads into the list member, which the next call overwrites, so a result
    // must not be used after Growth is called again.
    const Msg::SubRoleFundInfo* Growth()
    {
        Msg::GCxGetAllFundInfoRequest request;
        request.SetType(0);
        list = client->Request(428, request);
        const auto* answer = list.As<Msg::GCxGetAllFundInfoResponse>();
        if (answer == nullptr)
        {
            return nullptr;
        }
        for (const auto& info : answer->SubRoleFundInfoList())
        {
            if (info.Type() == 1)
            {
                return &info;
            }
        }
        return nullptr;
    }
    // The advanced flag chooses between the two rewards of a row. The whole reply is returned, so
    // a caller can read the code of a refusal or the body of a grant.
    GameClient::Reply Claim(int fundId, bool advanced, int type = 1)
    {
        Msg::GCxGetFundRewardRequest request;
        request.SetType(type);
        request.SetFundId(fundId);
        request.SetIsAdvance(advanced);
        return client->Request(430, request);
    }

    GameClient::Reply list;
};

TEST_F(FundAnswers, EveryStageIsOpenAndARowCountsOnceItsConditionHolds)
{
    const auto* fresh = Growth();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->CanShowIds(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(fresh->BuyStageIds().empty());
    EXPECT_TRUE(fresh->InfoList().empty());
    // Standing at 2-1 puts chapter 1 behind the role and with it level 1-2, so rows 1 and 2 count.
    // Row 3 asks for a league rank and stays out.
    Progress(2, 1);
    const auto* later = Growth();
    ASSERT_NE(later, nullptr);
    ASSERT_EQ(later->InfoList().size(), 2U) << "chapter 1 and level 1-2 behind the role";
    EXPECT_EQ(later->InfoList()[0].FundId(), 1);
    EXPECT_EQ(later->InfoList()[0].RewardStatus(), 0);
}

TEST_F(FundAnswers, EachRewardIsClaimedOnceTheAdvancedOneOnlyInABoughtStage)
{
    Progress(2, 1);
    struct Case
    {
        const char* what;
        int fundId;
        bool advanced;
        int type;
        std::int32_t code;
    };
    // The order matters: the advanced claim is refused while the common reward is still open, and
    // the last row repeats a claim that the row before it made.
    const std::vector<Case> before{
        {"a row not reached", 3, false, 1, 4300},
        {"a row the table lacks", 77, false, 1, 3703},
        {"a row of another type", 1, false, 2, 3703},
        {"the advanced reward of an unbought stage", 1, true, 1, 4301},
        {"the common reward", 1, false, 1, 0},
        {"the common reward again", 1, false, 1, 4302},
    };
    for (const Case& c : before)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Claim(c.fundId, c.advanced, c.type).code, c.code);
    }

    client->Listen(432);
    // The purchase is handed to the peer directly, without a request from the client, which learns
    // of the bought stage from push 432.
    EXPECT_EQ(peer->GrantStorePurchase(client->RoleId(), StorePurchase{"growth_fund_1", "GPA.7", "token-7"}),
              StorePurchase::kVerified);
    ASSERT_TRUE(client->RunUntil([&] { return client->Pushes(432).size() == 1; }));
    const auto* change =
        dynamic_cast<const Msg::GCxSyncFundChangeEvent*>(client->Pushes(432)[0].MessageBody.get());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->BuyStageIds(), std::vector<std::int32_t>{1});

    // This is the claim refused with 4301 above. Row 1's common reward is already taken, which
    // does not stand in the way of the advanced one.
    const auto granted = Claim(1, true);
    ASSERT_EQ(granted.code, 0);
    const auto* answer = granted.As<Msg::GCxGetFundRewardResponse>();
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(answer->StatusInfo(), nullptr);
    EXPECT_EQ(answer->StatusInfo()->RewardStatus(), 3);
    ASSERT_NE(answer->Rewards(), nullptr);
    EXPECT_EQ(answer->Rewards()->Resources().size(), 1U) << "20 diamonds";
    EXPECT_EQ(Claim(1, true).code, 4302);
    const auto* after = Growth();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->BuyStageIds(), std::vector<std::int32_t>{1});
    // The status went from 0, with nothing claimed, to 3 with both rewards taken. The new list
    // must agree with the answer to the claim.
    EXPECT_EQ(after->InfoList()[0].RewardStatus(), 3);
}

}  // namespace
