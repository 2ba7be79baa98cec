#include "core/events/EventData.h"
#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"

#include "net/connection/ConnectionProxy.h"
#include "net/connection/NetEventManager.h"
#include "net/connection/NetworkEvent.h"
#include "net/connection/TCPAsyncConnection.h"

#include "tests/peers/gateway/GatewayPeer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using dm::tests::peers::GatewayPeer;
using dm::tests::peers::GatewayPeerOptions;
using Drakmoor2::Network::ConnectionProxy;
using Drakmoor2::Network::EConnection;
using Drakmoor2::Network::EConnectionError;
using Drakmoor2::Network::NetEventManager;
using Drakmoor2::Network::NetworkEvent;
using Drakmoor2::Network::NetworkMessage;
using Drakmoor2::Network::NetWorkState;
using Drakmoor2::Network::TCPAsyncConnection;
using Drakmoor2::Tools::TimeTool;

std::atomic<std::int64_t> g_virtualUtc{1'700'000'000'000};

/// A gateway proxy on a real loopback connection, with the device's clocks moved by hand.
class ProxyFixture
{
public:
    explicit ProxyFixture(GatewayPeerOptions options) : peer(options)
    {
        TimeTool::SetUtcSource([] { return g_virtualUtc.load(); });
        TimeTool::SetSteadySource([] { return g_virtualUtc.load(); });
        NetEventManager::DestroyInstance();  // this thread becomes the events' main thread
        Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
        Drakmoor2::Network::NetworkSettings settings;
        settings.verificationCode = 0x1234567;
        const std::string key = peer.ClientPublicKey();
        settings.loadPublicKey = [key] { return std::optional<std::string>(key); };
        connection = std::make_shared<TCPAsyncConnection>(settings);
        proxy = std::make_unique<ConnectionProxy>(EConnection::Gateway, connection);
        proxy->RegisterNetworkHandler(3,
                                      [this](const NetworkMessage& m) { connection->ProcessKeyExchange(m); });
        for (const char* name : {NetworkEvent::CONNECTION_CLOSED, NetworkEvent::CONNECTION_LOST,
                                 NetworkEvent::CONNECTION_VERIFY_SUCCESS})
        {
            NetEventManager::Instance().Register(
                name, NetEventManager::ParamHandler::From(
                          this, [this, name](const std::any&) { events.push_back(name); }));
        }
        Quillmere::Core::EventsManager::Subscrib("TcpNetToReconnect", onReconnect);
    }

    ~ProxyFixture()
    {
        Quillmere::Core::EventsManager::UnSubscrib("TcpNetToReconnect", onReconnect);
        proxy->Dispose();
        connection.reset();  // the proxy holds the last reference and ends the transport first
        proxy.reset();
        NetEventManager::DestroyInstance();
        TimeTool::SetUtcSource(nullptr);
        TimeTool::SetSteadySource(nullptr);
    }

    /// Runs frames (real time, for the socket) until `done`; false after 10 s.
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

    /// One virtual second, one keep-alive tick, then the frame work it caused.
    void Second()
    {
        g_virtualUtc += 1000;
        proxy->CheckTimeOut();
        NetEventManager::Instance().Update();
        connection->Update();
    }

    bool ConnectAndVerify()
    {
        proxy->Connect(peer.Host(), peer.Port());
        return RunUntil([&] { return proxy->isOnline(); }) &&
               RunUntil(
                   [&]
                   { return !events.empty() && events.back() == NetworkEvent::CONNECTION_VERIFY_SUCCESS; });
    }

    dm::tests::LogCapture logs;
    GatewayPeer peer;
    std::shared_ptr<TCPAsyncConnection> connection;
    std::unique_ptr<ConnectionProxy> proxy;
    std::vector<std::string> events;
    int reconnects = 0;
    const Quillmere::Core::EventsManager::EventHandler onReconnect =
        Quillmere::Core::EventsManager::EventHandler::From(
            this, [this](Quillmere::Core::EventData&) { ++reconnects; });
};

TEST(ConnectionProxy, VerifiesAndKeepsAnAnsweringGatewayAlive)
{
    ProxyFixture f({});
    f.logs.SilenceAll();
    ASSERT_TRUE(f.ConnectAndVerify());
    EXPECT_EQ(f.proxy->State(), NetWorkState::Connected);
    for (int second = 0; second < 30; ++second)
    {
        const int answered = f.peer.PingsAnswered();
        f.Second();
        if (f.proxy->GetConnectionTime()->lastSendTime == g_virtualUtc.load())
        {
            // A ping went out this second: wait for its pong before time moves on.
            ASSERT_TRUE(f.RunUntil([&] { return f.peer.PingsAnswered() > answered; })) << second;
            ASSERT_TRUE(f.RunUntil(
                [&] { return f.proxy->GetConnectionTime()->lastReceiveTime == g_virtualUtc.load(); }));
        }
    }
    EXPECT_EQ(f.proxy->State(), NetWorkState::Connected);
    EXPECT_GE(f.peer.PingsAnswered(), 10);
    EXPECT_EQ(f.reconnects, 0);
}

TEST(ConnectionProxy, SilentGatewayIsLostAfterTwelveSecondsOrTheFullPauseAllowance)
{
    struct Case
    {
        const char* what;
        bool paused;
        int lostAfter;  // virtual seconds
    };
    const Case cases[] = {{"awake", false, 12}, {"paused", true, 312}};
    for (const Case& c : cases)
    {
        ProxyFixture f({.silent = true});
        f.logs.SilenceAll();
        ASSERT_TRUE(f.ConnectAndVerify()) << c.what;
        if (c.paused)
        {
            f.proxy->SetLastReceiveDelayTime(300000);
        }
        f.events.clear();
        int seconds = 0;
        while (f.proxy->State() == NetWorkState::Connected && seconds < 400)
        {
            f.Second();
            ++seconds;
        }
        EXPECT_EQ(seconds, c.lostAfter) << c.what;
        ASSERT_TRUE(f.RunUntil([&] { return f.events.size() >= 2; })) << c.what;
        EXPECT_EQ(f.events,
                  (std::vector<std::string>{NetworkEvent::CONNECTION_CLOSED, NetworkEvent::CONNECTION_LOST}))
            << c.what;
        EXPECT_EQ(f.proxy->State(), NetWorkState::ConnectLost);
        f.Second();
        f.Second();
        EXPECT_EQ(f.reconnects, 2) << c.what;
    }
}

TEST(ConnectionProxy, LogOutEventClosesWithoutAReconnect)
{
    ProxyFixture f({});
    f.logs.SilenceAll();
    ASSERT_TRUE(f.ConnectAndVerify());
    Quillmere::Core::EventsManager::Publish("TcpNetToNoConnect");
    EXPECT_EQ(f.proxy->State(), NetWorkState::NoConnect);
    EXPECT_TRUE(f.proxy->isClose());
    int calls = 0;
    Com::Quillmere::Framework::Protocol::Msg::SubDealTime body;
    f.proxy->SendMessage(
        6, body, [&](const auto&) { ++calls; }, [&](std::int32_t, const NetworkMessage&) { ++calls; });
    f.Second();
    f.Second();
    EXPECT_EQ(f.reconnects, 0);
    EXPECT_EQ(calls, 0);
}

}  // namespace
