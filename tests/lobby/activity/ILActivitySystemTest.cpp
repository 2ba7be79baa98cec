/*
 * Drives the activity system and its badges with hand-built server messages and a clock the tests
 * move themselves, then reads back the tabs, records, stamps and requests that follow. Activity
 * lists go straight into the system, while claims, end checks and month-card states pass through
 * the in-process gateway, which counts requests by message number. Timed behaviour needs a fixed
 * order: set the clock, run Tick() so the once-a-second lists see it, then Pump() before counting
 * requests. The system is a singleton, so a later list or state in a test acts on what the earlier
 * ones left.
 */
#include "core/events/EventsManager.h"

#include "lobby/activity/ILActivityBadges.h"
#include "lobby/activity/ILActivityMsg.h"
#include "lobby/activity/ILActivitySystem.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "tests/lobby/activity/ActivityFixture.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/commerce.dm.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace dm::tests::activity
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILActivitySystem;

constexpr std::int64_t kDay = 86'400'000;
// 1 January 2027, 10:00 UTC: the first day of a month.
constexpr std::int64_t kFirstOfMonth = 1'798'797'600'000;

// One row of a list or finish answer; the defaults give an end time of 0 and no sign-in record.
struct Listed
{
    std::int32_t id = 0;
    std::int64_t end = 0;
    // The progress (days claimed so far) comes first, then the time of the last claim in
    // milliseconds.
    std::optional<std::pair<std::int32_t, std::int64_t>> signin;
};

void Fill(Msg::SubRoleActivityInfo& info, const Listed& row)
{
    info.SetActivityId(row.id);
    info.SetActivityEndTime(row.end);
    // MutableSigninInfo() is called just for rows that carry a record, so a row without one leaves
    // that part of the message untouched.
    if (row.signin)
    {
        info.MutableSigninInfo().SetCurSigninProgress(row.signin->first);
        info.MutableSigninInfo().SetLastSigninTime(row.signin->second);
    }
}

class Activities : public ActivityTest
{
protected:
    ILActivitySystem& activities() { return *ILActivitySystem::Instance(); }
    // Hands the answer to the system directly and not through the gateway, so its effect is there
    // on return with no Pump(). Tests that do not study the zero hour pass one a day ahead, which
    // keeps it from falling due while they run.
    void List(const std::vector<Listed>& rows, std::int64_t nextZero)
    {
        Msg::GCxAllRoleActivityResponse answer;
        for (const Listed& row : rows)
        {
            Fill(answer.Activities().emplace_back(), row);
        }
        answer.SetNextGreenwichZeroHourTime(nextZero);
        activities().ReciveAllRoleActivityResponse(answer);
    }
    // Keeps the order of the view list, so comparing the result checks the sorting as well as the
    // set of tabs.
    std::vector<std::int32_t> Tabs()
    {
        std::vector<std::int32_t> ids;
        for (const ILActivityCfg* row : activities().activityviewlist())
        {
            ids.push_back(row->ID);
        }
        return ids;
    }
};

