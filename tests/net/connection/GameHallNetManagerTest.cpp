#include "core/events/EventData.h"
#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"

#include "net/connection/ConnectionProxy.h"
#include "net/connection/GameHallNetManager.h"
#include "net/connection/ILGameNetwork.h"
#include "net/connection/NetEventManager.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/frame/ProtobufMsgSerializer.h"

#include "tests/peers/gateway/GatewayPeer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{

namespace Msg = Com::Quillmere::Framework::Protocol::Msg;
using dm::tests::peers::GatewayPeer;
using dm::tests::peers::GatewayPeerOptions;
using Drakmoor2::Network::ConnectionProxy;
using Drakmoor2::Network::EConnection;
using Drakmoor2::Network::GameHallNetManager;
using Drakmoor2::Network::NetEventManager;
using Drakmoor2::Network::NetManagerHooks;
using Drakmoor2::Network::NetworkMessage;
using Drakmoor2::Network::NetWorkState;
using Drakmoor2::Network::RCxRouteRespondData;
using Drakmoor2::Network::TCPAsyncConnection;
using Drakmoor2::Tools::TimeTool;
using Quillmere::Core::EventsManager;

std::atomic<std::int64_t> g_utc{1'700'000'000'000};
constexpr std::int32_t kDealTime = 6;

/// The lobby's side of the gateway: proxy, manager and the events the lobby listens to, recorded.
class HallFixture
{
public:
    explicit HallFixture(std::unique_ptr<GatewayPeer> route) : peer(std::move(route))
    {
        logs.SilenceAll();
        TimeTool::SetUtcSource([] { return g_utc.load(); });
        NetEventManager::DestroyInstance();
        Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
        Drakmoor2::Network::NetworkSettings settings;
        settings.verificationCode = 0x1234567;
        settings.loadPublicKey = [key = peer->ClientPublicKey()] { return std::optional<std::string>(key); };
        connection = std::make_shared<TCPAsyncConnection>(settings);
        proxy = std::make_unique<ConnectionProxy>(EConnection::Gateway, connection);
        NetManagerHooks hooks;
        hooks.localize = [](std::string_view term) { return "<" + std::string(term) + ">"; };
        hooks.showAlert = [this](const std::string& text) { log.push_back("alert " + text); };
        hooks.trackNetworkException = [this](const std::string&, const std::string& type, bool,
                                             const std::string&, const std::string& exception, std::int32_t)
        { log.push_back("track " + type + " " + exception); };
        GameHallNetManager& hall = GameHallNetManager::Create(*proxy, hooks, {});
        hall.SetConfiguredServer(peer->Host(), peer->Port());
        EventManager<>::Register("SendGetGatewayVerifySuccess", onRouteVerified);
        EventManager<>::Register("SendGameServerVerifySuccess", onGateVerified);
        for (const char* key : {"OnNetReconnect", "OnNetReconnectMaxTimes"})
        {
            EventsManager::Subscrib(key, onEvent);
        }
    }

    ~HallFixture()
    {
        EventManager<>::UnRegister("SendGetGatewayVerifySuccess", onRouteVerified);
        EventManager<>::UnRegister("SendGameServerVerifySuccess", onGateVerified);
        for (const char* key : {"OnNetReconnect", "OnNetReconnectMaxTimes"})
        {
            EventsManager::UnSubscrib(key, onEvent);
        }
        GameHallNetManager::DestroyInstance();
        proxy->Dispose();
        connection.reset();  // the proxy holds the last reference and ends the transport first
        proxy.reset();
        NetEventManager::DestroyInstance();
        TimeTool::SetUtcSource(nullptr);
    }

    GameHallNetManager& Hall() { return *GameHallNetManager::instance(); }

