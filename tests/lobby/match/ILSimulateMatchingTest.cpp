#include "core/events/EventsManager.h"
#include "core/pools/ResourceGCManager.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeManager.h"
#include "core/time/TimeUtility.h"

#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/match/ILBattleEntry.h"
#include "lobby/match/ILMatchingSystem.h"
#include "lobby/match/ILSimulateMatching.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "tests/lobby/tables/LobbyFixture.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using Quillmere::UI::ILBattleEntry;
using Quillmere::UI::ILMatcherInfo;
using Quillmere::UI::ILMatchingSystem;
using Quillmere::UI::ILSimulateMatching;

// Room 1: six heroes without teams; room 2: six in two teams. The AI row's lists are shorter than the
// rooms: the friend lists have one entry, the enemy lists two, the no-team lists two.
const std::map<std::string, std::string>& Tables()
{
    static const std::map<std::string, std::string> tables{
        {"Const",
         R"([{"ID": 1, "property_cal_abs": 1, "property_cal_ini_percent": 2, "property_cal_final_percent": 3}])"},
        {"Match", R"([
            {"ID": 1, "MatchType": 2, "matchLimitPlayer": 6, "teamCount": 0},
            {"ID": 2, "MatchType": 2, "matchLimitPlayer": 6, "teamCount": 2}])"},
        {"AIAssign", R"([
            {"ID": 1, "trophy": 500, "trophyRandDisp": [0, 1], "characterId": [1, 3, 99],
             "friendAILvList": [4], "friendAIDifficultIdList": [14],
             "enemyAILvList": [5, 6], "enemyAIDifficultIdList": [15, 16],
             "KOTHAILvList": [7, 8], "KOTHAIDifficultIdList": [17, 18]},
            {"ID": 2, "trophy": 0, "trophyRandDisp": [10, 20], "characterId": [1, 3],
             "friendAILvList": [1], "friendAIDifficultIdList": [11],
             "enemyAILvList": [2, 3], "enemyAIDifficultIdList": [12, 13],
             "KOTHAILvList": [2, 3], "KOTHAIDifficultIdList": [12, 13]}])"},
        {"Character", R"([
            {"ID": 1, "nameKey": "HERO_ASH", "enable": true, "properties": [[2, 1000]]},
            {"ID": 3, "nameKey": "HERO_BRAM", "enable": true, "properties": [[2, 900]]}])"},
    };
    return tables;
}

class SimulatedMatching : public ::testing::Test
{
protected:
    SimulatedMatching() { logs.SilenceAll(); }
    void SetUp() override
    {
        static const auto blob = dm::lobby::tables::testing::Content::Only("matching", Tables()).Compile();
        dm::lobby::tables::testing::LoadLobby(blob);
        ASSERT_TRUE(ILConstCfg::Init().ok());
        TimeUtility::setRealtimeSinceStartup(0.0F);
        Quillmere::Core::TimeManager::Reset();
        SecondTicker::Init();
        Quillmere::UI::ILPlayerSystem::Instance()->GetPlayerInfo().RoleID = 100001;
        Quillmere::UI::ILCharacterSystem::Instance()->Init();
        ILMatchingSystem::Instance()->Init();
        ILSimulateMatching::Instance()->Init();
        ILSimulateMatching::Instance()->Seed(3);
        Quillmere::Core::EventsManager::Subscrib(
            ILMatchingSystem::ROOM_ENTER_PLAYER,
            Quillmere::Core::EventsManager::EventHandler::Bind<&SimulatedMatching::Heard>(this));
    }
    void TearDown() override
    {
        Quillmere::Core::EventsManager::UnSubscrib(
            ILMatchingSystem::ROOM_ENTER_PLAYER,
            Quillmere::Core::EventsManager::EventHandler::Bind<&SimulatedMatching::Heard>(this));
        Quillmere::Core::ResourceGCManager::ClearAllModules();
        ILSimulateMatching::Release();
        ILMatchingSystem::Release();
        Quillmere::UI::ILCharacterSystem::Release();
        SecondTicker::Destroy();
        Quillmere::Core::TimeManager::Reset();
        ILBattleEntry::Current().Clear();
    }
    void Heard(Quillmere::Core::EventData& ev)
    {
        announced.push_back(*std::any_cast<std::shared_ptr<ILMatcherInfo>>(ev.data));
    }
    /// Until the room is handed over (the game-start request sent), at most `seconds`.
    void UntilFull(double seconds)
    {
        for (double t = 0; t < seconds && ILBattleEntry::Current().participants.size() < 6; t += 0.05)
        {
            Advance(0.05);
        }
    }
    void Advance(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.05)
        {
            now_ += 0.05;
            TimeUtility::setRealtimeSinceStartup(static_cast<float>(now_));
            Quillmere::Core::TimeManager::Tick();
        }
    }

    dm::tests::LogCapture logs;
    std::vector<ILMatcherInfo> announced;
    double now_ = 0.0;
};

