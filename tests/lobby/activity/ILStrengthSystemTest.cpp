/*
 * Checks when the stamina system asks the server for a fresh record, and how records, pushes and
 * purchases change what it holds. The amount lives in the currency system and the timing in the
 * stamina system, so a test sets both before Tick() runs the once-a-second check. Questions are
 * then counted at the gateway after Pump().
 */
#include "lobby/activity/ILStrengthMsg.h"
#include "lobby/activity/ILStrengthSystem.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "tests/lobby/activity/ActivityFixture.h"

#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

namespace dm::tests::activity
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Define::ILEventDefine;
using Quillmere::UI::ILCurrencySystem;
using Quillmere::UI::ILStrengthSystem;

constexpr std::int32_t kRoleStrengthInfo = 327;

// The server's timing record in short form; a time left at 0 stands for one not received.
struct Timing
{
    std::int64_t last = 0;
    std::int64_t limitReset = 0;
    std::int32_t bought = 0;
    std::int32_t adverts = 0;
};

// Returns an owning pointer because the messages take the record over, while Take() only lends it.
std::unique_ptr<Msg::SubRoleRefreshStrengthInfo> Record(const Timing& t)
{
    auto record = std::make_unique<Msg::SubRoleRefreshStrengthInfo>();
    record->SetLastStlatementStrengthTime(t.last);
    record->SetNextRefreshStrengthLimitTime(t.limitReset);
    record->SetPurchasedStrengthTimes(t.bought);
    record->SetAdvertisingAddStrengthTimes(t.adverts);
    return record;
}

class Stamina : public ActivityTest
{
protected:
    ILStrengthSystem& strength() { return *ILStrengthSystem::Instance(); }
    // The record is destroyed at the end of this statement, so the system may keep its values but
    // not the pointer.
    void Take(const Timing& t) { strength().SetStrengthTimes(Record(t).get()); }
    static void Hold(std::int64_t amount) { ILCurrencySystem::Instance()->ReciveCurrency(kStrength, amount); }
    // Answers the latest question, so one must have been sent and pumped before.
    void AnswerInfo(const Timing& t, std::int64_t amount)
    {
        Msg::GCxRoleStrengthInfoResponse answer;
        answer.SetNewRefreshInfo(Record(t));
        answer.MutableStrengthInfo().SetType(kStrength);
        answer.MutableStrengthInfo().SetNewCurValue(amount);
        gateway->Answer(gateway->Last(kRoleStrengthInfo), 328, answer);
    }
};

// One settlement period: 5 minutes, or 300,000 ms.
constexpr std::int64_t kRate = kRecoverMinutes * 60000LL;

TEST_F(Stamina, TheSecondCheckAsksOnlyWhenASettlementOrTheLimitResetIsWithinASecond)
{
    struct Case
    {
        const char* name;
        std::int64_t amount;
        Timing timing;
        bool asks;
    };
    // The next settlement is the last one plus kRate, and it is asked for when less than 1000 ms
    // away: last = kNow + 999 - kRate leaves 999 ms and asks, 1000 ms does not. The cap stops this
    // check but not the one for the limit reset, which has the same one-second window. Times up to
    // 1000 count as unset, hence the pair 1000 and 1001.
    const std::vector<Case> cases{
        {"nothing received yet", 0, {}, false},
        {"a settlement not yet due", 10, {.last = kNow}, false},
        {"due in exactly a second", 10, {.last = kNow + 1000 - kRate}, false},
        {"due in 999 ms", 10, {.last = kNow + 999 - kRate}, true},
        {"overdue but the amount at the cap", kStrengthCap, {.last = kNow - kRate * 3}, false},
        {"overdue with a last settlement of 1000", 10, {.last = 1000}, false},
        {"overdue with a last settlement of 1001", 10, {.last = 1001}, true},
        {"full, the limits reset within the second",
         kStrengthCap,
         {.last = kNow, .limitReset = kNow + 500},
         true},
        {"full, the limits reset later", kStrengthCap, {.last = kNow, .limitReset = kNow + 1000}, false},
        {"a limit reset of 1000 counts as unset", kStrengthCap, {.limitReset = 1000}, false},
    };
    for (const Case& c : cases)
    {
        // A question asked in one case would still be outstanding in the next and block it, so the
        // system starts anew each time. The timing goes in after that, since Destroy() forgets it.
        strength().Destroy();
        strength().Init();
        gateway->ClearRequests();
        Hold(c.amount);
        Take(c.timing);
        Tick();
        gateway->Pump();
        EXPECT_EQ(gateway->CountOf(kRoleStrengthInfo), c.asks ? 1U : 0U) << c.name;
    }
}

