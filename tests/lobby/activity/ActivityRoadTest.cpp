#include "core/time/SecondTicker.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeTool.h"

#include "lobby/activity/ILActivityMsg.h"
#include "lobby/activity/ILActivityRoads.h"
#include "lobby/activity/ILActivitySystem.h"
#include "lobby/activity/ILStrengthSystem.h"
#include "lobby/growthfund/ILGrowthFundMsg.h"
#include "lobby/growthfund/ILGrowthFundRoads.h"
#include "lobby/growthfund/ILGrowthFundSystem.h"
#include "lobby/missions/ILMainTaskSystem.h"
#include "lobby/missions/ILTaskMsg.h"
#include "lobby/missions/ILTaskSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/start/ILLobbyPlayerNeighbours.h"
#include "tests/lobby/support/LoginRoadDriver.h"
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/PlayerState.h"
#include "tests/peers/game/answers/Answers.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/protocol/commerce.dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace dm::tests
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::lobby::LoginRoadDriver;
using dm::tests::peers::game::PlayerState;
using dm::tests::peers::game::Statement;
using Quillmere::UI::ILActivitySystem;
using Quillmere::UI::ILCurrencySystem;
using Quillmere::UI::ILTaskSystem;

constexpr std::int64_t kDay = 86'400'000;
// 1 January 2027, 10:00 UTC: the road starts on the first day of a month.
constexpr std::int64_t kStart = 1'798'797'600'000;
constexpr std::int32_t kStaminaItem = 1023;

// Three days against the game peer, its clock moved a day between log-ins (the client's server clock
// follows at each log-in): a sign-in each day, a daily mission completed and claimed, a vitality chest
// opened, a main-mission chapter finished and its award received, a growth-fund row claimed before and
// after its stage is bought, stamina spent and regained overnight; after each step the client holds what
// the store holds.
class ActivityRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        peers::game::GamePeerOptions options;
        options.store = folder.Root() / "players.db";
        options.fresh = true;
        options.clock = [this] { return now.load(); };
        driver = std::make_unique<LoginRoadDriver>(folder.Root() / "client", options);
        StartLobby();
    }
    void TearDown() override
    {
        StopLobby();
        driver.reset();
        Drakmoor2::Tools::TimeTool::setServerMillisec(0);
    }
    void StartLobby()
    {
        Quillmere::UI::ILLobbyPlayerNeighbours::Install();
        Quillmere::UI::ILActivityRoads::Install();
        Quillmere::UI::ILGrowthFundRoads::Install();
        ILCurrencySystem::Instance()->Init();
        Quillmere::UI::ILItemSystem::Instance()->Init();
        Quillmere::UI::ILMainTaskSystem::Instance()->Init();
        Quillmere::UI::ILStrengthSystem::Instance()->Init();
        ILTaskSystem::Instance()->Init();
        ILActivitySystem::Instance()->Init();
        Quillmere::UI::ILGrowthFundSystem::Instance()->Init();
        ASSERT_TRUE(driver->LogIn(10000));
    }
    void StopLobby()
    {
        dm::tests::ResetLobbySingletons();
        Quillmere::UI::ILPlayerNeighbours::Bind(nullptr);
        SecondTicker::Destroy();
        TimeStampTicker::Destroy();
    }
    void NextDay()
    {
        StopLobby();
        now += kDay;
        driver->Restart();
        StartLobby();
    }
    std::int64_t Role()
    {
        std::int64_t role = 0;
        driver->Peer().Store().Read(
            [&](sqlite3* db)
            {
                Statement find(db, "SELECT role_id FROM roles");
                role = find.Step() ? find.Int(0) : 0;
            });
        return role;
    }
    std::int64_t StoreResource(std::int32_t type)
    {
        std::int64_t held = 0;
        driver->Peer().Store().Read(
            [&](sqlite3* db) { held = PlayerState(db, driver->Peer().Data()).Resource(Role(), type); });
        return held;
    }
    std::int64_t StoreQuery(const std::string& sql)
    {
        std::int64_t value = -1;
        driver->Peer().Store().Read(
            [&](sqlite3* db)
            {
                Statement find(db, sql);
                value = find.Step() ? find.Int(0) : -1;
            });
        return value;
    }
    void StoreWrite(const std::function<void(sqlite3*)>& work)
    {
        driver->Peer().Store().Transact(
            [&](sqlite3* db)
            {
                work(db);
                return true;
            });
    }
    static std::int32_t Progress()
    {
        const auto* record = ILActivitySystem::Instance()->GetSingleActivityInfos(1);
        return record != nullptr && record->signinInfo ? record->signinInfo->curSigninProgress : -1;
    }
    void SignInToday(std::int32_t day)
    {
        // The client's clock follows the peer's moved one.
        EXPECT_NEAR(static_cast<double>(Drakmoor2::Tools::TimeTool::ServerMillisec()),
                    static_cast<double>(now.load()), 60'000.0);
        ASSERT_TRUE(ILActivitySystem::Instance()->IsHaveCanGetReward()) << "day " << day;
        Quillmere::UI::ILActivityMsg::SendGCxRoleSigninRequestRequest(1, {});
        ASSERT_TRUE(driver->RunUntil([&] { return Progress() == day; }, 5000)) << "day " << day;
        EXPECT_FALSE(ILActivitySystem::Instance()->IsHaveCanGetReward());
        EXPECT_EQ(StoreQuery("SELECT progress FROM signin"), day);
    }

    LogCapture logs;
    TempFolder folder{"activity-road"};
    std::atomic<std::int64_t> now{kStart};
    std::unique_ptr<LoginRoadDriver> driver;
};

