/*
 * Drives the growth-fund system through its network messages and checks the state, badges, events
 * and rewards that result. The fixture loads a four-row fund table, starts the systems on an
 * in-process gateway and counts two events. Tests put state in with List, which answers request
 * 428 with 429, or with a pushed 432; claims travel as 430 and 431. State is read back from the
 * one ILGrowthFundSystem instance, so every test relies on SetUp to initialise it and on TearDown
 * to reset it.
 */
#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"

#include "lobby/activity/ILActivityBadges.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/growthfund/ILGrowthFundMsg.h"
#include "lobby/growthfund/ILGrowthFundRoads.h"
#include "lobby/growthfund/ILGrowthFundSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/shop/ShopFixture.h"
#include "tests/lobby/support/InProcessGateway.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/commerce.dm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dm::tests::growthfund
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILGrowthFundMsg;
using Quillmere::UI::ILGrowthFundSystem;

// These two numbers must agree with Blob: kGrowth is the type of Fund rows 1 to 3, and kDiamond is
// the diamondType of the Const row. Changing one side alone makes the tests ask for the wrong rows
// or the wrong currency.
constexpr std::int32_t kGrowth = 1;
constexpr std::int32_t kDiamond = 3;
constexpr std::int64_t kNow = 1'800'000'000'000;

// Growth fund: stage 1 rows 1 and 2, stage 2 row 3; a second fund type with row 4.
const std::vector<std::uint8_t>& Blob()
{
    // The static is compiled on the first call and reused by later tests in the same process. The
    // tables refer to each other: reward ids 85 and 86 exist in Item, and the first number of each
    // condition, 4 or 5, is an ID in Condition. Keep them in step when adding a row.
    static const std::vector<std::uint8_t> blob =
        dm::lobby::tables::testing::Content::Only(
            "growthfund",
            {
                {"Const", R"([{"ID": 1, "resourceType": 1, "diamondType": 3}])"},
                {"Item", R"([{"ID": 85, "type": 1, "linkId": 2}, {"ID": 86, "type": 1, "linkId": 3}])"},
                {"Condition", R"([{"ID": 4, "conditionTypes": 4}, {"ID": 5, "conditionTypes": 5}])"},
                {"Fund", R"([
                    {"ID": 1, "type": 1, "stage": 1, "condition": [5, 1], "baseItemIds": [85],
                     "baseItemNums": [500], "advanceItemIds": [86], "advanceItemNums": [20]},
                    {"ID": 2, "type": 1, "stage": 1, "condition": [5, 2], "baseItemIds": [85],
                     "baseItemNums": [900], "advanceItemIds": [86], "advanceItemNums": [40]},
                    {"ID": 3, "type": 1, "stage": 2, "condition": [4, 100], "baseItemIds": [85],
                     "baseItemNums": [1500], "advanceItemIds": [86], "advanceItemNums": [60]},
                    {"ID": 4, "type": 2, "stage": 1, "condition": [4, 10], "baseItemIds": [85],
                     "baseItemNums": [1], "advanceItemIds": [86], "advanceItemNums": [1]}])"},
            })
            .Compile();
    return blob;
}

