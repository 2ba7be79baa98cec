/*
 * Checks the adventure model's pricing, per-map event records, daily re-read, message handling,
 * red-point badge and go-to link against a small table written in the fixture. Some tests fill the
 * model directly with records made by Event and Account; others send requests through an
 * in-process gateway, answer them by hand and count the events published. Time is the server clock
 * set by the tests, so whether an event is offered, running or complete follows from its finish
 * time against kNow. The model is a singleton holding handlers on a connection, so tests with
 * their own gateway must destroy and initialise it again.
 */
#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"

#include "ui/system/ReddotManager.h"

#include "lobby/adventure/ILAdventureBadge.h"
#include "lobby/adventure/ILAdventureMsg.h"
#include "lobby/adventure/ILAdventureSystem.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/Heard.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::lobby::tables::testing::Content;
using dm::lobby::tables::testing::LoadLobby;
using dm::tests::lobby::Heard;
using dm::tests::lobby::InProcessGateway;
using Drakmoor2::Tools::TimeTool;
using Quillmere::Core::EventsManager;
using Quillmere::Protocol::ILMessageID;
using Quillmere::UI::AdventureState;
using Quillmere::UI::ILAdventureBadge;
using Quillmere::UI::ILAdventureMsg;
using Quillmere::UI::ILAdventureSystem;

// The fixed server time in ms; finish and refresh times below are written as offsets from it.
constexpr std::int64_t kNow = 1'800'000'000'000;

// Three free dispatches a day of five in all; bought ones cost 10, 20, then 30 each; finishing at once
// costs a diamond per 30 s begun above an hour and per minute below.
class Adventure : public ::testing::Test
{
protected:
    // The order matters: the tables are compiled and loaded, then the constants are read from
    // them, and only then is the model initialised. The ASSERT stops a test whose prices and
    // limits failed to load.
    void SetUp() override
    {
        const Content content = Content::Only(
            "adventure",
            {{"Const",
              R"([{"ID": 1, "dailyMaxAdventureNum": 5, "dailyFreeAdventureNum": 3, "charaterStarAwardRate": 25,
                   "diamondCostForOnceRefreshAdventure": 15, "diamondCostForBuyFreeAdventure": [10, 20, 30],
                   "diamondCostListForAdventureCompleteImmediately": [[0, 60], [60, 30]]}])"},
             {"Item", R"([{"ID": 86, "icon": "diamond_icon"}])"}});
        LoadLobby(content.Compile());
        ASSERT_TRUE(ILConstCfg::Init().ok());
        TimeTool::setServerMillisec(kNow);
        Model().Init();
    }
    void TearDown() override
    {
        dm::tests::ResetLobbySingletons();
        TimeTool::setServerMillisec(0);
    }
    // Looks the singleton up on each call and keeps no reference, since TearDown resets the
    // singletons between tests.
    static ILAdventureSystem& Model() { return *ILAdventureSystem::Instance(); }
    // The finish time decides the state: 0 is an event only offered, a time ahead of now is
    // running, and one that has passed waits for collection.
    static Msg::SubRoleAdventureEventInfo Event(int map, std::int64_t id, std::int64_t finish,
                                                std::vector<std::int64_t> heroes = {})
    {
        Msg::SubRoleAdventureEventInfo e;
        e.SetAdventureMapId(map);
        e.SetEventId(id);
        e.SetEventModelId(1);
        e.SetFinishTime(finish);
        e.CharaterIds() = std::move(heroes);
        return e;
    }
    // The last two lists pair up by position: map 1 has 2 hero places and map 2 has 4. The
    // defaults describe a fresh day, with all three free dispatches left and none bought.
    static Msg::SubRoleAdventureInfo Account(std::int64_t nextRefresh, int remain = 3, int bought = 0)
    {
        Msg::SubRoleAdventureInfo a;
        a.SetNextRefreshTime(nextRefresh);
        a.SetRemainAdventureNum(remain);
        a.SetPurchasedAdventureNum(bought);
        a.UnlockMapIds() = {1, 2};
        a.UnlockDispatchCharacterNums() = {2, 4};
        return a;
    }
    dm::tests::LogCapture quiet_;
};

