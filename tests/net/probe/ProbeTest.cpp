/*
 * Checks the battle server probe from single pongs up to the finished report, against loopback
 * responders or hand-made samples. Time comes from clocks that the tests inject and move by hand,
 * so ping spacing, latencies and loss follow from chosen numbers; real waiting serves just to let
 * datagrams arrive. The connection tests look at the raw ping list, the GetChannelInfo tests at
 * the figures computed from such lists, and the last test takes a server list through its probes
 * to the report.
 */
#include "core/log/Logger.h"

#include "net/probe/BattleServerPingManager.h"
#include "net/probe/PingPongConnection.h"
#include "net/probe/PingPongSocket.h"

#include "tests/peers/battle/PingResponder.h"
#include "tests/peers/battle/Waiting.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{

using dm::tests::peers::PingResponder;
using dm::tests::peers::PingResponderDef;
using dm::tests::peers::PingResponderMode;
using Drakmoor2::Info::PingInfo;
using Drakmoor2::Network::BattleServerPingManager;
using Drakmoor2::Network::PingFigures;
using Drakmoor2::Network::PingPongSocket;
using Drakmoor2::Network::PingProbeSettings;
using Msg = Com::Quillmere::Drakmoor2::Protocol::Msg::SubBattlePingV2;

using dm::tests::peers::WaitFor;

BattleServerPingManager::Server ServerList(std::initializer_list<std::pair<const char*, int>> servers)
{
    BattleServerPingManager::Server list;
    for (const auto& [ip, port] : servers)
    {
        Msg server;
        server.SetServerIP(ip);
        server.SetPingPort(port);
        server.SetMos(4.5f);
        list.BattlePingV2List().push_back(std::move(server));
    }
    return list;
}

// Each case sends two pings, the first on connecting and the second when the clock has moved on by
// one interval. The pong field of an entry stays 0 until a matching answer is recorded.
TEST(PingPongConnection, RecordsOnlyPongsOfTheProbedServer)
{
    struct Case
    {
        PingResponderMode mode;
        bool answered;
    };
    for (const Case c : {Case{PingResponderMode::Answer, true}, Case{PingResponderMode::NoAnswer, false},
                         Case{PingResponderMode::WrongPort, false}})
    {
        PingResponderDef def;
        def.mode = c.mode;
        PingResponder responder(def);
        ASSERT_TRUE(responder.Start());
        // Atomic because the clock is read for the second ping while this thread is merely waiting
        // in WaitFor.
        std::atomic<std::int64_t> now{1'000'000};
        PingPongSocket socket([&] { return now.load(); });
        auto connection = socket.Connect("127.0.0.1", responder.Port());
        connection->SetAttribute("PingInterval", 1.0f);
        ASSERT_TRUE(WaitFor([&] { return responder.PingsSeen() == 1; }));
        // PingInterval is in seconds and the clock in milliseconds, so 1000 makes exactly one more
        // ping due. The clock then stands still, which keeps the list at two entries.
        now += 1000;
        ASSERT_TRUE(WaitFor([&] { return responder.PingsSeen() == 2; }));
        if (c.answered)
        {
            ASSERT_TRUE(WaitFor([&] { return connection->getPingList().back().pong != 0; }));
        }
        else
        {
            // There is no event to wait for when no pong should count, so a short pause gives a
            // wrongly accepted one time to show up.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        const auto list = connection->getPingList();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].num, 1);
        EXPECT_EQ(list[1].num, 2);
        EXPECT_EQ(list[0].ping, 1'000'000);
        EXPECT_EQ(list[1].pong != 0, c.answered);
    }
}

TEST(PingPongConnection, IgnoresMalformedAndUnknownPongs)
{
    // Pings and pongs are fed in by direct calls, with their times as arguments. The 5150 expected
    // at the end is therefore the time given with the good datagram.
    PingPongSocket socket([] { return std::int64_t{5000}; });
    socket.Close();
    auto connection = socket.Connect("127.0.0.1", 9);
    connection->SendPing(5000);  // number 1
    // Each bad datagram differs from the good one in a single respect: the first byte, the sixth
    // byte, or a length of 8 instead of 9. Had one been accepted for ping 1, its pong would read
    // 5100 instead of 0.
    const std::uint8_t wrongConv[9] = {254, 0, 0, 0, 1, 1, 0, 0, 0};
    const std::uint8_t neverSent[9] = {255, 0, 0, 0, 1, 7, 0, 0, 0};
    const std::uint8_t truncated[8] = {255, 0, 0, 0, 1, 1, 0, 0};
    const std::uint8_t good[9] = {255, 0, 0, 0, 1, 1, 0, 0, 0};
    connection->Receive(wrongConv, 0, 9, 5100);
    connection->Receive(neverSent, 0, 9, 5100);
    connection->Receive(truncated, 0, 8, 5100);
    EXPECT_EQ(connection->getPingList().at(0).pong, 0);
    connection->Receive(good, 0, 9, 5150);
    EXPECT_EQ(connection->getPingList().at(0).pong, 5150);
}

TEST(BattleServerPingManager, FiguresOfTheWorkedExampleAndOfNothingDecided)
{
    std::int64_t now = 6000;
    PingProbeSettings settings;
    settings.lossLatency = 300;
    BattleServerPingManager manager(settings, [&] { return now; });
    // The third ping is 1000 ms old and unanswered, past the 300 ms limit, so it counts as lost
    // with a latency of 300. Latency is (100 + 150 + 300) / 3 = 183 after truncation, jitter 100
    // matches the mean of the steps 50 and 150, and loss is one in three.
    const PingFigures worked =
        manager.GetChannelInfo({PingInfo{1, 1000, 1100}, PingInfo{2, 3000, 3150}, PingInfo{3, 5000, 0}});
    EXPECT_EQ(worked.latency, 183);
    EXPECT_EQ(worked.jitter, 100);
    EXPECT_FLOAT_EQ(worked.loss, 1.0f / 3.0f);
    const PingFigures unknown{1000, 1000, 1.0f};
    EXPECT_EQ(manager.GetChannelInfo({}), unknown);
    // Sent 100 ms ago, this ping is still within lossLatency and so neither answered nor lost.
    // With no decided sample the result is the same as for an empty list.
    EXPECT_EQ(manager.GetChannelInfo({PingInfo{1, 5900, 0}}), unknown)
        << "an unanswered probe is not the best";
}

TEST(BattleServerPingManager, TheNetworkLoggerNamesEverySampleItWeighsOnlyWhileItsSwitchIsOn)
{
    dm::tests::LogCapture capture;
    capture.SilenceAll();
    BattleServerPingManager manager(PingProbeSettings{}, [] { return std::int64_t{6000}; });
    const std::vector<PingInfo> samples{PingInfo{1, 1000, 1100}, PingInfo{2, 3000, 0}};
    manager.GetChannelInfo(samples);
    EXPECT_TRUE(capture.Entries().empty());
    Drakmoor2::DM2Logger::Logger::_showDebug = true;
    manager.GetChannelInfo(samples);
    // The switch is static and would carry over into other tests. It goes off before the
    // assertions, since a failing ASSERT leaves the function at once.
    Drakmoor2::DM2Logger::Logger::_showDebug = false;
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].text.find("Ping List pingSend = 1000, pongReceive =1100"), std::string::npos);
    EXPECT_NE(entries[1].text.find("Ping List pingSend = 3000, pongReceive =0"), std::string::npos);
}

