/*
 * Drives the treasure raid's system, messages and badge through an in-process gateway, with the
 * server clock set by hand. A test sends a request, pumps the gateway so that it arrives, answers
 * it, then reads the counts from the system singleton and the event names from the fixture's list.
 * The singletons, the clock and the neighbours binding are shared by the whole process, so
 * TearDown has to undo what SetUp and the tests put there.
 */
#include "core/events/EventsManager.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"

#include "ui/system/ReddotManager.h"

#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/treasures/ILTreasureRaidMsg.h"
#include "lobby/treasures/ILTreasureRaidReddot.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::lobby::InProcessGateway;
using Quillmere::Core::EventsManager;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::ILTreasureRaidMsg;
using Quillmere::UI::ILTreasureRaidReddot;
using Quillmere::UI::ILTreasureRaidSystem;
using Quillmere::UI::ReddotManager;
namespace RaidEvents = Quillmere::UI::RaidEvents;

// Server times are in milliseconds, so kNow + 10'000 is ten seconds later.
constexpr std::int64_t kNow = 1'800'000'000'000;

// Stands in for the raid's neighbours. Rewards applied and rewards shown are counted apart,
// because a buy must do the first and a fight must not do the second.
class Gate : public dm::tests::QuietHeroNeighbours
{
public:
    bool IsUnlockCache(std::int32_t moduleId) const override
    {
        // Only the raid's own module follows the flag; other modules stay unlocked.
        return moduleId != ILTreasureRaidSystem::kModuleId || open;
    }
    void ReciveDropItem(const Msg::SubRewards& /*rewards*/) override { ++applied; }
    void ShowDropUI(const Msg::SubRewards& /*rewards*/) override { ++shown; }
    bool open = true;
    int applied = 0;
    int shown = 0;
};

class TreasureRaid : public ::testing::Test
{
protected:
    // Runs before SetUp, so whatever Init logs is already silenced.
    TreasureRaid() { logs.SilenceAll(); }
    void SetUp() override
    {
        // The clock and the neighbours are in place before Init, so the system never starts on
        // values left by another test.
        Drakmoor2::Tools::TimeTool::setServerMillisec(kNow);
        Quillmere::UI::ILHeroNeighbours::Bind(&gate);
        Raid().Init();
        for (std::string_view key :
             {RaidEvents::UPDATE_TREASURE_ZONE_FIGHT_NUM, RaidEvents::UPDATE_TREASURE_RAID_DATA})
        {
            // One handler takes both keys, so the list also records the order in which the two
            // events were published.
            EventsManager::Subscrib(key, EventsManager::EventHandler::Bind<&TreasureRaid::Note>(this));
        }
    }
    void TearDown() override
    {
        for (std::string_view key :
             {RaidEvents::UPDATE_TREASURE_ZONE_FIGHT_NUM, RaidEvents::UPDATE_TREASURE_RAID_DATA})
        {
            // The handler points at this fixture and must leave the bus before the fixture is
            // destroyed. Binding the same method and object again gives a handler equal to the
            // subscribed one.
            EventsManager::UnSubscrib(key, EventsManager::EventHandler::Bind<&TreasureRaid::Note>(this));
        }
        dm::tests::ResetLobbySingletons();
        // The starter may hold a reference to a test's local vector, which is gone by now.
        ILTreasureRaidSystem::SetFightStarter({});
        TimeStampTicker::Destroy();
        Drakmoor2::Tools::TimeTool::setServerMillisec(0);
        // Comes after the reset, so the singletons still have their neighbours while they are torn
        // down. The gate itself dies with the fixture.
        Quillmere::UI::ILHeroNeighbours::Bind(nullptr);
    }
    void Note(Quillmere::Core::EventData& data) { events.push_back(data.type); }
    static ILTreasureRaidSystem& Raid() { return *ILTreasureRaidSystem::Instance(); }
    // Varies only the fights left and the reset, an absolute server time; the 50 diamonds and 9000
    // damage the tests expect are fixed here.
    static Msg::GCxTreasureZoneInfoResponse Info(std::int32_t fights, std::int64_t resetAt)
    {
        Msg::GCxTreasureZoneInfoResponse info;
        info.SetFightTimes(fights);
        info.SetBuyTimes(2);
        info.SetBuyDiamonds(50);
        info.SetNextResetTime(resetAt);
        info.SetMaxDamage(9000);
        info.SetLastFightDamage(1200);
        return info;
    }
    // Jumps to a time and runs a single tick, however far the jump. The clock moves first so the
    // tick sees the new time, and the pump comes last to deliver a request the tick has sent.
    void At(std::int64_t serverMs)
    {
        Drakmoor2::Tools::TimeTool::setServerMillisec(serverMs);
        TimeStampTicker::SecondTick();
        gateway.Pump();
    }

