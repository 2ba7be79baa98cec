#include "tests/net/connection/hall/HallFixture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace
{

using dm::tests::net::HallFixture;
using dm::tests::peers::GateRole;
using dm::tests::peers::GateTally;
using dm::tests::peers::GatewayPeer;
using dm::tests::peers::RouteAnswer;
using dm::tests::peers::RouteRole;
using Drakmoor2::Network::GameHallNetManager;
using Drakmoor2::Network::LogoutResult;
using Drakmoor2::Network::NetWorkState;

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

// The request time-out counts on the monotonic clock: the user moving the device's clock an hour either
// way while the log-in waits changes nothing.
TEST(GameHallNetManager, ARequestTimesOutAfterFifteenSecondsHoweverTheDeviceClockMoves)
{
    for (const std::int64_t shift : {-3'600'000LL, 3'600'000LL})
    {
        SCOPED_TRACE(shift);
        LoggedIn road({.answerLogin = false});
        HallFixture& f = *road.f;
        ASSERT_TRUE(f.RunUntil([&] { return road.tally->logins.load() == 1; }));
        f.Settle();
        HallFixture::utcShift = shift;
        int seconds = 0;
        while (f.Hall().WaitingRequests() > 0 && seconds < 40)
        {
            f.AnsweredSecond();
            ++seconds;
        }
        EXPECT_EQ(seconds, 15);
        EXPECT_EQ(f.log.back(), "login failed " + std::to_string(GameHallNetManager::REQUEST_TIMEOUT_RESULT));
    }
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
