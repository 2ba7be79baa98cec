/*
 * Puts the lobby's activity systems into a known state before each test and takes them down
 * afterwards. SetUp loads the tables, sets the clock, creates the gateway and initialises the
 * singletons; the test then moves time with SetNow and Tick and watches events through Count.
 * Singletons, tickers, clock and event subscriptions belong to the process and not to the fixture,
 * so whatever SetUp or Count changes there must be undone in TearDown or it leaks into the next
 * test.
 */
#include "tests/lobby/activity/ActivityFixture.h"

#include "core/events/EventsManager.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"

#include "lobby/activity/ILActivitySystem.h"
#include "lobby/activity/ILStrengthSystem.h"
#include "lobby/missions/ILMainTaskSystem.h"
#include "lobby/missions/ILTaskSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/support/LobbyReset.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <map>

namespace dm::tests::activity
{

namespace
{

// Compiled on the first call and shared by all later ones in the process, so it must stay
// read-only. Rows refer to each other: chest resource types 25 and 26 repeat the daily and weekly
// vitality types in Const, and the sign-in rows belong to activity 1 through group 1. Change such
// numbers together. Mission 13 stands before 12 on purpose of no row order: the rows are not
// sorted by ID.
const std::vector<std::uint8_t>& Blob()
{
    static const std::vector<std::uint8_t> blob =
        dm::lobby::tables::testing::Content::Only(
            "activity",
            {
                {"Const", R"([{"ID": 1, "resourceType": 1, "strengthType": 23, "strengthUpLimit": 30,
                    "strengthRecoverRate": 5, "dailyVitalityType": 25, "weekVitalityType": 26,
                    "diamondType": 3}])"},
                {"DailyMission", R"([{"ID": 1, "missionDesNum": 3}, {"ID": 2, "missionDesNum": 1}])"},
                {"DailyMissionVitalityChest", R"([{"ID": 1, "askResourceType": 25, "askVitality": 20},
                    {"ID": 2, "askResourceType": 26, "askVitality": 100}])"},
                // Sign-in (always shown), month card, a fund, a kind without a page; group 1's seven days.
                {"Activity", R"([{"ID": 1, "endTime": "2030-12-31 23:59:59", "specificActivityType": 1,
                    "specificActivityGroup": 1, "platform": 1, "name": "ACTIVITY_SEVEN_SIGNIN", "order": 30,
                    "isForeverShow": 1},
                    {"ID": 2, "endTime": "2030-06-30 23:59:59", "specificActivityType": 2, "platform": 3,
                    "name": "ACTIVITY_MONTH_CARD", "order": 20},
                    {"ID": 3, "endTime": "2030-12-31 23:59:59", "specificActivityType": 3, "platform": 1,
                    "name": "ACTIVITY_GROWTH_FUND", "order": 10},
                    {"ID": 4, "endTime": "2030-12-31 23:59:59", "specificActivityType": 9, "platform": 1,
                    "name": "ACTIVITY_OTHER", "order": 40}])"},
                // Chapter 1: missions 11 (target 5) and 12 (target 2), 13 closed; chapter 2: mission 21.
                {"GrowMission", R"([{"ID": 11, "missionChapterId": 1, "missionDesNum": 5, "isOpen": 1},
                    {"ID": 13, "missionChapterId": 1, "missionDesNum": 1, "isOpen": 0},
                    {"ID": 12, "missionChapterId": 1, "missionDesNum": 2, "isOpen": 1},
                    {"ID": 21, "missionChapterId": 2, "missionDesNum": 1, "isOpen": 1}])"},
                {"MIssionChapter", R"([{"ID": 1}, {"ID": 2}, {"ID": 3}, {"ID": 4}])"},
                {"Signin",
                 R"([{"ID": 1, "specialActivityGroup": 1, "signInProgress": 1, "itemId": 85, "itemNum": 100},
                    {"ID": 2, "specialActivityGroup": 1, "signInProgress": 2, "itemId": 86, "itemNum": 200},
                    {"ID": 3, "specialActivityGroup": 1, "signInProgress": 3, "itemId": 85, "itemNum": 300},
                    {"ID": 4, "specialActivityGroup": 1, "signInProgress": 4, "itemId": 86, "itemNum": 400},
                    {"ID": 5, "specialActivityGroup": 1, "signInProgress": 5, "itemId": 85, "itemNum": 500},
                    {"ID": 6, "specialActivityGroup": 1, "signInProgress": 6, "itemId": 86, "itemNum": 600},
                    {"ID": 7, "specialActivityGroup": 1, "signInProgress": 7, "itemId": 85, "itemNum": 700}])"},
            })
            .Compile();
    return blob;
}

}  // namespace