    dm::tests::LogCapture logs;
    Gate gate;
    InProcessGateway gateway;
    std::vector<std::string> events;
};

TEST_F(TreasureRaid, AsksAgainTwoSecondsAfterTheResetAndKeepsOneTimer)
{
    ILTreasureRaidMsg::SendTreasureZoneInfoRequest();
    gateway.Pump();
    gateway.Answer(gateway.Last(ILMessageID::GCxTreasureZoneInfoRequest),
                   ILMessageID::GCxTreasureZoneInfoResponse, Info(3, kNow + 10'000));
    EXPECT_EQ(Raid().GetFightNum(), 3);
    EXPECT_EQ(Raid().GetBuyDiamonds(), 50);
    EXPECT_EQ(Raid().GetHistoryMaxDamage(), 9000);
    EXPECT_EQ(Raid().GetNextRefreshTime(), kNow + 10'000);
    EXPECT_EQ(events,
              (std::vector<std::string>{"UPDATE_TREASURE_ZONE_FIGHT_NUM", "UPDATE_TREASURE_RAID_DATA"}));

    // The same answer again would start a second timer if the first were not replaced.
    Raid().ReciveRaidData(Info(3, kNow + 10'000));

    gateway.ClearRequests();
    // The reset is at kNow + 10'000, so the request falls due at kNow + 12'000. Exactly at that
    // moment nothing is sent yet; one second later it is.
    At(kNow + 12'000);
    EXPECT_EQ(gateway.CountOf(ILMessageID::GCxTreasureZoneInfoRequest), 0u) << "not past reset + 2 s yet";
    At(kNow + 13'000);
    EXPECT_EQ(gateway.CountOf(ILMessageID::GCxTreasureZoneInfoRequest), 1u) << "two answers leave one timer";

    Raid().ReciveRaidData(Info(3, kNow + 14'000));
    // The clock stands at kNow + 13'000, so this reset is three seconds old and its two seconds of
    // delay are over too.
    Raid().ReciveRaidData(Info(3, kNow + 13'000 - 3'000));
    gateway.ClearRequests();
    // The reset at kNow + 14'000 would have asked at about kNow + 16'000, so a timer left over
    // from it would fire in this jump.
    At(kNow + 100'000);
    EXPECT_EQ(gateway.CountOf(ILMessageID::GCxTreasureZoneInfoRequest), 0u)
        << "a reset long past schedules nothing and cancels the earlier timer";
}

TEST_F(TreasureRaid, RetriesALostResetWhenAskedAfterItPassed)
{
    EXPECT_FALSE(Raid().RefreshIfStale()) << "nothing received yet";
    Raid().ReciveRaidData(Info(0, kNow + 1'000));
    EXPECT_FALSE(Raid().RefreshIfStale());
    // Sets the clock without a tick, so the request counted below can come only from
    // RefreshIfStale and not from the timer.
    Drakmoor2::Tools::TimeTool::setServerMillisec(kNow + 60'000);
    gateway.ClearRequests();
    EXPECT_TRUE(Raid().RefreshIfStale());
    gateway.Pump();
    EXPECT_EQ(gateway.CountOf(ILMessageID::GCxTreasureZoneInfoRequest), 1u);
}

TEST_F(TreasureRaid, ReplacesTheCountsFromBuyFinishAndMopUpAnswers)
{
    Raid().ReciveRaidData(Info(0, kNow + 10'000));
    // Drops the two events of the info answer; the list checked near the end then covers the buy,
    // finish and mop-up answers alone.
    events.clear();

    ILTreasureRaidMsg::SendTreasureZoneBuyRequest();
    gateway.Pump();
    Msg::GCxTreasureZoneBuyResponse bought;
    bought.SetFightTimes(1);
    bought.SetBuyTimes(1);
    bought.SetBuyDiamonds(80);
    bought.SetDiamondChange(std::make_unique<Msg::SubRewards>());
    gateway.Answer(gateway.Last(ILMessageID::GCxTreasureZoneBuyRequest),
                   ILMessageID::GCxTreasureZoneBuyResponse, bought);
    // The answer's values replace the old ones and are not added: buy times go from 2 to 1, and
    // the price from 50 to 80.
    EXPECT_EQ(Raid().GetFightNum(), 1);
    EXPECT_EQ(Raid().GetBuyTimes(), 1);
    EXPECT_EQ(Raid().GetBuyDiamonds(), 80);
    EXPECT_EQ(gate.applied, 1) << "the diamonds spent";

    std::int64_t reported = 0;
    Msg::GCxTreasureZoneFinishRequest finish;
    finish.SetDamage(15000);
    // The callback writes to a local by reference, which works because it runs inside the Answer
    // call below.
    ILTreasureRaidMsg::SendTreasureZoneFinishRequest(
        finish, [&reported](const Msg::GCxTreasureZoneFinishResponse& a) { reported = a.LastFightDamage(); });
    gateway.Pump();
    Msg::GCxTreasureZoneFinishRequest sent;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxTreasureZoneFinishRequest), sent));
    EXPECT_EQ(sent.Damage(), 15000);
    Msg::GCxTreasureZoneFinishResponse done;
    done.SetFightTimes(0);
    done.SetMaxDamage(15000);
    done.SetLastFightDamage(15000);
    done.SetRewards(std::make_unique<Msg::SubRewards>());
    gateway.Answer(gateway.Last(ILMessageID::GCxTreasureZoneFinishRequest),
                   ILMessageID::GCxTreasureZoneFinishResponse, done);
    EXPECT_EQ(reported, 15000);
    EXPECT_EQ(Raid().GetHistoryMaxDamage(), 15000);
    EXPECT_EQ(gate.shown, 0) << "the result dialog shows a fight's rewards";

    ILTreasureRaidMsg::SendTreasureZoneMopUpRequest();
    gateway.Pump();
    Msg::GCxTreasureZoneMopUpResponse swept;
    swept.SetFightTimes(0);
    swept.SetRewards(std::make_unique<Msg::SubRewards>());
    gateway.Answer(gateway.Last(ILMessageID::GCxTreasureZoneMopUpRequest),
                   ILMessageID::GCxTreasureZoneMopUpResponse, swept);
    EXPECT_EQ(gate.shown, 1);
    // One fight-count event for each of the three answers.
    EXPECT_EQ(events, std::vector<std::string>(3, "UPDATE_TREASURE_ZONE_FIGHT_NUM"))
        << "only an info answer announces the raid data";

    // An answer of another class changes nothing.
    ILTreasureRaidMsg::SendTreasureZoneBuyRequest();
    gateway.Pump();
    gateway.Answer(gateway.Last(ILMessageID::GCxTreasureZoneBuyRequest),
                   ILMessageID::GCxTreasureZoneMopUpResponse, Msg::GCxTreasureZoneMopUpResponse{});
    EXPECT_EQ(Raid().GetBuyDiamonds(), 80);
}

TEST_F(TreasureRaid, StartsTheBattleAfterTheWindowsCallbackWhenAFightIsGranted)
{
    std::vector<std::string> order;
    ILTreasureRaidSystem::SetFightStarter([&order](const Msg::GCxTreasureZoneFightResponse&)
                                          { order.push_back("battle"); });
    ILTreasureRaidMsg::GetTreasureZoneFightRequest([&order] { order.push_back("window closed"); });
    gateway.Pump();
    // The trailing code makes this answer a failure, so neither the window's callback nor the
    // starter may run.
    gateway.Answer(gateway.Last(ILMessageID::GCxTreasureZoneFightRequest),
                   ILMessageID::GCxTreasureZoneFightResponse, Msg::GCxTreasureZoneFightResponse{}, 4201);
    EXPECT_TRUE(order.empty()) << "no fights left: refused";
    ILTreasureRaidMsg::GetTreasureZoneFightRequest([&order] { order.push_back("window closed"); });
    gateway.Pump();
    gateway.Answer(gateway.Last(ILMessageID::GCxTreasureZoneFightRequest),
                   ILMessageID::GCxTreasureZoneFightResponse, Msg::GCxTreasureZoneFightResponse{});
    // A single "window closed" also shows that the refused request's callback was not kept and run
    // late.
    EXPECT_EQ(order, (std::vector<std::string>{"window closed", "battle"}));
}

TEST_F(TreasureRaid, CountsFightsOnTheBadgeOnlyWhileTheRaidIsOpen)
{
    auto provider = std::make_shared<ILTreasureRaidReddot>();
    ReddotManager::RegisterIReddot({provider});
    ReddotManager::CreateTree();
    gate.open = false;
    // Four fights arrive while the module is locked, and the badge still reads 0.
    Raid().ReciveRaidFightTimes(4);
    EXPECT_EQ(ReddotManager::GetReddotNum(ILTreasureRaidReddot::kFights), 0);
    gate.open = true;
    Raid().ReciveRaidFightTimes(3);
    EXPECT_EQ(ReddotManager::GetReddotNum(ILTreasureRaidReddot::kFights), 3);
    // The badge tree is set up by this test and not by the fixture, so it is taken down here,
    // provider first.
    provider->Destroy();
    ReddotManager::Destroy();
}

}  // namespace
