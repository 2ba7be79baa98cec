/*
 * Checks the tower, stamina and adventure answers by playing a client against a peer: each test
 * sends numbered requests and reads the typed reply or its code. A code other than 0 is a refusal,
 * and most tests pair one with a success to show that a claim counts once or that a condition must
 * hold first. Where playing up to a state would take long, the rows are written straight into the
 * database with Sql. Time moves only when a test adds to now, so expected finish times can be
 * computed exactly from kMorning.
 */
#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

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
// 10:00 UTC on day 20000 since the epoch. Dividing by kDayMs gives back 20000, the day number used
// for the adventure_days row, and 90 minutes can be added without crossing midnight.
constexpr std::int64_t kMorning = 20'000 * kDayMs + 10 * 3'600'000;

// The sample tables: the tower's first chapter opens with level 101; adventure map 1 is open from the
// start with its first event of 90 minutes; three free dispatches a day of five.
class TowerAdventureAnswers : public AnswersFixture
{
protected:
    TowerAdventureAnswers() : AnswersFixture("dm-game-tower", "device-tower", kMorning) {}
    // Returns 0 when the reply is not the expected message, so a caller must check for 0 before
    // using the id.
    std::int64_t HeroId()
    {
        const auto reply = client->Request(167, Msg::GCxRoleInfoRequest{});
        const auto* info = reply.As<Msg::GCxRoleInfoRespond>();
        return info != nullptr ? info->CharacterID() : 0;
    }
};

TEST_F(TowerAdventureAnswers, AWonLevelEarnsItsStarOnceAndTheNextEntryIsTheNextLevel)
{
    // Finishing before any entry has to fail; the same message is reused below, where the only
    // difference is that a level has been entered.
    Msg::GCxChallengeFinishRequest finish;
    finish.SetSuccess(true);
    EXPECT_NE(client->Request(439, finish).code, 0) << "no level entered";

    const auto entered = client->Request(437, Msg::GCxChallengeEntgerRequest{});
    const auto* entry = entered.As<Msg::GCxChallengeEntgerResponse>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->CurLevel(), 101);
    EXPECT_FALSE(entry->Skills().empty());
    ASSERT_NE(entry->RoleBattleInfo(), nullptr);
    EXPECT_FALSE(entry->RoleBattleInfo()->BattleRoomId().empty());

    // A defeat is answered normally with 0 stars and leaves the entry open, which is why the
    // victory after it needs no second 437 request.
    Msg::GCxChallengeFinishRequest lost;
    lost.SetSuccess(false);
    const auto defeat = client->Request(439, lost);
    ASSERT_NE(defeat.As<Msg::GCxChallengeFinishResponse>(), nullptr);
    EXPECT_EQ(defeat.As<Msg::GCxChallengeFinishResponse>()->CaptersUpdate()->Stars(), 0);

    const auto won = client->Request(439, finish);
    const auto* result = won.As<Msg::GCxChallengeFinishResponse>();
    ASSERT_NE(result, nullptr) << "a defeat may be tried again without a new entry";
    EXPECT_EQ(result->CaptersUpdate()->CapterId(), 1);
    EXPECT_EQ(result->CaptersUpdate()->Stars(), 1);
    ASSERT_NE(result->Rewards(), nullptr);
    EXPECT_NE(client->Request(439, finish).code, 0) << "the same victory counts once";

    // The victory moved the role from 101 to 102. The reply is a temporary that lives until the
    // end of the full expression, so reading through its pointer inside the macro is valid.
    EXPECT_EQ(client->Request(437, Msg::GCxChallengeEntgerRequest{})
                  .As<Msg::GCxChallengeEntgerResponse>()
                  ->CurLevel(),
              102);
    const auto chapters = client->Request(435, Msg::GCxChallengeCapterRequest{});
    ASSERT_NE(chapters.As<Msg::GCxChallengeCapterResponse>(), nullptr);
    EXPECT_EQ(chapters.As<Msg::GCxChallengeCapterResponse>()->CapterInfos().size(), 1u);
}

