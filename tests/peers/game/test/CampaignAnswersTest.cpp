/*
 * Checks level rewards, the start and sweep of chapters and their stamina cost, through a client
 * logged in to a running peer. Reach and AddStamina bring the role into the state a test needs by
 * operator orders, so no battle has to be played. The other helpers send one request and reduce
 * its reply to a code, a balance or a list. Several tests restart the peer or log in again and
 * then repeat a question, which shows that the answer came from stored state.
 */
#include "tests/peers/game/AnswerTable.h"
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/operator.dm.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AnswersFixture.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::AnswersFixture;
using dm::tests::peers::game::GameClient;
namespace ResultCode = dm::tests::peers::game::ResultCode;

// The sample tables: chapter 1 holds levels 1, 2, 3; level 1's normal reward is 200 gold and 5
// diamonds, its hard reward 10 diamonds.
class CampaignAnswers : public AnswersFixture
{
protected:
    // The second argument is the device token. A test that logs in again has to use the same token
    // to meet the same role.
    CampaignAnswers() : AnswersFixture("dm-game-peer-campaign", "campaign-device") {}
    using AnswersFixture::Start;  // a restart, beside the start of a chapter below
    // Sets the furthest chapter and level of one chapter type: 1 for normal chapters, 2 for hard
    // ones. The level given is the one the role stands at, not one it has passed: after Reach(1,
    // 1, 2) the reward of level 1 can be collected and that of level 2 cannot. A failed ASSERT
    // leaves this helper but not the test that called it.
    void Reach(int type, int chapter, int level)
    {
        Msg::GMxOrderChangeRoleCheckPointRequest order;
        order.SetRoleId(client->RoleId());
        order.SetChapterType(type);
        order.SetTargetMaxChapterNum(chapter);
        order.SetTargetMaxLevelNum(level);
        ASSERT_EQ(client->Request(425, order).As<Msg::GMxOrderChangeRoleCheckPointResponse>()->ResultType(),
                  0);
    }
    // Returns the code and leaves its judgement to the caller, because most calls expect a
    // refusal. The reward and the change of balances are checked here when the claim is granted.
    std::int32_t Collect(int level, int type)
    {
        Msg::GCxReceiveCompletionAwardOfCheckPointRequest request;
        request.SetLevelId(level);
        request.SetCheckpointType(type);
        const auto reply = client->Request(314, request);
        if (const auto* answer = reply.As<Msg::GCxReceiveCompletionAwardOfCheckPointResponse>();
            answer != nullptr && reply.code == ResultCode::Ok)
        {
            EXPECT_NE(answer->RewardUnit(), nullptr);
            EXPECT_NE(answer->ChangeInfo(), nullptr);
        }
        return reply.code;
    }
    std::int64_t Stamina()
    {
        const auto reply = client->Request(327, Msg::GCxRoleStrengthInfoRequest{});
        const auto* answer = reply.As<Msg::GCxRoleStrengthInfoResponse>();
        // With no usable answer the result is -1, which cannot be taken for an empty balance of 0.
        return answer != nullptr && answer->StrengthInfo() != nullptr ? answer->StrengthInfo()->NewCurValue()
                                                                      : -1;
    }
    // Stamina is handed out as an item, by the id in the peer's tables. The count may be negative,
    // which takes stamina away.
    void AddStamina(std::int64_t count)
    {
        Msg::GMxOrderAddItemRequest order;
        order.SetRoleId(client->RoleId());
        order.SetItemId(peer->Data().Stamina().item);
        order.SetNum(static_cast<std::int32_t>(count));
        ASSERT_EQ(client->Request(253, order).As<Msg::GMxOrderAddItemRespond>()->ResultType(), 0);
    }
    // This overload would hide the base's Start() without the using-declaration above, and the
    // restarts in the tests would not compile.
    std::int32_t Start(int type, int chapter)
    {
        Msg::GCxStartCheckPointRequest request;
        request.SetCheckPointType(type);
        request.SetChapterNum(chapter);
        return client->Request(316, request).code;
    }
    std::int32_t Sweep(int type, int chapter)
    {
        Msg::GCxCleanOutCheckPointRequest request;
        request.SetCheckPointType(type);
        request.SetChapterNum(chapter);
        return client->Request(636, request).code;
    }
    // Returns the levels whose reward was collected, from the hard or the normal list. The result
    // is a copy because the reply ends with this call. An unreadable answer records a failure as
    // well as giving an empty list, so a test that expects an empty list cannot pass by accident.
    std::vector<std::int32_t> Received(bool hard)
    {
        const auto reply = client->Request(310, Msg::GCxGettCheckPointRequest{});
        const auto* answer = reply.As<Msg::GCxGettCheckPointResponse>();
        if (answer == nullptr || answer->CheckPointInfo() == nullptr)
        {
            ADD_FAILURE() << "no progress answer";
            return {};
        }
        return hard ? answer->CheckPointInfo()->ReceivedHardAwardIds()
                    : answer->CheckPointInfo()->ReceivedAwardIds();
    }
};