TEST_F(Activities, EachActivityIsOneTabLargerOrderFirstAndRowsWithoutAPageOrTableRowAreLeftOut)
{
    // Sign-in is always shown and listed too (twice); 4 has no page, 77 no table row.
    List({{1, 5}, {3, 5}, {1, 6}, {4, 5}, {77, 5}}, kNow + kDay);
    EXPECT_EQ(Tabs(), (std::vector<std::int32_t>{1, 3}));
    ASSERT_NE(activities().GetSingleActivityInfos(1), nullptr);
    EXPECT_EQ(activities().GetSingleActivityInfos(1)->activityEndTime, 6);
    // Five rows leave four records, because the second row for 1 replaces the first (end 6, not
    // 5). The records of 4 and 77 are kept although neither gets a tab.
    EXPECT_EQ(activities().infos().size(), 4U);

    // A start push adds a tab once; an end push for an always-shown one keeps its tab.
    const std::vector<Quillmere::UI::ILActivityRecord> card{{2, 0, 9, std::nullopt}};
    activities().UpdateActivityInfos(true, card);
    activities().UpdateActivityInfos(true, card);
    // The new tab is sorted in between 1 and 3, not appended.
    EXPECT_EQ(Tabs(), (std::vector<std::int32_t>{1, 2, 3}));
    const std::vector<Quillmere::UI::ILActivityRecord> signin{{1, 0, 6, std::nullopt}};
    activities().UpdateActivityInfos(false, signin);
    activities().UpdateActivityInfos(false, signin);
    EXPECT_EQ(Tabs(), (std::vector<std::int32_t>{1, 2, 3}));
    // The tab stays but its record is gone, so a shown tab does not imply a record:
    // GetSingleActivityInfos() must be checked for null.
    EXPECT_EQ(activities().GetSingleActivityInfos(1), nullptr);

    // No list at all: only the always-shown tab, and the zero-hour clock still armed.
    List({}, kNow + kDay);
    // Tabs 2 and 3 are gone, so a list replaces the earlier state and does not add to it.
    EXPECT_EQ(Tabs(), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(activities().isOpen());
}

TEST_F(Activities, AZeroHourAlreadyPastIsAskedAtMostOnceInFiveSeconds)
{
    // The stamp is a day behind the clock, so the first tick already finds it due.
    List({}, kNow - kDay);
    for (int second = 0; second < 12; ++second)
    {
        SetNow(kNow + second * 1000);
        Tick();
        gateway->Pump();
        // Each answer names a past zero hour again, so the clock would be due at once and the
        // five-second spacing alone holds back the next question. After the one at 10 s the next
        // would fall at 15 s, beyond the loop's last second, 11.
        if (gateway->CountOf(357) > 0 && second % 5 == 0)
        {
            Msg::GCxActivitygreenwichZeroResponse past;
            past.SetNextGreenwichZeroHourTime(kNow - kDay);
            gateway->Answer(gateway->Last(357), 358, past);
            gateway->Pump();
        }
    }
    // At 0, 5 and 10 s, not every second.
    EXPECT_EQ(gateway->CountOf(357), 3U);
}

TEST_F(Activities, EndsOtherThanTheTablesGoOutTogetherOnceTheEarliestHasPassed)
{
    const std::int64_t t1 = kNow + 10'000;
    const std::int64_t t2 = kNow + 60'000;
    List({{2, t2}, {3, t1}}, kNow + kDay);
    EXPECT_TRUE(activities().endTimeIsHave());
    // Despite its name, latestEndTime() holds the earliest end still waited for, plus the margin:
    // with ends 10 s and 60 s ahead it is built on the 10 s one, although that row is listed
    // second.
    EXPECT_EQ(activities().latestEndTime(), t1 + ILActivitySystem::CLOCK_MARGIN_MS);

    // Two seconds past the end still lies within the margin; three seconds does not.
    SetNow(t1 + 2'000);
    Tick();
    EXPECT_EQ(gateway->CountOf(359), 0U);
    SetNow(t1 + 3'000);
    Tick();
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(359), 1U);
    // The question names both activities, though 2 still has 47 s to run when it is sent 13 s into
    // the test.
    Msg::GCxRoleFinishActivityRequest asked;
    ASSERT_TRUE(lobby::InProcessGateway::ReadBody(gateway->Last(359), asked));
    EXPECT_EQ(asked.ActivityIds(), (std::vector<std::int32_t>{2, 3}));

    // The server ends the first and keeps the second: the clock waits for the second.
    Msg::GCxRoleFinishActivityResponse answer;
    // The answer gives the ends anew: 3 comes back with one already behind the clock and loses its
    // tab, 2 with one still ahead and keeps it.
    Fill(answer.FinishActivities().emplace_back(), {3, t1});
    Fill(answer.FinishActivities().emplace_back(), {2, t2});
    gateway->Answer(gateway->Last(359), 360, answer);
    gateway->Pump();
    EXPECT_EQ(Tabs(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(activities().endTimeIsHave());
    EXPECT_EQ(activities().latestEndTime(), t2 + ILActivitySystem::CLOCK_MARGIN_MS);
}

TEST_F(Activities, ASignInDayIsClaimableOnceAUtcDateWhateverTheDayOfTheMonth)
{
    struct Case
    {
        const char* what;
        std::int64_t now;
        std::optional<std::pair<std::int32_t, std::int64_t>> signin;
        bool claimable;
    };
    // The clock stands at 10:00 UTC, so a claim an hour earlier shares the date and blocks, while
    // one 24 hours earlier does not. 31 days before 1 January is 1 December: the day number is 1
    // both times, yet the dates differ and the claim is open. Progress 7 leaves no day to claim,
    // even though the last one was taken yesterday.
    const Case cases[] = {
        {"never claimed, on the 1st of a month", kFirstOfMonth, std::nullopt, true},
        {"day 2 claimed earlier today", kFirstOfMonth, std::pair{2, kFirstOfMonth - 3'600'000}, false},
        {"day 2 claimed yesterday", kFirstOfMonth, std::pair{2, kFirstOfMonth - kDay}, true},
        {"day 2 claimed on the 1st of last month", kFirstOfMonth, std::pair{2, kFirstOfMonth - 31 * kDay},
         true},
        {"all seven claimed", kFirstOfMonth, std::pair{7, kFirstOfMonth - kDay}, false},
    };
    for (const Case& c : cases)
    {
        SetNow(c.now);
        // Each case lists activity 1 afresh, so its sign-in record takes the place of the previous
        // case's.
        List({{1, 0, c.signin}}, c.now + kDay);
        EXPECT_EQ(activities().IsHaveCanGetReward(), c.claimable) << c.what;
    }
}

TEST_F(Activities, AClaimAnswerTakesTheNewRecordAndTellsTheBadges)
{
    // Counting starts before the list arrives, so the single publication expected below also shows
    // that a list alone does not publish this event.
    int& claimed = Count(Quillmere::Define::ILEventDefine::SEVENSIGNIN_REWARDGET);
    List({{1, 0, std::nullopt}}, kNow + kDay);
    Quillmere::UI::ILActivityMsg::SendGCxRoleSigninRequestRequest(1, {});
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(345), 1U);
    Msg::GCxRoleSigninResponse answer;
    answer.MutableSigninInfo().SetCurSigninProgress(1);
    // The claim is stamped with the test's own clock, so it falls on today's UTC date and closes
    // the claim checked at the end.
    answer.MutableSigninInfo().SetLastSigninTime(kNow);
    gateway->Answer(gateway->Last(345), 346, answer);
    gateway->Pump();
    EXPECT_EQ(claimed, 1);
    ASSERT_TRUE(activities().GetSingleActivityInfos(1)->signinInfo.has_value());
    EXPECT_EQ(activities().GetSingleActivityInfos(1)->signinInfo->curSigninProgress, 1);
    EXPECT_FALSE(activities().IsHaveCanGetReward());
}

}  // namespace
}  // namespace dm::tests::activity

namespace dm::tests::activity
{
namespace
{

TEST_F(Activities, TheBadgesWaitForTheStartUpDataThenFollowTheSignIn)
{
    auto provider = std::make_shared<Quillmere::UI::ILActivityBadges>();
    Quillmere::UI::ReddotManager::RegisterIReddot({provider});
    Quillmere::UI::ReddotManager::CreateTree();
    List({{1, 0, std::nullopt}}, kNow + kDay);
    // An unclaimed day is already listed here, so the 0 comes from the start-up data not being in
    // yet, not from a lack of anything to claim.
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::ILEventDefine::SEVENSIGNIN_REWARDGET);
    EXPECT_EQ(Quillmere::UI::ILReddotManager::GetReddotNum(210101), 0) << "before the start-up data";
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::ILEventDefine::RECIVE_ALL_PREDATA);
    EXPECT_EQ(Quillmere::UI::ILReddotManager::GetReddotNum(210101), 1);
    // Node 21 sums its branches. The count of 2102 is read and not written as a number, so the
    // check holds whatever that branch reports.
    EXPECT_EQ(Quillmere::UI::ILReddotManager::GetReddotNum(21),
              1 + Quillmere::UI::ILReddotManager::GetReddotNum(2102));
    // A claim answer clears it; the month card and funds count only through their features' rules.
    List({{1, 0, std::pair{1, kNow}}}, kNow + kDay);
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::ILEventDefine::SEVENSIGNIN_REWARDGET);
    EXPECT_EQ(Quillmere::UI::ILReddotManager::GetReddotNum(210101), 0);
    EXPECT_EQ(Quillmere::UI::ILReddotManager::GetReddotNum(210102), 0);
    Quillmere::UI::ILActivityBadges::monthCardRule = [] { return true; };
    Quillmere::Core::EventsManager::Publish("MonthcardDataUpdate");
    EXPECT_EQ(Quillmere::UI::ILReddotManager::GetReddotNum(210102), 1);
    // The rule is static and would outlive this test, leaving the month-card badge lit for later
    // ones. The checks above are EXPECTs, which do not leave the test on failure, so this clean-up
    // still runs.
    Quillmere::UI::ILActivityBadges::monthCardRule = {};
    provider->Destroy();
    Quillmere::UI::ReddotManager::Destroy();
}