TEST_F(TowerAdventureAnswers, AnEntryCostsItsStaminaAndOneShortIsRefusedWithNothingTaken)
{
    const auto& rules = peer->Data().Stamina();
    // A cost of at least 1 keeps towerCost - 1 from going negative, where it could equal the -1
    // that the stamina reader returns for a missing answer.
    ASSERT_GT(rules.towerCost, 0);
    // Reads the balance through the protocol rather than the table, so the test sees what a client
    // would see.
    const auto stamina = [this]
    {
        const auto reply = client->Request(327, Msg::GCxRoleStrengthInfoRequest{});
        const auto* answer = reply.As<Msg::GCxRoleStrengthInfoResponse>();
        return answer != nullptr && answer->StrengthInfo() != nullptr ? answer->StrengthInfo()->NewCurValue()
                                                                      : -1;
    };
    // An UPDATE changes an existing row only; it relies on the role already having a resource row
    // of this type.
    const auto setStamina = [&](std::int64_t value)
    {
        Sql("UPDATE resources SET value = " + std::to_string(value) + " WHERE role_id = " + Role() +
            " AND type = " + std::to_string(rules.type));
    };
    // One below the price is the closest failing balance: with a cost of 5, the role holds 4, is
    // refused, and must still hold 4 afterwards.
    setStamina(rules.towerCost - 1);
    constexpr std::int32_t kNoStamina = 3802;
    EXPECT_EQ(client->Request(437, Msg::GCxChallengeEntgerRequest{}).code, kNoStamina);
    EXPECT_EQ(stamina(), rules.towerCost - 1);
    Msg::GCxChallengeFinishRequest finish;
    finish.SetSuccess(true);
    EXPECT_NE(client->Request(439, finish).code, 0) << "a refused entry enters nothing";
    // Exactly the price is enough, and the balance drops to 0, so the comparison is inclusive and
    // the cost is taken once.
    setStamina(rules.towerCost);
    EXPECT_EQ(client->Request(437, Msg::GCxChallengeEntgerRequest{}).code, 0);
    EXPECT_EQ(stamina(), 0);
}

TEST_F(TowerAdventureAnswers, AStarChestIsGivenOnceItsStarsAreEarned)
{
    Msg::GCxChallengeRewardRequest chest;
    chest.SetRewardId(1);  // two stars of chapter 1
    EXPECT_NE(client->Request(441, chest).code, 0);
    // Gives the role the two stars directly instead of winning two levels, so the same chest
    // request that was just refused now succeeds.
    Sql("INSERT INTO challenge_chapters (role_id, chapter_id, stars) VALUES (" + Role() + ", 1, 2)");
    const auto reply = client->Request(441, chest);
    ASSERT_NE(reply.As<Msg::GCxChallengeRewardResponse>(), nullptr);
    EXPECT_EQ(reply.As<Msg::GCxChallengeRewardResponse>()->RewardId(), 1);
    EXPECT_NE(client->Request(441, chest).code, 0) << "once";
    chest.SetRewardId(99);
    EXPECT_NE(client->Request(441, chest).code, 0) << "no such chest";
    const auto chapters = client->Request(435, Msg::GCxChallengeCapterRequest{});
    // The list holds chest 1 a single time: neither the repeated claim nor the unknown chest 99
    // left an entry.
    EXPECT_EQ(chapters.As<Msg::GCxChallengeCapterResponse>()->GotRewards(), (std::vector<std::int32_t>{1}));
}

