/*
 * Checks the daily missions from list answer to log-out: the timed refresh, pushes, claims,
 * vitality chests and the red dot. Most tests load a list through the gateway first, since pushed
 * records only change missions already listed. The fixture's clock and ticker stand in for real
 * time, so a refresh fires only after the clock is moved and Tick is called. Claims and chest
 * answers are then followed into the task system, the currency system and the event counters.
 */
#include "core/time/TimeStampTicker.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/missions/ILTaskMsg.h"
#include "lobby/missions/ILTaskSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "tests/lobby/activity/ActivityFixture.h"

#include "generated/protocol/commerce.dm.h"

#include <gtest/gtest.h>

namespace dm::tests::activity
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Define::ILEventDefine;
using Quillmere::UI::ILCurrencySystem;
using Quillmere::UI::ILMissionState;
using Quillmere::UI::ILTaskMsg;
using Quillmere::UI::ILTaskSystem;

// These are the request types the gateway is searched for. Each answer below uses the next number:
// 369 is answered with 370, 371 with 372 and 373 with 374.
constexpr std::int32_t kList = 369;
constexpr std::int32_t kClaim = 371;
constexpr std::int32_t kChest = 373;

// The defaults let a test name only the fields it cares about. The countdown is in seconds, while
// the system reports its pending refresh in milliseconds.
struct ListRows
{
    std::vector<ILMissionState> missions;
    std::int64_t countDown = 3600;
    std::vector<std::int32_t> daily;
    std::vector<std::int32_t> weekly;
};

Msg::SubMissionInfo Info(const ILMissionState& m)
{
    Msg::SubMissionInfo info;
    info.SetMissionModelId(m.missionModelId);
    info.SetState(m.state);
    info.SetSchedule(m.schedule);
    return info;
}

class DailyMissions : public ActivityTest
{
protected:
    ILTaskSystem& tasks() { return *ILTaskSystem::Instance(); }
    // Answers the latest list request, so one must have been sent and pumped before. The weekly
    // countdown is always seven times the daily one: 3600 gives 25200.
    void AnswerList(const ListRows& rows)
    {
        Msg::GCxGetDailyMissionListRespond answer;
        for (const ILMissionState& m : rows.missions)
        {
            answer.DailyMissionList().push_back(Info(m));
        }
        answer.SetReplaceRefreshCountDown(rows.countDown);
        answer.SetNextWeekRefreshCountDown(rows.countDown * 7);
        answer.ReceiveDailyVitalityChestIds() = rows.daily;
        answer.ReceiveWeekVitalityChestIds() = rows.weekly;
        gateway->Answer(gateway->Last(kList), 370, answer);
    }
    // Makes the full round trip. Pumping between the two steps is what lets AnswerList find the
    // request.
    void List(const ListRows& rows)
    {
        ILTaskMsg::SendGetDailyMissionListRequest({});
        gateway->Pump();
        AnswerList(rows);
    }
    static void Vitality(std::int64_t daily, std::int64_t weekly)
    {
        ILCurrencySystem::Instance()->ReciveCurrency(kDailyVitality, daily);
        ILCurrencySystem::Instance()->ReciveCurrency(kWeekVitality, weekly);
    }
};

TEST_F(DailyMissions, AListAnswerKeepsOneRefreshPendingAtTheDailyReset)
{
    const int& updates = Count(ILEventDefine::DAILYTASKUPDATE);
    List({.missions = {{1, 0, 2}}, .countDown = 3600});
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(tasks().isOpen());
    // 3600 seconds become 3,600,000 milliseconds, added to the clock at the time of the answer.
    EXPECT_EQ(tasks().PendingRefreshAt(), kNow + 3'600'000);
    EXPECT_EQ(TimeStampTicker::PendingCount(), 1U);

    SetNow(kNow + 60'000);
    List({.missions = {{1, 0, 2}}, .countDown = 120});
    EXPECT_EQ(tasks().PendingRefreshAt(), kNow + 60'000 + 120'000) << "the new countdown replaces the old";
    // The second answer came at 60,000 ms with 120 s to go, so the refresh is due at 180,000 ms.
    // The clock now stands one second past that.
    SetNow(kNow + 60'000 + 121'000);
    // Drops the two earlier list requests, so the count below covers only the refresh at the
    // reset.
    gateway->ClearRequests();
    Tick();
    Tick();  // the first sweep forgets the replaced stamp
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(kList), 1U) << "one refresh at the reset";

    // Both rounds answer the refresh request just sent. A countdown of zero or less must leave
    // nothing pending, which reads as 0.
    for (const std::int64_t countDown : {0LL, -5LL})
    {
        AnswerList({.missions = {{1, 0, 0}}, .countDown = countDown});
        EXPECT_EQ(tasks().PendingRefreshAt(), 0) << countDown;
        EXPECT_EQ(tasks().DailyRefreshSecondsLeft(), 0) << "never a negative countdown";
    }
}