TEST_F(Stamina, AnOverdueSettlementIsAskedOnceAndALostAnswerIsAskedAgainAfterTheTimeOut)
{
    Hold(10);
    Take({.last = kNow - kRate * 2});
    // No answer is given during these nine ticks, so the later eight find the first question still
    // open although the settlement stays overdue.
    for (int second = 0; second < 9; ++second)
    {
        SetNow(kNow + second * 1000);
        Tick();
    }
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(kRoleStrengthInfo), 1U) << "one question while it is outstanding";
    EXPECT_TRUE(strength().isRequestStrengthTime());

    // Counted from the first question, which went out at kNow.
    SetNow(kNow + ILStrengthSystem::REQUEST_TIMEOUT_MS);
    Tick();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(kRoleStrengthInfo), 2U) << "an answer that never came no longer blocks";

    // A server whose record is still due (its clock behind ours) is asked again, but not every second.
    const int& changed = Count(ILEventDefine::STRENGTH_INFO_CHANGE);
    AnswerInfo({.last = kNow - kRate * 2}, 11);
    EXPECT_FALSE(strength().isRequestStrengthTime());
    EXPECT_EQ(ILCurrencySystem::Instance()->GetResCount(kStrength), 11);
    EXPECT_EQ(changed, 0) << "the check's own re-read announces nothing";
    const std::int64_t answeredAt = kNow + ILStrengthSystem::REQUEST_TIMEOUT_MS;
    // The second question and its answer share one clock value, so the wait is measured from that
    // moment. Each tick before MIN_RESEND_MS stays silent, and the one at exactly that distance
    // asks again.
    for (std::int64_t ms = 1000; ms < ILStrengthSystem::MIN_RESEND_MS; ms += 1000)
    {
        SetNow(answeredAt + ms);
        Tick();
    }
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(kRoleStrengthInfo), 2U);
    SetNow(answeredAt + ILStrengthSystem::MIN_RESEND_MS);
    Tick();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(kRoleStrengthInfo), 3U);
}

TEST_F(Stamina, ARecordSetsTheNextSettlementAndAPushAppliesAndAnnouncesIt)
{
    Take({.last = kNow, .limitReset = kNow + 3600000, .bought = 2, .adverts = 1});
    EXPECT_EQ(strength().nextStlatementStrengthTime(), kNow + kRate);
    EXPECT_EQ(strength().purchasedStrengthTimes(), 2);
    EXPECT_EQ(strength().advertisingAddStrengthTimes(), 1);
    EXPECT_EQ(strength().nextRefreshStrengthLimitTime(), kNow + 3600000);

    const int& changed = Count(ILEventDefine::STRENGTH_INFO_CHANGE);
    Msg::GCxRoleRefreshStrengthInfoEvent push;
    push.SetNewRefreshInfo(Record({.last = kNow + kRate}));
    auto& granted = push.MutableResourceInfo().Resources().emplace_back();
    granted.SetType(kStrength);
    granted.SetChangeValue(1);
    granted.SetNewCurValue(12);
    gateway->Push(326, push);
    EXPECT_EQ(changed, 1);
    // 12 is the new total named in the push, not a sum made from the change of 1.
    EXPECT_EQ(ILCurrencySystem::Instance()->GetResCount(kStrength), 12);
    // The pushed settlement lies one period ahead, so the next is two periods, 600,000 ms, after
    // kNow.
    EXPECT_EQ(strength().nextStlatementStrengthTime(), kNow + 2 * kRate);

    // A log-out forgets the timing.
    strength().Destroy();
    EXPECT_EQ(strength().lastStlatementStrengthTime(), 0);
    // The same push again: with the listener gone it is not announced a second time.
    gateway->Push(326, push);
    EXPECT_EQ(changed, 1) << "no longer listening";
}

TEST_F(Stamina, APurchaseAppliesItsRewardAndRecordAndARefusalChangesNothing)
{
    Hold(5);
    int done = 0;
    Quillmere::UI::ILStrengthMsg::BuyStrengthRequest(2, [&] { ++done; });
    gateway->Pump();
    Msg::GCxBuyStrengthRequest asked;
    ASSERT_TRUE(dm::tests::lobby::InProcessGateway::ReadBody(gateway->Last(308), asked));
    EXPECT_EQ(asked.BuyType(), 2);
    // The refusal carries an error code and an empty body; neither the callback nor the amount may
    // react to it.
    gateway->Answer(gateway->Last(308), 309, Msg::GCxBuyStrengthResponse{}, 3006);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(ILCurrencySystem::Instance()->GetResCount(kStrength), 5);

    Quillmere::UI::ILStrengthMsg::BuyStrengthRequest(2, [&] { ++done; });
    gateway->Pump();
    Msg::GCxBuyStrengthResponse bought;
    // The purchase answer brings the new timing record along with the reward, so the bought count
    // rises without another question.
    bought.SetChangeInfo(Record({.last = kNow, .bought = 1}));
    auto& added = bought.MutableChangeUnit().Resources().emplace_back();
    added.SetType(kStrength);
    added.SetChangeValue(20);
    // 5 held plus 20 bought.
    added.SetNewCurValue(25);
    gateway->Answer(gateway->Last(308), 309, bought);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ILCurrencySystem::Instance()->GetResCount(kStrength), 25);
    EXPECT_EQ(strength().purchasedStrengthTimes(), 1);
    // A single entry, so the refused purchase showed no reward.
    EXPECT_EQ(lobby.opened, std::vector<std::string>{"reward"});
}

}  // namespace
}  // namespace dm::tests::activity
