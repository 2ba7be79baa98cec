#include "core/events/EventsManager.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeManager.h"
#include "core/time/TimeUtility.h"

#include "net/frame/NetworkMessage.h"

#include "battle/world/GamePlayNetwork.h"

#include "app/config/Configuration.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/match/ILBattleEntry.h"
#include "lobby/match/ILHeroTrialRoad.h"
#include "lobby/match/ILMatchingSystem.h"
#include "lobby/match/ILSimulateMatching.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "tests/lobby/base/tables/LobbyFixture.h"
#include "tests/lobby/support/QuietNeighbours.h"
#include "tests/support/LobbyReset.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/battle.dm.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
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
    // Built on the first call and shared afterwards. The two AI rows have no level or difficulty
    // in common (row 1 has enemy levels 5 and 6, row 2 has 2 and 3), so a bot made from the wrong
    // row shows up in the expected values. Row 1 also lists hero 99, which has no Character row.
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

// Base fixture: a lobby freshly loaded for every test, the clock at zero, and a record of each
// member announced. The matching advances only when a test calls Advance or UntilFull, or calls
// into the system directly.
class SimulatedMatching : public ::testing::Test
{
protected:
    // Runs before SetUp, so the messages of loading and initialising are silenced too. Silenced
    // messages can still be searched: the team room test looks for a warning with logs.Contains.
    SimulatedMatching() { logs.SilenceAll(); }
    void SetUp() override
    {
        // Compiled once per process because of the static, then loaded again for each test, so the
        // tests share the compiled tables.
        static const auto blob = dm::lobby::tables::testing::Content::Only("matching", Tables()).Compile();
        dm::lobby::tables::testing::LoadLobby(blob);
        // Comes after the load, since it reads the constants from the loaded tables. A fatal
        // failure in SetUp keeps the test body from running, while TearDown still does.
        ASSERT_TRUE(ILConstCfg::Init().ok());
        // The clock goes back to zero before the ticker and the systems start, in step with now_,
        // which is zero in each new fixture. A time left by an earlier test would otherwise make
        // the first tick jump backwards.
        TimeUtility::setRealtimeSinceStartup(0.0F);
        Quillmere::Core::TimeManager::Reset();
        SecondTicker::Init();
        Quillmere::UI::ILPlayerSystem::Instance()->GetPlayerInfo().RoleID = 100001;
        Quillmere::UI::ILCharacterSystem::Instance()->Init();
        ILMatchingSystem::Instance()->Init();
        ILSimulateMatching::Instance()->Init();
        // A fixed seed keeps the simulated draws the same from run to run, which matters to checks
        // such as the one that five bots use both heroes.
        ILSimulateMatching::Instance()->Seed(3);
        Quillmere::Core::EventsManager::Subscrib(
            ILMatchingSystem::ROOM_ENTER_PLAYER,
            Quillmere::Core::EventsManager::EventHandler::Bind<&SimulatedMatching::Heard>(this));
    }
    void TearDown() override
    {
        // The handler is bound to this fixture object, which is destroyed after the test. The same
        // binding as in SetUp has to be given, or a later announcement would call into a dead
        // object.
        Quillmere::Core::EventsManager::UnSubscrib(
            ILMatchingSystem::ROOM_ENTER_PLAYER,
            Quillmere::Core::EventsManager::EventHandler::Bind<&SimulatedMatching::Heard>(this));
        dm::tests::ResetLobbySingletons();
        SecondTicker::Destroy();
        Quillmere::Core::TimeManager::Reset();
        ILBattleEntry::Current().Clear();
    }
    void Heard(Quillmere::Core::EventData& ev)
    {
        // Stores a copy of the member, not the shared pointer, so the record keeps the values as
        // they were when announced. The any_cast must name the exact type published, a shared_ptr
        // to ILMatcherInfo, and throws on any other.
        announced.push_back(*std::any_cast<std::shared_ptr<ILMatcherInfo>>(ev.data));
    }
    /// Until the room is handed over (the game-start request sent), at most `seconds`.
    void UntilFull(double seconds)
    {
        // Six is matchLimitPlayer of both rooms in the tables; a room of another size needs
        // another bound here. The count is checked before each step, so the clock stops at most
        // one step of 0.05 s after the room fills, and a room that never fills ends the loop after
        // the given seconds.
        for (double t = 0; t < seconds && ILBattleEntry::Current().participants.size() < 6; t += 0.05)
        {
            Advance(0.05);
        }
    }
    void Advance(double seconds)
    {
        // Moves in steps of 0.05 s, so that delays falling due one after another are met in turn
        // and not in one jump. Advance(0.15) makes three ticks and Advance(0.05) exactly one.
        for (double t = 0; t < seconds; t += 0.05)
        {
            // The running time is kept across calls, so a test can add up several Advance calls.
            // It is summed as a double and narrowed only when handed over, and it is set before
            // the tick so that the tick sees the new time.
            now_ += 0.05;
            TimeUtility::setRealtimeSinceStartup(static_cast<float>(now_));
            Quillmere::Core::TimeManager::Tick();
        }
    }

