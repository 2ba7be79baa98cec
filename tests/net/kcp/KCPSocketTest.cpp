/*
 * Tests the socket layer end to end against a scripted peer on loopback: handshake, time-outs,
 * disconnects and bulk transfer. The socket works without being pumped by the test, so results are
 * awaited with WaitFor on the peer's counters and on a locked Recorder filled by the receive
 * callback. Protocol time comes from a clock the test advances by hand, which makes limits exact
 * to the millisecond, while WaitFor and the short sleeps use real time.
 */
#include "net/kcp/KCPSocket.h"

#include "tests/peers/battle/BattlePeer.h"
#include "tests/peers/battle/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using dm::tests::peers::BattlePeer;
using dm::tests::peers::BattlePeerDef;
using dm::tests::peers::BattlePeerMode;
using Drakmoor2::Network::KCPSocket;
using Type = KCPSocket::MessageType;

using dm::tests::peers::WaitFor;

// Collects the socket's reports. The lock is needed because the callback can run while the test is
// reading the counts. Payload bytes of successive Data reports are joined into one stream, so
// message boundaries are not kept.
struct Recorder
{
    std::mutex lock;
    std::vector<Type> types;
    std::vector<std::uint8_t> data;

    KCPSocket::OnReceiveMessage Callback()
    {
        return [this](const KCPSocket::Report& r)
        {
            std::lock_guard guard(lock);
            // Log and Rtt reports are dropped here, so Count gives 0 for both types whatever the
            // socket sends.
            if (r.type == Type::Log || r.type == Type::Rtt)
            {
                return;
            }
            types.push_back(r.type);
            if (r.type == Type::Data)
            {
                data.insert(data.end(), r.data, r.data + r.length);
            }
        };
    }
    int Count(Type t)
    {
        std::lock_guard guard(lock);
        return static_cast<int>(std::count(types.begin(), types.end(), t));
    }
    std::size_t DataSize()
    {
        std::lock_guard guard(lock);
        return data.size();
    }
};

struct Fixture
{
    explicit Fixture(BattlePeerDef def = {}) : peer(def) { EXPECT_TRUE(peer.Start()); }
    bool Connect(const char* host = "127.0.0.1")
    {
        return socket.Connect(host, peer.Port(), recorder.Callback());
    }
    void Advance(std::int64_t ms) { now += ms; }

    // The order of the members matters: the socket is declared last and so destroyed first, while
    // the clock, recorder and peer that it uses still exist.
    std::atomic<std::int64_t> now{1'700'000'000'000};
    Recorder recorder;
    BattlePeer peer;
    KCPSocket socket{"DrakmoorBattle", 10, [this] { return now.load(); }};
};

TEST(KCPSocketHandshake, UnansweredConnectIsSentFiveTimesThenGivenUp)
{
    BattlePeerDef def;
    def.mode = BattlePeerMode::Silent;
    Fixture f(def);
    ASSERT_TRUE(f.Connect());
    // The connects fall at 0, 1000, 2000, 3000 and 4000 ms of test time. The loop checks the first
    // four and steps to the fifth; the extra 1000 ms after it brings the give-up and a single
    // disconnect.
    for (int second = 1; second <= 4; ++second)
    {
        ASSERT_TRUE(WaitFor([&] { return f.peer.Counts().connects == second; })) << second;
        f.Advance(999);
        // Nothing can signal that a resend did not happen, so the test leaves the socket some real
        // time in which a connect sent too early would show up.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(f.peer.Counts().connects, second) << "not before a whole second";
        f.Advance(1);
    }
    ASSERT_TRUE(WaitFor([&] { return f.peer.Counts().connects == 5; }));
    EXPECT_EQ(f.peer.Counts().disconnects, 0);
    f.Advance(1000);
    ASSERT_TRUE(WaitFor([&] { return f.recorder.Count(Type::HandshakeAttemptsMax) == 1; }));
    ASSERT_TRUE(WaitFor([&] { return f.peer.Counts().disconnects == 1; }));
    EXPECT_EQ(f.peer.Counts().connects, 5);
    EXPECT_EQ(f.socket.status(), KCPSocket::Status::Disconnect);
}

TEST(KCPSocketHandshake, ConnectResponseSwitchesTheConversation)
{
    for (const char* host : {"127.0.0.1", "::1"})
    {
        BattlePeerDef def;
        def.host = host;
        // Differs from the conversation the client starts with, so the Conv check passes only if
        // the value in the response was adopted.
        def.assignedConv = 0xABCD01;
        Fixture f(def);
        ASSERT_TRUE(f.Connect(host)) << host;
        ASSERT_TRUE(WaitFor([&] { return f.recorder.Count(Type::Connected) == 1; })) << host;
        EXPECT_TRUE(f.socket.IsConnected());
        EXPECT_EQ(f.socket.Conv(), 0xABCD01u);
        ASSERT_TRUE(WaitFor([&] { return f.peer.Counts().connecteds >= 1; }));
        EXPECT_EQ(f.peer.Counts().lastConnectedConv, 0xABCD01u);
        // The first heartbeat and ping go out in the connecting pass.
        ASSERT_TRUE(WaitFor([&] { return f.peer.Counts().pings == 1 && f.peer.Counts().heartbeats >= 1; }));
        ASSERT_TRUE(WaitFor([&] { return f.socket.getPingList().begin()->second.pong != 0; }));
        EXPECT_EQ(f.socket.getPingList().size(), 1u);
        // A repeated response only gets another CONNECTED.
        f.peer.SendConnect();
    }
}