TEST_F(DailyMissions, ACountdownThatKeepsEndingIsNotAskedForEverySecond)
{
    List({.missions = {{1, 0, 0}}, .countDown = 1});
    // A countdown of one second is stretched to the minimum gap; without it the client would ask
    // for the list again every second.
    EXPECT_EQ(tasks().PendingRefreshAt(), kNow + ILTaskSystem::MIN_REFRESH_GAP_MS);
    gateway->ClearRequests();
    for (std::int64_t ms = 1000; ms <= 12'000; ms += 1000)
    {
        SetNow(kNow + ms);
        Tick();
        gateway->Pump();
        // Answers only when a refresh has gone out and none is waiting. The answer sets up the
        // next one, which makes the condition false again until that one fires. Requests are not
        // cleared in the loop, so the count adds up to 2.
        if (gateway->CountOf(kList) > 0 && tasks().PendingRefreshAt() == 0)
        {
            AnswerList({.missions = {{1, 0, 0}}, .countDown = 1});
        }
    }
    EXPECT_EQ(gateway->CountOf(kList), 2U) << "in twelve seconds, at six and at twelve";
}

TEST_F(DailyMissions, PushesClaimsAndChestsReplaceOnlyWhatTheyName)
{
    tasks().SetDailyTasksInfo(std::vector<ILMissionState>{{1, 0, 3}});
    EXPECT_FALSE(tasks().GetDailyTaskInfo().has_value()) << "a push before any list changes nothing";

    List({.missions = {{1, 0, 0}, {2, 0, 0}}});
    // The records come in another order than the list and include the unlisted id 9. The list
    // keeps its own order, 1 then 2, and gains no row.
    const std::vector<ILMissionState> pushed{{2, 0, 1}, {9, 0, 5}, {1, 0, 3}};
    tasks().SetDailyTasksInfo(pushed);
    EXPECT_EQ(*tasks().GetDailyTaskInfo(), (std::vector<ILMissionState>{{1, 0, 3}, {2, 0, 1}}))
        << "an unknown id is skipped and the next record still applies";

    // A refused claim publishes nothing and the mission stays claimable.
    const int& got = Count(ILEventDefine::DAILYTASK_GET);
    ILTaskMsg::SendGetDailyMissionRewardRequest(1, {});
    gateway->Pump();
    // The extra last argument is the refusal code; the accepted answers leave it out.
    gateway->Answer(gateway->Last(kClaim), 372, Msg::GCxGetDailyMissionRewardRespond{}, 3502);
    EXPECT_EQ(got, 0);
    EXPECT_TRUE(tasks().IsClaimable(*tasks().GetDailyTaskInfo(1)));

    int done = 0;
    ILTaskMsg::SendGetDailyMissionRewardRequest(1, [&] { ++done; });
    gateway->Pump();
    Msg::GCxGetDailyMissionRewardRespond claimed;
    // The answer carries the mission's new record, with state 1 for claimed, beside its rewards.
    // One answer therefore updates both the mission list and the currency held.
    claimed.MutableDailyMissionInfo() = Info({1, 1, 3});
    auto& vitality = claimed.MutableRewards().Resources().emplace_back();
    vitality.SetType(kDailyVitality);
    vitality.SetChangeValue(20);
    vitality.SetNewCurValue(20);
    gateway->Answer(gateway->Last(kClaim), 372, claimed);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tasks().GetDailyTaskInfo(1)->state, 1);
    EXPECT_EQ(ILCurrencySystem::Instance()->GetResCount(kDailyVitality), 20);

    const int& chests = Count(ILEventDefine::DAILYTASK_CHEST_GET);
    ILTaskMsg::SendGetMissionVitalityRewardRequest(1, {});
    gateway->Pump();
    Msg::GCxGetMissionVitalityRewardRequest asked;
    // Decodes the request that was sent, to prove that the chest id passed in is the one asked
    // for.
    ASSERT_TRUE(dm::tests::lobby::InProcessGateway::ReadBody(gateway->Last(kChest), asked));
    EXPECT_EQ(asked.VitalityChestID(), 1);
    Msg::GCxGetMissionVitalityRewardRespond opened;
    opened.ReceiveDailyVitalityChestIds() = {1};
    gateway->Answer(gateway->Last(kChest), 374, opened);
    EXPECT_EQ(chests, 1);
    // The currency type picks the list the id is looked up in. Chest 1 is in the daily list only,
    // so the same id is not found under the weekly type.
    EXPECT_TRUE(tasks().IsAlreadyGetReward(1, kDailyVitality));
    EXPECT_FALSE(tasks().IsAlreadyGetReward(1, kWeekVitality));
    EXPECT_FALSE(tasks().IsAlreadyGetReward(1, kDiamond)) << "a type that is no vitality";
}