void ActivityTest::SetUp()
{
    dm::lobby::tables::testing::LoadLobby(Blob());
    // Must follow the table load. A failed assertion leaves SetUp at once; googletest then skips
    // the test body but still runs TearDown, which copes with logs and gateway never having been
    // created.
    ASSERT_TRUE(ILConstCfg::Init().ok());
    // Set before the systems start, so that any time they read in Init is already kNow.
    SetNow(kNow);
    logs = std::make_unique<dm::tests::LogCapture>();
    logs->SilenceAll();
    gateway = std::make_unique<dm::tests::lobby::InProcessGateway>();
    // Hands out the address of a fixture member, which is why TearDown binds null before the
    // fixture goes away.
    Quillmere::UI::ILInventoryNeighbours::Bind(&lobby);
    Quillmere::UI::ILCurrencySystem::Instance()->Init();
    Quillmere::UI::ILItemSystem::Instance()->Init();
    Quillmere::UI::ILStrengthSystem::Instance()->Init();
    Quillmere::UI::ILTaskSystem::Instance()->Init();
    Quillmere::UI::ILActivitySystem::Instance()->Init();
    Quillmere::UI::ILMainTaskSystem::Instance()->Init();
}

void ActivityTest::TearDown()
{
    // The handlers hold raw pointers to entries owned by heard_, which die with the fixture; left
    // subscribed, a later event would write to freed memory. Doing this first also keeps events
    // raised during the reset out of the counts.
    for (auto& heard : heard_)
    {
        Quillmere::Core::EventsManager::UnSubscrib(heard->name, heard->handler);
    }
    // Runs while the gateway and the log capture still exist, so the systems can use both as they
    // go down.
    dm::tests::ResetLobbySingletons();
    SecondTicker::Destroy();
    TimeStampTicker::Destroy();
    Quillmere::UI::ILInventoryNeighbours::Bind(nullptr);
    logs.reset();
    gateway.reset();
    Drakmoor2::Tools::TimeTool::setServerMillisec(0);
}

void ActivityTest::SetNow(std::int64_t ms)
{
    Drakmoor2::Tools::TimeTool::setServerMillisec(ms);
}

// Fires both tickers by hand, SecondTicker first. It does not call SetNow, so a test that needs a
// later time sets it before ticking.
void ActivityTest::Tick()
{
    SecondTicker::SecondTick();
    TimeStampTicker::SecondTick();
}

// Returns a live counter: the reference keeps up with events raised after this call and stays
// valid until the fixture is destroyed. Calling it twice with one name makes two separate
// subscriptions and counters.
int& ActivityTest::Count(std::string_view name)
{
    auto heard = std::make_unique<Heard>();
    heard->name = std::string(name);
    Heard* raw = heard.get();
    heard->handler = Quillmere::Core::EventsManager::EventHandler::From(
        raw, [raw](Quillmere::Core::EventData&) { ++raw->count; });
    Quillmere::Core::EventsManager::Subscrib(heard->name, heard->handler);
    // Only the pointer moves into the vector; the Heard object keeps its address, so raw, the
    // handler and earlier references survive when the vector grows.
    heard_.push_back(std::move(heard));
    return raw->count;
}

}  // namespace dm::tests::activity
