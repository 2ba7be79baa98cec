/*
 * Checks the lotto system's state between server answers: when it asks for the list again, how
 * draws, stage awards, purchases and pushes change it, where jumps lead, and what a restart or
 * log-out keeps. Requests go out through ILDrawLottoMsg and are answered by hand at the gateway,
 * while a fake lobby records the reward windows that would open. The tests set the clock and raise
 * the ticks themselves, so a refresh happens exactly when a test moves past its moment. Pump() has
 * to run before a request can be counted or answered.
 */
#include "core/storage/LocalData.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILLocalStorage.h"
#include "lobby/drawlotto/ILDrawLottoMsg.h"
#include "lobby/drawlotto/ILDrawLottoSystem.h"
#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/drawlotto/LottoFixture.h"
#include "tests/lobby/shop/ShopFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace dm::tests::lotto
{
namespace
{

using Quillmere::Define::ILEventDefine;
using Quillmere::UI::ILDrawLottoMsg;
using Quillmere::UI::ILDrawLottoSystem;
using Quillmere::UI::ILItemSystem;

ILDrawLottoSystem& System()
{
    return *ILDrawLottoSystem::Instance();
}

// Adds to the lotto fixture a fake lobby for reward displays, plus helpers to bring a lotto list
// and to build rewards.
class DrawLottoState : public LottoTest
{
protected:
    void SetUp() override
    {
        LottoTest::SetUp();
        // Bound after the base set-up, so the reward displays of this test go to the fake lobby.
        Quillmere::UI::ILInventoryNeighbours::Bind(&windows);
    }
    void State(const std::vector<Lotto>& lottos)
    {
        // The list is delivered as the answer to a real request, so it takes the same path as in
        // the running lobby. It replaces the list of an earlier call.
        ILDrawLottoMsg::SendDrawLottoDataRequest({});
        gateway->Pump();
        AnswerState(lottos);
    }
    // A negative count stands for items spent. The inventory moves by the change: 12 tickets and a
    // reward of -10 leave 2.
    static Msg::SubRewards Reward(std::int32_t itemId, std::int32_t count)
    {
        Msg::SubRewards rewards;
        auto& item = rewards.Items().emplace_back();
        item.SetItemID(itemId);
        item.SetItemchangeNum(count);
        item.SetItemNum(count);
        return rewards;
    }

    // `opened` keeps the name of each display shown so far, while `open` holds those not closed
    // yet.
    dm::tests::shop::FakeLobby windows;
};

TEST_F(DrawLottoState, TheRefreshMomentIsTheEarliestAnnouncedTimePlusASecondOrTheIdlePaceWithoutOne)
{
    constexpr std::int64_t s = 1000;
    // The clock stays at kNow throughout this test, so the idle moment is the same for each case.
    constexpr std::int64_t idle = kNow + ILDrawLottoSystem::IDLE_REFRESH_MS;
    struct Case
    {
        const char* what;
        std::vector<Lotto> lottos;
        std::int64_t at;
    };
    // The moment is a running minimum in which 0 behaves as "none yet". A 0 after 50 s is smaller
    // and wipes the moment out, which leaves the idle pace. A 0 at the start is replaced by the 50
    // s that follow, which gives 51 s with the added second.
    const std::vector<Case> cases{
        {"no lotto", {}, idle},
        {"lotto end only", {{.id = 1, .end = kNow + 50 * s}}, kNow + 51 * s},
        {"stage and free both set: the smaller of the three",
         {{.id = 2, .end = kNow + 90 * s, .stageEnd = kNow + 40 * s, .nextFree = kNow + 20 * s}},
         kNow + 21 * s},
        {"only one of stage and free set: the lotto end alone",
         {{.id = 2, .end = kNow + 90 * s, .stageEnd = kNow + 10 * s}},
         kNow + 91 * s},
        {"a moment of 0 after a later one pulls the moment down to nothing",
         {{.id = 1, .end = kNow + 50 * s}, {.id = 2, .end = 0}},
         idle},
        {"a moment of 0 first is passed over",
         {{.id = 2, .end = 0}, {.id = 1, .end = kNow + 50 * s}},
         kNow + 51 * s},
        {"a moment long past", {{.id = 1, .end = kNow - 5 * s}}, idle},
    };
    for (const Case& c : cases)
    {
        State(c.lottos);
        EXPECT_EQ(System().RefreshAt(), c.at) << c.what;
        // An empty list reads as null, not as an empty container, and callers have to expect that.
        EXPECT_EQ(System().GetAllDrawLottoData() == nullptr, c.lottos.empty()) << c.what;
    }
    // Two records of one lotto: the later one is kept, both count for the moment.
    State(
        {{.id = 1, .end = kNow + 10 * s, .stageTimes = 1}, {.id = 1, .end = kNow + 80 * s, .stageTimes = 2}});
    ASSERT_NE(System().GetDrawLottoData(1), nullptr);
    EXPECT_EQ(System().GetDrawLottoData(1)->subRoleDrawLottoInfo.stageLottoTimes, 2);
    // The first record ends at 10 s and the second at 80 s. Although the first was replaced, its
    // end still sets the moment: 10 + 1 = 11.
    EXPECT_EQ(System().RefreshAt(), kNow + 11 * s);
    // A lotto listed again keeps its record, updated: an open draw window holds it.
    const auto* kept = System().GetDrawLottoData(1);
    State({{.id = 1, .end = kNow + 20 * s, .stageTimes = 5}, {.id = 2, .end = kNow + 30 * s}});
    EXPECT_EQ(System().GetDrawLottoData(1), kept);
    EXPECT_EQ(kept->subRoleDrawLottoInfo.stageLottoTimes, 5);
    ASSERT_NE(System().GetDrawLottoData(2), nullptr);
    // A lotto no longer listed is gone from the state, but the record a window holds stays readable.
    State({{.id = 2, .end = kNow + 30 * s}});
    EXPECT_EQ(System().GetDrawLottoData(1), nullptr);
    EXPECT_EQ(kept->subRoleDrawLottoInfo.stageLottoTimes, 5);
    EXPECT_EQ(kept->modleId, 1);
}

TEST_F(DrawLottoState, TheStateIsAskedAgainOnceItsMomentPassedAndAnEmptyListNeverStormsTheServer)
{
    // The end at 3000 plus the added second puts the moment at 4000, so 3999 below is the last
    // millisecond without a request.
    State({{.id = 1, .end = kNow + 3000}});
    gateway->ClearRequests();
    SetNow(kNow + 3999);
    Tick();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(285), 0U) << "not yet a second past the lotto's end";
    SetNow(kNow + 4000);
    Tick();
    Tick();
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(285), 1U) << "one request while it is outstanding";

    // The server now lists nothing: over a minute of ticks, one request at most every idle period.
    AnswerState({});
    gateway->ClearRequests();
    // The empty answer came at kNow + 4000, and the idle period counts from there. The request
    // that goes out late in the loop is left unanswered, so the remaining ticks must not add
    // another.
    for (int second = 1; second <= 70; ++second)
    {
        SetNow(kNow + 4000 + second * 1000);
        Tick();
        gateway->Pump();
        if (second < 60)
        {
            EXPECT_EQ(gateway->CountOf(285), 0U) << "second " << second;
        }
    }
    EXPECT_EQ(gateway->CountOf(285), 1U);
    // A refused request arms the check again at the idle pace, so it is not lost.
    gateway->Answer(gateway->Last(285), 284, Msg::GCxGetRoleDrawLottoReponse{}, 9);
    EXPECT_TRUE(System().IsRefreshArmed());
    // The clock stands at the last second of the loop, 70 s after the empty answer, and the
    // refusal counts the idle period from that point.
    EXPECT_EQ(System().RefreshAt(), kNow + 4000 + 70 * 1000 + ILDrawLottoSystem::IDLE_REFRESH_MS);
}

