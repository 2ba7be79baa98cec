#include "tests/net/connection/hall/HallFixture.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <stdexcept>

namespace
{

using dm::tests::net::HallFixture;
namespace Lobby = Com::Quillmere::Drakmoor2::Protocol::Msg;

using dm::tests::peers::GateRole;
using dm::tests::peers::GateTally;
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
    f.ServerGone();  // every attempt is refused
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

TEST(GameHallNetManager, AGateWithAnIpv6AddressIsReachedByIt)
{
    auto gate = std::make_unique<GatewayPeer>(GatewayPeerOptions{.ipv6 = true});
    gate->SetScript(GateRole({.serverTime = HallFixture::kStartUtc}));
    RouteAnswer answer = RouteAnswer::ToGate(*gate);
    answer.gateIP = "127.0.0.2";  // the IPv6 address wins when both are given
    auto route = std::make_unique<GatewayPeer>();
    route->SetScript(RouteRole(answer));
    HallFixture f(std::move(route), std::move(gate));
    f.drive = true;
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("time 0")) << f.gatePeer->LastError();
    EXPECT_EQ(f.Hall().GetServerIP(), "::1");
    EXPECT_EQ(f.connection->IP(), "::1");
    EXPECT_TRUE(f.Hall().IsGatewayOnline());
}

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

// The lobby's systems register their pushes before the log-in makes the manager; a manager made then,
// and one made again after it, still hears them; one taken back is heard no more.
TEST(GameHallNetManager, PushHandlersRegisteredBeforeTheManagerReachEveryManagerMadeLater)
{
    Drakmoor2::Network::GameHallNetManager::DestroyInstance();
    int heard = 0;
    Quillmere::Protocol::ILGameNetwork::RegisterMsg(dm::tests::peers::kTimestampRespondId,
                                                    [&heard](const auto&) { ++heard; });
    Lobby::GCxServerTimestampRespond body;
    body.SetClientTime(7);
    const auto push = [&body]
    { return dm::tests::peers::AnswerTo(GatewayPeer::Raw{}, dm::tests::peers::kTimestampRespondId, body); };
    for (int manager = 1; manager <= 2; ++manager)
    {
        auto route = std::make_unique<GatewayPeer>();
        route->SetScript(RouteRole(RouteAnswer::ToGate(*route)));
        HallFixture f(std::move(route));
        f.Hall().Connect();
        ASSERT_TRUE(f.WaitFor("SendGetGatewayVerifySuccess"));
        f.peer->Push(push());
        EXPECT_TRUE(f.RunUntil([&] { return heard == manager; })) << "manager " << manager;
    }
    // Taken back, the id is free for another handler, and only that one hears the next push.
    Quillmere::Protocol::ILGameNetwork::UnRegisterMsg(dm::tests::peers::kTimestampRespondId);
    int again = 0;
    Quillmere::Protocol::ILGameNetwork::RegisterMsg(dm::tests::peers::kTimestampRespondId,
                                                    [&again](const auto&) { ++again; });
    auto route = std::make_unique<GatewayPeer>();
    route->SetScript(RouteRole(RouteAnswer::ToGate(*route)));
    HallFixture f(std::move(route));
    f.Hall().Connect();
    ASSERT_TRUE(f.WaitFor("SendGetGatewayVerifySuccess"));
    f.peer->Push(push());
    EXPECT_TRUE(f.RunUntil([&] { return again == 1; }));
    EXPECT_EQ(heard, 2);
    Quillmere::Protocol::ILGameNetwork::UnRegisterMsg(dm::tests::peers::kTimestampRespondId);
}

}  // namespace

namespace
{

/// A loopback relay in front of a gateway that can pass the gateway's bytes on one at a time, each
/// when the test lets one through (once a virtual second): a link that never goes quiet and never
/// completes a frame.
class TrickleRelay
{
public:
    TrickleRelay(std::int32_t upstream, bool trickle) : upstream_(upstream), trickle_(trickle)
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&at), length) != 0 || ::listen(listen_, 8) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&at), &length) != 0)
        {
            throw std::runtime_error("relay listener");
        }
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~TrickleRelay()
    {
        stop_ = true;
        thread_.join();
        ClosePair();
        ::close(listen_);
    }
    TrickleRelay(const TrickleRelay&) = delete;
    TrickleRelay& operator=(const TrickleRelay&) = delete;

    std::int32_t Port() const { return port_; }
    void Trickle() { trickle_ = true; }
    /// One held byte may go on to the client; an allowance not used is not saved up.
    void Release() { allowance_ = 1; }
    int Connections() const { return connections_; }