// The flag and the record are independent, so a test can build a card without its record or a
// record whose card has ended.
Msg::GCxGetRoleMonthCardInfoResponse CardState(bool have,
                                               std::optional<Quillmere::UI::ILMonthCardRecord> record)
{
    Msg::GCxGetRoleMonthCardInfoResponse state;
    state.SetHaveMonthCard(have);
    if (record)
    {
        auto& sub = state.MutableSubMonthCardInfo();
        sub.SetFinishTime(record->finishTime);
        sub.SetCurDayCount(record->curDayCount);
        sub.SetNextRefreshTime(record->nextRefreshTime);
    }
    return state;
}

TEST_F(Activities, AMonthCardStateArmsOnlyTheStampsAheadAndOpensTheBadgeWhileTheDayIsUnclaimed)
{
    const auto margin = ILActivitySystem::MONTHCARD_MARGIN_MS;
    struct Case
    {
        const char* what;
        bool have;
        std::optional<Quillmere::UI::ILMonthCardRecord> record;
        // A stamp of 0 means that nothing is armed.
        std::int64_t refreshStamp;
        std::int64_t endStamp;
        bool open;
    };
    // Each stamp is the record's time plus the margin, kept only if that lies after the clock. A
    // reset at kNow - margin gives exactly kNow and so 0, while the same card's end a day ahead is
    // still armed. The badge opens for a held card whose day count is 0, or whose record is
    // absent.
    const std::vector<Case> cases{
        {"no card", false, std::nullopt, 0, 0, false},
        {"a card without its record", true, std::nullopt, 0, 0, true},
        {"both ahead, day open",
         true,
         {{kNow + 10 * kDay, 0, kNow + 3'000}},
         kNow + 3'000 + margin,
         kNow + 10 * kDay + margin,
         true},
        {"day claimed",
         true,
         {{kNow + 10 * kDay, 1, kNow + 3'000}},
         kNow + 3'000 + margin,
         kNow + 10 * kDay + margin,
         false},
        // The stamp plus its margin must lie ahead: exactly now is not.
        {"reset just past", true, {{kNow + kDay, 0, kNow - margin}}, 0, kNow + kDay + margin, true},
        {"ended a day ago", false, {{kNow - kDay, 0, kNow - kDay}}, 0, 0, false},
    };
    int& updates = Count("MonthcardDataUpdate");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int before = updates;
        // The state arrives unasked and has taken effect when Push() returns. The cases share one
        // system, so those expecting 0 after an armed case also show that a new state disarms the
        // old stamps.
        gateway->Push(451, CardState(c.have, c.record));
        EXPECT_EQ(activities().haveMonthCard(), c.have);
        EXPECT_EQ(activities().subMonthCardInfo(), c.record);
        EXPECT_EQ(activities().monthCardRefreshStamp(), c.refreshStamp);
        EXPECT_EQ(activities().monthCardEndStamp(), c.endStamp);
        EXPECT_EQ(activities().MonthCardRewardOpen(), c.open);
        EXPECT_EQ(updates, before + 1);
    }
}

TEST_F(Activities, AMonthCardStampAsksOnceAndARefusedAskIsRepeatedAtMostOnceInFiveSeconds)
{
    gateway->Push(451, CardState(true, Quillmere::UI::ILMonthCardRecord{kNow + 30 * kDay, 1, kNow + 1'000}));
    const std::int64_t due = kNow + 1'000 + ILActivitySystem::MONTHCARD_MARGIN_MS;
    SetNow(due - 1);
    Tick();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(450), 0U);
    // The server refuses every ask: once each five seconds, not each second.
    for (std::int64_t second = 0; second < 12; ++second)
    {
        SetNow(due + second * 1000);
        Tick();
        gateway->Pump();
        // The refusal is given just while the stamp reads 0, that is, with no repeat armed. The
        // asks then fall at 0, 5 and 10 s.
        if (gateway->CountOf(450) > 0 && activities().monthCardRefreshStamp() == 0)
        {
            gateway->Answer(gateway->Last(450), 451, Msg::GCxGetRoleMonthCardInfoResponse{}, 4100);
        }
    }
    EXPECT_EQ(gateway->CountOf(450), 3U);
    // A state whose reset still lies behind the server clock arms nothing: no more asks.
    gateway->Push(451, CardState(true, Quillmere::UI::ILMonthCardRecord{kNow + 30 * kDay, 0, kNow}));
    // Had the repeat from the last refusal stayed armed, this stretch would bring further asks at
    // 15, 20 and 25 s.
    for (std::int64_t second = 12; second < 30; ++second)
    {
        SetNow(due + second * 1000);
        Tick();
        gateway->Pump();
    }
    EXPECT_EQ(gateway->CountOf(450), 3U);
    // The count went from 1 to 0, so the state was taken over even though it armed nothing.
    EXPECT_EQ(activities().subMonthCardInfo()->curDayCount, 0);
}

TEST_F(Activities, AMonthCardClaimAppliesTheRewardsAndLeavesTheRecordForTheNextState)
{
    gateway->Push(451, CardState(true, Quillmere::UI::ILMonthCardRecord{kNow + 30 * kDay, 0, kNow + kDay}));
    // Taken after the push above, because a month-card state publishes this event itself and would
    // spoil the 0 expected after the refusal.
    int& updates = Count("MonthcardDataUpdate");
    int done = 0;
    Quillmere::UI::ILActivityMsg::SendGCxGetRoleMonthCardRewardRequest([&] { ++done; });
    gateway->Pump();
    gateway->Answer(gateway->Last(452), 453, Msg::GCxGetRoleMonthCardRewardResponse{}, 4101);
    EXPECT_EQ(done, 0) << "a refusal";
    EXPECT_EQ(updates, 0);

    Quillmere::UI::ILActivityMsg::SendGCxGetRoleMonthCardRewardRequest([&] { ++done; });
    gateway->Pump();
    Msg::GCxGetRoleMonthCardRewardResponse claimed;
    auto& diamonds = claimed.MutableRewards().Resources().emplace_back();
    diamonds.SetType(kDiamond);
    diamonds.SetChangeValue(100);
    diamonds.SetNewCurValue(100);
    gateway->Answer(gateway->Last(452), 453, claimed);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Quillmere::UI::ILCurrencySystem::Instance()->GetResCount(kDiamond), 100);
    // One entry for two requests: the refused claim opened no reward window.
    EXPECT_EQ(lobby.opened, std::vector<std::string>{"reward"});
    EXPECT_EQ(activities().subMonthCardInfo()->curDayCount, 0) << "waits for the next 451";
}

}  // namespace
}  // namespace dm::tests::activity