TEST_F(DailyMissions, TheRedDotShowsForAClaimableMissionOrAnUnopenedReachedChest)
{
    struct Case
    {
        const char* name;
        ListRows list;
        std::int64_t daily;
        std::int64_t weekly;
        bool shows;
    };
    // The rows rest on these limits: mission 1 is not complete at 2, mission 2 is complete at 1,
    // daily chest 1 is reached at 20 vitality and weekly chest 2 at 100. Chest rows use claimed
    // missions or none, so only a chest can light the dot.
    const std::vector<Case> cases{
        {"nothing done", {.missions = {{1, 0, 2}, {2, 0, 0}}}, 0, 0, false},
        {"a mission complete", {.missions = {{1, 0, 2}, {2, 0, 1}}}, 0, 0, true},
        {"complete but claimed", {.missions = {{2, 1, 1}}}, 0, 0, false},
        {"a mission the table lacks", {.missions = {{9, 0, 100}}}, 0, 0, false},
        {"a weekly chest reached", {.missions = {{2, 1, 1}}}, 0, 100, true},
        {"the reached weekly chest opened", {.missions = {{2, 1, 1}}, .weekly = {2}}, 0, 100, false},
        {"the daily chest reached", {.missions = {}}, 20, 0, true},
        {"its id only in the weekly list", {.missions = {}, .weekly = {1}}, 20, 0, true},
        {"every reached chest opened", {.missions = {}, .daily = {1}, .weekly = {2}}, 20, 100, false},
    };
    for (const Case& c : cases)
    {
        List(c.list);
        // Both vitality values are sent in every round, zeros included, because the systems are
        // not reset between cases.
        Vitality(c.daily, c.weekly);
        EXPECT_EQ(tasks().IsShowRedPoint(), c.shows) << c.name;
    }
}

TEST_F(DailyMissions, AJumpToTheTasksAsksForTheListAndALogOutForgetsTheDay)
{
    for (const std::vector<int>& jump : {std::vector<int>{31}, std::vector<int>{7}, std::vector<int>{}})
    {
        // The result is true for all three jumps, even the empty one, so it does not tell whether
        // a request was sent.
        EXPECT_TRUE(tasks().LocateTo(jump, {}));
    }
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(kList), 1U) << "only the task jump asks";

    // Answers the request made by the jump. It loads a mission, an opened chest and a countdown,
    // so that Destroy has all three to forget.
    AnswerList({.missions = {{1, 0, 3}}, .daily = {1}});
    tasks().Destroy();
    EXPECT_FALSE(tasks().GetDailyTaskInfo().has_value());
    EXPECT_FALSE(tasks().IsAlreadyGetReward(1, kDailyVitality));
    EXPECT_EQ(tasks().PendingRefreshAt(), 0);
}

}  // namespace
}  // namespace dm::tests::activity
