#include "core/events/EventData.h"
#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "net/connection/ConnectionProxy.h"
#include "net/connection/GameHallNetManager.h"
#include "net/connection/ILGameNetwork.h"
#include "net/connection/NetEventManager.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/frame/NetCryptoManager.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "tests/peers/gateway/GatewayPeer.h"
#include "tests/peers/gateway/GatewayRoles.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/ILMessageFactory.h"
#include "generated/protocol/session.dm.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace peers = dm::tests::peers;
namespace Lobby = Com::Quillmere::Drakmoor2::Protocol::Msg;

/// The lobby's side of the gateway on loopback: proxy, manager, the lobby message factory, and the
/// events the lobby listens to, recorded in order. With `drive` on it also walks the lobby's log-in
/// road (route request, hop or gate, log-in, server time), noting each step in the log.
class HallFixture
{
public:
    static constexpr std::int64_t kStartUtc = 1'700'000'000'000;
    static inline std::atomic<std::int64_t> utc{kStartUtc};

    explicit HallFixture(std::unique_ptr<peers::GatewayPeer> route,
                         std::unique_ptr<peers::GatewayPeer> gate = nullptr)
        : peer(std::move(route)), gatePeer(std::move(gate))
    {
        logs.SilenceAll();
        utc = kStartUtc;
        Drakmoor2::Tools::TimeTool::SetUtcSource([] { return utc.load(); });
        Drakmoor2::Network::NetEventManager::DestroyInstance();
        Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory(
            &Quillmere::Protocol::ILMessageFactory::CreateMessage);
        Know(*peer);
        if (gatePeer)
        {
            Know(*gatePeer);
        }
        Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
        Drakmoor2::Network::NetworkSettings settings;
        settings.verificationCode = 0x1234567;
        // Each loopback server makes its own key pair: the key of the server being reached.
        settings.loadPublicKey = [this] { return KeyOf(connection->Port()); };
        connection = std::make_shared<Drakmoor2::Network::TCPAsyncConnection>(settings);
        proxy = std::make_unique<Drakmoor2::Network::ConnectionProxy>(
            Drakmoor2::Network::EConnection::Gateway, connection);
        Drakmoor2::Network::NetManagerHooks hooks;
        hooks.localize = [](std::string_view term) { return "<" + std::string(term) + ">"; };
        hooks.showAlert = [this](const std::string& text) { log.push_back("alert " + text); };
        hooks.trackNetworkException = [this](const std::string&, const std::string& type, bool,
                                             const std::string&, const std::string& exception, std::int32_t)
        { log.push_back("track " + type + " " + exception); };
        Drakmoor2::Network::GameHallNetManager& hall =
            Drakmoor2::Network::GameHallNetManager::Create(*proxy, hooks, {});
        hall.SetConfiguredServer(peer->Host(), peer->Port());
        EventManager<>::Register("SendGetGatewayVerifySuccess", onRouteVerified);
        EventManager<>::Register("SendGameServerVerifySuccess", onGateVerified);
        for (const char* key : {"OnNetReconnect", "OnNetReconnectMaxTimes", "TcpNetToNoConnect"})
        {
            Quillmere::Core::EventsManager::Subscrib(key, onEvent);
        }
    }

    ~HallFixture()
    {
        EventManager<>::UnRegister("SendGetGatewayVerifySuccess", onRouteVerified);
        EventManager<>::UnRegister("SendGameServerVerifySuccess", onGateVerified);
        for (const char* key : {"OnNetReconnect", "OnNetReconnectMaxTimes", "TcpNetToNoConnect"})
        {
            Quillmere::Core::EventsManager::UnSubscrib(key, onEvent);
        }
        Drakmoor2::Network::GameHallNetManager::DestroyInstance();
        proxy->Dispose();
        connection.reset();  // the proxy holds the last reference and ends the transport first
        proxy.reset();
        Drakmoor2::Network::NetEventManager::DestroyInstance();
        Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory({});
        Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
        Drakmoor2::Tools::TimeTool::SetUtcSource(nullptr);
    }