TEST_F(CampaignAnswers, ALevelRewardIsGrantedOnceEarnedAndOnlyOnceAcrossARestart)
{
    EXPECT_EQ(Collect(1, 1), ResultCode::BadValue) << "not earned before any progress";
    Reach(1, 1, 2);
    // The rows run in order on one role: the second repeats the first and must find it collected.
    // Level 2 is where the role stands, hard level 1 has no hard progress behind it, 999 is not in
    // the tables and 7 is no chapter type.
    const struct
    {
        int level;
        int type;
        std::int32_t code;
    } cases[] = {
        {1, 1, ResultCode::Ok},       {1, 1, ResultCode::LimitReached},   {2, 1, ResultCode::BadValue},
        {1, 2, ResultCode::BadValue}, {999, 1, ResultCode::UnknownThing}, {1, 7, ResultCode::BadValue},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Collect(c.level, c.type), c.code) << c.level << "/" << c.type;
    }
    // The five refused claims leave no entry, and the level appears once.
    EXPECT_EQ(Received(false), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(Received(true).empty());
    Start();
    EXPECT_EQ(Received(false), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Collect(1, 1), ResultCode::LimitReached);
}

// The duplicate check is keyed on the level: a level whose id differs from its chapter type (level 2 of
// the normal chapters, level 1 of the hard ones) is granted once too.
TEST_F(CampaignAnswers, ALevelRewardWhoseIdIsNotItsChapterTypeIsGrantedOnce)
{
    // For level 1 of type 1 both numbers are equal, so a check that compared the wrong one would
    // still pass. The pairs (2, 1) and (1, 2) tell them apart.
    Reach(1, 1, 3);
    Reach(2, 1, 2);
    const struct
    {
        int level;
        int type;
        std::int32_t code;
    } cases[] = {
        {2, 1, ResultCode::Ok},
        {2, 1, ResultCode::LimitReached},
        {1, 2, ResultCode::Ok},
        {1, 2, ResultCode::LimitReached},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Collect(c.level, c.type), c.code) << c.level << "/" << c.type;
    }
    EXPECT_EQ(Received(false), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(Received(true), (std::vector<std::int32_t>{1}));
}

TEST_F(CampaignAnswers, AChapterStartsOnceReachedAndASweepIsDoubledOnceForAChapterBehind)
{
    // Unlike the Start helper, this looks into the answer: a started battle must name the chapter
    // asked for, a room and at least one skill series. The null checks stand before the reads that
    // depend on them.
    const auto start = [this](int type, int chapter)
    {
        Msg::GCxStartCheckPointRequest request;
        request.SetCheckPointType(type);
        request.SetChapterNum(chapter);
        const auto reply = client->Request(316, request);
        const auto* answer = reply.As<Msg::GCxStartCheckPointResponse>();
        if (reply.code == ResultCode::Ok)
        {
            EXPECT_TRUE(answer != nullptr && answer->ChangeInfo() != nullptr &&
                        answer->ChangeInfo()->CurBattleInfo() != nullptr &&
                        answer->ChangeInfo()->CurBattleInfo()->BattleChapterNum() == chapter &&
                        !answer->RoleBattleInfo()->BattleRoomId().empty() &&
                        !answer->RoleBattleInfo()->SkillSeriesIds().empty());
        }
        return reply.code;
    };
    const auto sweep = [this](int type, int chapter)
    {
        Msg::GCxCleanOutCheckPointRequest request;
        request.SetCheckPointType(type);
        request.SetChapterNum(chapter);
        return client->Request(636, request).code;
    };
    // Requests 312 and 631 are two ways to double the same pending reward, so using one uses up
    // the other.
    const auto twice = [this](int id)
    {
        if (id == 312)
        {
            return client->Request(312, Msg::GCxReceiveBattleAwardOfCheckPointRequest{}).code;
        }
        return client->Request(631, Msg::GCxCheckPointFreeDoubleBonusRequest{}).code;
    };
    EXPECT_EQ(start(1, 0), ResultCode::Ok) << "the tutorial";
    EXPECT_EQ(start(2, 0), ResultCode::BadValue);
    EXPECT_EQ(start(1, 1), ResultCode::BadValue) << "not reached";
    EXPECT_EQ(start(1, 99), ResultCode::UnknownThing);
    EXPECT_EQ(sweep(1, 1), ResultCode::BadValue);
    EXPECT_EQ(twice(312), ResultCode::BadValue) << "nothing to double";
    Reach(1, 2, 1);
    EXPECT_EQ(start(1, 1), ResultCode::Ok);
    EXPECT_EQ(start(1, 2), ResultCode::Ok);
    // A chapter can be started up to the furthest one but swept only below it. With the role at
    // chapter 2, starting 2 works, sweeping 2 is refused and sweeping 1 works.
    EXPECT_EQ(sweep(1, 2), ResultCode::BadValue) << "the furthest chapter is not swept";
    EXPECT_EQ(sweep(3, 1), ResultCode::BadValue);
    EXPECT_EQ(sweep(1, 1), ResultCode::Ok);
    EXPECT_EQ(twice(631), ResultCode::Ok);
    EXPECT_EQ(twice(312), ResultCode::BadValue) << "a reward doubles once";
    // A new sweep brings a new reward to double. It is left pending over the restart, so the last
    // claim can succeed only if the store kept it.
    EXPECT_EQ(sweep(1, 1), ResultCode::Ok);
    Start();
    EXPECT_EQ(twice(312), ResultCode::Ok) << "kept across a restart";
}