    template <typename Done>
    bool RunUntil(Done done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            NetEventManager::Instance().Update();
            connection->Update();
            if (std::chrono::steady_clock::now() > end)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool Logged(const std::string& entry) const
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    bool WaitFor(const std::string& entry)
    {
        return RunUntil([&] { return Logged(entry); });
    }

    /// One virtual second: the keep-alive tick, then what the socket did in the meantime.
    void Second()
    {
        g_utc += 1000;
        proxy->CheckTimeOut();
        RunUntil([&] { return proxy->State() != NetWorkState::Connecting; });
        NetEventManager::Instance().Update();
        connection->Update();
    }

    dm::tests::LogCapture logs;
    std::unique_ptr<GatewayPeer> peer;
    std::shared_ptr<TCPAsyncConnection> connection;
    std::unique_ptr<ConnectionProxy> proxy;
    std::vector<std::string> log;
    const EventManager<>::Handler onRouteVerified =
        EventManager<>::Handler::From(this, [this] { log.push_back("SendGetGatewayVerifySuccess"); });
    const EventManager<>::Handler onGateVerified =
        EventManager<>::Handler::From(&log, [this] { log.push_back("SendGameServerVerifySuccess"); });
    const EventsManager::EventHandler onEvent = EventsManager::EventHandler::From(
        this, [this](Quillmere::Core::EventData& data) { log.push_back(data.type); });
};

GatewayPeer::Raw DealTimeAnswer(std::int32_t requestId)
{
    Msg::SubDealTime body;
    body.SetName("gate");
    GatewayPeer::Raw raw;
    raw.SetOpcode(66);
    raw.SetRequestId(requestId);
    raw.SetMessageType(kDealTime);
    const auto bytes = Drakmoor2::Network::ProtobufMsgSerializer::Serialize(kDealTime, &body);
    raw.SetMessageBody(std::string(bytes.begin(), bytes.end()));
    return raw;
}

TEST(GameHallNetManager, RouteThenGateThenRequestsThroughTheFacade)
{
    auto gate = std::make_unique<GatewayPeer>();
    gate->SetScript(
        [](const GatewayPeer::Raw& request)
        {
            std::vector<GatewayPeer::Raw> answers;
            answers.push_back(DealTimeAnswer(request.RequestId()));
            return answers;
        });
    HallFixture f(std::move(gate));
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("SendGetGatewayVerifySuccess"));
    EXPECT_FALSE(f.Hall().IsGatewayOnline());

    RCxRouteRespondData hostile;
    hostile.gateIP = "evil.example";
    hostile.gatePort = f.peer->Port();
    EXPECT_FALSE(f.Hall().SetRCxRouteRespondData(hostile));
    EXPECT_FALSE(f.Hall().RouteData().has_value());

    // The gate is the same listener (the client packages one server key); the road still hops.
    RCxRouteRespondData route;
    route.isGateway = true;
    route.gateIP = f.peer->Host();
    route.gatePort = f.peer->Port();
    ASSERT_TRUE(f.Hall().SetRCxRouteRespondData(route));
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("SendGameServerVerifySuccess"));
    EXPECT_TRUE(f.Hall().IsGatewayOnline());

    std::string answered;
    Quillmere::Protocol::ILGameNetwork::SendMsg(kDealTime, Msg::SubDealTime{},
                                                [&](const std::shared_ptr<Quillmere::Protocol::IMessage>& m)
                                                {
                                                    const auto* body =
                                                        dynamic_cast<const Msg::SubDealTime*>(m.get());
                                                    answered = body != nullptr ? body->Name() : "?";
                                                });
    ASSERT_TRUE(f.RunUntil([&] { return !answered.empty(); })) << f.peer->LastError();
    EXPECT_EQ(answered, "gate");
}

TEST(GameHallNetManager, ReconnectsThreeTimesThenGivesUpOnce)
{
    HallFixture f(std::make_unique<GatewayPeer>(GatewayPeerOptions{.silent = true}));
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("SendGetGatewayVerifySuccess"));
    int silent = 0;
    while (f.proxy->State() == NetWorkState::Connected && silent < 20)
    {
        f.Second();
        ++silent;
    }
    EXPECT_EQ(silent, 12);
    f.peer.reset();  // the server is gone: every attempt is refused
    for (int second = 0; second < 30; ++second)
    {
        f.Second();
    }
    const std::vector<std::string> expected = {
        "SendGetGatewayVerifySuccess",
        "track GameServer ConnectionTimeout",
        "alert <ERROR_RECONNECT>(1/3)",
        "OnNetReconnect",
    };
    ASSERT_GE(f.log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(f.log.begin(), f.log.begin() + 4), expected);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "OnNetReconnect"), 3);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "OnNetReconnectMaxTimes"), 1);
    EXPECT_TRUE(f.Logged("alert <ERROR_RECONNECT>(2/3)"));
    EXPECT_TRUE(f.Logged("alert <ERROR_RECONNECT>(3/3)"));
    EXPECT_EQ(f.log.back(), "OnNetReconnectMaxTimes");
}

TEST(GameHallNetManager, APausedClientSurvivesFiveMinutesOfSilence)
{
    HallFixture f(std::make_unique<GatewayPeer>(GatewayPeerOptions{.silent = true}));
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("SendGetGatewayVerifySuccess"));
    f.Hall().OnPause(true);
    for (int second = 0; second < 311; ++second)
    {
        f.Second();
    }
    EXPECT_EQ(f.proxy->State(), NetWorkState::Connected);
    f.Hall().OnPause(false);
    for (int second = 0; second < 11; ++second)
    {
        f.Second();
    }
    EXPECT_EQ(f.proxy->State(), NetWorkState::Connected);
    f.Second();
    EXPECT_NE(f.proxy->State(), NetWorkState::Connected);
}

}  // namespace