    HallFixture(const HallFixture&) = delete;
    HallFixture& operator=(const HallFixture&) = delete;

    Drakmoor2::Network::GameHallNetManager& Hall()
    {
        return *Drakmoor2::Network::GameHallNetManager::instance();
    }

    /// A further loopback server the client may be sent to.
    void Know(const peers::GatewayPeer& server) { keys_[server.Port()] = server.ClientPublicKey(); }
    void Know(std::int32_t port, std::string key) { keys_[port] = std::move(key); }

    template <typename Done>
    bool RunUntil(Done done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            Drakmoor2::Network::NetEventManager::Instance().Update();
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
    /// Lets whatever is on its way arrive (nothing should): a bounded real-time wait.
    void Settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        RunUntil([&] { return std::chrono::steady_clock::now() > end; });
    }

    /// One virtual second: the once-a-second tick, then what the socket did in the meantime.
    void Second()
    {
        utc += 1000;
        SecondTicker::SecondTick();
        RunUntil([&] { return proxy->State() != Drakmoor2::Network::NetWorkState::Connecting; });
        Drakmoor2::Network::NetEventManager::Instance().Update();
        connection->Update();
    }

    /// A virtual second on a live gateway: also waits for the pong of a ping that tick sent.
    void AnsweredSecond()
    {
        Second();
        const Drakmoor2::Network::ConnectionTime* times = proxy->GetConnectionTime();
        RunUntil(
            [&]
            {
                return proxy->State() != Drakmoor2::Network::NetWorkState::Connected ||
                       times->lastReceiveTime.load() >= times->lastSendTime;
            });
    }