class GrowthFunds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dm::lobby::tables::testing::LoadLobby(Blob());
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown. The
        // tables are loaded before this point because the Init calls below build on them.
        ASSERT_TRUE(ILConstCfg::Init().ok());
        Drakmoor2::Tools::TimeTool::setServerMillisec(kNow);
        logs.SilenceAll();
        gateway = std::make_unique<dm::tests::lobby::InProcessGateway>();
        Quillmere::UI::ILInventoryNeighbours::Bind(&lobby);
        Quillmere::UI::ILCurrencySystem::Instance()->Init();
        Quillmere::UI::ILItemSystem::Instance()->Init();
        funds().Init();
        Quillmere::UI::ILGrowthFundRoads::Install();
        Listen(Quillmere::Define::ILEventDefine::GROWTHFUND_UPDATE, updates);
        Listen(Quillmere::Define::ILEventDefine::GROWTHFUND_REWARDGET_UPDATE, claims);
    }
    // The event manager and the inventory binding outlive the fixture, while the counters and
    // lobby they point at are its members. Unsubscribing and binding null here keeps a later test
    // from writing through pointers to a destroyed object.
    void TearDown() override
    {
        for (auto& [name, handler] : heard)
        {
            Quillmere::Core::EventsManager::UnSubscrib(name, handler);
        }
        dm::tests::ResetLobbySingletons();
        Quillmere::UI::ILInventoryNeighbours::Bind(nullptr);
        gateway.reset();
        Drakmoor2::Tools::TimeTool::setServerMillisec(0);
    }
    // Counts the events of one name. The handler holds the address of count, so count must live
    // until TearDown; the name and handler are kept in heard because UnSubscrib needs the same
    // pair again.
    void Listen(std::string_view name, int& count)
    {
        int* counter = &count;
        heard.emplace_back(std::string(name),
                           Quillmere::Core::EventsManager::EventHandler::From(
                               counter, [counter](Quillmere::Core::EventData&) { ++*counter; }));
        Quillmere::Core::EventsManager::Subscrib(heard.back().first, heard.back().second);
    }
    static ILGrowthFundSystem& funds() { return *ILGrowthFundSystem::Instance(); }

    // The log-in's fund list: one growth-fund record.
    void List(std::vector<std::int32_t> open, std::vector<std::int32_t> bought,
              std::vector<std::pair<std::int32_t, std::int32_t>> reached)
    {
        // The gateway answers a recorded request, so each call first sends one and pumps it
        // through. Last(428) then picks the newest, which lets a test call List repeatedly.
        ILGrowthFundMsg::SendGCxGetAllFundInfoRequest(0, {});
        gateway->Pump();
        Msg::GCxGetAllFundInfoResponse answer;
        auto& info = answer.SubRoleFundInfoList().emplace_back();
        info.SetType(kGrowth);
        info.CanShowIds() = std::move(open);
        info.BuyStageIds() = std::move(bought);
        // Each pair is a row id and its claim status: 0 is nothing claimed, 1 the common reward, 2
        // the advanced reward, 3 both. Being listed at all marks the row as reached, so {1, 0}
        // means reached with both rewards unclaimed.
        for (const auto& [id, status] : reached)
        {
            auto& row = info.InfoList().emplace_back();
            row.SetFundId(id);
            row.SetRewardStatus(status);
        }
        gateway->Answer(gateway->Last(428), 429, answer);
    }

    dm::tests::LogCapture logs;
    dm::tests::shop::FakeLobby lobby;
    std::unique_ptr<dm::tests::lobby::InProcessGateway> gateway;
    std::vector<std::pair<std::string, Quillmere::Core::EventsManager::EventHandler>> heard;
    int updates = 0;
    int claims = 0;
};

TEST_F(GrowthFunds, TheFundListOpensKnownStagesOnceAndMarksReachedRowsWithTheirClaims)
{
    // Stage 2 twice and a stage the table lacks; row 1 twice, a row the table lacks, a status code 7.
    List({2, 1, 2, 9}, {1}, {{1, 1}, {2, 7}, {1, 0}, {99, 0}});
    ASSERT_EQ(gateway->CountOf(428), 1U);
    // Of {2, 1, 2, 9}, the second 2 is a repeat and 9 is not in the table, which leaves two
    // stages, returned in ascending order.
    EXPECT_EQ(funds().GetStageNum(kGrowth), 2);
    EXPECT_EQ(funds().OpenStages(kGrowth), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(funds().GetStageNum(2), 0) << "a type not received";
    // This count comes from the table rather than the received list: it is already 2 after Init
    // alone, as the log-out test shows.
    EXPECT_EQ(funds().GetCacheStageNum(kGrowth), 2);
    EXPECT_TRUE(funds().StageIsBuy(kGrowth, 1));
    EXPECT_FALSE(funds().StageIsBuy(kGrowth, 2));
    const auto* one = funds().GetLocalFundInfoByFundId(1);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->IsConditions);
    EXPECT_TRUE(one->commonRewardIsGet) << "the first status of a row counts";
    EXPECT_FALSE(one->advancedRewardIsGet);
    const auto* two = funds().GetLocalFundInfoByFundId(2);
    EXPECT_TRUE(two->IsConditions);
    EXPECT_FALSE(two->commonRewardIsGet) << "an unknown code leaves the flags";
    EXPECT_FALSE(funds().GetLocalFundInfoByFundId(3)->IsConditions);
    // Four entries came in and two stay: the repeated row 1 and the unknown row 99 are dropped,
    // while row 2 is kept as reached although its status code is unknown.
    EXPECT_EQ(funds().FundInfo(kGrowth)->infoList.size(), 2U);
    EXPECT_TRUE(logs.Contains(engine::platform::LogType::Error, "has no stage 9"));
    EXPECT_TRUE(logs.Contains(engine::platform::LogType::Error, "has no row 99"));
    EXPECT_EQ(funds().GetLocalFundInfoByFundId(99), nullptr);
    EXPECT_EQ(funds().GetLocalFundInfoByStageNum(7), nullptr);

    // A second list is the whole state again: nothing of the first is kept.
    List({1}, {}, {});
    EXPECT_EQ(funds().GetStageNum(kGrowth), 1);
    EXPECT_FALSE(funds().StageIsBuy(kGrowth, 1));
    EXPECT_FALSE(funds().GetLocalFundInfoByFundId(1)->IsConditions);
}

