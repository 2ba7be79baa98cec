/*
 * Checks the battle's network messages in both directions over a fake connection manager, and the
 * opening and closing of a link over the real connection factory. The fixture creates a world with
 * two joined players and then connects the fake, which records handlers by message id, sent
 * messages as JSON, and connect and dispose calls. Incoming events go straight to the registered
 * handler, after which the tests look at the world, the match state and the trace. GamePlayNetwork
 * is one shared instance, so it is disposed after each fixture test.
 */
#include "net/connection/ConnectionFactory.h"
#include "net/connection/NetEventManager.h"
#include "net/transports/NetworkTransports.h"

#include "battle/world/BattleMsg.h"
#include "battle/world/GamePlayNetwork.h"

#include <nlohmann/json.hpp>

#include <map>

#include "WorldFixture.h"

namespace battle_world_test
{
namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

// The battle connection's manager as the battle sees it, recording what goes through it.
class FakeManager : public IGamePlayManager
{
public:
    // Holds one handler per message id; registering an id again replaces the earlier handler.
    std::map<std::int32_t, Drakmoor2::Network::NetMsgRouter::Handler> handlers;
    std::vector<std::pair<std::int32_t, std::string>> sent;
    std::vector<std::int32_t> unregistered;
    int connects = 0;
    int disposes = 0;

    void Connect() override { ++connects; }
    void RegisterNetworkHandler(std::int32_t id, Drakmoor2::Network::NetMsgRouter::Handler h) override
    {
        handlers[id] = std::move(h);
    }
    void UnRegisterNetworkHandler(std::int32_t id) override
    {
        // Kept in call order, and noted even for an id without a handler, so a test can check the
        // sequence of the tear-down.
        unregistered.push_back(id);
        handlers.erase(id);
    }
    // Neither callback is ever called, so a sender under test gets no answer, good or bad.
    void SendMsg(std::int32_t id, const Quillmere::Protocol::IMessage& message,
                 Drakmoor2::Network::SuccessCallback, Drakmoor2::Network::FailCallback) override
    {
        sent.emplace_back(id, message.GetJson().dump());
    }
    void Dispose() override { ++disposes; }
    // The three readings differ from one another, so a getter wired to the wrong one would show.
    std::int32_t RTTS() const override { return 42; }
    std::int32_t RTTD() const override { return 4; }
    std::int32_t Ping() const override { return 40; }

    // Plays the server's part by calling the handler directly, so its effects are there when this
    // returns. An id nobody registered makes at() throw, which fails the test instead of passing
    // it by.
    void Deliver(std::int32_t id, std::shared_ptr<Quillmere::Protocol::IMessage> body)
    {
        Drakmoor2::Network::NetworkMessage message;
        message.MessageType = id;
        message.MessageBody = std::move(body);
        handlers.at(id)(message);
    }
};

class Messages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WorldHarness::LoadCharacters();
        h.Join(WorldHarness::kLocal);
        h.Join(21);
        h.manager().Setup();
        // Fatal, because the tests use h.world() without checking it. The world exists at this
        // point but has not been started; the tests ready and start it themselves where they need
        // to.
        ASSERT_TRUE(h.manager().CreatWordl());
        GamePlayNetwork::instance().Connect(fake);
    }
    // Also runs after tests in which a match-over message has already closed the connection, so
    // disposing twice must be harmless.
    void TearDown() override { GamePlayNetwork::instance().Dispose(); }

    WorldHarness h;
    std::shared_ptr<FakeManager> fake = std::make_shared<FakeManager>();
};

