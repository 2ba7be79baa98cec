#include "core/pools/ResourceGCManager.h"
#include "core/time/TimeManager.h"
#include "core/time/TimeUtility.h"

#include "net/frame/NetworkMessage.h"

#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "tests/lobby/tables/LobbyFixture.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <gtest/gtest.h>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILBattleSystem;

const std::map<std::string, std::string>& Tables()
{
    static const std::map<std::string, std::string> tables{
        {"Const",
         R"([{"ID": 1, "battleChestScoreType": 24, "waitResultTimeOut": 15, "waitResultTimeOutTip": 5}])"},
        {"Character", R"([{"ID": 1, "nameKey": "HERO_ASH", "enable": true, "properties": [[2, 1000]]}])"},
        {"CharacterLv", R"([{"ID": 1001, "heroId": 1, "lv": 1}])"},
    };
    return tables;
}

// A PvP record block: row 7, a victory for team 1, 4 kills, 2 deaths, two skills, two chosen skills.
std::vector<std::int32_t> Block(std::int32_t ultimate)
{
    std::vector<std::int32_t> b(128, 0);
    b[0] = 7;
    b[1] = 1;
    b[2] = 1;
    b[3] = 4;
    b[4] = 2;
    b[6] = 1;
    b[18] = 3;
    b[19] = ultimate;
    b[21] = 2;
    b[22] = 1001;
    b[23] = 1002;
    b[24] = 15;  // fps
    b[25] = 2;   // chosen skills
    b[26] = 1068;
    b[27] = 2;
    b[28] = 1041;
    b[29] = 1;
    return b;
}

class BattleResults : public ::testing::Test
{
protected:
    BattleResults() { logs.SilenceAll(); }
    void SetUp() override
    {
        static const auto blob = dm::lobby::tables::testing::Content::Only("results", Tables()).Compile();
        dm::lobby::tables::testing::LoadLobby(blob);
        ASSERT_TRUE(ILConstCfg::Init().ok());
        TimeUtility::setRealtimeSinceStartup(0.0F);
        Quillmere::Core::TimeManager::Reset();
        Quillmere::UI::ILPlayerSystem::Instance()->GetPlayerInfo().RoleID = 100001;
        Quillmere::UI::ILCharacterSystem::Instance()->Init();
        Msg::SubCharacterInfo hero;
        hero.SetID(11);
        hero.SetModelID(1);
        hero.SetLevelId(1001);
        hero.SetDanScore(40);
        std::vector<Msg::SubCharacterInfo> list;
        list.push_back(std::move(hero));
        Quillmere::UI::ILCharacterSystem::Instance()->ReciveCharacterList(list, false);
        battle().Init();
        ILBattleSystem::quitMatch = [this] { ++quits; };
    }
    void TearDown() override
    {
        ILBattleSystem::quitMatch = nullptr;
        Quillmere::Core::ResourceGCManager::ClearAllModules();
        ILBattleSystem::Release();
        Quillmere::UI::ILCharacterSystem::Release();
        Quillmere::Core::TimeManager::Reset();
    }
    static ILBattleSystem& battle() { return *ILBattleSystem::Instance(); }
    static Drakmoor2::Network::NetworkMessage Award(std::optional<std::int32_t> danScore, std::int32_t points)
    {
        auto award = std::make_shared<Msg::GCxGameAwardEvent>();
        if (danScore)
        {
            auto& hero = award->MutableCharacterInfo();
            hero.SetID(11);
            hero.SetModelID(1);
            hero.SetLevelId(1001);
            hero.SetDanScore(*danScore);
        }
        auto& resource = award->MutableRewards().Resources().emplace_back();
        resource.SetType(24);
        resource.SetChangeValue(points);
        resource.SetNewCurValue(points);
        Drakmoor2::Network::NetworkMessage message;
        message.MessageBody = award;
        return message;
    }
    void End()
    {
        Quillmere::Core::EventData end;
        end.intdatas = Block(0);
        battle().HandlerPvpBattleEndEvent(end);
    }
    void Advance(double seconds)
    {
        now_ += seconds;
        TimeUtility::setRealtimeSinceStartup(static_cast<float>(now_));
        Quillmere::Core::TimeManager::Tick();
    }

    dm::tests::LogCapture logs;
    int quits = 0;
    double now_ = 0.0;
};