    dm::tests::LogCapture logs;
    std::unique_ptr<peers::GatewayPeer> peer;
    std::unique_ptr<peers::GatewayPeer> gatePeer;
    std::shared_ptr<Drakmoor2::Network::TCPAsyncConnection> connection;
    std::unique_ptr<Drakmoor2::Network::ConnectionProxy> proxy;
    std::vector<std::string> log;
    /// Walk the log-in road on each verification, as the lobby does.
    bool drive = false;

private:
    std::optional<std::string> KeyOf(std::int32_t port) const
    {
        const auto found = keys_.find(port);
        return found == keys_.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    /// The client caches the key it packages; loopback servers differ, so a hop forgets it.
    static void Hopping() { Drakmoor2::Network::NetCryptoManager::ForgetPublicKey(); }

    void AskForGate()
    {
        Lobby::GCxLoginRequest request;
        request.SetNeedJumpNoAcceleration(true);
        Quillmere::Protocol::ILGameNetwork::SendMsg(
            peers::kLoginRequestId, request,
            [this](const std::shared_ptr<Quillmere::Protocol::IMessage>& message)
            {
                const auto* answer = dynamic_cast<const Lobby::RCxRouteRespond*>(message.get());
                if (answer == nullptr)
                {
                    log.push_back("route answer ignored");
                    return;
                }
                OnRouteAnswer(*answer);
            },
            [this](std::int32_t code, const Drakmoor2::Network::NetworkMessage& failed)
            {
                const auto* body = dynamic_cast<const Lobby::RCxRouteRespond*>(failed.MessageBody.get());
                const std::int64_t left =
                    failed.DM2NetMessageObject ? failed.DM2NetMessageObject->LeftSeconds() : 0;
                log.push_back("route failed " + std::to_string(code) + " " +
                              (body != nullptr ? body->GameMaintenanceKey() : std::string()) + " " +
                              std::to_string(left));
            });
    }

    void OnRouteAnswer(const Lobby::RCxRouteRespond& answer)
    {
        Drakmoor2::Network::GameHallNetManager& hall = Hall();
        if (!answer.IsGateway())
        {
            hall.SetRCxRouteRespondData(std::nullopt);
            Hopping();
            log.push_back(hall.ConnectRoute(answer.GateIP(), answer.GatePort()) ? "route hop"
                                                                                : "route refused");
            return;
        }
        Drakmoor2::Network::RCxRouteRespondData data;
        data.gateIP = answer.GateIP();
        data.gatePort = answer.GatePort();
        data.gateV6Ip = answer.GateV6Ip();
        data.httpUrl = answer.HttpUrl();
        data.isGateway = true;
        if (!hall.SetRCxRouteRespondData(data))
        {
            log.push_back("route refused");
            return;
        }
        // The HTTP root is taken only from an answer whose gate was accepted.
        if (hall.AcceptHttpUrl(answer.HttpUrl()))
        {
            log.push_back("http root " + answer.HttpUrl());
        }
        log.push_back("route gate");
        Hopping();
        hall.Connect();
    }

    void LogIn()
    {
        if (!Hall().IsGatewayOnline())
        {
            log.push_back("gate not online");
            return;
        }
        Lobby::GCxLoginRequest request;
        Quillmere::Protocol::ILGameNetwork::SendMsg(
            peers::kLoginRequestId, request,
            [this](const std::shared_ptr<Quillmere::Protocol::IMessage>& message)
            {
                const auto* answer = dynamic_cast<const Lobby::GCxLoginRespond*>(message.get());
                if (answer == nullptr)
                {
                    log.push_back("login answer ignored");
                    return;
                }
                log.push_back("login " + answer->RoleName());
                AskServerTime();
            },
            [this](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
            { log.push_back("login failed " + std::to_string(code)); });
    }

    void AskServerTime()
    {
        Lobby::GCxServerTimestampRequest request;
        request.SetClientTime(utc.load());
        Quillmere::Protocol::ILGameNetwork::SendMsg(
            peers::kTimestampRequestId, request,
            [this](const std::shared_ptr<Quillmere::Protocol::IMessage>& message)
            {
                const auto* answer = dynamic_cast<const Lobby::GCxServerTimestampRespond*>(message.get());
                log.push_back(answer == nullptr
                                  ? "time answer ignored"
                                  : "time " + std::to_string(answer->ServerTime() - answer->ClientTime()));
            },
            [this](std::int32_t code, const Drakmoor2::Network::NetworkMessage&)
            { log.push_back("time failed " + std::to_string(code)); });
    }

    std::map<std::int32_t, std::string> keys_;

public:
    const EventManager<>::Handler onRouteVerified =
        EventManager<>::Handler::From(this,
                                      [this]
                                      {
                                          log.push_back("SendGetGatewayVerifySuccess");
                                          if (drive)
                                          {
                                              AskForGate();
                                          }
                                      });
    const EventManager<>::Handler onGateVerified =
        EventManager<>::Handler::From(&log,
                                      [this]
                                      {
                                          log.push_back("SendGameServerVerifySuccess");
                                          if (drive)
                                          {
                                              LogIn();
                                          }
                                      });
    const Quillmere::Core::EventsManager::EventHandler onEvent =
        Quillmere::Core::EventsManager::EventHandler::From(
            this, [this](Quillmere::Core::EventData& data) { log.push_back(data.type); });
};

using dm::tests::peers::GateRole;
using dm::tests::peers::GatewayPeer;
using dm::tests::peers::GatewayPeerOptions;
using dm::tests::peers::RouteAnswer;
using dm::tests::peers::RouteRole;
using Drakmoor2::Network::NetWorkState;
using Drakmoor2::Network::RCxRouteRespondData;

TEST(GameHallNetManager, RouteThenGateThenRequestsThroughTheFacade)
{
    auto gate = std::make_unique<GatewayPeer>();
    gate->SetScript(GateRole());
    auto route = std::make_unique<GatewayPeer>();
    route->SetScript(RouteRole(RouteAnswer::ToGate(*gate)));
    HallFixture f(std::move(route), std::move(gate));
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("SendGetGatewayVerifySuccess"));
    EXPECT_FALSE(f.Hall().IsGatewayOnline());

    std::shared_ptr<Quillmere::Protocol::IMessage> answer;
    Quillmere::Protocol::ILGameNetwork::SendMsg(dm::tests::peers::kLoginRequestId, Lobby::GCxLoginRequest{},
                                                [&](const auto& message) { answer = message; });
    ASSERT_TRUE(f.RunUntil([&] { return answer != nullptr; })) << f.peer->LastError();
    const auto* routed = dynamic_cast<const Lobby::RCxRouteRespond*>(answer.get());
    ASSERT_NE(routed, nullptr);
    EXPECT_TRUE(routed->IsGateway());

    RCxRouteRespondData hostile;
    hostile.gateIP = "evil.example";
    hostile.gatePort = routed->GatePort();
    EXPECT_FALSE(f.Hall().SetRCxRouteRespondData(hostile));
    EXPECT_FALSE(f.Hall().RouteData().has_value());

    RCxRouteRespondData data;
    data.isGateway = true;
    data.gateIP = routed->GateIP();
    data.gatePort = routed->GatePort();
    ASSERT_TRUE(f.Hall().SetRCxRouteRespondData(data));
    Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();  // the gate has a key of its own
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("SendGameServerVerifySuccess"));
    EXPECT_TRUE(f.Hall().IsGatewayOnline());
    EXPECT_EQ(f.connection->Port(), f.gatePeer->Port());