// Skipping the novice guide skips its tutorial battle: the role starts on chapter 1, and progress beyond it
// is kept at later log-ins.
TEST_F(CampaignAnswers, ALogInThatSkipsTheGuideStartsARoleInTheTutorialOnChapterOne)
{
    // Gives the furthest chapter and level as a pair, or {-1, -1} without a usable answer, which
    // differs from the tutorial's {0, 0}.
    const auto reached = [this]
    {
        const auto reply = client->Request(310, Msg::GCxGettCheckPointRequest{});
        const auto* answer = reply.As<Msg::GCxGettCheckPointResponse>();
        return answer != nullptr && answer->CheckPointInfo() != nullptr
                   ? std::pair{answer->CheckPointInfo()->MaxChapterNum(),
                               answer->CheckPointInfo()->MaxLevelNum()}
                   : std::pair{-1, -1};
    };
    EXPECT_EQ(reached(), (std::pair{0, 0})) << "a guided role begins in the tutorial";
    EXPECT_EQ(Start(1, 1), ResultCode::BadValue);
    client->Disconnect();
    // The flag is set between the two connections because it takes effect at the log-in that
    // follows.
    client->skipGuide = true;
    ASSERT_TRUE(client->LogIn("campaign-device"));
    EXPECT_EQ(reached(), (std::pair{1, 1}));
    EXPECT_EQ(Start(1, 1), ResultCode::Ok);
    Reach(1, 2, 3);
    client->Disconnect();
    // The flag is still set at this log-in. The jump to chapter 1 must therefore apply to a role
    // in the tutorial alone, or {2, 3} would fall back to {1, 1}.
    ASSERT_TRUE(client->LogIn("campaign-device"));
    EXPECT_EQ(reached(), (std::pair{2, 3})) << "progress past the tutorial stays";
}

TEST_F(CampaignAnswers, AChapterOrItsSweepCostsItsStaminaPushedToTheClientAndIsRefusedWhenShort)
{
    const auto& rules = peer->Data().Stamina();
    ASSERT_GT(rules.chapterCost, 0);
    // Listening starts before the chapter does, so that its push is recorded.
    client->Listen(326);
    const std::int64_t held = Stamina();
    ASSERT_GE(held, rules.chapterCost) << "the seed's role can play";
    // Opens chapters 1 and 2 for starting and chapter 1 for sweeping, so the refusals at the end
    // come from stamina and not from progress.
    Reach(1, 2, 1);
    EXPECT_EQ(Start(1, 0), ResultCode::Ok);
    EXPECT_EQ(Stamina(), held) << "the tutorial is free";
    EXPECT_EQ(Start(1, 2), ResultCode::Ok);
    const std::int64_t left = held - rules.chapterCost;
    EXPECT_EQ(Stamina(), left);
    ASSERT_TRUE(client->RunUntil([&] { return !client->Pushes(326).empty(); }));
    const auto* pushed = dynamic_cast<const Msg::GCxRoleRefreshStrengthInfoEvent*>(
        client->Pushes(326).back().MessageBody.get());
    ASSERT_TRUE(pushed != nullptr && pushed->ResourceInfo() != nullptr &&
                pushed->NewRefreshInfo() != nullptr);
    ASSERT_EQ(pushed->ResourceInfo()->Resources().size(), 1u);
    EXPECT_EQ(pushed->ResourceInfo()->Resources()[0].Type(), rules.type);
    EXPECT_EQ(pushed->ResourceInfo()->Resources()[0].ChangeValue(), -rules.chapterCost);
    EXPECT_EQ(pushed->ResourceInfo()->Resources()[0].NewCurValue(), left);
    EXPECT_GT(pushed->NewRefreshInfo()->LastStlatementStrengthTime(), 0) << "the timing goes with it";

    // One short: both refused with nothing taken; exactly the cost: taken to nothing.
    AddStamina(rules.chapterCost - 1 - left);
    // The order above brings the balance to one below the cost, whatever was left. With a cost of
    // 5 and 20 held, 15 are left, the order adds 5 - 1 - 15 = -11 and 4 remain.
    constexpr std::int32_t kNoStamina = 3000;
    EXPECT_EQ(Start(1, 1), kNoStamina);
    EXPECT_EQ(Sweep(1, 1), kNoStamina);
    EXPECT_EQ(Stamina(), rules.chapterCost - 1);
    // One more makes the balance equal to the cost. The sweep must accept that and leave exactly
    // 0.
    AddStamina(1);
    EXPECT_EQ(Sweep(1, 1), ResultCode::Ok);
    EXPECT_EQ(Stamina(), 0);
}

}  // namespace