TEST_F(GrowthFunds, AStageBadgesOnlyARewardThePlayerCanClaim)
{
    struct Case
    {
        const char* what;
        std::vector<std::int32_t> bought;
        std::vector<std::pair<std::int32_t, std::int32_t>> reached;
        bool stage1;
        bool stage2;
    };
    // Both stages are open in each case, so the expected values depend on purchase and claims
    // alone. With status 1 on row 1, the advanced reward is all that is left: without the purchase
    // there is no badge, with bought = {1} there is one.
    const std::vector<Case> cases{
        {"nothing reached", {}, {}, false, false},
        {"a reached row, common open", {}, {{1, 0}}, true, false},
        {"common claimed, stage not bought: the advanced reward waits behind the purchase",
         {},
         {{1, 1}},
         false,
         false},
        {"common claimed, stage bought", {1}, {{1, 1}}, true, false},
        {"both claimed", {1}, {{1, 3}}, false, false},
        {"advanced claimed, common open", {}, {{1, 2}}, true, false},
        {"a row of the second stage", {}, {{3, 0}}, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A list replaces the whole state, so the cases can share one fixture without leaking
        // claims or purchases into each other.
        List({1, 2}, c.bought, c.reached);
        EXPECT_EQ(funds().IsHaveCanGetGrowthFundRewardInStage(1, kGrowth), c.stage1);
        EXPECT_EQ(funds().IsHaveCanGetGrowthFundRewardInStage(2, kGrowth), c.stage2);
        EXPECT_EQ(funds().IsHaveCanGetGrowthFundReward(kGrowth), c.stage1 || c.stage2);
        // The rule is an assignable callable, so it is checked for being set before it is called.
        // Its answer must match the system's answer for the whole fund, which is true when either
        // stage has something to claim.
        ASSERT_TRUE(Quillmere::UI::ILActivityBadges::growthFundRule);
        EXPECT_EQ(Quillmere::UI::ILActivityBadges::growthFundRule(), c.stage1 || c.stage2);
    }
    // A reached row of a stage not open yet has no tab to be claimed in.
    List({1}, {}, {{3, 0}});
    EXPECT_FALSE(funds().IsHaveCanGetGrowthFundReward(kGrowth));
}

TEST_F(GrowthFunds, AChangePushOpensBuysAndReachesRowsOnceAndKeepsWhatItLeavesEmpty)
{
    List({1}, {}, {{1, 1}});
    Msg::GCxSyncFundChangeEvent change;
    change.SetType(kGrowth);
    // Row 3 belongs to stage 2, which is not open yet, and is still marked as reached. With row 1
    // from the list, rows 2 and 3 make three records; the repeated 2 adds nothing and 42 is
    // logged.
    change.FundIds() = {2, 2, 3, 42};
    gateway->Push(432, change);
    // One push raises one event however many rows it names. The counter has run since SetUp, so
    // the value also shows that List raised none.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(funds().GetStageNum(kGrowth), 1) << "an empty stage list keeps the known one";
    EXPECT_TRUE(funds().GetLocalFundInfoByFundId(2)->IsConditions);
    EXPECT_TRUE(funds().GetLocalFundInfoByFundId(3)->IsConditions);
    EXPECT_TRUE(funds().GetLocalFundInfoByFundId(1)->commonRewardIsGet) << "a reached row keeps its claims";
    EXPECT_EQ(funds().FundInfo(kGrowth)->infoList.size(), 3U) << "row 2 listed once";
    EXPECT_TRUE(logs.Contains(engine::platform::LogType::Error, "has no row 42"));

    Msg::GCxSyncFundChangeEvent bought;
    bought.SetType(kGrowth);
    bought.CanShowIds() = {1, 2};
    bought.BuyStageIds() = {2};
    gateway->Push(432, bought);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(funds().GetStageNum(kGrowth), 2);
    EXPECT_TRUE(funds().StageIsBuy(kGrowth, 2));

    // A type the table lacks changes nothing and announces nothing.
    Msg::GCxSyncFundChangeEvent stranger;
    stranger.SetType(8);
    stranger.FundIds() = {1};
    gateway->Push(432, stranger);
    EXPECT_EQ(updates, 2);
}

TEST_F(GrowthFunds, AClaimGoesOutOnceAppliesTheServersStateAndRewardsAndARefusalChangesNothing)
{
    List({1}, {1}, {{1, 0}});
    int done = 0;
    EXPECT_TRUE(ILGrowthFundMsg::SendGCxGetFundRewardRequest(kGrowth, 1, false, [&] { ++done; }));
    // A claim waiting for its answer blocks a second one for the same row and the same reward. The
    // advanced reward of that row is tracked separately, so the next call succeeds.
    EXPECT_FALSE(ILGrowthFundMsg::SendGCxGetFundRewardRequest(kGrowth, 1, false)) << "a double tap";
    EXPECT_TRUE(ILGrowthFundMsg::SendGCxGetFundRewardRequest(kGrowth, 1, true)) << "the other reward";
    gateway->Pump();
    ASSERT_EQ(gateway->CountOf(430), 2U);
    Msg::GCxGetFundRewardRequest asked;
    // Requests()[0] is the list request sent by List, so the common claim is at index 1 and the
    // advanced one at index 2.
    ASSERT_TRUE(lobby::InProcessGateway::ReadBody(gateway->Requests()[1], asked));
    EXPECT_EQ(asked.Type(), kGrowth);
    EXPECT_EQ(asked.FundId(), 1);
    EXPECT_FALSE(asked.IsAdvance());

    Msg::GCxGetFundRewardResponse answer;
    answer.SetType(kGrowth);
    answer.MutableStatusInfo().SetFundId(1);
    // The status sent back is the row's new state, and the flags follow it. The reward carries
    // both the change and the new total; starting from nothing, both are 20.
    answer.MutableStatusInfo().SetRewardStatus(1);
    auto& gold = answer.MutableRewards().Resources().emplace_back();
    gold.SetType(kDiamond);
    gold.SetChangeValue(20);
    gold.SetNewCurValue(20);
    gateway->Answer(gateway->Requests()[1], 431, answer);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(funds().GetLocalFundInfoByFundId(1)->commonRewardIsGet);
    EXPECT_EQ(Quillmere::UI::ILCurrencySystem::Instance()->GetResCount(kDiamond), 20);
    EXPECT_EQ(lobby.opened, std::vector<std::string>{"reward"});

    // The advanced claim is refused: the state stays, and the player's next press goes out at once.
    gateway->Answer(gateway->Requests()[2], 431, Msg::GCxGetFundRewardResponse{}, 4300);
    EXPECT_EQ(claims, 1);
    EXPECT_FALSE(funds().GetLocalFundInfoByFundId(1)->advancedRewardIsGet);
    EXPECT_TRUE(ILGrowthFundMsg::SendGCxGetFundRewardRequest(kGrowth, 1, true))
        << "pressed again after the box";
    EXPECT_FALSE(ILGrowthFundMsg::SendGCxGetFundRewardRequest(kGrowth, 1, true)) << "a double tap";
    gateway->Pump();
    // Three requests went out: common, advanced, and advanced again after the refusal. The two
    // calls that returned false sent nothing.
    EXPECT_EQ(gateway->CountOf(430), 3U);
}

TEST_F(GrowthFunds, ALogOutForgetsTheAccountsFundsAndTheNextStartRebuildsTheRows)
{
    // Status 3 sets both claim flags and stage 1 is bought, so the false values checked after the
    // restart can only come from a real reset.
    List({1, 2}, {1}, {{1, 3}});
    funds().Destroy();
    EXPECT_EQ(funds().GetStageNum(kGrowth), 0);
    funds().Init();
    EXPECT_EQ(funds().GetCacheStageNum(kGrowth), 2);
    // The row is looked up after Init because Init rebuilds the rows; a pointer taken before
    // Destroy must not be used here.
    const auto* one = funds().GetLocalFundInfoByFundId(1);
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->IsConditions);
    EXPECT_FALSE(one->commonRewardIsGet);
    EXPECT_FALSE(funds().StageIsBuy(kGrowth, 1));
}

}  // namespace
}  // namespace dm::tests::growthfund