    Lobby::GCxServerTimestampRequest ask;
    ask.SetClientTime(1000);
    answer.reset();
    Quillmere::Protocol::ILGameNetwork::SendMsg(dm::tests::peers::kTimestampRequestId, ask,
                                                [&](const auto& message) { answer = message; });
    ASSERT_TRUE(f.RunUntil([&] { return answer != nullptr; })) << f.gatePeer->LastError();
    const auto* time = dynamic_cast<const Lobby::GCxServerTimestampRespond*>(answer.get());
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->ClientTime(), 1000);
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

namespace
{

TEST(GameHallNetManager, LobbyRoadHopsRouteServersThenLogsInAtTheGate)
{
    auto gate = std::make_unique<GatewayPeer>();
    gate->SetScript(GateRole({.roleName = "ada", .serverTime = 1'700'000'005'000}));
    auto second = std::make_unique<GatewayPeer>();
    second->SetScript(RouteRole(RouteAnswer::ToGate(*gate)));
    auto first = std::make_unique<GatewayPeer>();
    first->SetScript(RouteRole(RouteAnswer::ToRoute(*second)));
    HallFixture f(std::move(first), std::move(gate));
    f.Know(*second);
    f.drive = true;
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("time 5000")) << f.gatePeer->LastError();
    const std::vector<std::string> expected = {
        "SendGetGatewayVerifySuccess",
        "route hop",
        "SendGetGatewayVerifySuccess",
        "http root https://lobby.test/",
        "route gate",
        "SendGameServerVerifySuccess",
        "login ada",
        "time 5000",
    };
    EXPECT_EQ(f.log, expected);
    EXPECT_TRUE(f.Hall().IsGatewayOnline());
    EXPECT_EQ(f.connection->Port(), f.gatePeer->Port());
}

}  // namespace

namespace
{

using Drakmoor2::Network::GameHallNetManager;
using Drakmoor2::Network::LogoutResult;

const char* ResultName(LogoutResult result)
{
    switch (result)
    {
        case LogoutResult::Answered:
            return "answered";
        case LogoutResult::Failed:
            return "failed";
        case LogoutResult::TimedOut:
            return "timed out";
        case LogoutResult::NotSent:
            return "not sent";
    }
    return "?";
}

/// A player logged in at the gate of a two-server road.
struct LoggedIn
{
    explicit LoggedIn(dm::tests::peers::GateBehaviour behaviour)
    {
        behaviour.serverTime = HallFixture::kStartUtc;  // the road's last step logs "time 0"
        auto gate = std::make_unique<GatewayPeer>();
        gate->SetScript(GateRole(behaviour, tally));
        auto route = std::make_unique<GatewayPeer>();
        route->SetScript(RouteRole(RouteAnswer::ToGate(*gate)));
        f = std::make_unique<HallFixture>(std::move(route), std::move(gate));
        f->drive = true;
        f->Hall().Connect();
    }

