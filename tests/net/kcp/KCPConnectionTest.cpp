/*
 * Runs a client connection against a scripted battle peer on loopback and checks which handlers
 * fire and which error a loss carries. The connection reads its time from a clock the test owns,
 * so handshake time-outs come from adding to that clock. Its work is driven by RunUntil, which
 * calls Update again and again until a condition holds.
 */
#include "net/kcp/KCPConnection.h"

#include "tests/peers/battle/BattlePeer.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{

using dm::tests::peers::BattlePeer;
using dm::tests::peers::BattlePeerDef;
using dm::tests::peers::BattlePeerMode;
using Drakmoor2::Network::EConnectionError;
using Drakmoor2::Network::KCPConnection;

struct Client
{
    explicit Client(BattlePeerDef def = {}) : peer(def)
    {
        EXPECT_TRUE(peer.Start());
        connection.OnConnectedHandler.push_back([this](std::uint32_t) { ++connected; });
        connection.OnConnectionLostHandler.push_back(
            [this](std::uint32_t, EConnectionError error)
            {
                lostError = static_cast<int>(error);
                ++lost;
            });
    }

    // The condition is tested before each Update, so one that already holds costs no further pass.
    // The limit is measured in real time and does not depend on `now`.
    bool RunUntil(const std::function<bool()>& done, int limitMs = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!done())
        {
            connection.Update();
            if (std::chrono::steady_clock::now() > end)
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Declared before the connection, whose clock lambda reads it. Members are destroyed in
    // reverse order, so the connection goes before the peer and this clock.
    std::atomic<std::int64_t> now{1'700'000'000'000};
    BattlePeer peer;
    KCPConnection connection{{}, [this] { return now.load(); }};
    std::atomic<int> connected{0};
    std::atomic<int> lost{0};
    std::atomic<int> lostError{-1};
};

TEST(KCPConnection, SessionStartsAndAServerDisconnectIsALoss)
{
    dm::tests::LogCapture quiet;
    quiet.SilenceAll();
    Client c;
    c.connection.Connect(1, "127.0.0.1", c.peer.Port());
    ASSERT_TRUE(c.RunUntil([&] { return c.connected.load() == 1; }));
    EXPECT_TRUE(c.connection.Connected());
    c.peer.SendDisconnect();
    ASSERT_TRUE(c.RunUntil([&] { return c.lost.load() == 1; }));
    EXPECT_EQ(c.lostError.load(), static_cast<int>(EConnectionError::ReceiveFailed));
    EXPECT_FALSE(c.connection.Connected());
    // The client must answer with a disconnect of its own. RunUntil keeps calling Update after the
    // loss, which gives that answer time to reach the peer.
    ASSERT_TRUE(c.RunUntil([&] { return c.peer.Counts().disconnects >= 1; }));
}

TEST(KCPConnection, GivenUpHandshakeIsALoss)
{
    dm::tests::LogCapture quiet;
    quiet.SilenceAll();
    BattlePeerDef def;
    def.mode = BattlePeerMode::Silent;
    Client c(def);
    c.connection.Connect(1, "127.0.0.1", c.peer.Port());
    c.connection.SetAttribute("MaximumHandshakeAttempts", 2);
    ASSERT_TRUE(c.RunUntil([&] { return c.peer.Counts().connects == 1; }));
    // With two attempts allowed, the first connect goes out at 0 ms and the second at 1000 ms;
    // another unanswered 1000 ms ends the handshake as a time-out.
    c.now += 1000;
    ASSERT_TRUE(c.RunUntil([&] { return c.peer.Counts().connects == 2; }));
    c.now += 1000;
    ASSERT_TRUE(c.RunUntil([&] { return c.lost.load() == 1; }));
    EXPECT_EQ(c.lostError.load(), static_cast<int>(EConnectionError::ConnectionTimeout));
    EXPECT_EQ(c.connected.load(), 0);
}

TEST(KCPConnection, ReceivedBytesReachTheFrameReader)
{
    dm::tests::LogCapture quiet;
    quiet.SilenceAll();
    Client c;
    c.connection.Connect(1, "127.0.0.1", c.peer.Port());
    ASSERT_TRUE(c.RunUntil([&] { return c.connected.load() == 1; }));
    // A frame with a negative length cannot be read: the connection ends as lost.
    c.peer.SendMessage({0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00});
    ASSERT_TRUE(c.RunUntil([&] { return c.lost.load() == 1; }));
}

}  // namespace