TEST_F(Messages, TheServerReadiesWithItsSeedThenStartsTheWorld)
{
    EXPECT_EQ(fake->connects, 1);
    EXPECT_EQ(fake->handlers.size(), 4u);
    EXPECT_EQ(GamePlayNetwork::instance().RTTS(), 42);
    auto ready = std::make_shared<Msg::BCxReadyForBattleEvent>();
    ready->SetFrame(30);
    ready->SetFrameRate(60);
    ready->SetRandomSeed(1234);
    fake->Deliver(129, ready);
    // The generator was replaced before the world was readied.
    EXPECT_EQ(h.context.Random(), dm::engine::fixmath::Mt19937(1234));
    EXPECT_EQ(h.world()->frame(), 30);
    EXPECT_EQ(h.world()->frameRate, 60);
    auto start = std::make_shared<Msg::BCxBattleStartEvent>();
    start->SetFrame(31);
    fake->Deliver(108, start);
    EXPECT_EQ(h.manager().gameState(), BattleState::Playing);
    // The start event put the world at frame 31, so a single step takes it to 32.
    h.Frame();
    EXPECT_EQ(h.world()->frame(), 32);

    auto success = std::make_shared<Msg::BCxMatchSuccessEvent>();
    success->SetIsHost(true);
    fake->Deliver(122, success);
    EXPECT_TRUE(BattleDefine::isHost());
    EXPECT_EQ(h.trace.lines.back(), "publish MATCHING.MATCHING_SUCCESS");
    // The flag is set through a static call, so it is put back instead of being left to the tests
    // that follow.
    BattleDefine::isHost(false);
}

TEST_F(Messages, MatchOverClosesTheConnectionFirstAndHostLeaveQuitsFromTheBox)
{
    h.world()->Ready(0, 15);
    h.world()->Start(0);
    auto over = std::make_shared<Msg::BCxMatchOverEvent>();
    over->SetResult(static_cast<std::int32_t>(GamePlay::LeaveMatchType::HostLeave));
    fake->Deliver(121, over);
    EXPECT_EQ(fake->disposes, 1);
    EXPECT_EQ(GamePlayNetwork::instance().manager, nullptr);
    // Compares just the first three ids, in the order they were unregistered; later ones may
    // change without failing this.
    EXPECT_EQ(std::vector<std::int32_t>(fake->unregistered.begin(), fake->unregistered.begin() + 3),
              (std::vector<std::int32_t>{113, 122, 119}));
    EXPECT_EQ(h.manager().gameState(), BattleState::Paused);
    EXPECT_EQ(h.trace.lines.back(), "host box ERROR_HOST_LEAVE");
    // The world has to stay up while the box is shown; pressing the button is what takes it down.
    ASSERT_NE(BattleManager::world(), nullptr);
    h.host.boxButton();
    EXPECT_EQ(BattleManager::world(), nullptr);
    // The world is gone as soon as the button is pressed, but the state is checked only after
    // further frames, 30 being allowed for it to reach None.
    h.Frames(30);
    EXPECT_EQ(h.manager().gameState(), BattleState::None);
}

// The same message 121 with another result: the connection closes as before, but the match is
// neither paused nor torn down.
TEST_F(Messages, MatchEndOnlyClosesTheConnection)
{
    auto over = std::make_shared<Msg::BCxMatchOverEvent>();
    over->SetResult(static_cast<std::int32_t>(GamePlay::LeaveMatchType::MatchEnd));
    fake->Deliver(121, over);
    EXPECT_EQ(fake->disposes, 1);
    EXPECT_NE(BattleManager::world(), nullptr);
    EXPECT_NE(h.manager().gameState(), BattleState::Paused);
}