    std::shared_ptr<dm::tests::peers::GateTally> tally = std::make_shared<dm::tests::peers::GateTally>();
    std::unique_ptr<HallFixture> f;
};

TEST(GameHallNetManager, LogoutSendsTheRequestBeforeClosing)
{
    struct Case
    {
        const char* name;
        dm::tests::peers::GateBehaviour gate;
        const char* expected;
        int virtualSeconds;     // ticks it takes to close
        bool dropAfterRequest;  // the gate goes away with the request unanswered
    };
    const std::string lost =
        "failed " + std::to_string(Drakmoor2::Network::NetMsgRouter::kConnectionLostResult);
    const Case cases[] = {
        {"answered", {}, "answered 0", 0, false},
        {"refused", {.logoutResult = 12}, "failed 12", 0, false},
        {"never answered", {.answerLogout = false}, "timed out 0", 3, false},
        {"connection lost first", {.answerLogout = false}, lost.c_str(), 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoggedIn player(c.gate);
        HallFixture& f = *player.f;
        ASSERT_TRUE(f.WaitFor("time 0")) << f.gatePeer->LastError();
        ASSERT_TRUE(f.Hall().RouteData().has_value());

        std::vector<std::string> outcomes;
        const auto note = [&](LogoutResult result, std::int32_t code)
        { outcomes.push_back(std::string(ResultName(result)) + " " + std::to_string(code)); };
        f.Hall().Logout(note);
        f.Hall().Logout(note);  // pressed twice: one request, both hear the end
        EXPECT_TRUE(f.Hall().LoggingOut());
        ASSERT_TRUE(f.RunUntil([&] { return player.tally->logouts.load() == 1; }));
        if (c.dropAfterRequest)
        {
            f.gatePeer->DropConnection();
        }
        if (c.virtualSeconds > 0)
        {
            f.Settle();
            for (int second = 1; second < c.virtualSeconds; ++second)
            {
                f.AnsweredSecond();
            }
            EXPECT_TRUE(outcomes.empty()) << "closed before the time-out";
            EXPECT_TRUE(f.Hall().IsGatewayOnline());
            f.Second();
        }
        ASSERT_TRUE(f.RunUntil([&] { return outcomes.size() == 2; }));
        EXPECT_EQ(outcomes, (std::vector<std::string>{c.expected, c.expected}));
        EXPECT_EQ(player.tally->logouts.load(), 1);
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "TcpNetToNoConnect"), 1);
        if (!c.dropAfterRequest)  // a loss may still be on its way to the proxy's state
        {
            EXPECT_EQ(f.proxy->State(), NetWorkState::NoConnect);
        }
        EXPECT_FALSE(f.Hall().LoggingOut());
        EXPECT_FALSE(f.Hall().RouteData().has_value()) << "the next road starts at the route server";
        for (int second = 0; second < 15; ++second)
        {
            f.Second();  // closed on request: no reconnect follows
        }
        // Not even when asked: a loss that raced the close must not bring the player back.
        Quillmere::Core::EventsManager::Publish("TcpNetToReconnect");
        EXPECT_FALSE(f.Logged("OnNetReconnect"));
    }
}

TEST(GameHallNetManager, LogoutWithoutAGatewayClosesAtOnceAndSaysItWasNotSent)
{
    HallFixture f(std::make_unique<GatewayPeer>());
    std::vector<LogoutResult> outcomes;
    Quillmere::Protocol::ILGameNetwork::Logout([&](LogoutResult result, std::int32_t)
                                               { outcomes.push_back(result); });
    EXPECT_EQ(outcomes, std::vector<LogoutResult>{LogoutResult::NotSent});
    EXPECT_EQ(f.log, std::vector<std::string>{"TcpNetToNoConnect"});

    GameHallNetManager::DestroyInstance();
    outcomes.clear();
    Quillmere::Protocol::ILGameNetwork::Logout([&](LogoutResult result, std::int32_t)
                                               { outcomes.push_back(result); });
    EXPECT_EQ(outcomes, std::vector<LogoutResult>{LogoutResult::NotSent});
}

}  // namespace