TEST_F(ActivityRoad, ThreeDaysOfSignInsMissionsChestsAndStaminaAgreeWithThePeer)
{
    const std::int32_t daily = driver->Peer().Data().Stamina().dailyVitalityType;
    const std::int32_t stamina = driver->Peer().Data().Stamina().type;
    SignInToday(1);

    // The peer counts three battles for mission 1 (the battles it does not play) and pushes the change.
    const std::int64_t role = Role();
    StoreWrite(
        [&](sqlite3* db)
        {
            Statement set(
                db,
                "INSERT INTO daily_missions (role_id, mission_id, day, schedule) VALUES (?1, 1, ?2, 3) "
                "ON CONFLICT (role_id, mission_id) DO UPDATE SET day = ?2, schedule = 3");
            set.Bind(1, role).Bind(2, now.load() / kDay).Run();
        });
    Msg::GCxMissionStateChangeEvent push;
    push.SetMissionType(1);
    auto& changed = push.ChangeMissions().emplace_back();
    changed.SetMissionModelId(1);
    changed.SetSchedule(3);
    driver->Peer().Push(367, push, role);
    ASSERT_TRUE(driver->RunUntil(
        []
        {
            return ILTaskSystem::Instance()->GetDailyTaskInfo(1) != nullptr &&
                   ILTaskSystem::Instance()->GetDailyTaskInfo(1)->schedule == 3;
        },
        5000));
    EXPECT_TRUE(ILTaskSystem::Instance()->IsShowRedPoint());

    Quillmere::UI::ILTaskMsg::SendGetDailyMissionRewardRequest(1, {});
    ASSERT_TRUE(
        driver->RunUntil([] { return ILTaskSystem::Instance()->GetDailyTaskInfo(1)->state == 1; }, 5000));
    EXPECT_EQ(StoreQuery("SELECT claimed FROM daily_missions WHERE mission_id = 1"), 1);
    EXPECT_EQ(ILCurrencySystem::Instance()->GetResCount(daily), StoreResource(daily));
    ASSERT_GE(StoreResource(daily), 20);

    Quillmere::UI::ILTaskMsg::SendGetMissionVitalityRewardRequest(1, {});
    ASSERT_TRUE(
        driver->RunUntil([&] { return ILTaskSystem::Instance()->IsAlreadyGetReward(1, daily); }, 5000));
    EXPECT_EQ(StoreQuery("SELECT COUNT(*) FROM vitality_chests WHERE chest_id = 1"), 1);

    // The main missions: both of chapter 1 met (as the peer would count them), claimed, the chapter
    // moves on and its award is received.
    StoreWrite(
        [&](sqlite3* db)
        {
            Statement set(
                db,
                "INSERT INTO grow_missions (role_id, mission_id, schedule) VALUES (?1, 1, 1), (?1, 2, 3)");
            set.Bind(1, role).Run();
        });
    auto& main = *Quillmere::UI::ILMainTaskSystem::Instance();
    Quillmere::UI::ILMainTaskMsg::SendGetGrowMissionListRequest({});
    ASSERT_TRUE(driver->RunUntil(
        [&]
        { return main.GetNowChapterTaskInfo(2) != nullptr && main.GetNowChapterTaskInfo(2)->schedule == 3; },
        5000));
    EXPECT_TRUE(main.ChapterBtnIsShowRedPoint(1));
    Quillmere::UI::ILMainTaskMsg::SendGetGrowMissionRewardRequest(1, {});
    Quillmere::UI::ILMainTaskMsg::SendGetGrowMissionRewardRequest(2, {});
    ASSERT_TRUE(driver->RunUntil([&] { return main.nowChapterId() == 2; }, 5000));
    EXPECT_EQ(StoreQuery("SELECT chapter_id FROM grow_chapter"), 2);
    EXPECT_TRUE(main.GetNowChapterTaskInfoIsCanGet(1));
    Quillmere::UI::ILMainTaskMsg::SendGetGrowMissionChapterAwardRequest(1, {});
    ASSERT_TRUE(driver->RunUntil([&] { return main.ChapterAwardIsGet(1); }, 5000));
    EXPECT_EQ(StoreQuery("SELECT COUNT(*) FROM grow_awards WHERE chapter_id = 1"), 1);
    EXPECT_FALSE(main.ChapterBtnIsShowRedPoint(1));

    // Stamina spent to nothing (as campaign entries would), then regained overnight below the cap at the
    // peer's settlement.
    const std::int64_t held = StoreResource(stamina);
    StoreWrite([&](sqlite3* db)
               { PlayerState(db, driver->Peer().Data()).Change(role, kStaminaItem, -held); });
    ASSERT_EQ(StoreResource(stamina), 0);

    NextDay();
    SignInToday(2);
    EXPECT_EQ(ILCurrencySystem::Instance()->GetResCount(stamina), StoreResource(stamina));
    EXPECT_EQ(StoreResource(stamina), std::min<std::int64_t>(held, driver->Peer().Data().Stamina().cap));
    // A new day: the daily vitality is empty again and the chest can be opened anew.
    EXPECT_EQ(ILCurrencySystem::Instance()->GetResCount(daily), StoreResource(daily));
    EXPECT_FALSE(ILTaskSystem::Instance()->IsAlreadyGetReward(1, daily));

    // The growth fund: chapter 1 behind the role (as the campaign would leave it), its common reward
    // claimed, stage 1 bought through the store, its advanced reward claimed; the peer refuses a repeat.
    // A log-out releases the system: it is asked for anew each time.
    const auto funds = [] { return Quillmere::UI::ILGrowthFundSystem::Instance(); };
    constexpr std::int32_t kGrowth = 1;
    EXPECT_EQ(funds()->GetStageNum(kGrowth), 2) << "from the log-in's fund step";
    EXPECT_FALSE(funds()->GetLocalFundInfoByFundId(1)->IsConditions);
    StoreWrite([&](sqlite3* db) { PlayerState(db, driver->Peer().Data()).SetChapter(role, 1, 2, 1); });
    Quillmere::UI::ILGrowthFundMsg::SendGCxGetAllFundInfoRequest(0, {});
    ASSERT_TRUE(driver->RunUntil([&] { return funds()->GetLocalFundInfoByFundId(1)->IsConditions; }, 5000));
    EXPECT_TRUE(funds()->IsHaveCanGetGrowthFundReward(kGrowth));
    const std::int32_t gold = 2;
    ASSERT_TRUE(Quillmere::UI::ILGrowthFundMsg::SendGCxGetFundRewardRequest(kGrowth, 1, false));
    ASSERT_TRUE(
        driver->RunUntil([&] { return funds()->GetLocalFundInfoByFundId(1)->commonRewardIsGet; }, 5000));
    EXPECT_EQ(StoreQuery("SELECT status FROM fund_claims WHERE fund_id = 1"), 1);
    EXPECT_EQ(ILCurrencySystem::Instance()->GetResCount(gold), StoreResource(gold));
    EXPECT_EQ(driver->Peer().GrantStorePurchase(
                  role, peers::game::StorePurchase{"growth_fund_1", "GPA.fund.1", "token-fund-1"}),
              peers::game::StorePurchase::kVerified);
    ASSERT_TRUE(driver->RunUntil([&] { return funds()->StageIsBuy(kGrowth, 1); }, 5000));
    ASSERT_TRUE(Quillmere::UI::ILGrowthFundMsg::SendGCxGetFundRewardRequest(kGrowth, 1, true));
    ASSERT_TRUE(
        driver->RunUntil([&] { return funds()->GetLocalFundInfoByFundId(1)->advancedRewardIsGet; }, 5000));
    EXPECT_EQ(StoreQuery("SELECT status FROM fund_claims WHERE fund_id = 1"), 3);
    EXPECT_EQ(StoreQuery("SELECT COUNT(*) FROM fund_stages WHERE stage = 1"), 1);

    NextDay();
    SignInToday(3);
    // The next log-in brings the fund back as the store holds it.
    EXPECT_TRUE(funds()->StageIsBuy(kGrowth, 1));
    EXPECT_TRUE(funds()->GetLocalFundInfoByFundId(1)->commonRewardIsGet);
    EXPECT_TRUE(funds()->GetLocalFundInfoByFundId(1)->advancedRewardIsGet);
    EXPECT_FALSE(funds()->GetLocalFundInfoByFundId(2)->commonRewardIsGet) << "level 1-2 reached, not claimed";
    EXPECT_TRUE(funds()->IsHaveCanGetGrowthFundReward(kGrowth));
    // A second claim on the same day is refused by the peer and changes nothing.
    Quillmere::UI::ILActivityMsg::SendGCxRoleSigninRequestRequest(1, {});
    driver->RunUntil([] { return false; }, 500);
    EXPECT_EQ(Progress(), 3);
    EXPECT_EQ(StoreQuery("SELECT progress FROM signin"), 3);
}

}  // namespace
}  // namespace dm::tests