TEST(BattleServerPingManager, ProbesOnScheduleAndReportsEveryServer)
{
    PingResponder answering({});
    PingResponder silent({.mode = PingResponderMode::NoAnswer});
    ASSERT_TRUE(answering.Start());
    ASSERT_TRUE(silent.Start());
    std::atomic<std::int64_t> now{10'000'000};
    PingProbeSettings settings;
    settings.lossLatency = 300;
    settings.clientUdpPingInterval = 0.5f;
    BattleServerPingManager::CreateInstance(settings, [&] { return now.load(); });
    BattleServerPingManager& manager = *BattleServerPingManager::instance();
    EXPECT_FALSE(manager.GetLocalServerPingInfoList().has_value());

    // The four entries cover a server that answers, one that stays silent, a name that does not
    // resolve and a port of 0. The report must keep all four, in this order.
    manager.InitServerIPList(ServerList({{"127.0.0.1", answering.Port()},
                                         {"127.0.0.1", silent.Port()},
                                         {"no-such-host.invalid", 4000},
                                         {"127.0.0.1", 0}}));
    EXPECT_TRUE(manager.CanStopPing());
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(WaitFor([&] { return answering.PingsSeen() > i && silent.PingsSeen() > i; })) << i;
        // Lets the pong arrive before the clock moves. A pong taken after the 500 ms step would be
        // measured as 500 ms of latency.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        now += 500;
    }
    // A new list during the probe keeps it running and brings the next one 2 s after its end.
    manager.InitServerIPList(ServerList({{"127.0.0.1", answering.Port()},
                                         {"127.0.0.1", silent.Port()},
                                         {"no-such-host.invalid", 4000},
                                         {"127.0.0.1", 0}}));
    EXPECT_TRUE(manager.CanStopPing());
    manager.Update(3.0f);  // the first probe lasts 3 s
    EXPECT_FALSE(manager.CanStopPing());
    EXPECT_TRUE(manager.IsFirstPing());
    // The steps of 1.5 s and 0.5 s add up to the 2 s gap: no probe runs after the first, and the
    // next one has begun after the second.
    manager.Update(1.5f);
    EXPECT_FALSE(manager.CanStopPing());
    manager.Update(0.5f);
    EXPECT_TRUE(manager.CanStopPing());
    manager.Update(5.0f);

    now += 1000;  // every silent ping is now older than lossLatency
    const auto report = manager.GetLocalServerPingInfoList();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->BattlePingVersion(), 2);
    const auto& servers = report->BattlePingV2List();
    ASSERT_EQ(servers.size(), 4u);
    // Only the last ping may still have been in flight when the probe stopped.
    EXPECT_LT(servers[0].Latency(), 300);
    // A loss of 0.2 leaves room for one lost ping in five, and a latency below lossLatency shows
    // that at least one pong was counted.
    EXPECT_LE(servers[0].Loss(), 0.2f);
    EXPECT_EQ(servers[1].Latency(), 300) << "never answered: lossLatency, no jitter, all lost";
    EXPECT_EQ(servers[1].Jitter(), 0);
    EXPECT_FLOAT_EQ(servers[1].Loss(), 1.0f);
    // The unresolvable name and the zero port get the figures of an empty sample list, not the
    // lossLatency figures of a server that was pinged in vain.
    for (std::size_t i : {2u, 3u})
    {
        EXPECT_EQ(servers[i].Latency(), 1000) << i;
        EXPECT_EQ(servers[i].Jitter(), 1000) << i;
        EXPECT_FLOAT_EQ(servers[i].Loss(), 1.0f) << i;
    }
    EXPECT_FLOAT_EQ(servers[0].Mos(), 4.5f) << "other fields stay as received";
}

}  // namespace