private:
    void ClosePair()
    {
        for (int* fd : {&client_, &server_})
        {
            if (*fd >= 0)
            {
                ::close(*fd);
                *fd = -1;
            }
        }
        held_.clear();
    }

    void Run()
    {
        std::vector<std::uint8_t> chunk(65536);
        while (!stop_)
        {
            pollfd fds[3] = {{listen_, POLLIN, 0}, {client_, POLLIN, 0}, {server_, POLLIN, 0}};
            ::poll(fds, 3, 5);
            if ((fds[0].revents & POLLIN) != 0)
            {
                const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                ClosePair();
                client_ = fd;
                server_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in at{};
                at.sin_family = AF_INET;
                at.sin_port = htons(static_cast<std::uint16_t>(upstream_));
                at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                ::connect(server_, reinterpret_cast<const sockaddr*>(&at), sizeof at);
                ++connections_;
                continue;
            }
            if (client_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP)) != 0)
            {
                const long got = ::recv(client_, chunk.data(), chunk.size(), 0);
                if (got <= 0 ||
                    ::send(server_, chunk.data(), static_cast<std::size_t>(got), MSG_NOSIGNAL) != got)
                {
                    ClosePair();
                    continue;
                }
            }
            if (server_ >= 0 && (fds[2].revents & (POLLIN | POLLHUP)) != 0)
            {
                const long got = ::recv(server_, chunk.data(), chunk.size(), 0);
                if (got <= 0)
                {
                    ClosePair();
                    continue;
                }
                held_.insert(held_.end(), chunk.begin(), chunk.begin() + got);
            }
            if (client_ >= 0 && !held_.empty())
            {
                const bool one = trickle_;
                if (one && allowance_.exchange(0) == 0)
                {
                    continue;
                }
                const std::size_t count = one ? 1 : held_.size();
                ::send(client_, held_.data(), count, MSG_NOSIGNAL);
                held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(count));
            }
        }
    }

    std::int32_t upstream_;
    std::atomic<bool> trickle_;
    std::atomic<int> allowance_{0};
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    int listen_ = -1;
    std::int32_t port_ = 0;
    int client_ = -1;  // the relay thread's
    int server_ = -1;
    std::vector<std::uint8_t> held_;
    std::thread thread_;
};

}  // namespace

// A server whose bytes come one a second holds nothing open: only a whole frame counts as received,
// and a key exchange has its own bound from the connect. Lost, the client reconnects through the same
// trickle three times, each lost within the bound, then gives up once and connects no more.
TEST(GameHallNetManager, APeerThatTricklesOneByteASecondIsLostWithinTheBoundThenGivenUp)
{
    struct Case
    {
        const char* what;
        bool fromTheConnect;
        int lostFrom;  // virtual seconds from the trickle's start
        int lostBy;
    };
    // The receive time-out counts from the last whole frame, up to a second before the trickle began.
    const Case cases[] = {
        {"after the log-in", false, 11, 13},
        {"from the connect", true, 10, 11},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto route = std::make_unique<GatewayPeer>();
        route->SetScript(RouteRole(RouteAnswer{}));
        const std::int32_t upstream = route->Port();
        TrickleRelay relay(upstream, c.fromTheConnect);
        HallFixture f(std::move(route));
        f.Know(relay.Port(), f.peer->ClientPublicKey());
        f.Hall().SetConfiguredServer("127.0.0.1", relay.Port());
        f.Hall().SetReconnectJitter([] { return 0.5; });
        f.Hall().Connect();
        if (!c.fromTheConnect)
        {
            ASSERT_TRUE(f.WaitFor("SendGetGatewayVerifySuccess"));
            for (int second = 0; second < 20; ++second)
            {
                f.AnsweredSecond();  // alive while frames come whole
            }
            ASSERT_EQ(f.proxy->State(), NetWorkState::Connected);
            relay.Trickle();
        }
        int seconds = 0;
        while (f.proxy->State() != NetWorkState::ConnectLost && seconds < 40)
        {
            relay.Release();
            f.Second();
            ++seconds;
        }
        EXPECT_LE(seconds, c.lostBy);
        EXPECT_GE(seconds, c.lostFrom);
        EXPECT_TRUE(f.Logged("track GameServer ConnectionTimeout"));
        for (int second = 0; second < 120 && !f.Logged("OnNetReconnectMaxTimes"); ++second)
        {
            relay.Release();
            f.Second();
        }
        const int connections = relay.Connections();
        for (int second = 0; second < 20; ++second)
        {
            f.Second();
        }
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "OnNetReconnect"), 3);
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "OnNetReconnectMaxTimes"), 1);
        EXPECT_EQ(connections, 4) << "the first connect and three reconnects";
        EXPECT_EQ(relay.Connections(), connections) << "no connect after the give-up";
    }
}