TEST_F(SimulatedMatching, ATeamRoomFillsBlueThenAlternatingBotsWithTheirListsClampedToTheLastEntry)
{
    ILMatchingSystem::Instance()->JoinPvpBattle(2);
    EXPECT_EQ(Quillmere::UI::ILBattleSystem::Instance()->battleMatchType, 2) << "set before the room fills";
    Advance(0.15);
    EXPECT_TRUE(announced.empty()) << "the local player comes after 0.2 s";
    UntilFull(20.0);
    const auto& room = ILBattleEntry::Current().participants;
    ASSERT_EQ(room.size(), 6U);
    EXPECT_EQ(room[0].PlayerID, 100001);
    EXPECT_EQ(room[0].Team, 1);
    EXPECT_EQ(ILMatchingSystem::LocalTeam, 1);
    // The nearest AI row to 0 trophies is row 2; bots alternate Red, Blue, ... and number -1, -2, ...
    const std::int32_t teams[] = {2, 1, 2, 1, 2};
    const std::int32_t levels[] = {2, 1, 3, 1, 3};
    const std::int32_t difficulties[] = {12, 11, 13, 11, 13};
    std::set<std::int32_t> heroes;
    for (std::size_t b = 0; b < 5; ++b)
    {
        SCOPED_TRACE(b);
        const PlayerStaticData& bot = room[b + 1];
        EXPECT_EQ(bot.PlayerID, -static_cast<std::int64_t>(b + 1));
        EXPECT_EQ(bot.PlayerType, 1);
        EXPECT_EQ(bot.Team, teams[b]);
        EXPECT_EQ(bot.CharacterLevelID, levels[b]);
        EXPECT_EQ(bot.AiDifficuId, difficulties[b]);
        EXPECT_GE(bot.Trophy, 10);
        EXPECT_LT(bot.Trophy, 20);
        EXPECT_FALSE(bot.propertys.empty()) << "base properties";
        heroes.insert(bot.CharacterModeID);
    }
    EXPECT_EQ(heroes, (std::set<std::int32_t>{1, 3}));
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Warning, "its last entry is used"));
    // Serials within each team, from 1.
    ASSERT_EQ(announced.size(), 6U);
    EXPECT_EQ(announced[0].Serial, 1);
    EXPECT_EQ(announced[1].Serial, 1) << "the first Red bot";
    EXPECT_EQ(announced[2].Serial, 2) << "the first Blue bot";
    EXPECT_EQ(announced[5].Serial, 3);
}

TEST_F(SimulatedMatching, AGameStartThatIsNeverAnsweredEndsTheMatchingWithAMessage)
{
    std::string message;
    const auto note = [&message](Quillmere::Core::EventData& ev)
    { message = std::any_cast<std::string>(ev.data); };
    const auto handler = Quillmere::Core::EventsManager::EventHandler::From(this, note);
    Quillmere::Core::EventsManager::Subscrib(ILMatchingSystem::MATCHING_FAILED, handler);
    ILMatchingSystem::Instance()->JoinPvpBattle(1);
    UntilFull(20.0);
    EXPECT_EQ(ILBattleEntry::Current().participants.size(), 6U) << "the room is full, the server silent";
    Advance(9.0);
    EXPECT_TRUE(ILMatchingSystem::Instance()->isMatching());
    Advance(2.0);
    EXPECT_FALSE(ILMatchingSystem::Instance()->isMatching());
    EXPECT_EQ(message, "MATCHING_TIMEOUT");
    EXPECT_TRUE(ILBattleEntry::Current().participants.empty());
    EXPECT_TRUE(ILMatchingSystem::Instance()->matchingRoles.empty());
    EXPECT_EQ(ILMatchingSystem::LocalTeam, 0);
    Quillmere::Core::EventsManager::UnSubscrib(ILMatchingSystem::MATCHING_FAILED, handler);
}

}  // namespace