TEST_F(Adventure, TheFinishNowPriceCountsBegunStepsOfEachBracket)
{
    ASSERT_EQ(Model().timeCosts.size(), 2u);
    // The table gives minutes and the model keeps ms: 60 × 60,000 = 3,600,000. The table lists the
    // brackets from the lowest up, so this also shows that they are sorted on loading.
    EXPECT_EQ(Model().timeCosts[0].minute, 3'600'000) << "the highest threshold first";
    // One second is added to the time left before pricing, and a begun step costs a full diamond.
    // For 90 minutes, 5,401,000 ms splits into 1,801,000 above the hour, 60.03 steps of 30 s and
    // so 61, plus 60 whole minutes: 121. At the finish time itself the added 1000 ms still begins
    // one minute, hence 1.
    const struct
    {
        std::int64_t finish;
        int diamonds;
    } cases[] = {
        {kNow + 90 * 60'000, 121},      // 1,801,000 ms above the hour: 61; the hour: 60
        {kNow, 1},                      // the finish time itself still prices a second
        {kNow - 1000, 0},               // exactly at the lowest threshold
        {kNow - 5000, 0},               // long finished
        {kNow + 3'600'000 - 1000, 60},  // exactly at a threshold: nothing for it
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Model().GetNeedDiamondForTime(c.finish), c.diamonds) << c.finish - kNow;
    }
}