TEST_F(BattleResults, TheRecordBlockBecomesTheReportAndThePropertyLogGoesIntoTheFirstReportOnly)
{
    std::optional<ILBattleSystem::PropertyLog> log =
        ILBattleSystem::PropertyLog{{"power", 741.0F}, {"hp", 1001.0F}};
    const auto first = ILBattleSystem::MakeGameResultRequest(Block(1205), 100001, log);
    ASSERT_EQ(first.Roles().size(), 1U);
    EXPECT_EQ(first.GameModelId(), 7);
    EXPECT_EQ(first.Roles()[0].RoleId(), 100001);
    EXPECT_EQ(first.Roles()[0].KillCaused(), 4) << "kills";
    EXPECT_EQ(first.Roles()[0].KillSuffer(), 2) << "deaths";
    const Msg::SubPvpEndLog* end = first.PvpEndLog();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->IsFinishBattle());
    EXPECT_TRUE(end->IsMvp());
    EXPECT_EQ(end->GameModeId(), "7");
    EXPECT_EQ(end->Skills(), (std::vector<std::int32_t>{1001, 1002}));
    EXPECT_EQ(end->Fps(), 15);
    ASSERT_EQ(end->UltimateSkillCount().size(), 1U);
    EXPECT_EQ(end->UltimateSkillCount()[0].Id(), 1205);
    EXPECT_EQ(end->UltimateSkillCount()[0].Count(), 3);
    ASSERT_EQ(end->AcquireSkillCount().size(), 2U);
    EXPECT_EQ(end->AcquireSkillCount()[1].Id(), 1041);
    ASSERT_EQ(end->CombatPowerDetails().size(), 2U);
    EXPECT_EQ(end->CombatPowerDetails()[0].PropertyName(), "power");
    EXPECT_FALSE(log.has_value());

    for (std::int32_t none : {0, -1})
    {
        const auto later = ILBattleSystem::MakeGameResultRequest(Block(none), 5, log);
        EXPECT_TRUE(later.PvpEndLog()->UltimateSkillCount().empty()) << none;
        EXPECT_TRUE(later.PvpEndLog()->CombatPowerDetails().empty());
        EXPECT_FALSE(later.PvpEndLog()->IsMvp());
    }
    // A block whose counts run past its end is read up to its end only.
    std::vector<std::int32_t> broken = Block(0);
    broken[21] = 1000;
    EXPECT_EQ(ILBattleSystem::MakeGameResultRequest(broken, 0, log).PvpEndLog()->Skills().size(), 106U);
}

TEST_F(BattleResults, TheAwardOpensTheWindowWhicheverComesLastAndANewReportForgetsAnOldAward)
{
    int opened = 0;
    End();
    battle().waiGameAwaredCall = nullptr;
    // The result event first: the opening waits for the award.
    Quillmere::Core::EventData result;
    battle().HandlerResultEvent(result);
    ASSERT_TRUE(battle().waiGameAwaredCall);
    battle().waiGameAwaredCall = [&opened] { ++opened; };
    battle().HandleGameAwardMsg(Award(70, 1));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(battle().changeTrophy, 30);
    EXPECT_EQ(battle().changeBattleChest, 1);
    EXPECT_FALSE(battle().watServerBattleResult);
    ASSERT_TRUE(battle().gameAwared);

    // The next match's report clears the held award: its result event waits for its own.
    End();
    EXPECT_FALSE(battle().gameAwared);
    EXPECT_EQ(battle().changeTrophy, 0);
    battle().HandlerResultEvent(result);
    EXPECT_TRUE(battle().waiGameAwaredCall);

    // An award without a hero keeps the trophy change and still counts the chest points.
    battle().waiGameAwaredCall = nullptr;
    battle().changeTrophy = 5;
    battle().HandleGameAwardMsg(Award(std::nullopt, 2));
    EXPECT_EQ(battle().changeTrophy, 5);
    EXPECT_EQ(battle().changeBattleChest, 1) << "the score went from 1 to 2";
}

TEST_F(BattleResults, NoAwardInTimeGivesUpTheWaitAtTheBoxAndALateAwardOpensNoWindowUnderIt)
{
    End();
    EXPECT_TRUE(battle().watServerBattleResult);
    Advance(14.0);
    EXPECT_TRUE(battle().watServerBattleResult);
    Advance(2.0);
    EXPECT_FALSE(battle().watServerBattleResult) << "given up when the box opens";
    EXPECT_EQ(battle().returnMessage, "WAIT_RESULT_TIMEOUT");
    int opened = 0;
    battle().waiGameAwaredCall = [&opened] { ++opened; };
    battle().HandleGameAwardMsg(Award(50, 1));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(battle().changeTrophy, 10) << "the award still counts";
    EXPECT_EQ(quits, 0) << "the box's button quits, not the time-out";
    // The box's button is the way out.
    battle().QuitMatch();
    EXPECT_EQ(quits, 1);
}

}  // namespace
