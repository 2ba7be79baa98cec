/*
 * Tests the hero trial offers: how an answer or push from the server becomes the offer list, when
 * the list is asked for again, and when a battle's end shows a gift. Messages travel through an
 * in-process gateway, where requests are seen after Pump and answered by hand, or go straight into
 * ReciveHeroGift. Time is moved by setting the server clock and running one ticker check. A new
 * list replaces the old one together with its scheduled refresh, which falls two seconds after the
 * earliest end.
 */
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"

#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroGiftMsg.h"
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "tests/lobby/heroes/HeroFixture.h"
#include "tests/lobby/support/InProcessGateway.h"

#include "generated/lobby/tables/ILRecords.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace dm::tests::heroes;
using dm::engine::platform::LogType;
using dm::tests::lobby::InProcessGateway;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILHeroGiftlData;
using Quillmere::UI::ILHeroGiftMsg;
using Quillmere::UI::ILHeroGiftSystem;
using Quillmere::UI::ILHeroTrilaSkill;
namespace Events = Quillmere::UI::HeroEvents;

class HeroGifts : public HeroTest
{
protected:
    void SetUp() override
    {
        HeroTest::SetUp();
        // The gateway is a member and so exists before SetUp runs; Init can register its push
        // handler with it.
        Gifts().Init();
    }
    static ILHeroGiftSystem& Gifts() { return *ILHeroGiftSystem::Instance(); }
    // Builds a reply from pairs of trial id and end time in server milliseconds. The commodity id
    // is the trial id times 100, so trial 1 sells 100.
    static Msg::GCxGetAllRoleHeroTrialResponse Offers(
        std::initializer_list<std::pair<std::int32_t, std::int64_t>> ends)
    {
        Msg::GCxGetAllRoleHeroTrialResponse reply;
        for (const auto& [id, end] : ends)
        {
            Msg::SubRoleHeroTrial& offer = reply.SubRoleHeroTrialList().emplace_back();
            offer.SetHeroTrialId(id);
            offer.SetFinishTimeStamp(end);
            offer.SetCommodityId(id * 100);
        }
        return reply;
    }
    /// The once-a-second check of the stamp ticker at a server time.
    static void SecondAt(std::int64_t serverMs)
    {
        // The clock is set first because the tick compares the scheduled stamps with it. No real
        // time passes.
        Drakmoor2::Tools::TimeTool::setServerMillisec(serverMs);
        TimeStampTicker::SecondTick();
    }
    // Counts the requests since the gateway was made, so the tests compare with a count taken
    // earlier instead of with 0.
    std::size_t Asked() { return gateway.CountOf(ILMessageID::GCxGetAllRoleHeroTrialRequest); }
    // Opening the dialog is seen through an error log entry that names it. The entry stays until
    // the log is cleared.
    bool DialogAsked() const { return logs.Contains(LogType::Error, "HeroTrial/ILHeroTrialUI"); }

    InProcessGateway gateway;
};

TEST_F(HeroGifts, BuildsTheSkillsOfEveryTrialHeroOncePerSeries)
{
    const ILHeroTrilaSkill* bram =
        Gifts().GetHeroSkill(1);  // the fake Bram at level 2: 301 and 302, one series
    ASSERT_NE(bram, nullptr);
    // The three maps and lists differ on purpose: `skills` counts the skills of a series, `ids`
    // has the series once for each skill, and `powerups` keeps the later skill, 302.
    EXPECT_EQ(bram->skills, (ILHeroTrilaSkill::SeriesMap{{30, 2}}));
    EXPECT_EQ(bram->ids, (std::vector<std::int32_t>{30, 30}));
    EXPECT_EQ(bram->powerups, (ILHeroTrilaSkill::SeriesMap{{30, 302}}));
    const ILHeroTrilaSkill* none = Gifts().GetHeroSkill(2);  // a trial without a fake hero
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->skills.empty());
    EXPECT_EQ(Gifts().GetHeroSkill(3), nullptr);
}