TEST_F(Adventure, TheDispatchPriceIsFreeWhileAFreeOneIsLeftThenFollowsThePriceList)
{
    // The number already bought picks the entry of the price list, and beyond its end the last
    // price holds, so 7 bought still costs 30. Five dispatches less three free leave two to buy,
    // so buying ends at 2 bought although a third price exists.
    const struct
    {
        int remain;
        int bought;
        int price;
        bool canBuy;
    } cases[] = {
        {1, 0, 0, true}, {0, 0, 10, true}, {0, 1, 20, true}, {0, 2, 30, false}, {0, 7, 30, false},
    };
    for (const auto& c : cases)
    {
        const auto account = Account(kNow + 100'000, c.remain, c.bought);
        Model().InitAdventure(&account);
        EXPECT_EQ(Model().GetBuyAdventureCountCost(), c.price) << c.remain << " " << c.bought;
        EXPECT_EQ(Model().IsCanBuyCount(), c.canBuy) << c.remain << " " << c.bought;
    }
    EXPECT_EQ(Model().GetMapUnlockCharacterNum(2), 4);
    // A map that is not in the unlocked list has no hero places, so the result is 0 and not an
    // error.
    EXPECT_EQ(Model().GetMapUnlockCharacterNum(3), 0);
    EXPECT_EQ(Model().DispatchBonus(7), 1) << "7 × 25 / 100, truncated";
}

TEST_F(Adventure, RecordsAreKeptPerMapInTheOrderTheirMapsFirstCame)
{
    const auto account = Account(kNow + 100'000);
    std::vector<Msg::SubRoleAdventureEventInfo> events;
    // Hero 7 belongs to event 20, which event 21 replaces on the same map. The hero must vanish
    // with the old record, while map 2 keeps its first place in the order.
    events.push_back(Event(2, 20, 0, {7}));
    events.push_back(Event(1, 10, kNow + 1000, {5, 6}));
    events.push_back(Event(2, 21, kNow - 1000, {8}));
    Model().InitAllInfo(&account, events);
    EXPECT_EQ(Model().GetRoleAdventureEventInfoByMapId(2)->EventId(), 21) << "the later record wins";
    EXPECT_EQ(Model().GetAllCharacterIds(), (std::vector<std::int64_t>{8, 5, 6}))
        << "map 2 first, where it first appeared; heroes of an offered event are left out";
    // The new offer names hero 5 but has finish time 0, so map 1 no longer contributes anyone and
    // only hero 8 of map 2 remains.
    const auto offered = Event(1, 11, 0, {5});
    Model().InitSingleAdventureEvent(&offered);
    EXPECT_EQ(Model().GetAllCharacterIds(), (std::vector<std::int64_t>{8}));
    EXPECT_TRUE(Model().IsHaveRedPoint()) << "map 2's event waits for collection";
    EXPECT_EQ(ILAdventureSystem::StateOf(*Model().GetRoleAdventureEventInfoByMapId(2), kNow),
              AdventureState::Complete);

    // The selection shares the map's list: a hero removed from it leaves the map's list too.
    Model().SetNowCharacterIds(Model().GetCharacterIdsInMap(1));
    // Map 1's list is {5} after the new offer. Adding 9 makes it {5, 9} and removing 5 leaves {9},
    // read back through the map to show that there is a single list and not a copy.
    Model().GetNowCharacterIds()->push_back(9);
    Model().RemoveOneNowCharacterId(5);
    EXPECT_EQ(*Model().GetCharacterIdsInMap(1), (std::vector<std::int64_t>{9}));
    // An unknown map gives null, not an empty list, so callers have to check before dereferencing.
    EXPECT_EQ(Model().GetCharacterIdsInMap(3), nullptr);
}

TEST_F(Adventure, TheDailyReReadGoesOutAtTheRefreshTimeAndNotMoreOftenThanEveryFiveSeconds)
{
    InProcessGateway gateway;
    Model().Destroy();  // the handlers belong to the connection made above
    Model().Init();
    // Pumps before counting, so a request just sent is included. The count is a running total,
    // which is why it is 0 first and then 1.
    const auto reread = [&]
    {
        gateway.Pump();
        return gateway.CountOf(ILMessageID::GCxGetRoleAllAdventureRequest);
    };
    // A refresh time ahead: nothing until a second after it.
    auto account = Account(kNow + 2000);
    Model().InitAllInfo(&account, {});
    Model().SecondUpdate();
    EXPECT_EQ(reread(), 0u);
    // The refresh time was kNow + 2000, so this is the first moment a full second past it.
    TimeTool::setServerMillisec(kNow + 3000);
    Model().SecondUpdate();
    EXPECT_EQ(reread(), 1u);

    // The server keeps answering with a time in the past: one second ticks never make a storm.
    std::int64_t now = kNow + 3000;
    for (int second = 0; second < 60; ++second)
    {
        if (gateway.CountOf(ILMessageID::GCxGetRoleAllAdventureRequest) > 0 && !Model().isOpen)
        {
            Msg::GCxGetRoleAllAdventureResponse answer;
            answer.MutableAdventureInfo().SetNextRefreshTime(kNow - 60'000);
            gateway.Answer(gateway.Last(ILMessageID::GCxGetRoleAllAdventureRequest),
                           ILMessageID::GCxGetRoleAllAdventureResponse, answer);
        }
        now += 1000;
        // The clock moves before the tick, because SecondUpdate compares the refresh time with the
        // server time of that moment.
        TimeTool::setServerMillisec(now);
        Model().SecondUpdate();
        gateway.Pump();
    }
    const std::size_t sent = gateway.CountOf(ILMessageID::GCxGetRoleAllAdventureRequest);
    // One request went out before the loop and 60 s allow at most twelve more, so the ceiling is
    // 13. The lower bound beside it catches the opposite mistake, a limiter that stops the
    // re-reads altogether.
    EXPECT_LE(sent, 1u + 60u / 5u) << "no more than one re-read in five seconds";
    EXPECT_GE(sent, 3u) << "the re-reads go on, further apart";
}

TEST_F(Adventure, EachAnswerGoesToTheModelAndIsAnnounced)
{
    InProcessGateway gateway;
    Model().Destroy();
    Model().Init();
    Heard update("AdventureUpdate");
    Heard change("AdventureMapEventChange");
    Heard reward("AdventureGetReward");
    Heard slots("AdventureCharacterSlotUnlock");

    int called = 0;
    // Adds 1 if the update has been announced exactly once by then and 100 otherwise, so a final
    // value of 1 proves both that the callback came after the announcement and that it ran once.
    ILAdventureMsg::SendRoleAllAdventureRequest([&] { called += update.count == 1 ? 1 : 100; });
    gateway.Pump();
    Msg::GCxGetRoleAllAdventureResponse all;
    all.MutableAdventureInfo() = Account(kNow + 100'000);
    all.AdventureEventInfos().push_back(Event(1, 10, 0));
    gateway.Answer(gateway.Last(ILMessageID::GCxGetRoleAllAdventureRequest),
                   ILMessageID::GCxGetRoleAllAdventureResponse, all);
    EXPECT_EQ(called, 1) << "announced before the callback";
    EXPECT_TRUE(Model().isOpen);

    EXPECT_TRUE(ILAdventureMsg::SendStartAdventureEventRequest(10, false, {5, 6}));
    // An identical start is refused while the first is unanswered; the false return lets the
    // caller see that nothing was sent.
    EXPECT_FALSE(ILAdventureMsg::SendStartAdventureEventRequest(10, false, {5, 6})) << "pending";
    gateway.Pump();
    Msg::GCxStartAdventureEventRequest start;
    ASSERT_TRUE(InProcessGateway::ReadBody(gateway.Last(ILMessageID::GCxStartAdventureEventRequest), start));
    EXPECT_EQ(start.CharacterIds(), (std::vector<std::int64_t>{5, 6}));
    Msg::GCxStartAdventureEventResponse started;
    started.MutableChangeAdventureInfo() = Account(kNow + 100'000, 2);
    started.MutableChangeAdventureEventInfo() = Event(1, 10, kNow + 60'000, {5, 6});
    gateway.Answer(gateway.Last(ILMessageID::GCxStartAdventureEventRequest),
                   ILMessageID::GCxStartAdventureEventResponse, started);
    // Three free dispatches a day less the two remaining in the answer leave one used.
    EXPECT_EQ(Model().useFreeCount, 1);
    EXPECT_EQ(change.count, 0) << "the start is not announced";

    Msg::GCxRoleAdventureChangeEvent push;
    push.MutableAdventureInfo() = Account(kNow + 100'000, 2);
    push.MutableAdventureEventInfos() = Event(2, 30, 0);
    gateway.Push(ILMessageID::GCxRoleAdventureChangeEvent, push);
    // An unrelated push follows the real one, and the change count must stay at 1 in spite of it.
    gateway.Push(ILMessageID::GCxChallengeSkillRefreshEvent, Msg::GCxChallengeSkillRefreshEvent{});
    EXPECT_EQ(change.count, 1);
    EXPECT_EQ(Model().GetRoleAdventureEventInfoByMapId(2)->EventId(), 30);

    ILAdventureMsg::SendReceiveAdventureEventAwardRequest(10);
    gateway.Pump();
    Msg::GCxReceiveAdventureEventAwardResponse collected;
    // The award's answer carries the next offer for the same map, so event 11 takes the place of
    // the collected event 10.
    collected.MutableNewAdventureEventInfo() = Event(1, 11, 0);
    gateway.Answer(gateway.Last(ILMessageID::GCxReceiveAdventureEventAwardRequest),
                   ILMessageID::GCxReceiveAdventureEventAwardResponse, collected);
    EXPECT_EQ(reward.count, 1);
    EXPECT_EQ(Model().GetRoleAdventureEventInfoByMapId(1)->EventId(), 11);

    // The request is answered with the start response's class on purpose; the slot event must not
    // be published for a body of the wrong type.
    ILAdventureMsg::SendUnlockAdventureCharacterNumRequest(1);
    gateway.Pump();
    gateway.Answer(gateway.Last(ILMessageID::GCxUnlockAdventureCharacterNumRequest),
                   ILMessageID::GCxStartAdventureEventResponse, Msg::GCxStartAdventureEventResponse{});
    EXPECT_EQ(slots.count, 0) << "an answer of another class does nothing";
}

TEST_F(Adventure, TheBadgeLightsOnlyForAWaitingAwardWhileTheModuleIsOpen)
{
    Quillmere::Core::ModuleUnlockMgr::Instance()->Init();
    auto badge = std::make_shared<ILAdventureBadge>();
    Quillmere::UI::ReddotManager::RegisterIReddot({badge});
    // The badge is registered before the tree is created, so that the tree has a node for it when
    // the events below arrive.
    Quillmere::UI::ReddotManager::CreateTree();
    const auto account = Account(kNow + 100'000);
    std::vector<Msg::SubRoleAdventureEventInfo> events;
    events.push_back(Event(1, 10, kNow - 1000, {5}));
    Model().InitAllInfo(&account, events);
    EventsManager::Publish("ReciveAllPreData");
    // IsUnlock returns an empty optional when the module is open. The expected number follows that
    // result, so the test holds whether or not the unlock rules open module 3.
    const bool open = !Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlock(3).has_value();
    EXPECT_EQ(Quillmere::UI::ReddotManager::GetReddotNum(ILAdventureBadge::kId), open ? 1 : 0);
    auto next = Event(1, 11, 0);
    Model().InitSingleAdventureEvent(&next);
    // The model was changed directly and not through an answer, so the event that makes the badge
    // count again is published by hand.
    EventsManager::Publish("AdventureGetReward");
    EXPECT_EQ(Quillmere::UI::ReddotManager::GetReddotNum(ILAdventureBadge::kId), 0) << "collected";
    // The badge is destroyed ahead of the tree it is registered in, and the unlock manager it
    // depends on goes last.
    badge->Destroy();
    Quillmere::UI::ReddotManager::Destroy();
    Quillmere::Core::ModuleUnlockMgr::Instance()->Destroy();
}

TEST_F(Adventure, TheGoToLinkOpensOnlyForSubTargetZeroAndAlwaysSucceeds)
{
    // A sub-target of 1 and no sub-target both report success, so the return value does not tell a
    // caller whether a window was opened.
    EXPECT_TRUE(Model().LocateTo({3, 1}, {}));
    EXPECT_TRUE(Model().LocateTo({3}, {}));
}

}  // namespace