TEST_F(DrawLottoState, AnswersUpdateTheirLottoApplyTheRewardsAndShowThemInTheirWindow)
{
    // The ends lie a day ahead (86,400,000 ms), so no refresh falls due and mixes its requests
    // into this test.
    State({{.id = 1, .end = kNow + 86'400'000}, {.id = 2, .end = kNow + 86'400'000}});
    // References to live counters: each later check reads the running total of events since this
    // point.
    const int& changed = Count(ILEventDefine::DRAELOTTO_STATE_CHANGE);
    const int& awarded = Count(ILEventDefine::DRAELOTTO_AWARD_UPDATE);
    const int& bought = Count(ILEventDefine::DRAWLOTTO_BUYCARDSUCCEED);
    Items(kCommonTicket, 12);

    // A ten-draw: the tickets spent are applied, not shown; every result in one lotto display.
    bool done = false;
    ILDrawLottoMsg::SendDrawLottoRequest(1, 10, [&] { done = true; });
    gateway->Pump();
    Msg::GCxRoleDrawLottoReponse draw;
    draw.SetRewardUnit(std::make_unique<Msg::SubRewards>(Reward(kCommonTicket, -10)));
    draw.MutableNewRoleDrawLotto() = Info({.id = 1, .end = kNow + 86'400'000, .missGuarantee = 10});
    for (const std::int32_t item : {1012, 1020})
    {
        // Each result carries its own reward of one item. They are gathered as two rows of a
        // single window rather than opening two.
        draw.Results().emplace_back().SetRewardUnit(std::make_unique<Msg::SubRewards>(Reward(item, 1)));
    }
    gateway->Answer(gateway->Last(289), 288, draw);
    EXPECT_TRUE(done);
    EXPECT_EQ(ILItemSystem::Instance()->GetItemCountByItemID(kCommonTicket), 2);
    EXPECT_EQ(ILItemSystem::Instance()->GetItemCountByItemID(1012), 1);
    ASSERT_EQ(windows.opened, (std::vector<std::string>{"lotto"}));
    EXPECT_EQ(windows.open.front().rows.size(), 2U);
    EXPECT_EQ(System().GetDrawLottoData(1)->subRoleDrawLottoInfo.missGuaranteeTimes, 10);
    EXPECT_EQ(changed, 1);
    // Closes the display, so the fake lobby has nothing open when the next answer arrives.
    windows.CloseOldest();

    // A draw with no results still applies and publishes, and opens nothing.
    ILDrawLottoMsg::SendDrawLottoRequest(1, 1, {});
    gateway->Pump();
    Msg::GCxRoleDrawLottoReponse empty;
    // No lotto record is set in this answer. The ticket is still taken (2 - 1 = 1) and the change
    // event still goes out.
    empty.SetRewardUnit(std::make_unique<Msg::SubRewards>(Reward(kCommonTicket, -1)));
    gateway->Answer(gateway->Last(289), 288, empty);
    EXPECT_EQ(ILItemSystem::Instance()->GetItemCountByItemID(kCommonTicket), 1);
    EXPECT_EQ(windows.opened.size(), 1U);
    EXPECT_EQ(changed, 2);

    // A stage award and a ticket purchase show in the common window.
    ILDrawLottoMsg::SendDrawLottoStageAwardRequest(2, 1, {});
    // Stage 1 of lotto 2 is claimed; the record in the answer then lists it among the received
    // awards.
    gateway->Pump();
    Msg::GCxReceivedDrawLottoStageAwardReponse award;
    award.SetRewardUnit(std::make_unique<Msg::SubRewards>(Reward(1012, 2)));
    award.MutableRoleDrawLottos() =
        Info({.id = 2, .end = kNow + 86'400'000, .stageTimes = 12, .claimed = {1}});
    gateway->Answer(gateway->Last(287), 286, award);
    EXPECT_EQ(System().GetDrawLottoData(2)->subRoleDrawLottoInfo.receivedStageAwardIds,
              (std::vector<std::int32_t>{1}));
    EXPECT_EQ(awarded, 1);
    ILDrawLottoMsg::SendBuyDrawLottoCardRequest(10, {});
    gateway->Pump();
    Msg::GCxRoleBuyDrawLottoCardResponse tickets;
    tickets.SetRewardUnit(std::make_unique<Msg::SubRewards>(Reward(kAdvancedTicket, 10)));
    gateway->Answer(gateway->Last(618), 619, tickets);
    EXPECT_EQ(ILItemSystem::Instance()->GetItemCountByItemID(kAdvancedTicket), 10);
    EXPECT_EQ(bought, 1);
    // Closing them one by one until none is left gives a display waiting behind another its turn
    // before the list is compared.
    while (windows.CloseOldest())
    {
    }
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"lotto", "reward", "reward"}));

    // The push of a lotto the map lacks still applies and shows its reward.
    Msg::GCxRoleDrawLottoChangeEvent push;
    push.SetRewardUnit(std::make_unique<Msg::SubRewards>(Reward(1012, 1)));
    // Lotto 3 was not in the list, and the push does not add it. The reward still counts: 1 from
    // the draw, 2 from the stage award and 1 here make 4.
    push.MutableNewRoleDrawLotto() = Info({.id = 3});
    gateway->Push(593, push);
    EXPECT_EQ(System().GetDrawLottoData(3), nullptr);
    EXPECT_EQ(ILItemSystem::Instance()->GetItemCountByItemID(1012), 4);
    EXPECT_EQ(windows.opened.back(), "lotto");
    EXPECT_EQ(changed, 3);
}