TEST(KCPSocketTimeouts, SilenceAndUnacknowledgedHeartbeatsEachReportTheirLoss)
{
    {
        BattlePeerDef def;
        def.mode = BattlePeerMode::NoPong;
        Fixture f(def);
        f.socket.SetAttribute("ConnectionTimeout", 3.0f);
        f.socket.SetAttribute("PingInterval", 2.0f);
        ASSERT_TRUE(f.Connect());
        ASSERT_TRUE(WaitFor([&] { return f.recorder.Count(Type::Connected) == 1; }));
        // At 2999 ms the silence is one millisecond short of the 3 s limit, and the single
        // millisecond added below reaches it.
        f.Advance(2999);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(f.recorder.Count(Type::TimeOut), 0);
        f.Advance(1);
        ASSERT_TRUE(WaitFor([&] { return f.recorder.Count(Type::TimeOut) == 1; }));
        EXPECT_EQ(f.recorder.Count(Type::HeartBeatTimeOut), 0);
    }
    {
        BattlePeerDef def;
        def.mode = BattlePeerMode::Deaf;
        Fixture f(def);
        ASSERT_TRUE(f.Connect());
        ASSERT_TRUE(WaitFor([&] { return f.recorder.Count(Type::Connected) == 1; }));
        // Each round waits for the next heartbeat to arrive before moving one second on, so ten
        // separate heartbeats go unacknowledged. Only 10 s pass in all, far below the silence
        // limit, which leaves the heartbeat loss as the sole report.
        for (int i = 0; i < 10; ++i)
        {
            ASSERT_TRUE(WaitFor([&] { return f.peer.Counts().heartbeats >= i + 1; })) << i;
            f.Advance(1000);
        }
        ASSERT_TRUE(WaitFor([&] { return f.recorder.Count(Type::HeartBeatTimeOut) == 1; }));
        EXPECT_EQ(f.recorder.Count(Type::TimeOut), 0) << "default silence time-out is 120 s";
    }
}

TEST(KCPSocketHandshake, ServerDisconnectIsAnsweredAndReported)
{
    Fixture f;
    ASSERT_TRUE(f.Connect());
    ASSERT_TRUE(WaitFor([&] { return f.recorder.Count(Type::Connected) == 1; }));
    f.peer.SendDisconnect();
    ASSERT_TRUE(WaitFor([&] { return f.recorder.Count(Type::Disconnected) == 1; }));
    // Reporting the loss is not enough: the peer must also get exactly one disconnect in return.
    ASSERT_TRUE(WaitFor([&] { return f.peer.Counts().disconnects == 1; }));
}

TEST(KCPSocketTransfer, OneMegabyteArrivesIntactThroughLossDuplicationAndReordering)
{
    BattlePeerDef def;
    def.echo = true;
    def.faults = {.loss = 0.10, .duplicate = 0.05, .reorder = 0.10, .reorderDelayMs = 6, .seed = 7};
    Fixture f(def);
    ASSERT_TRUE(f.Connect());
    ASSERT_TRUE(WaitFor([&] { return f.recorder.Count(Type::Connected) == 1; }, 10000));
    std::vector<std::uint8_t> all;
    std::uint32_t seed = 3;
    while (all.size() < 1'000'000)
    {
        // Sizes run from 1 to 4000 bytes and repeat on every run, because the unsigned arithmetic
        // wraps in a defined way. The starting seed 3 becomes 3310558080, which gives a first
        // message of 2081 bytes.
        std::vector<std::uint8_t> message(1 + (seed = seed * 1103515245 + 12345) % 4000);
        for (auto& b : message)
        {
            // The value depends on the byte's place in the stream, since `all` grows only after
            // the send. A lost or swapped message therefore changes the bytes compared at the end.
            b = static_cast<std::uint8_t>(all.size() * 31 + (&b - message.data()));
        }
        // Keep the send queue short, as the battle's send pump would.
        ASSERT_TRUE(WaitFor([&] { return f.peer.ReceivedSize() + 200'000 > all.size(); }, 30000));
        ASSERT_TRUE(f.socket.Send(message.data(), static_cast<std::int32_t>(message.size())));
        all.insert(all.end(), message.begin(), message.end());
    }
    ASSERT_TRUE(WaitFor([&] { return f.recorder.DataSize() >= all.size(); }, 60000));
    // No separate wait is needed for the peer's copy: every echoed byte has already passed through
    // it.
    EXPECT_EQ(f.peer.Received(), all);
    std::lock_guard guard(f.recorder.lock);
    EXPECT_EQ(f.recorder.data, all) << "echoed back whole and in order";
}

TEST(KCPSocketTransfer, AMessageTooLongToAssembleIsRefusedAndTheSessionGoesOn)
{
    BattlePeerDef def;
    def.echo = true;
    Fixture f(def);
    ASSERT_TRUE(f.Connect());
    ASSERT_TRUE(WaitFor([&] { return f.recorder.Count(Type::Connected) == 1; }));
    // With the 1376-byte fragments and 128-segment receive window used in KCPTest.cpp, 200,000
    // bytes would need 146 fragments.
    const std::vector<std::uint8_t> huge(200'000, 0x11);
    EXPECT_FALSE(f.socket.Send(huge.data(), static_cast<std::int32_t>(huge.size())));
    const std::vector<std::uint8_t> small(100, 0x22);
    EXPECT_TRUE(f.socket.Send(small.data(), static_cast<std::int32_t>(small.size())));
    ASSERT_TRUE(WaitFor([&] { return f.recorder.DataSize() >= small.size(); }));
    // Equality with the small message also shows that no part of the refused one was sent.
    EXPECT_EQ(f.peer.Received(), small);
}

}  // namespace