namespace
{

using dm::tests::peers::GateBehaviour;
using dm::tests::peers::GateTally;

/// A listener that takes connections into its backlog and never says a word.
class MuteListener
{
public:
    MuteListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        if (fd_ < 0 || ::bind(fd_, raw, length) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, raw, &length) != 0)
        {
            throw std::runtime_error("mute listener");
        }
        port_ = ntohs(address.sin_port);
    }
    ~MuteListener() { ::close(fd_); }
    MuteListener(const MuteListener&) = delete;
    MuteListener& operator=(const MuteListener&) = delete;

    std::int32_t Port() const { return port_; }

private:
    int fd_ = -1;
    std::int32_t port_ = 0;
};

TEST(GameHallNetManager, HostileRouteAnswersNeverMoveTheClient)
{
    struct Case
    {
        const char* name;
        void (*spoil)(RouteAnswer&);
        const char* last;  // the road's last step
    };
    const Case cases[] = {
        {"gate named by an unknown host", [](RouteAnswer& a) { a.gateIP = "evil.example"; }, "route refused"},
        {"gate port zero", [](RouteAnswer& a) { a.gatePort = 0; }, "route refused"},
        {"gate port past 65535", [](RouteAnswer& a) { a.gatePort = 70000; }, "route refused"},
        {"gate address with a line break", [](RouteAnswer& a) { a.gateIP = "127.0.0.1\r\nX"; },
         "route refused"},
        {"hop to an unknown host",
         [](RouteAnswer& a)
         {
             a.kind = RouteAnswer::Kind::Route;
             a.gateIP = "evil.example";
         },
         "route refused"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto gate = std::make_unique<GatewayPeer>();
        auto tally = std::make_shared<GateTally>();
        gate->SetScript(GateRole({}, tally));
        RouteAnswer answer = RouteAnswer::ToGate(*gate);
        c.spoil(answer);
        auto route = std::make_unique<GatewayPeer>();
        route->SetScript(RouteRole(answer));
        HallFixture f(std::move(route), std::move(gate));
        f.drive = true;
        f.Hall().Connect();
        ASSERT_TRUE(f.WaitFor(c.last));
        f.Settle();
        EXPECT_EQ(f.log, (std::vector<std::string>{"SendGetGatewayVerifySuccess", c.last}));
        EXPECT_FALSE(f.Hall().RouteData().has_value());
        EXPECT_EQ(f.connection->Port(), f.peer->Port()) << "still at the route server";
        EXPECT_EQ(f.gatePeer->Exchanges(), 0);
    }
}

TEST(GameHallNetManager, ARouteAnswerWithAForeignHttpRootKeepsTheConfiguredOne)
{
    for (const char* url :
         {"http://evil.example/", "javascript:alert(1)", "https://user:pw@evil.example/", ""})
    {
        SCOPED_TRACE(url);
        auto gate = std::make_unique<GatewayPeer>();
        gate->SetScript(GateRole({.serverTime = HallFixture::kStartUtc}));
        RouteAnswer answer = RouteAnswer::ToGate(*gate);
        answer.httpUrl = url;
        auto route = std::make_unique<GatewayPeer>();
        route->SetScript(RouteRole(answer));
        HallFixture f(std::move(route), std::move(gate));
        f.drive = true;
        f.Hall().Connect();
        ASSERT_TRUE(f.WaitFor("time 0"));
        EXPECT_EQ(f.log,
                  (std::vector<std::string>{"SendGetGatewayVerifySuccess", "route gate",
                                            "SendGameServerVerifySuccess", "login loopback", "time 0"}));
    }
}

TEST(GameHallNetManager, RouteServersHandingTheClientOnForeverStopAtTheHopLimit)
{
    auto route = std::make_unique<GatewayPeer>();
    route->SetScript(RouteRole(RouteAnswer::ToRoute(*route)));
    HallFixture f(std::move(route));
    f.drive = true;
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("route refused"));
    f.Settle();
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "route hop"), 5);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "SendGetGatewayVerifySuccess"), 6);
    EXPECT_EQ(f.log.back(), "route refused");
}