TEST_F(DrawLottoState, ARefusedDrawChangesNothingAndReachesOnlyItsFailure)
{
    State({{.id = 1, .end = kNow + 86'400'000, .stageTimes = 4}});
    const int& changed = Count(ILEventDefine::DRAELOTTO_STATE_CHANGE);
    int refused = 0;
    bool done = false;
    ILDrawLottoMsg::SendDrawLottoRequest(
        1, 1, [&] { done = true; }, [&](std::int32_t code) { refused = code; });
    gateway->Pump();
    // The error code comes with an empty body. The success callback, the change event and the
    // stage count of 4 must all stay untouched by it.
    gateway->Answer(gateway->Last(289), 288, Msg::GCxRoleDrawLottoReponse{}, 3301);
    EXPECT_EQ(refused, 3301);
    EXPECT_FALSE(done);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(System().GetDrawLottoData(1)->subRoleDrawLottoInfo.stageLottoTimes, 4);
    EXPECT_TRUE(windows.opened.empty());
}

TEST_F(DrawLottoState, TheLottoJumpsOpenTheChooserOrTheDrawWindowOfTheirKind)
{
    State({{.id = 1, .end = kNow + 86'400'000}, {.id = 2, .end = kNow + 86'400'000}});
    std::vector<std::string> opened;
    ILDrawLottoSystem::openChooser = [&] { opened.emplace_back("chooser"); };
    ILDrawLottoSystem::openDrawWindow = [&](std::int32_t kind, Quillmere::UI::ILDrawLottoData* data)
    { opened.push_back("draw " + std::to_string(kind) + (data != nullptr ? " with data" : " without")); };
    // The first number picks the target: 6 the chooser, 7 lotto 1 and 8 lotto 2. The last three
    // jumps, with a second number of 1, an unknown target or no second number, still count as
    // handled but open nothing.
    for (const std::vector<int>& jump :
         std::vector<std::vector<int>>{{6, 0, 0}, {7, 0}, {8, 0}, {7, 1}, {9, 0}, {6}})
    {
        EXPECT_TRUE(System().LocateTo(jump, {}));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"chooser", "draw 1 with data", "draw 2 with data"}));
}

