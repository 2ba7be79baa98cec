#include "core/events/EventData.h"
#include "core/events/EventsManager.h"

#include "net/connection/GamePlayNetManager.h"
#include "net/connection/NetEventManager.h"
#include "net/frame/ProtobufMsgSerializer.h"
#include "net/transports/NetworkTransports.h"

#include "tests/peers/battle/BattlePeer.h"
#include "tests/peers/battle/Waiting.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/battle.dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <span>

namespace
{

namespace Battle = Com::Quillmere::Drakmoor2::Protocol::Msg;
using dm::tests::peers::BattlePeer;
using dm::tests::peers::BattlePeerDef;
using dm::tests::peers::BattlePeerMode;
using dm::tests::peers::SessionPeer;
using dm::tests::peers::SessionPeerOptions;
using Drakmoor2::DM2Proxy::GamePlayNetManager;
using Drakmoor2::Network::ConnectionFactory;
using Drakmoor2::Network::NetEventManager;
using Drakmoor2::Network::NetManagerHooks;
using Drakmoor2::Network::NetworkSettings;
using Drakmoor2::Network::NetworkTransports;
using Drakmoor2::Network::ProtobufMsgSerializer;
using Quillmere::Core::EventsManager;

constexpr std::int64_t kRoleId = 4242;
constexpr const char* kRoomToken = "room-token-7";
constexpr std::int32_t kLoginAnswerId = 117;

BattlePeerDef EnvelopePeer()
{
    BattlePeerDef def;
    def.session = SessionPeerOptions{};
    return def;
}

SessionPeer::Raw Answer(std::int32_t messageId, std::int32_t requestId,
                        const Quillmere::Protocol::IMessage& body)
{
    SessionPeer::Raw raw;
    raw.SetOpcode(66);
    raw.SetRequestId(requestId);
    raw.SetMessageType(messageId);
    const auto bytes = ProtobufMsgSerializer::Serialize(messageId, &body);
    raw.SetMessageBody(std::string(bytes.begin(), bytes.end()));
    return raw;
}

/// The battle side of the client over a real KCP connection made through the registry, against the
/// loopback battle server; the battle socket runs on a clock of the test's.
class BattleFixture
{
public:
    BattleFixture() : peer(EnvelopePeer())
    {
        logs.SilenceAll();
        EXPECT_TRUE(peer.Start());
        NetEventManager::DestroyInstance();
        Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
        NetworkSettings settings;
        settings.verificationCode = 0x7654321;
        settings.loadPublicKey = [key = peer.Envelope()->ClientPublicKey()]
        { return std::optional<std::string>(key); };
        NetworkTransports::Initialize(factory, settings, [this] { return battleNow.load(); });
        peer.Envelope()->SetScript(
            [](const SessionPeer::Raw& request)
            {
                std::vector<SessionPeer::Raw> answers;
                if (request.MessageType() == GamePlayNetManager::kLoginRequestId)
                {
                    Battle::BCxLoginResponse body;
                    body.SetGuid(99);
                    answers.push_back(Answer(kLoginAnswerId, request.RequestId(), body));
                }
                return answers;
            });
        manager = std::make_unique<GamePlayNetManager>(*factory.gameplaySession(), Hooks());
        manager->SetConfiguredServer("127.0.0.1", peer.Port());
    }

    ~BattleFixture()
    {
        manager.reset();
        factory.ClearAll();
        NetEventManager::DestroyInstance();
    }

    NetManagerHooks Hooks()
    {
        NetManagerHooks hooks;
        hooks.localize = [](std::string_view term) { return "<" + std::string(term) + ">"; };
        hooks.showAlert = [this](const std::string& text) { log.push_back("alert " + text); };
        hooks.messageBoxOneBtn = [this](const std::string& text, std::function<void()> onClick)
        {
            log.push_back("box " + text);
            button = std::move(onClick);
        };
        hooks.isNetworkReachable = [this] { return reachable; };
        hooks.roleId = [] { return kRoleId; };
        hooks.roomToken = [] { return std::string(kRoomToken); };
        hooks.disposeBattleNetwork = [this] { log.push_back("dispose"); };
        hooks.quitMatch = [this](bool flag) { log.push_back(flag ? "quit true" : "quit false"); };
        return hooks;
    }

    /// One frame of the main loop at a time until `done`; a generous bound, never a measure.
    bool RunUntil(const std::function<bool()>& done, int limitMs = 10000)
    {
        return dm::tests::peers::WaitFor(
            [&]
            {
                NetEventManager::Instance().Update();
                factory.Update();
                return done();
            },
            limitMs);
    }

    bool LoggedIn()
    {
        manager->Connect();
        return RunUntil([&] { return manager->isLogin(); });
    }

    long Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }

    dm::tests::LogCapture logs;
    BattlePeer peer;
    std::atomic<std::int64_t> battleNow{1'700'000'000'000};
    ConnectionFactory factory;
    std::unique_ptr<GamePlayNetManager> manager;
    std::vector<std::string> log;
    std::function<void()> button;
    bool reachable = true;
};