TEST_F(HeroGifts, TheAnswerReplacesTheOffersAndFillsWhatTheirRowsAllow)
{
    EventTape tape{Events::UPDATE_HERO_TRIAL};
    bool continued = false;
    ILHeroGiftMsg::SendGetHeroGiftRequest([&] { continued = true; });
    gateway.Pump();
    const std::int64_t now = Drakmoor2::Tools::TimeTool::ServerMillisec();
    // The three offers differ in what the tables hold for them: trial 1 has a row and a fake hero,
    // trial 2 a row only, trial 7 nothing.
    gateway.Answer(gateway.Last(ILMessageID::GCxGetAllRoleHeroTrialRequest), 480,
                   Offers({{1, now + 60'000}, {2, now + 90'000}, {7, now + 30'000}}));
    EXPECT_TRUE(continued);
    EXPECT_EQ(tape.names.size(), 1U);
    ASSERT_EQ(Gifts().GetHeroGifts().size(), 3U);
    const ILHeroGiftlData& bram = *Gifts().GetHeroGift(1);
    EXPECT_EQ(bram.CommodityId, 100);
    EXPECT_EQ(bram.fcfg->ID, 5);
    EXPECT_EQ(bram.ccfg->ID, 2);
    // Series 30 appears once, although two of the fake hero's skills belong to it.
    EXPECT_EQ(bram.skills, (std::vector<std::int32_t>{30}));
    EXPECT_EQ(bram.powerups, (std::vector<std::int32_t>{302}));
    const ILHeroGiftlData& ash = *Gifts().GetHeroGift(2);  // its row names no fake hero
    EXPECT_NE(ash.cfg, nullptr);
    EXPECT_EQ(ash.fcfg, nullptr);
    EXPECT_TRUE(ash.skills.empty());
    EXPECT_EQ(Gifts().GetHeroGift(7)->cfg, nullptr);  // no row at all: still listed
    EXPECT_EQ(Gifts().GetHeroGift(3), nullptr);

    gateway.Push(480, Offers({{2, now + 5000}}));  // a push replaces the list, records reused clean
    ASSERT_EQ(Gifts().GetHeroGifts().size(), 1U);
    EXPECT_EQ(Gifts().GetHeroGifts().front()->fcfg, nullptr);
    EXPECT_EQ(tape.names.size(), 2U);
}

TEST_F(HeroGifts, AsksAgainTwoSecondsAfterTheEarliestOfferEnds)
{
    const std::int64_t t = kServerStart + 10'000;
    // The earliest end stands second in the list, so taking the first offer's end would refresh
    // five seconds late.
    Gifts().ReciveHeroGift(Offers({{2, t + 5000}, {1, t}}));
    const std::size_t before = Asked();
    // The refresh is due at t + 2000; the checks at t + 1999 and t + 2001 stand on either side of
    // it.
    SecondAt(t + 1999);
    gateway.Pump();
    EXPECT_EQ(Asked(), before);
    SecondAt(t + 2001);
    gateway.Pump();
    EXPECT_EQ(Asked(), before + 1);
    // The other offer ended at t + 5000, so its own two seconds are over as well, and still no
    // second request goes out.
    SecondAt(t + 9000);
    gateway.Pump();
    EXPECT_EQ(Asked(), before + 1);  // one refresh per list
}

TEST_F(HeroGifts, ANewListCancelsThePendingRefreshAndSchedulesItsOwn)
{
    const std::int64_t t = kServerStart + 10'000;
    Gifts().ReciveHeroGift(Offers({{1, t}}));
    // The first list was due at t + 2000 and this one is due at t + 22,000. The check at t + 5000
    // would catch a refresh left over from the first.
    Gifts().ReciveHeroGift(Offers({{1, t + 20'000}}));
    const std::size_t before = Asked();
    SecondAt(t + 5000);
    gateway.Pump();
    EXPECT_EQ(Asked(), before);
    SecondAt(t + 22'001);
    gateway.Pump();
    EXPECT_EQ(Asked(), before + 1);
}

TEST_F(HeroGifts, SchedulesNothingForAnEmptyListAnEndLongPastOrAnEndPastAnyClock)
{
    struct Case
    {
        const char* what;
        Msg::GCxGetAllRoleHeroTrialResponse reply;
    };
    // An end 2001 ms past would be due 1 ms before the current time, and adding two seconds to the
    // largest end would overflow 64 bits. Neither may lead to a request.
    Case cases[] = {{"an empty list", Offers({})},
                    {"an end more than 2 s past", Offers({{1, kServerStart - 2001}})},
                    {"the largest end", Offers({{1, std::numeric_limits<std::int64_t>::max()}})}};
    for (Case& c : cases)
    {
        // This list alone would ask again at kServerStart + 3000, well before the check below, so
        // silence there also proves that the old refresh was cancelled.
        Gifts().ReciveHeroGift(Offers({{1, kServerStart + 1000}}));  // pending, and then replaced
        EventTape tape{Events::UPDATE_HERO_TRIAL};
        Gifts().ReciveHeroGift(c.reply);
        EXPECT_EQ(tape.names.size(), 1U) << c.what;
        const std::size_t before = Asked();
        SecondAt(kServerStart + 100'000);
        gateway.Pump();
        EXPECT_EQ(Asked(), before) << c.what;
        // Puts the clock back so that the next case starts from the same time.
        Drakmoor2::Tools::TimeTool::setServerMillisec(kServerStart);
    }
    EXPECT_EQ(Gifts().GetHeroGifts().size(), 1U);
}

TEST_F(HeroGifts, ShowsTheBattlesGiftOfferOnceAndLeavesItToTheGuideDuringAGuideStep)
{
    struct Case
    {
        const char* what;
        std::int32_t battleTrial;
        bool guiding;
        bool guideVariant;
        bool dialog;
        // The battle's trial id afterwards. 0 means it was used up; otherwise it stays for a later
        // call, as for trial 1 while a guide step runs.
        std::int32_t after;
    };
    const Case cases[] = {
        {"no trial battle", 0, false, false, false, 0},
        {"a trial with a gift", 1, false, false, true, 0},
        {"during a guide step", 1, true, false, false, 1},
        {"the guide's own call", 1, true, true, true, 0},
        {"a trial without a fake hero", 2, false, false, false, 2},
        {"the guide's call for a trial without a gift", 2, false, true, false, 0},
        {"a trial without a row", 9, false, false, false, 9},
        {"the guide's call for a trial without a row", 9, false, true, false, 0},
    };
    // BattleEndShow keeps the id when it shows nothing, but the guide's call ends with 0 even for
    // trials 2 and 9, where no dialog can open.
    for (const Case& c : cases)
    {
        // DialogAsked searches the whole log, so an entry from an earlier case would count for
        // this one.
        logs.Clear();
        neighbours.SetHeroTrialBattleId(c.battleTrial);
        neighbours.guiding = c.guiding;
        if (c.guideVariant)
        {
            Gifts().BattleEndShowGuide();
        }
        else
        {
            Gifts().BattleEndShow();
        }
        EXPECT_EQ(DialogAsked(), c.dialog) << c.what;
        EXPECT_EQ(neighbours.HeroTrialBattleId(), c.after) << c.what;
    }
}

TEST_F(HeroGifts, NoJumpLeadsHereAndAskingForOneFailsQuietly)
{
    const std::vector<int> jump{40, 0};
    EXPECT_FALSE(Gifts().LocateTo(jump, {}));
    EXPECT_TRUE(logs.Contains(LogType::Error, "no jump leads here"));
}

TEST_F(HeroGifts, DestroyDropsThePushHandlerAndEveryRecord)
{
    Gifts().ReciveHeroGift(Offers({{1, kServerStart + 60'000}}));
    Gifts().Destroy();
    EXPECT_TRUE(Gifts().GetHeroGifts().empty());
    EXPECT_EQ(Gifts().GetHeroSkill(1), nullptr);
    // Without a registered handler the push finds nobody, and the list stays empty.
    gateway.Push(480, Offers({{2, kServerStart + 60'000}}));
    EXPECT_TRUE(Gifts().GetHeroGifts().empty());
}

}  // namespace