TEST_F(DrawLottoState, TheSkipChoiceLastsUntilTheNextStartAndADamagedRecordStartsAfresh)
{
    const auto file = folder.Root() / "storage" / "drawlottoLocal.txt";
    System().SetLocalData(true);
    {
        // The choice must be in the file as soon as it is set, without waiting for the module to
        // stop.
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("\"isJumpAnim\":true"), std::string::npos) << text;
    }
    // Destroy() and Init() together play a restart: the stored true is there to be read, yet the
    // choice starts as false.
    System().Destroy();
    System().Init();
    EXPECT_FALSE(System().GetLocalData().isJumpAnim) << "rewritten false at the module's start";
    {
        // Replaces the stored record with broken JSON. The inner scope closes the stream, so the
        // text is on disk before Init() reads it.
        std::ofstream out(file, std::ios::trunc);
        out << "{not json";
    }
    System().Destroy();
    System().Init();
    EXPECT_FALSE(System().GetLocalData().isJumpAnim);
    // Reading the record back proves that the damaged file was replaced on disk, not just ignored
    // in memory.
    EXPECT_TRUE(
        Ostrel::Tool::ILLocalStorage::ReadTable<Quillmere::UI::ILDrawLottoLocalData>("drawlottoLocal"))
        << "a fresh record is stored at once";
}

TEST_F(DrawLottoState, ALogOutForgetsThePreviousRolesLottosAndItsArmedRefresh)
{
    // Lottos that left the list one after the other: their records wait for the log-out, then go.
    State({{.id = 1, .end = kNow + 3000}, {.id = 2, .end = kNow + 3000}, {.id = 3, .end = kNow + 3000}});
    State({{.id = 1, .end = kNow + 3000}, {.id = 2, .end = kNow + 3000}});
    State({{.id = 1, .end = kNow + 3000}});
    // Lotto 3 left with the second list and lotto 2 with the third. Their records are kept aside
    // because a window may still point at them.
    EXPECT_EQ(System().RetiredRecords(), 2U);
    ASSERT_TRUE(System().IsRefreshArmed());
    System().Destroy();
    // Destroy() also frees the records kept aside, so a pointer to one must not be used after it.
    EXPECT_EQ(System().GetAllDrawLottoData(), nullptr);
    EXPECT_EQ(System().RetiredRecords(), 0U);
    EXPECT_FALSE(System().IsRefreshArmed());
    System().Init();
    gateway->ClearRequests();
    // Well past the old moment of kNow + 4000: a refresh still armed from the previous role would
    // send its request on this tick.
    SetNow(kNow + 10'000);
    Tick();
    gateway->Pump();
    EXPECT_EQ(gateway->CountOf(285), 0U);
}

}  // namespace
}  // namespace dm::tests::lotto