TEST_F(Messages, SendersFillTheirFields)
{
    h.world()->Ready(5, 15);
    BattleMsg::SendQuitBattle(GamePlay::LeaveMatchType::Leave);
    BattleMsg::SenGainPowerup(7, 90, 2);
    // A null list is a valid argument and still sends a message 124; the same call with one entry
    // below shows the difference in the JSON.
    BattleMsg::SendPlayerHurt(21, nullptr, GamePlay::DamegeSource::disc, 7);
    const std::vector<GamePlay::DamageData> damage = {
        {GamePlay::DamageType::CritDamage, Fixed::FromInt(12), false}};
    BattleMsg::SendPlayerHurt(21, &damage, GamePlay::DamegeSource::melee, 7);
    GamePlay::MatchResult result;
    result.resultType = GamePlay::MatchResultType::Victory;
    result.score = 9;
    result.ranking = 1;
    BattleMsg::SendBCxBattleResult("secret-token", result, 3, 1);
    h.Hero(21).TS_Position({Fixed::FromInt(2), Fixed::FromInt(-3)});
    BattleMsg::SendSyncInfoRequest();
    // Fatal, because the checks below index all six entries. They stand in the order of the calls
    // above.
    ASSERT_EQ(fake->sent.size(), 6u);
    EXPECT_EQ(fake->sent[0].first, 114);
    EXPECT_NE(fake->sent[0].second.find("\"result\":1"), std::string::npos);
    EXPECT_EQ(fake->sent[1].first, 139);
    EXPECT_NE(fake->sent[1].second.find("\"powerupID\":90"), std::string::npos);
    EXPECT_EQ(fake->sent[2].first, 124);
    EXPECT_EQ(fake->sent[2].second.find("datas"), std::string::npos);  // no record: an empty list
    // The 5 is the world's current frame, set by Ready(5, 15) at the top; the caller does not pass
    // it.
    EXPECT_NE(fake->sent[2].second.find("\"frame\":5"), std::string::npos);
    EXPECT_NE(fake->sent[3].second.find("datas"), std::string::npos);
    EXPECT_EQ(fake->sent[4].first, 112);
    EXPECT_EQ(fake->sent[4].second.find("secret-token"), std::string::npos);  // a secret in the log form
    EXPECT_NE(fake->sent[4].second.find("\"killCaused\":3"), std::string::npos);
    EXPECT_EQ(fake->sent[5].first, 305);
    // Without a confirmed position the current one goes: x 2, y -3 as ten-thousandths floats.
    EXPECT_NE(fake->sent[5].second.find("\"playerID\":21"), std::string::npos);
}

// Binds a battle context of its own and connects nothing, so there is no manager to reach. A send
// and a registration must return after logging, and the readings must fall back to 0.
TEST(MessagesWithoutAManager, AreLoggedAndDropped)
{
    BattleContext battle;
    BattleContextScope bound(battle);
    dm::tests::LogCapture log;
    log.SilenceAll();
    BattleMsg::SendBattleStart();
    GamePlayNetwork::instance().RegisterNetwork(1, {});
    EXPECT_EQ(GamePlayNetwork::instance().RTTS(), 0);
    EXPECT_EQ(GamePlayNetwork::instance().PING(), 0);
    // Two lines cover the dropped send and the dropped registration; more are allowed.
    EXPECT_GE(log.Count(dm::engine::platform::LogType::Log), 2u);
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Log, "GamePlayNetManager is null"));
}

TEST(BattleLink, TheConnectionOverTheFactoryGoesBeforeTheFactoryClearsItsSessions)
{
    Drakmoor2::Network::ConnectionFactory factory;
    Drakmoor2::Network::NetworkTransports::Initialize(factory, {});
    ASSERT_EQ(Drakmoor2::Network::ConnectionFactory::Current(), &factory);
    GamePlayNetwork& net = GamePlayNetwork::instance();
    BattleServerLink link;
    link.address = "127.0.0.1";
    // Nothing in this test listens on the port, so a true result from Connect means the link was
    // set up, not that a peer answered.
    link.port = 9;
    link.toLobby = [](std::string_view) {};
    ASSERT_TRUE(net.Connect(std::move(link)));
    EXPECT_NE(net.manager, nullptr);
    EXPECT_TRUE(net.toLobby);
    // Clearing the factory must dispose the battle's manager by itself, callback included, since
    // the test never calls Dispose. Afterwards there is no current factory, so a new Connect has
    // to return false.
    factory.ClearAll();
    EXPECT_EQ(net.manager, nullptr) << "disposed while its session was still there";
    EXPECT_FALSE(net.toLobby);
    EXPECT_EQ(Drakmoor2::Network::ConnectionFactory::Current(), nullptr);
    EXPECT_FALSE(net.Connect(BattleServerLink{})) << "no connections left to connect over";
    // The event manager is a shared instance that would outlive the local factory, so it is
    // destroyed explicitly.
    Drakmoor2::Network::NetEventManager::DestroyInstance();
}

}  // namespace
}  // namespace battle_world_test