TEST(GameHallNetManager, AMaintenanceAnswerReachesTheRoadWithItsKeyAndEndTime)
{
    auto route = std::make_unique<GatewayPeer>();
    route->SetScript(RouteRole(RouteAnswer::Maintenance(401, "MAINTENANCE_KEY", 1'700'000'600'000)));
    HallFixture f(std::move(route));
    f.drive = true;
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("route failed 401 MAINTENANCE_KEY 1700000600000"));
    EXPECT_FALSE(f.Hall().RouteData().has_value());
}

TEST(GameHallNetManager, AGateThatNeverAnswersTheLogInFailsItInTimeAndThePlayerCanStartOver)
{
    auto tally = std::make_shared<GateTally>();
    auto gate = std::make_unique<GatewayPeer>();
    gate->SetScript(GateRole({.answerLogin = false}, tally));
    auto route = std::make_unique<GatewayPeer>();
    route->SetScript(RouteRole(RouteAnswer::ToGate(*gate)));
    HallFixture f(std::move(route), std::move(gate));
    f.drive = true;
    f.Hall().Connect();
    ASSERT_TRUE(f.RunUntil([&] { return tally->logins.load() == 1; }));
    f.Settle();
    for (int second = 1; second < 15; ++second)
    {
        f.AnsweredSecond();
    }
    EXPECT_EQ(f.log.back(), "SendGameServerVerifySuccess") << "failed before the time-out";
    EXPECT_EQ(f.Hall().WaitingRequests(), 1U);
    f.AnsweredSecond();
    EXPECT_EQ(f.log.back(), "login failed " + std::to_string(GameHallNetManager::REQUEST_TIMEOUT_RESULT));
    EXPECT_EQ(f.Hall().WaitingRequests(), 0U);
    EXPECT_TRUE(f.Hall().IsGatewayOnline()) << "the keep-alive still holds: only the request failed";

    // The way back: leave, and walk the road again to a gate that answers now.
    f.gatePeer->SetScript(GateRole({.serverTime = HallFixture::kStartUtc + 15000}, tally));
    std::vector<LogoutResult> left;
    f.Hall().Logout([&](LogoutResult result, std::int32_t) { left.push_back(result); });
    ASSERT_TRUE(f.RunUntil([&] { return !left.empty(); }));
    EXPECT_EQ(left, std::vector<LogoutResult>{LogoutResult::Answered});
    f.log.clear();
    Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();  // back to the route server's key
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("time 0")) << f.peer->LastError() << " / " << f.gatePeer->LastError();
    EXPECT_EQ(f.log, (std::vector<std::string>{"SendGetGatewayVerifySuccess", "http root https://lobby.test/",
                                               "route gate", "SendGameServerVerifySuccess", "login loopback",
                                               "time 0"}));
}

TEST(GameHallNetManager, AGateThatNeverSpeaksEndsInOneMaxTimesEventAndLogoutStillCloses)
{
    MuteListener mute;
    auto route = std::make_unique<GatewayPeer>();
    RouteAnswer answer;
    answer.gateIP = "127.0.0.1";
    answer.gatePort = mute.Port();
    route->SetScript(RouteRole(answer));
    HallFixture f(std::move(route));
    f.Know(mute.Port(), f.peer->ClientPublicKey());
    f.drive = true;
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("route gate"));
    for (int second = 0; second < 80 && !f.Logged("OnNetReconnectMaxTimes"); ++second)
    {
        f.Second();
    }
    for (int second = 0; second < 10; ++second)
    {
        f.Second();
    }
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "OnNetReconnect"), 3);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "OnNetReconnectMaxTimes"), 1);
    EXPECT_FALSE(f.Logged("SendGameServerVerifySuccess"));

    std::vector<LogoutResult> left;
    Quillmere::Protocol::ILGameNetwork::Logout([&](LogoutResult result, std::int32_t)
                                               { left.push_back(result); });
    EXPECT_EQ(left, std::vector<LogoutResult>{LogoutResult::NotSent});
    EXPECT_EQ(f.log.back(), "TcpNetToNoConnect");
    EXPECT_EQ(f.proxy->State(), NetWorkState::NoConnect);
}

}  // namespace