    // Declared before the other members, so it is built first and destroyed last and covers their
    // construction and destruction as well.
    dm::tests::LogCapture logs;
    dm::tests::ScopedQuietHeroNeighbours heroes_;
    std::vector<ILMatcherInfo> announced;
    double now_ = 0.0;
};

TEST_F(SimulatedMatching, ATeamRoomFillsBlueThenAlternatingBotsWithTheirListsClampedToTheLastEntry)
{
    // Room 2 is the one with two teams. The call only starts the matching; the members arrive
    // during the ticks that follow.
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
    // Each side counts through its own list. The Red bots take enemy entries 0, 1 and 2, the last
    // clamped to 1, giving levels 2, 3, 3; the Blue bots take friend entries 0 and 1, the second
    // clamped to 0, giving 1, 1. Interleaved from Red that is 2, 1, 3, 1, 3, and the difficulties
    // follow the same indices.
    const std::int32_t levels[] = {2, 1, 3, 1, 3};
    const std::int32_t difficulties[] = {12, 11, 13, 11, 13};
    std::set<std::int32_t> heroes;
    std::map<std::int32_t, std::int32_t> onHero;
    for (std::size_t b = 0; b < 5; ++b)
    {
        SCOPED_TRACE(b);
        const PlayerStaticData& bot = room[b + 1];
        // Two heroes for five bots: the second and later bots on a hero carry a number after its key.
        const std::int32_t nth = ++onHero[bot.CharacterModeID];
        const std::string key = bot.CharacterModeID == 1 ? "HERO_ASH" : "HERO_BRAM";
        EXPECT_EQ(bot.PlayerName.value_or(""), nth == 1 ? key : key + " " + std::to_string(nth));
        // The size is tested first because the full check on announced comes only after this loop.
        // A missing announcement then fails as a comparison with an empty name instead of reading
        // past the end.
        EXPECT_EQ(announced.size() > b + 1 ? announced[b + 1].PlayerName : "", bot.PlayerName.value_or(""));
        // The cast comes before the minus: b is unsigned, and negating it directly would wrap to a
        // huge number.
        EXPECT_EQ(bot.PlayerID, -static_cast<std::int64_t>(b + 1));
        EXPECT_EQ(bot.PlayerType, 1);
        EXPECT_EQ(bot.Team, teams[b]);
        EXPECT_EQ(bot.CharacterLevelID, levels[b]);
        EXPECT_EQ(bot.AiDifficuId, difficulties[b]);
        // The bounds are those of row 2's trophyRandDisp with the upper one excluded, so 10 to 19
        // passes. Row 1's range of 0 to 1 would fall outside.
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
    // Blue's serial 1 already belongs to the local player, so its first bot gets 2. Red holds bots
    // only: its three are announced at positions 1, 3 and 5 with serials 1, 2 and 3.
    EXPECT_EQ(announced[2].Serial, 2) << "the first Blue bot";
    EXPECT_EQ(announced[5].Serial, 3);
}

TEST_F(SimulatedMatching, AGameStartThatIsNeverAnsweredEndsTheMatchingWithAMessage)
{
    std::string message;
    const auto note = [&message](Quillmere::Core::EventData& ev)
    { message = std::any_cast<std::string>(ev.data); };
    // Kept in a variable because the same handler is needed to unsubscribe at the end. It writes
    // to a local string, so it must be removed before the test returns; the checks in between are
    // EXPECTs, which do not leave the function early.
    const auto handler = Quillmere::Core::EventsManager::EventHandler::From(this, note);
    Quillmere::Core::EventsManager::Subscrib(ILMatchingSystem::MATCHING_FAILED, handler);
    ILMatchingSystem::Instance()->JoinPvpBattle(1);
    UntilFull(20.0);
    EXPECT_EQ(ILBattleEntry::Current().participants.size(), 6U) << "the room is full, the server silent";
    // Brackets the time-out, counted from the full room: still matching after 9 s, ended after 11
    // s. The wait for the room to fill is not part of it.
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

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

// Sets the body only and leaves the message type alone, since the tests call the matching handler
// directly and no routing by type takes place.
Drakmoor2::Network::NetworkMessage Pushed(std::shared_ptr<Quillmere::Protocol::IMessage> body)
{
    Drakmoor2::Network::NetworkMessage message;
    message.MessageBody = std::move(body);
    return message;
}

// Builds a room push from triples of role id, team and serial, kept in the order given so that a
// test can pass an unsorted list. Role 100001, the id SetUp gives the local player, becomes a
// player of type 0 on hero 1; any other role becomes type 1 with difficulty 12 on hero 3.
std::shared_ptr<Msg::BMCxSyncMatchStateEvent> Room(
    std::initializer_list<std::tuple<std::int64_t, std::int32_t, std::int32_t>> roles)
{
    auto push = std::make_shared<Msg::BMCxSyncMatchStateEvent>();
    push->SetGameModelId(2);
    for (const auto& [role, team, serial] : roles)
    {
        Msg::BMCxSyncMatchStateEvent_MatchRoleInfo entry;
        entry.SetRoleID(role);
        entry.SetRoleName("role" + std::to_string(role));
        entry.SetTeamType(team);
        entry.SetPlayerType(role == 100001 ? 0 : 1);
        entry.SetShowSerial(serial);
        entry.SetAiDifficuId(role == 100001 ? 0 : 12);
        // A reference into the entry, so the hero has to be filled in before the entry is moved
        // into the list below.
        auto& hero = entry.MutableRoleBattleInfo().MutableCharacterInfo();
        hero.SetCharacterModeID(role == 100001 ? 1 : 3);
        hero.SetCharacterLevelNum(2);
        push->RoleList().push_back(std::move(entry));
    }
    return push;
}

// The two ports differ on purpose of the check: 7000 and 7002 let a test tell which one was used.
// The number at the end of the token turns up again as 42 in the battle's modeArgs.
std::shared_ptr<Msg::BMCxBattleInfoEvent> HandOver(std::string ip, std::string ipv6)
{
    auto push = std::make_shared<Msg::BMCxBattleInfoEvent>();
    push->SetGameModelId(2);
    push->SetRoomToken("room-42");
    push->SetBattleServerIP(std::move(ip));
    push->SetBattleServerIPv6(std::move(ipv6));
    push->SetBattleServerPort(7000);
    push->SetBattleServerKcpPort(7002);
    return push;
}

std::shared_ptr<Msg::BMCxMatchInfoEvent> OpenMatching()
{
    auto open = std::make_shared<Msg::BMCxMatchInfoEvent>();
    open->SetGameModelId(2);
    return open;
}

// Fixture for matching led by server pushes: it starts with a matching already opened for room 2
// and records each game state the lobby asks for instead of switching to it.
class ServerMatching : public SimulatedMatching
{
protected:
    void SetUp() override
    {
        SimulatedMatching::SetUp();
        // Set after the base SetUp, which initialises the matching system, and before the opening
        // push, so that no simulated bots join the members the test sends.
        ILMatchingSystem::Instance()->IsSimulate = false;
        ILBattleEntry::changeGameState = [this](Quillmere::Core::ILGameState state)
        { entered.push_back(state); };
        ILMatchingSystem::Instance()->HandlerMatchInfoEvent(Pushed(OpenMatching()));
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it is cleared before the object goes away.
        ILBattleEntry::changeGameState = nullptr;
        SimulatedMatching::TearDown();
    }
    std::vector<Quillmere::Core::ILGameState> entered;
};

TEST_F(ServerMatching, TheRoomListIsOrderedByTeamAndRenumberedAndARepeatedListAnnouncesOnlyNewMembers)
{
    ILMatchingSystem& matching = *ILMatchingSystem::Instance();
    ASSERT_TRUE(matching.isMatching()) << "the push 149 opens the matching";
    // By team, then serial, the list becomes 8 (team 1, serial 3), 100001 (team 1, serial 9), 7
    // (team 2, serial 5). Numbering each team from 1 gives serials 1, 2 and 1.
    matching.HandlerSyncMatchStateEvent(Pushed(Room({{7, 2, 5}, {100001, 1, 9}, {8, 1, 3}})));
    ASSERT_EQ(announced.size(), 3U);
    const std::tuple<std::int64_t, std::int32_t, std::int32_t> expected[] = {
        {8, 1, 1}, {100001, 1, 2}, {7, 2, 1}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(announced[i].RoleID, std::get<0>(expected[i]));
        EXPECT_EQ(announced[i].Team, std::get<1>(expected[i]));
        EXPECT_EQ(announced[i].Serial, std::get<2>(expected[i]));
    }
    EXPECT_EQ(announced[1].ModelID, 1);
    EXPECT_EQ(ILMatchingSystem::LocalTeam, 1) << "set by the member who is the player";
    const auto& room = ILBattleEntry::Current().participants;
    ASSERT_EQ(room.size(), 3U);
    // The participants keep the order of the push, so role 7 is first here although it is
    // announced last.
    EXPECT_EQ(room[0].PlayerID, 7);
    EXPECT_EQ(room[0].PlayerType, 1);
    EXPECT_EQ(room[0].AiDifficuId, 12);
    EXPECT_EQ(room[0].CharacterModeID, 3);
    EXPECT_EQ(room[0].PlayerName, "role7") << "the push's identity stays";

    matching.HandlerSyncMatchStateEvent(Pushed(Room({{7, 2, 5}, {100001, 1, 9}, {8, 1, 3}, {9, 2, 1}})));
    ASSERT_EQ(announced.size(), 4U) << "only the new member";
    EXPECT_EQ(announced[3].RoleID, 9);
    // Four and not seven: the second list replaces the participants of the first instead of adding
    // to them.
    EXPECT_EQ(ILBattleEntry::Current().participants.size(), 4U);
}

// The battle connection as the hand-over opens it: what the link named, the battle's handlers, the
// messages it would send, and its close.
class LinkStandIn : public IGamePlayManager
{
public:
    void Connect() override { ++connects; }
    void RegisterNetworkHandler(std::int32_t id, Drakmoor2::Network::NetMsgRouter::Handler h) override
    {
        handlers[id] = std::move(h);
    }
    void UnRegisterNetworkHandler(std::int32_t id) override { handlers.erase(id); }
    // Drops the message and calls neither callback, so nothing is ever answered unless a test
    // triggers it itself.
    void SendMsg(std::int32_t, const Quillmere::Protocol::IMessage&, Drakmoor2::Network::SuccessCallback,
                 Drakmoor2::Network::FailCallback) override
    {
    }
    void Dispose() override { ++disposes; }
    std::int32_t RTTS() const override { return 0; }
    std::int32_t RTTD() const override { return 0; }
    std::int32_t Ping() const override { return 0; }

    /// The battle server's match success (122) as the connection hands it over.
    void MatchMade()
    {
        Drakmoor2::Network::NetworkMessage message;
        message.MessageType = 122;
        message.MessageBody =
            std::make_shared<Com::Quillmere::Drakmoor2::Protocol::Msg::BCxMatchSuccessEvent>();
        // Calls the handler as the connection would, at once and on the same stack. With no
        // handler registered for 122, at() throws and the test fails.
        handlers.at(122)(message);
    }

    std::map<std::int32_t, Drakmoor2::Network::NetMsgRouter::Handler> handlers;
    int connects = 0;
    int disposes = 0;
};

class HandedOver : public ServerMatching
{
protected:
    void SetUp() override
    {
        ServerMatching::SetUp();
        GamePlayNetwork::instance().SetManagerMaker(
            [this](BattleServerLink& link) -> std::shared_ptr<IGamePlayManager>
            {
                links.push_back(link);
                if (refuse)
                {
                    return nullptr;
                }
                link_ = std::make_shared<LinkStandIn>();
                return link_;
            });
    }
    void TearDown() override
    {
        // The current connection is closed first, then the maker is removed, because it captures
        // this fixture and must not be called once the fixture is gone.
        GamePlayNetwork::instance().Dispose();
        GamePlayNetwork::instance().SetManagerMaker({});
        ServerMatching::TearDown();
    }
    std::vector<BattleServerLink> links;
    std::shared_ptr<LinkStandIn> link_;
    bool refuse = false;
};

TEST_F(HandedOver, TheHandOverConnectsToTheNamedBattleServerWhoseMatchSuccessEntersTheBattle)
{
    ILMatchingSystem& matching = *ILMatchingSystem::Instance();
    matching.HandlerSyncMatchStateEvent(Pushed(Room({{100001, 1, 1}, {7, 2, 1}})));
    const struct
    {
        const char* ip;
        const char* ipv6;
        const char* stored;
    } cases[] = {{"10.0.0.5", "", "10.0.0.5"}, {"10.0.0.5", "fd00::5", "fd00::5"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        matching.HandlerBattleInfoEvent(Pushed(HandOver(c.ip, c.ipv6)));
        EXPECT_EQ(Configuration::battleServerAddress, c.stored);
        EXPECT_EQ(Configuration::battleServerPort, 7002) << "always the KCP port";
        ASSERT_FALSE(links.empty());
        EXPECT_EQ(links.back().address, c.stored);
        EXPECT_EQ(links.back().port, 7002);
        EXPECT_EQ(links.back().hooks.roomToken(), "room-42") << "the battle log-in's token";
        EXPECT_EQ(links.back().hooks.roleId(), 100001);
    }
    ASSERT_EQ(links.size(), 2U);
    EXPECT_EQ(link_->connects, 1) << "the second hand-over's connection; the first one's was closed";
    EXPECT_FALSE(matching.canCancelMatch);
    EXPECT_EQ(ILBattleEntry::Current().modeArgs, (std::vector<std::int32_t>{2, 42})) << "the token's number";
    EXPECT_EQ(ILBattleEntry::Current().roomId, "room-42");
    Advance(5.0);
    EXPECT_TRUE(entered.empty()) << "only the battle server's success enters the battle";
    link_->MatchMade();
    ASSERT_EQ(entered.size(), 1U);
    EXPECT_EQ(entered[0], Quillmere::Core::ILGameState::Battle);
    EXPECT_FALSE(matching.isMatching());
    EXPECT_EQ(ILMatchingSystem::LocalTeam, 0);
    EXPECT_TRUE(matching.matchingRoles.empty());
    EXPECT_TRUE(matching.matchersSerial.empty());
    EXPECT_EQ(link_->disposes, 0) << "the connection stays for the battle";
}

TEST_F(HandedOver, AMatchingThatEndsWithoutItsBattleClosesTheConnectionAndGoesBackToTheHall)
{
    ILMatchingSystem& matching = *ILMatchingSystem::Instance();
    std::vector<std::string> failed;
    const auto onFailed = Quillmere::Core::EventsManager::EventHandler::From(
        &failed,
        [&failed](Quillmere::Core::EventData& e) { failed.push_back(std::any_cast<std::string>(e.data)); });
    Quillmere::Core::EventsManager::Subscrib(ILMatchingSystem::MATCHING_FAILED, onFailed);

    // The box of a silent or refusing battle server: its button leads back to the hall.
    matching.HandlerBattleInfoEvent(Pushed(HandOver("10.0.0.5", "")));
    ASSERT_EQ(links.size(), 1U);
    // Plays the button of the box by calling the hook directly. The matching ends inside this
    // call, with no tick needed.
    links.back().hooks.quitMatch(false);
    EXPECT_FALSE(matching.isMatching());
    EXPECT_EQ(link_->disposes, 1);
    EXPECT_EQ(GamePlayNetwork::instance().manager, nullptr);

    // A server that never makes the match is given up before the matching's own time-out, and its
    // connection closed.
    matching.HandlerMatchInfoEvent(Pushed(OpenMatching()));
    matching.HandlerBattleInfoEvent(Pushed(HandOver("10.0.0.5", "")));
    // One second short of the matching's own limit, so an end seen here can only come from the
    // shorter wait for the battle server. The message is searched for the key, since it may hold
    // more text around it.
    Advance(static_cast<double>(ILMatchingSystem::kMatchTimeoutSeconds) - 1.0);
    EXPECT_FALSE(matching.isMatching());
    ASSERT_EQ(failed.size(), 2U);
    EXPECT_NE(failed[1].find("ERROR_BATTLE_SERVER_TIMEOUT"), std::string::npos) << failed[1];
    EXPECT_EQ(link_->disposes, 1);
    EXPECT_EQ(GamePlayNetwork::instance().manager, nullptr);

    // No battle connection to be had at all.
    refuse = true;
    matching.HandlerMatchInfoEvent(Pushed(OpenMatching()));
    // The maker returns null, so the matching ends within the hand-over itself, without any wait,
    // and reports the third failure.
    matching.HandlerBattleInfoEvent(Pushed(HandOver("10.0.0.5", "")));
    EXPECT_FALSE(matching.isMatching());
    Quillmere::Core::EventsManager::UnSubscrib(ILMatchingSystem::MATCHING_FAILED, onFailed);
    EXPECT_EQ(failed.size(), 3U);
    EXPECT_TRUE(entered.empty());
}

TEST_F(ServerMatching, OnlyACancelAnsweredWithOneEndsTheMatchingAndAHandOverAfterItEntersNothing)
{
    ILMatchingSystem& matching = *ILMatchingSystem::Instance();
    matching.HandlerSyncMatchStateEvent(Pushed(Room({{100001, 1, 1}, {7, 2, 1}})));
    matching.ReciveCancelMatch(0);
    EXPECT_TRUE(matching.isMatching());
    matching.ReciveCancelMatch(1);
    EXPECT_FALSE(matching.isMatching());
    EXPECT_TRUE(ILBattleEntry::Current().participants.empty());
    // A push that arrives after the cancel: the matching is over, so a second of ticks must bring
    // no change of game state.
    matching.HandlerBattleInfoEvent(Pushed(HandOver("10.0.0.5", "")));
    Advance(1.0);
    EXPECT_TRUE(entered.empty());
}

TEST_F(ServerMatching, TheHeroTrialsAnswerMakesItsHeroTheOneParticipantOfAHeroTrialBattle)
{
    Msg::GCxCharacterTrialBeginLogResponse answer;
    answer.SetBattleRoomId("trial-7");
    int done = 0;
    // Everything below is checked without moving the clock, so Enter has to do its work, the done
    // callback included, before it returns.
    Quillmere::UI::ILHeroTrialRoad::Enter(answer, 3, 2, [&done] { ++done; });
    EXPECT_EQ(Quillmere::UI::ILBattleSystem::Instance()->battleMatchType, 10);
    const ILBattleEntry& entry = ILBattleEntry::Current();
    ASSERT_EQ(entry.participants.size(), 1U);
    EXPECT_EQ(entry.participants[0].PlayerID, 100001);
    EXPECT_EQ(entry.participants[0].PlayerType, 0);
    EXPECT_EQ(entry.participants[0].CharacterModeID, 3);
    EXPECT_EQ(entry.matchType, 10);
    EXPECT_EQ(entry.roomId, "trial-7");
    // Unlike a matched room, whose token number ends up in modeArgs, the trial keeps its room id
    // only.
    EXPECT_TRUE(entry.modeArgs.empty());
    // Fatal on failure, because the next check dereferences the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(Quillmere::UI::ILBattleSystem::Instance()->propertylog.has_value());
    EXPECT_EQ(Quillmere::UI::ILBattleSystem::Instance()->propertylog->front().first, "power");
    EXPECT_EQ(done, 1);
    ASSERT_EQ(entered.size(), 1U) << "then the battle state";
    EXPECT_EQ(entered[0], Quillmere::Core::ILGameState::Battle);
}

}  // namespace