TEST_F(TowerAdventureAnswers, AnEventStartsWithTheRolesHeroesRunsOnTheClockAndIsCollectedOnce)
{
    const auto all = client->Request(295, Msg::GCxGetRoleAllAdventureRequest{});
    const auto* data = all.As<Msg::GCxGetRoleAllAdventureResponse>();
    ASSERT_NE(data, nullptr);
    // Must be an ASSERT, since element 0 is read next and an empty list would make that invalid.
    ASSERT_EQ(data->AdventureEventInfos().size(), 1u);
    // Still read when the event is collected, so the reply it comes from is kept in a named
    // variable for the whole test.
    const auto& offered = data->AdventureEventInfos()[0];
    EXPECT_EQ(offered.AdventureMapId(), 1);
    EXPECT_EQ(offered.FinishTime(), 0);
    EXPECT_EQ(offered.RandAwardItems().size(), 1u);
    EXPECT_EQ(data->AdventureInfo()->RemainAdventureNum(), 3);
    EXPECT_GT(data->AdventureInfo()->NextRefreshTime(), kMorning);

    Msg::GCxStartAdventureEventRequest start;
    start.SetEventId(offered.EventId());
    // An id the role does not own. The refusal must not use up a dispatch: the later successful
    // start shows 2 left, which is 3 minus one.
    start.CharacterIds() = {424242};
    EXPECT_NE(client->Request(301, start).code, 0) << "not the role's hero";
    const std::int64_t hero = HeroId();
    ASSERT_NE(hero, 0);
    start.CharacterIds() = {hero};
    const auto started = client->Request(301, start);
    const auto* running = started.As<Msg::GCxStartAdventureEventResponse>();
    ASSERT_NE(running, nullptr);
    // 90 minutes are 5,400,000 ms, so the event started at 10:00 ends at 11:30.
    EXPECT_EQ(running->ChangeAdventureEventInfo()->FinishTime(), kMorning + 90 * 60'000);
    EXPECT_EQ(running->ChangeAdventureInfo()->RemainAdventureNum(), 2);
    EXPECT_FALSE(running->ChangeAdventureEventInfo()->BaseAwardItems().empty());

    // Moves the clock to the finish time itself, not past it, so an event counts as done from that
    // very millisecond.
    now += 90 * 60'000;
    Msg::GCxReceiveAdventureEventAwardRequest collect;
    collect.SetEventId(offered.EventId());
    const auto collected = client->Request(297, collect);
    const auto* award = collected.As<Msg::GCxReceiveAdventureEventAwardResponse>();
    ASSERT_NE(award, nullptr);
    ASSERT_NE(award->SubRewards(), nullptr);
    // Collecting replaces the event with a fresh one that has not started (finish time 0), so the
    // second collect names an event that is no longer offered.
    EXPECT_NE(award->NewAdventureEventInfo()->EventId(), offered.EventId()) << "the map's next event";
    EXPECT_EQ(award->NewAdventureEventInfo()->FinishTime(), 0);
    EXPECT_NE(client->Request(297, collect).code, 0) << "collected once";
}

TEST_F(TowerAdventureAnswers, ADispatchIsBoughtOnlyWhenTheFreeOnesAreSpent)
{
    client->Request(295, Msg::GCxGetRoleAllAdventureRequest{});
    EXPECT_NE(client->Request(330, Msg::GCxBuyAdventureTimesRequest{}).code, 0) << "free dispatches left";
    // Marks all three free dispatches of day 20000 as used. OR REPLACE makes this work whether or
    // not a row for that day already exists.
    Sql("INSERT OR REPLACE INTO adventure_days (role_id, day, used_free) VALUES (" + Role() + ", " +
        std::to_string(kMorning / kDayMs) + ", 3)");
    const auto bought = client->Request(330, Msg::GCxBuyAdventureTimesRequest{});
    ASSERT_NE(bought.As<Msg::GCxBuyAdventureTimesResponse>(), nullptr);
    EXPECT_EQ(bought.As<Msg::GCxBuyAdventureTimesResponse>()->NewAdventureInfo()->PurchasedAdventureNum(), 1);
    // Day 20001 has no spent dispatches, so the count is 3 again; neither the used ones nor the
    // purchase of the day before changes it.
    now += kDayMs;
    const auto nextDay = client->Request(295, Msg::GCxGetRoleAllAdventureRequest{});
    ASSERT_NE(nextDay.As<Msg::GCxGetRoleAllAdventureResponse>(), nullptr);
    EXPECT_EQ(nextDay.As<Msg::GCxGetRoleAllAdventureResponse>()->AdventureInfo()->RemainAdventureNum(), 3)
        << "a new UTC day";
}

}  // namespace
