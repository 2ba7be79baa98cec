/*
 * Checks how the game peer answers requests about stamina, the gold exchange, missions and the
 * month card, with time in the test's hands. A test sends numbered requests through the fixture's
 * client and reads the result code or the typed body; to set up a state or see what was kept, it
 * goes past the peer with SQL on the same store. The peer reads its clock from `now`, so a day
 * passes by adding to it between two requests. Purchases and claims carry over from step to step
 * within a day, so the order of the steps matters.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnswersFixture.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::game::AnswersFixture;
using dm::tests::peers::game::GameClient;

// Dividing a time by this gives its UTC day number, as the store's rows hold it: kMorning / kDayMs
// is 20'000, the day written into daily_missions below.
constexpr std::int64_t kDayMs = 86'400'000;
// A Friday, 10:00 UTC.
constexpr std::int64_t kMorning = 20'000 * kDayMs + 10 * 3'600'000;
constexpr std::int32_t kDailyVitality = 25;

// The sample tables: stamina caps at 1 and recovers a point a minute; one diamond purchase and one free
// try a day, each worth a point; mission 1 wants 3 and gives 20 daily vitality; chest 1 asks 20 of it.
class ActivityAnswers : public AnswersFixture
{
protected:
    // The start time selects the fixture constructor that gives the peer `now` as its clock; with
    // the two-argument one, moving `now` would not reach the peer.
    ActivityAnswers() : AnswersFixture("dm-game-activity", "device-activity", kMorning) {}
    // Returns the stamina the peer reports, or -1 with a failed expectation when the body is of
    // another type; `settled` then keeps its old value. EXPECT stands here because gtest's ASSERT
    // macros return without a value and do not compile in a function that returns one.
    std::int64_t StaminaNow(std::int64_t* settled = nullptr)
    {
        const auto reply = client->Request(327, Msg::GCxRoleStrengthInfoRequest{});
        const auto* info = reply.As<Msg::GCxRoleStrengthInfoResponse>();
        EXPECT_NE(info, nullptr);
        if (info == nullptr)
        {
            return -1;
        }
        if (settled != nullptr)
        {
            *settled = info->NewRefreshInfo()->LastStlatementStrengthTime();
        }
        return info->StrengthInfo()->NewCurValue();
    }
    std::int32_t Buy(std::int32_t type)
    {
        Msg::GCxBuyStrengthRequest request;
        request.SetBuyType(type);
        return client->Request(308, request).code;
    }
};

TEST_F(ActivityAnswers, StaminaRecoversByTheClockAndTheDaysPurchasesAreLimited)
{
    EXPECT_GE(StaminaNow(), 1) << "the seed starts above the cap";
    Sql("UPDATE resources SET value = 0 WHERE type = 23 AND role_id = " + Role());
    std::int64_t settled = 0;
    EXPECT_EQ(StaminaNow(&settled), 0);
    EXPECT_EQ(settled, kMorning) << "a full role's period starts when it drops below the cap";
    // One second short of a point's minute: nothing is paid, and the settled time stays at
    // kMorning, so the seconds already waited still count. The next 1'000 ms complete the 60'000.
    now += 59'000;
    EXPECT_EQ(StaminaNow(&settled), 0);
    EXPECT_EQ(settled, kMorning);
    now += 1'000;
    EXPECT_EQ(StaminaNow(), 1);

    now -= 3'600'000;  // a clock set back gives nothing and takes nothing
    EXPECT_EQ(StaminaNow(), 1);
    now += 3'600'000;
    EXPECT_EQ(StaminaNow(), 1) << "and its return pays nothing for the hour already paid";

    EXPECT_EQ(Buy(2), 0);
    EXPECT_EQ(Buy(2), 3006) << "one diamond purchase a day";
    EXPECT_EQ(Buy(1), 0);
    EXPECT_EQ(Buy(1), 3007) << "one free try a day";
    EXPECT_EQ(Buy(7), 4);
    // 1 recovered, 1 bought and 1 from the free try make 3: purchases go past the cap of 1, and
    // the refused calls in between added nothing.
    EXPECT_EQ(StaminaNow(), 3);
    now += kDayMs;
    EXPECT_EQ(Buy(2), 0) << "a new day, new counts";
    Sql("UPDATE resources SET value = 0 WHERE type = 19 AND role_id = " + Role());
    now += kDayMs;
    EXPECT_EQ(Buy(2), 21) << "no diamonds";
    // Had the first refusal counted as the day's purchase, this would answer 3006 instead of 21.
    EXPECT_EQ(Buy(2), 21) << "and the refusal used no purchase";
}

// The sample gold exchange: one diamond purchase (10 diamonds) and one free try a day; the gold by the
// furthest chapter broken in either model (its progress index i gives coinProgressIndexNum[i - 1]:
// 1000, 1500, 2000, the last past the list).
TEST_F(ActivityAnswers, TheGoldExchangeTakesItsPriceAndGivesTheGoldOfTheChaptersBroken)
{
    // Balances are read from the store and not from the answer, so the checks are on what was
    // kept. Resource type 18 is the gold, 19 the diamonds.
    const auto gold = [this]
    { return Query("SELECT value FROM resources WHERE type = 18 AND role_id = " + Role()); };
    const auto diamonds = [this]
    { return Query("SELECT value FROM resources WHERE type = 19 AND role_id = " + Role()); };
    const auto exchange = [this](std::int32_t type)
    {
        Msg::GCxBuyGoldSubmitRequest request;
        request.SetBuyType(type);
        return client->Request(459, request);
    };
    // Puts the role on a chapter of one model (1 normal, 2 hard) directly in the store. From the
    // second case on the rows of both models exist, so a plain insert would fail on the (role_id,
    // chapter_type) key; hence the update on conflict.
    const auto chapter = [this](std::int32_t model, std::int32_t num, std::int32_t level)
    {
        Sql("INSERT INTO chapters (role_id, chapter_type, max_chapter, max_level) VALUES (" + Role() + ", " +
            std::to_string(model) + ", " + std::to_string(num) + ", " + std::to_string(level) +
            ") ON CONFLICT (role_id, chapter_type) DO UPDATE SET max_chapter = excluded.max_chapter, "
            "max_level = excluded.max_level");
    };
    struct Case
    {
        const char* what;
        std::int32_t normal;  // the chapter the role is on, normal model
        std::int32_t hard;
        std::int64_t gained;
    };
    // The last case differs from the one before it just in the hard chapter, so the rise to 1500
    // comes from there: progress 2 reads coinProgressIndexNum[1]. The models are not added up; the
    // further one decides.
    const Case cases[] = {
        {"on the tutorial chapter: nothing broken", 0, 0, 1000},
        {"past the tutorial (progress 1)", 1, 0, 1000},
        {"past chapter 1 (progress 1)", 2, 0, 1000},
        {"past chapter 1 in hard (progress 2)", 2, 2, 1500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        chapter(1, c.normal, 1);
        chapter(2, c.hard, 1);
        const std::int64_t goldBefore = gold();
        const std::int64_t diamondsBefore = diamonds();
        const auto reply = exchange(2);
        ASSERT_EQ(reply.code, 0);
        const auto* answer = reply.As<Msg::GCxBuyGoldSubmitResponse>();
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->DiamondTimes(), 1);
        EXPECT_NE(answer->ResourceInfo(), nullptr) << "the change is shown";
        EXPECT_EQ(gold() - goldBefore, c.gained);
        EXPECT_EQ(diamondsBefore - diamonds(), 10);
        EXPECT_EQ(exchange(2).code, 3006) << "one diamond purchase a day";
        EXPECT_EQ(exchange(1).code, 0);
        EXPECT_EQ(gold() - goldBefore, 2 * c.gained) << "the free try gives as much";
        EXPECT_EQ(exchange(1).code, 3007) << "one free try a day";
        EXPECT_EQ(exchange(7).code, 4);
        // Both tries of the day are used up by now; on the same day the next case would get 3006
        // at its first exchange.
        now += kDayMs;
    }
    // 5 is below the price of 10. The loop's last step has already moved the clock to an unused
    // day, so the refusal is about the diamonds and not the count.
    Sql("UPDATE resources SET value = 5 WHERE type = 19 AND role_id = " + Role());
    const std::int64_t goldBefore = gold();
    EXPECT_EQ(exchange(2).code, 21) << "too few diamonds";
    EXPECT_EQ(gold(), goldBefore);
    EXPECT_EQ(exchange(2).code, 21) << "and the refusal used no purchase";
}

TEST_F(ActivityAnswers, ADailyMissionIsClaimedOnceItsChestOpensOnceAndANewDayStartsAfresh)
{
    const auto list = client->Request(369, Msg::GCxGetDailyMissionListRequest{});
    const auto* missions = list.As<Msg::GCxGetDailyMissionListRespond>();
    ASSERT_NE(missions, nullptr);
    ASSERT_EQ(missions->DailyMissionList().size(), 2u);
    EXPECT_EQ(missions->DailyMissionList()[0].Schedule(), 0);
    EXPECT_EQ(missions->ReplaceRefreshCountDown(), 14 * 3600) << "to UTC midnight";
    // From Friday 10:00 the day has 14 hours left, 50'400 seconds; Saturday and Sunday add
    // 172'800, which makes 223'200 until the week turns.
    EXPECT_EQ(missions->NextWeekRefreshCountDown(), 14 * 3600 + 2 * 86'400) << "to Monday";

    Msg::GCxGetDailyMissionRewardRequest claim;
    claim.SetMissionModelID(1);
    EXPECT_EQ(client->Request(371, claim).code, 3501) << "not met yet";
    // Day 20000 is kMorning's day and 3 is the mission's target, so the same claim that was just
    // refused is now met.
    Sql("INSERT INTO daily_missions (role_id, mission_id, day, schedule) VALUES (" + Role() +
        ", 1, 20000, 3)");
    const auto claimed = client->Request(371, claim);
    ASSERT_EQ(claimed.code, 0);
    EXPECT_EQ(claimed.As<Msg::GCxGetDailyMissionRewardRespond>()->DailyMissionInfo()->State(), 1);
    EXPECT_EQ(client->Request(371, claim).code, 3502);
    claim.SetMissionModelID(99);
    EXPECT_EQ(client->Request(371, claim).code, 3500);

    Msg::GCxGetMissionVitalityRewardRequest chest;
    chest.SetVitalityChestID(2);
    EXPECT_EQ(client->Request(373, chest).code, 3503) << "asks 40";
    chest.SetVitalityChestID(1);
    const auto opened = client->Request(373, chest);
    ASSERT_EQ(opened.code, 0);
    EXPECT_EQ(opened.As<Msg::GCxGetMissionVitalityRewardRespond>()->ReceiveDailyVitalityChestIds(),
              std::vector<std::int32_t>{1});
    EXPECT_EQ(client->Request(373, chest).code, 3504);

    now += kDayMs;
    const auto next = client->Request(369, Msg::GCxGetDailyMissionListRequest{});
    const auto* day2 = next.As<Msg::GCxGetDailyMissionListRespond>();
    ASSERT_NE(day2, nullptr);
    EXPECT_EQ(day2->DailyMissionList()[0].State(), 0);
    EXPECT_TRUE(day2->ReceiveDailyVitalityChestIds().empty());
    ASSERT_FALSE(day2->ResourceList().empty());
    EXPECT_EQ(day2->ResourceList()[0].Type(), kDailyVitality);
    EXPECT_EQ(day2->ResourceList()[0].NewCurValue(), 0) << "the daily vitality empties";
}

// A seed's mission progress belongs to the role's first day (daily) or lasts (main): claimable at once,
// and a daily one is gone the next day.
class SeededMissions : public ActivityAnswers
{
protected:
    // The peer must not start before the seed is on disk, so the base SetUp just silences the logs
    // and the one below calls Start itself.
    SeededMissions() { startInSetUp = false; }
    void SetUp() override
    {
        ActivityAnswers::SetUp();
        // The stream is a temporary, flushed and closed at the end of this statement, so the file
        // is complete when Start runs. Daily mission 1 is seeded at its target of 3, mission 2 at
        // 2 of 5.
        std::ofstream(folder / "seed.json") << R"({"heroes": [1],
            "dailyMissions": [{"id": 1, "schedule": 3}, {"id": 2, "schedule": 2}],
            "growMissions": [{"id": 1, "schedule": 1}]})";
        peerOptions.seed = folder / "seed.json";
        Start();
    }
    std::int32_t ClaimDaily(std::int32_t id)
    {
        Msg::GCxGetDailyMissionRewardRequest claim;
        claim.SetMissionModelID(id);
        return client->Request(371, claim).code;
    }
    std::int32_t ClaimGrow(std::int32_t id)
    {
        Msg::GCxGetGrowMissionRewardRequest claim;
        claim.SetMissionModelID(id);
        return client->Request(365, claim).code;
    }
};

TEST_F(SeededMissions, ASeedsProgressIsClaimableOnTheFirstDayAndTheDailyOnesEndWithIt)
{
    EXPECT_EQ(ClaimDaily(2), 3501) << "two of five";
    EXPECT_EQ(ClaimGrow(2), 3401) << "not seeded";
    now += kDayMs;
    // Mission 1 was met yesterday but never claimed. It is refused as not met (3501) and not as
    // claimed (3502): unclaimed progress lapses with the day.
    EXPECT_EQ(ClaimDaily(1), 3501) << "yesterday's battles";
    EXPECT_EQ(ClaimGrow(1), 0) << "the main missions last";
}

TEST_F(SeededMissions, OnItsFirstDayTheSeededDailyMissionIsClaimedOnce)
{
    EXPECT_EQ(ClaimDaily(1), 0);
    EXPECT_EQ(ClaimDaily(1), 3502);
}

// Mission 1 counts every battle whose end is reported (its event "BattleEnd"), mission 2 monsters
// defeated: each report moves the first, to its target and no further, and pushes its record.
TEST_F(ActivityAnswers, EveryReportedBattleCountsTowardTheDaysBattleMissionAndThePushSaysSo)
{
    client->Listen(367);
    // The last daily-mission push's records, by mission, after `report` (none: nothing pushed).
    const auto pushed = [&](const std::function<void()>& report)
    {
        // Earlier pushes stay in the list, so its last entry alone could belong to an earlier
        // report; a grown count shows that this one pushed something.
        const std::size_t before = client->Pushes(367).size();
        report();
        // Pushes follow their answer on the one connection: by the next answer they are all here.
        EXPECT_EQ(client->Request(369, Msg::GCxGetDailyMissionListRequest{}).code, 0);
        std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> records;
        if (client->Pushes(367).size() > before)
        {
            const auto* change = dynamic_cast<const Msg::GCxMissionStateChangeEvent*>(
                client->Pushes(367).back().MessageBody.get());
            EXPECT_NE(change, nullptr);
            if (change != nullptr)
            {
                EXPECT_EQ(change->MissionType(), 1) << "the daily missions";
                for (const auto& m : change->ChangeMissions())
                {
                    records[m.MissionModelId()] = {m.Schedule(), m.State()};
                }
            }
        }
        return records;
    };
    using Records = std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>>;
    // Each match is started before it is reported, because a report needs a started battle to
    // belong to. An ASSERT failing in here leaves the lambda, not the test.
    const auto match = [&]
    {
        Msg::GCxGameStartRequest start;
        start.SetGameModelId(1);
        ASSERT_EQ(client->Request(612, start).code, 0);
        Msg::GCxGameResultRequest result;
        result.SetGameModelId(1);
        Msg::GCxGameResultRequest_RoleInfo me;
        me.SetRoleId(client->RoleId());
        me.SetWinType(-1);  // a lost match counts as well
        result.Roles().push_back(std::move(me));
        ASSERT_EQ(client->Request(392, result).code, 0);
    };
    const auto chapter = [&]
    { ASSERT_EQ(client->Request(318, Msg::GCxVerifyResultsOfCheckPointRequest{}).code, 0); };
    // Each record maps a mission to {schedule, state}; the state stays 0 until the reward is
    // claimed. The parentheses are needed because the preprocessor would split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(pushed(match), (Records{{1, {1, 0}}}));
    EXPECT_EQ(pushed(chapter), (Records{{1, {2, 0}}})) << "a chapter's battle too";
    EXPECT_EQ(pushed(match), (Records{{1, {3, 0}}}));
    EXPECT_EQ(pushed(match), Records{}) << "met: nothing more to count";
    const auto list = client->Request(369, Msg::GCxGetDailyMissionListRequest{});
    const auto* missions = list.As<Msg::GCxGetDailyMissionListRespond>();
    ASSERT_NE(missions, nullptr);
    ASSERT_EQ(missions->DailyMissionList().size(), 2u);
    EXPECT_EQ(missions->DailyMissionList()[0].Schedule(), 3) << "the list says what the pushes said";
    EXPECT_EQ(missions->DailyMissionList()[1].Schedule(), 0) << "no monsters counted";
    Msg::GCxGetDailyMissionRewardRequest claim;
    claim.SetMissionModelID(1);
    EXPECT_EQ(client->Request(371, claim).code, 0);
    EXPECT_EQ(pushed(chapter), Records{}) << "claimed: nothing more to count today";

    // The next day counts from nothing again.
    now += kDayMs;
    // Yesterday the mission ended met and claimed, so schedule 1 with state 0 shows that both were
    // cleared.
    EXPECT_EQ(pushed(match), (Records{{1, {1, 0}}}));
}

TEST_F(ActivityAnswers, AMonthCardGivesItsDailyRewardOnceAUtcDayUntilItEnds)
{
    // One reading of the card's info: `have` is the answer's flag, `record` tells whether the
    // detail part was there, and the other fields stay zero when it was not.
    struct Card
    {
        bool have = false;
        bool record = false;
        std::int64_t finish = 0;
        std::int32_t today = 0;
        std::int64_t reset = 0;
    };
    const auto state = [&]
    {
        const auto reply = client->Request(450, Msg::GCxGetRoleMonthCardInfoRequest{});
        const auto* info = reply.As<Msg::GCxGetRoleMonthCardInfoResponse>();
        EXPECT_NE(info, nullptr);
        Card card;
        if (info != nullptr)
        {
            card.have = info->HaveMonthCard();
            if (const auto* sub = info->SubMonthCardInfo())
            {
                card = {card.have, true, sub->FinishTime(), sub->CurDayCount(), sub->NextRefreshTime()};
            }
        }
        return card;
    };
    const auto claim = [&] { return client->Request(452, Msg::GCxGetRoleMonthCardRewardRequest{}).code; };
    EXPECT_FALSE(state().have);
    EXPECT_FALSE(state().record);
    EXPECT_EQ(claim(), 4100) << "no card";

    // A card ending in two days (as a purchase leaves it, shortened).
    Sql("INSERT INTO month_cards (role_id, finish_ms) VALUES (" + Role() + ", " +
        std::to_string(kMorning + 2 * kDayMs) + ")");
    struct Step
    {
        const char* what;
        std::int64_t at;
        std::int32_t code;
        bool have;
    };
    // 13 hours after 10:00 is 23:00 of the same day, so the second claim is refused; 14 hours
    // after is exactly 00:00, which already belongs to the next day. The last step is the finish
    // time itself, where the card no longer counts.
    const std::vector<Step> steps{
        {"the first claim", kMorning, 0, true},
        {"again that evening", kMorning + 13 * 3'600'000, 4101, true},
        {"after midnight", kMorning + 14 * 3'600'000, 0, true},
        {"once the card ended", kMorning + 2 * kDayMs, 4100, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        now = step.at;
        EXPECT_EQ(claim(), step.code);
        const Card card = state();
        EXPECT_EQ(card.have, step.have);
        EXPECT_EQ(card.record, step.have);
        if (step.have)
        {
            // Read after the claim, so it is 1 in the refused step too: a refusal does not raise
            // the count, and midnight starts it anew.
            EXPECT_EQ(card.today, 1);
            // The next UTC midnight, by integer division: at 10:00 on day 20'000 it is 20'001 *
            // kDayMs, and at the midnight that begins day 20'001 it is already 20'002 * kDayMs.
            EXPECT_EQ(card.reset, (step.at / kDayMs + 1) * kDayMs);
            EXPECT_EQ(card.finish, kMorning + 2 * kDayMs);
        }
    }
}

}  // namespace