TEST(GamePlayNetManager, LogsInOverKcpAfterTheKeyExchangeWithTheRoleAndRoomToken)
{
    BattleFixture f;
    // A push that leaves right behind the last key-exchange answer waits for the keys, then arrives.
    constexpr std::int32_t kPushId = 118;
    f.peer.Envelope()->Push(Answer(kPushId, 0, Battle::BCxMatchFailEvent{}));
    int pushes = 0;
    f.manager->RegisterNetworkHandler(kPushId, [&](const Drakmoor2::Network::NetworkMessage&) { ++pushes; });
    ASSERT_TRUE(f.LoggedIn()) << f.peer.Envelope()->LastError();
    ASSERT_TRUE(f.RunUntil([&] { return pushes == 1; }));
    EXPECT_TRUE(f.manager->IsOnline());
    EXPECT_EQ(f.peer.Envelope()->Exchanges(), 1);
    EXPECT_EQ(f.peer.Envelope()->LastVerificationCode(), 0x7654321);

    const auto received = f.peer.Envelope()->Received();
    const auto login = std::find_if(received.begin(), received.end(),
                                    [](const SessionPeer::Raw& raw)
                                    { return raw.MessageType() == GamePlayNetManager::kLoginRequestId; });
    ASSERT_NE(login, received.end());
    const std::string& body = login->MessageBody();
    auto parsed = ProtobufMsgSerializer::DeserializeByte(
        std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    const auto* request = dynamic_cast<const Battle::BCxLoginRequest*>(parsed.get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->RoleID(), kRoleId);
    EXPECT_EQ(request->DispatchToken(), kRoomToken);
    EXPECT_TRUE(f.log.empty());
    for (const auto& entry : f.logs.Entries())
    {
        EXPECT_EQ(entry.text.find(kRoomToken), std::string::npos) << entry.text;
    }
}

TEST(GamePlayNetManager, ALostBattleShowsOneBoxWhoseButtonReturnsToTheHall)
{
    struct Case
    {
        const char* name;
        std::function<void(BattleFixture&)> lose;
        const char* box;
        std::int64_t clockStep = 0;  ///< battle milliseconds per frame while waiting
    };
    const std::vector<Case> cases = {
        {"server goes silent", [](BattleFixture& f) { f.peer.SetMode(BattlePeerMode::Silent); },
         "box <ERROR_BATTLE_SERVER_TIMEOUT>", 100},
        {"server disconnects", [](BattleFixture& f) { f.peer.SendDisconnect(); },
         "box <ERROR_BATTLE_SERVER_BREAK>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BattleFixture f;
        ASSERT_TRUE(f.LoggedIn()) << f.peer.Envelope()->LastError();
        c.lose(f);
        // A silent server is left behind by a fast battle clock: 10 s without a pong come quickly.
        ASSERT_TRUE(f.RunUntil(
            [&]
            {
                f.battleNow += c.clockStep;
                return f.Count(c.box) == 1;
            }));
        // The client's own DISCONNECT ends the session: every report of the loss has been made.
        ASSERT_TRUE(f.RunUntil([&] { return f.peer.Counts().disconnects >= 1; }));
        f.RunUntil([] { return false; }, 50);
        EXPECT_EQ(f.log, std::vector<std::string>{c.box});
        ASSERT_TRUE(f.button);
        f.button();
        EXPECT_EQ(f.log, (std::vector<std::string>{c.box, "dispose", "quit false"}));
    }
}

TEST(GamePlayNetManager, ReconnectShowsAttemptsMadeThenGivesUpAtFiveOrWithoutNetwork)
{
    struct Case
    {
        bool reachable;
        int requests;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {true,
         7,
         {"alert <ERROR_RECONNECT>(0/5)", "alert <ERROR_RECONNECT>(1/5)", "alert <ERROR_RECONNECT>(2/5)",
          "alert <ERROR_RECONNECT>(3/5)", "alert <ERROR_RECONNECT>(4/5)", "box <ERROR_BATTLE_SERVER_FAIL>"}},
        {false, 2, {"box <ERROR_BATTLE_SERVER_FAIL>"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reachable);
        BattleFixture f;
        f.peer.SetMode(BattlePeerMode::Silent);
        f.reachable = c.reachable;
        int reconnects = 0;
        const auto onReconnect = EventsManager::EventHandler::From(
            &reconnects, [&](Quillmere::Core::EventData&) { ++reconnects; });
        EventsManager::Subscrib("OnNetReconnect", onReconnect);
        for (int i = 0; i < c.requests; ++i)
        {
            f.manager->ReConnect();
        }
        EventsManager::UnSubscrib("OnNetReconnect", onReconnect);
        EXPECT_EQ(f.log, c.expected);
        EXPECT_EQ(reconnects, c.reachable ? 5 : 0);
        EXPECT_TRUE(f.manager->isReconnectGamePlay());
        f.manager->Dispose();
        EXPECT_FALSE(f.manager->isReconnectGamePlay());
        EXPECT_EQ(f.manager->ReconnectCount(), 0);
    }
}

}  // namespace
