/*
 * Tests the KCP control block without sockets or threads. Single-block tests feed hand-built
 * segments to an Endpoint and read back the datagrams and command reports it recorded. Transfer
 * tests join two blocks through a simulated link that drops datagrams and, in LossyLink, also
 * duplicates and delays them. Time is a plain counter moved by the tests and the random generators
 * have fixed seeds, so each run repeats exactly; WireRun relies on this to reduce a whole exchange
 * to one pinned hash.
 */
#include "net/kcp/KCP.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace
{

using KcpProject::KCP;
using KcpProject::KcpCommand;
using KcpProject::SegmentHeader;
using Bytes = std::vector<std::uint8_t>;

// The function returned by Fn reads `now` through this object, so writing `now` takes effect at
// the block's next clock read. The clock must outlive the block and stay at the same address.
struct FakeClock
{
    std::uint32_t now = 1000;
    KCP::ClockMs Fn()
    {
        return [this] { return now; };
    }
};

// One control block whose datagrams and command reports are recorded.
struct Endpoint
{
    // The callbacks hold `this`, so an Endpoint must stay where it was built; a copy or a move
    // would leave them pointing at the old object.
    explicit Endpoint(FakeClock& clock, std::uint32_t conv = KCP::DEFAULT_CONV)
        : kcp(
              conv, [this](const std::uint8_t* d, std::int32_t n) { sent.emplace_back(d, d + n); },
              [this](const KcpCommand& c) { commands.push_back(c); }, clock.Fn())
    {
    }
    KCP kcp;
    std::vector<Bytes> sent;
    std::vector<KcpCommand> commands;

    int Count(std::uint8_t cmd) const
    {
        int n = 0;
        for (const auto& c : commands)
        {
            n += c.cmd == cmd ? 1 : 0;
        }
        return n;
    }
};

// A nonzero `len` in the header is kept, which lets a test claim more bytes than follow; zero is
// replaced by the payload's real size. A header with len 9 and three payload bytes yields 27 bytes
// that claim 33.
Bytes Segment(SegmentHeader h, const Bytes& payload = {})
{
    h.len = h.len ? h.len : static_cast<std::uint32_t>(payload.size());
    Bytes out(SegmentHeader::kSize);
    h.Encode(out.data());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes Concat(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// The last flag is the one WireRun varies as ackAtOnce_. With it set, an acknowledgement is sent
// from within Input, so tests can look in `sent` without flushing first.
int Feed(KCP& kcp, const Bytes& datagram)
{
    return kcp.Input(datagram.data(), 0, static_cast<int>(datagram.size()), true, true);
}

TEST(KcpRawCommand, PingWithNumberSevenMatchesTheWireBytes)
{
    FakeClock clock;
    Endpoint end(clock);
    std::uint8_t buffer[64] = {};
    int length = 0;
    end.kcp.CreatPing(7, buffer, length);
    // The 24-byte header is little-endian: conversation 10 fills the first four bytes and the
    // command follows. The length 1 sits at offset 20, and the ping number is the single payload
    // byte at offset 24, which makes 25 bytes.
    Bytes expected = {0x0A, 0, 0, 0, 0x55};
    expected.resize(20, 0);
    expected.insert(expected.end(), {1, 0, 0, 0, 7});
    ASSERT_EQ(length, 25);
    EXPECT_EQ(Bytes(buffer, buffer + length), expected);

    end.kcp.SetConv(0x01020304);
    end.kcp.CreatDisconnect(buffer, length);
    ASSERT_EQ(length, 24);
    const SegmentHeader h = SegmentHeader::Decode(buffer);
    EXPECT_EQ(h.conv, 0x01020304u);
    EXPECT_EQ(h.cmd, KCP::IKCP_CMD_DISCONNECT);
    EXPECT_EQ(h.len, 0u);
    // The OR is zero only if each of the five fields is zero.
    EXPECT_EQ(h.sn | h.una | h.ts | h.wnd | h.frg, 0u);
}

// Input returns -1 for a datagram shorter than a header or of a foreign conversation, -2 for a
// length beyond the data, and -3 for a command a peer may not send.
TEST(KcpInput, RejectsMalformedDatagramsWithTheirCodes)
{
    struct Case
    {
        const char* name;
        Bytes datagram;
        int result;
    };
    const Bytes push = Segment({.conv = 10, .cmd = KCP::IKCP_CMD_PUSH, .wnd = 128}, {1, 2, 3});
    // Claims nine payload bytes but carries three.
    Bytes longLen = Segment({.conv = 10, .cmd = KCP::IKCP_CMD_PUSH, .len = 9}, {1, 2, 3});
    const Case cases[] = {
        {"twenty bytes", Bytes(20, 0), -1},
        {"foreign conversation", Segment({.conv = 77, .cmd = KCP::IKCP_CMD_PUSH}), -1},
        {"length beyond the datagram", longLen, -2},
        {"callback-only heartbeat ack", Segment({.conv = 10, .cmd = KCP::IKCP_CMD_HEARTBEAT_ACK}), -3},
        {"callback-only rtt", Segment({.conv = 10, .cmd = KCP::IKCP_CMD_RTT}), -3},
        {"below the command range", Segment({.conv = 10, .cmd = 0x50}), -3},
        {"push then a callback-only command", Concat(push, Segment({.conv = 10, .cmd = 0x5C})), -3},
    };
    for (const Case& c : cases)
    {
        FakeClock clock;
        Endpoint end(clock);
        end.kcp.Update();
        EXPECT_EQ(Feed(end.kcp, c.datagram), c.result) << c.name;
    }

    // The PUSH before the rejected segment stays processed.
    FakeClock clock;
    Endpoint end(clock);
    end.kcp.Update();
    // Case 6 is the valid PUSH followed by the refused command. Input works through a datagram
    // segment by segment, so the three payload bytes are readable even though the call as a whole
    // returns -3.
    EXPECT_EQ(Feed(end.kcp, cases[6].datagram), -3);
    EXPECT_EQ(end.kcp.PeekSize(), 3);
    EXPECT_EQ(end.kcp.Drops().unknownCommand, 1u);
}

TEST(KcpInput, AcceptsTheDefaultConversationAfterTheSwitch)
{
    FakeClock clock;
    Endpoint end(clock);
    end.kcp.Update();
    // After the switch both the old default 10 and the new 5000 are accepted, so segments sent
    // before the peer switched still count. Conversation 11 is refused, which is why its sn 2 is
    // never delivered.
    end.kcp.SetConv(5000);
    EXPECT_EQ(Feed(end.kcp, Segment({.conv = 10, .cmd = KCP::IKCP_CMD_PUSH, .wnd = 128}, {9})), 0);
    EXPECT_EQ(Feed(end.kcp, Segment({.conv = 5000, .cmd = KCP::IKCP_CMD_PUSH, .sn = 1}, {8})), 0);
    EXPECT_EQ(Feed(end.kcp, Segment({.conv = 11, .cmd = KCP::IKCP_CMD_PUSH, .sn = 2}, {7})), -1);
    std::uint8_t out[8];
    EXPECT_EQ(end.kcp.Recv(out, 0, 8), 1);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(end.kcp.Recv(out, 0, 8), 1);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(end.kcp.PeekSize(), -1);
}

TEST(KcpInput, RawCommandsAreReportedWithTheirPayloadOffset)
{
    FakeClock clock;
    Endpoint end(clock);
    const Bytes datagram = Concat(Segment({.conv = 10, .cmd = KCP::IKCP_CMD_PONG}, {42}),
                                  Segment({.conv = 10, .cmd = KCP::IKCP_CMD_CONNECT_RESPONSE}, {1, 2, 0, 0}));
    EXPECT_EQ(Feed(end.kcp, datagram), 0);
    ASSERT_EQ(end.commands.size(), 2u);
    EXPECT_EQ(end.commands[0].cmd, KCP::IKCP_CMD_PONG);
    // Offsets count from the start of the datagram. The first payload follows one 24-byte header;
    // the second follows 24 + 1 + 24 = 49 bytes.
    EXPECT_EQ(end.commands[0].offset, 24);
    EXPECT_EQ(end.commands[0].length, 1u);
    EXPECT_EQ(end.commands[0].data[24], 42);
    EXPECT_EQ(end.commands[1].cmd, KCP::IKCP_CMD_CONNECT_RESPONSE);
    EXPECT_EQ(end.commands[1].offset, 49);
    EXPECT_EQ(end.commands[1].length, 4u);
    EXPECT_TRUE(end.sent.empty()) << "raw commands are never acknowledged";
}

TEST(KcpHeartbeat, ReceivedHeartbeatIsAcknowledgedButNeverDelivered)
{
    FakeClock clock;
    Endpoint end(clock);
    end.kcp.Update();
    // A heartbeat takes a sequence number just as data does. This one uses sn 0, so the
    // acknowledgement must carry una 1 and the next data has to start at sn 1.
    EXPECT_EQ(Feed(end.kcp, Segment({.conv = 10, .cmd = KCP::IKCP_CMD_HEARTBEAT, .wnd = 128, .ts = 5})), 0);
    EXPECT_EQ(end.kcp.PeekSize(), -1);
    ASSERT_EQ(end.sent.size(), 1u);
    const SegmentHeader ack = SegmentHeader::Decode(end.sent[0].data());
    EXPECT_EQ(ack.cmd, KCP::IKCP_CMD_ACK);
    EXPECT_EQ(ack.sn, 0u);
    EXPECT_EQ(ack.una, 1u) << "the heartbeat advanced rcv_nxt";
    // Data after it is delivered as the next message.
    EXPECT_EQ(Feed(end.kcp, Segment({.conv = 10, .cmd = KCP::IKCP_CMD_PUSH, .wnd = 128, .sn = 1}, {4})), 0);
    EXPECT_EQ(end.kcp.PeekSize(), 1);
}

TEST(KcpHeartbeat, AcknowledgementByAckOrByUnaReportsOnce)
{
    for (bool byUna : {false, true})
    {
        FakeClock clock;
        Endpoint end(clock);
        end.kcp.NoDelay(1, 20, 2, 1);
        end.kcp.Update();
        end.kcp.SendHeartbeat();
        end.kcp.Flush(false);
        ASSERT_EQ(end.sent.size(), 1u);
        ASSERT_EQ(end.sent[0].size(), 24u);
        const SegmentHeader hb = SegmentHeader::Decode(end.sent[0].data());
        EXPECT_EQ(hb.cmd, KCP::IKCP_CMD_HEARTBEAT);
        EXPECT_EQ(hb.sn, 0u);

        clock.now += 40;
        // una 1 says that everything below 1 has arrived, so it covers the heartbeat's sn 0
        // without naming it and echoes no send time. The ACK form names sn 0, the header's
        // default, and echoes hb.ts, which allows a round-trip sample.
        const Bytes answer = byUna ? Segment({.conv = 10, .cmd = KCP::IKCP_CMD_WINS, .wnd = 128, .una = 1})
                                   : Segment({.conv = 10, .cmd = KCP::IKCP_CMD_ACK, .wnd = 128, .ts = hb.ts});
        EXPECT_EQ(Feed(end.kcp, answer), 0);
        EXPECT_EQ(end.Count(KCP::IKCP_CMD_HEARTBEAT_ACK), 1) << (byUna ? "una" : "ack");
        EXPECT_EQ(end.kcp.WaitSnd(), 0);
        // A repeated acknowledgement finds nothing more.
        EXPECT_EQ(Feed(end.kcp, answer), 0);
        EXPECT_EQ(end.Count(KCP::IKCP_CMD_HEARTBEAT_ACK), 1);
        if (!byUna)
        {
            // Both copies of the ACK yield a sample, although only the first one finds the
            // heartbeat. The clock stood still between them, so both samples are 40 ms.
            ASSERT_EQ(end.Count(KCP::IKCP_CMD_RTT), 2);
            for (const auto& c : end.commands)
            {
                EXPECT_TRUE(c.cmd != KCP::IKCP_CMD_RTT || c.rtt == 40);
            }
        }
    }
}

TEST(KcpSend, RefusesEmptyMessagesAndMessagesNoReceiveWindowAssembles)
{
    FakeClock clock;
    Endpoint end(clock);
    // One byte more than 255 full fragments, the longest size tried below.
    std::vector<std::uint8_t> big(1376 * 255 + 1, 0xAB);
    EXPECT_EQ(end.kcp.Send(big.data(), 0, 0), -1);
    // This call returns 0 and queues nothing, as the first WaitSnd check in the loop confirms.
    EXPECT_EQ(end.kcp.Send(big.data(), 5, 5), 0);
    // The receive window is 128 segments: 129 fragments could never be assembled.
    for (const int size : {1376 * 128 + 1, 1376 * 255, 1376 * 255 + 1})
    {
        EXPECT_EQ(end.kcp.Send(big.data(), 0, size), -2) << size;
        EXPECT_EQ(end.kcp.WaitSnd(), 0) << size;
    }
    // 176,128 bytes make exactly 128 full fragments, one for each place in the receive window. A
    // single byte more needs a 129th fragment and is refused whole, with nothing left in the
    // queue.
    EXPECT_EQ(end.kcp.Send(big.data(), 0, 1376 * 128), 1376 * 128);
    EXPECT_EQ(end.kcp.WaitSnd(), 128);
}

TEST(KcpInput, AnAckEchoingNoTimeOfOursTakesNoRoundTripSample)
{
    FakeClock clock;
    clock.now = 0x90000000u;
    Endpoint end(clock);
    end.kcp.NoDelay(1, 20, 2, 1);
    end.kcp.Update();
    std::uint8_t byte = 1;
    end.kcp.Send(&byte, 0, 1);
    end.kcp.Flush(false);
    // ts about 2^31 behind the clock, and one just past the largest time-out: neither is a round trip.
    for (const std::uint32_t back : {0x7FFFFFF0u, KCP::IKCP_RTO_MAX + 1})
    {
        EXPECT_EQ(
            Feed(
                end.kcp,
                Segment({.conv = 10, .cmd = KCP::IKCP_CMD_ACK, .wnd = 128, .ts = clock.now - back, .sn = 0})),
            0);
    }
    EXPECT_EQ(end.Count(KCP::IKCP_CMD_RTT), 0);
    EXPECT_EQ(end.kcp.WaitSnd(), 0) << "the acknowledgement itself still counts";
    end.kcp.Send(&byte, 0, 1);
    end.kcp.Flush(false);
    clock.now += 30;
    // A plausible echo from 30 ms ago must still give a sample, so the limit does not shut out
    // real measurements.
    EXPECT_EQ(
        Feed(end.kcp,
             Segment({.conv = 10, .cmd = KCP::IKCP_CMD_ACK, .wnd = 128, .ts = clock.now - 30, .sn = 1})),
        0);
    ASSERT_EQ(end.Count(KCP::IKCP_CMD_RTT), 1);
    EXPECT_EQ(end.commands.back().rtt, 30);
}

// Recv returns -1 when nothing is queued, -2 while a message lacks fragments and -3 when the
// buffer is too small. None of these removes data, so a caller can try again with more room.
TEST(KcpRecv, TooSmallBufferLeavesTheMessageQueued)
{
    FakeClock clock;
    Endpoint end(clock);
    end.kcp.Update();
    // `frg` counts the fragments still to come: 1 marks the first of two, and the last one carries
    // 0.
    Feed(end.kcp, Segment({.conv = 10, .cmd = KCP::IKCP_CMD_PUSH, .frg = 1, .wnd = 128, .sn = 0}, {1, 2}));
    EXPECT_EQ(end.kcp.PeekSize(), -1) << "second fragment missing";
    std::uint8_t out[8] = {};
    EXPECT_EQ(end.kcp.Recv(out, 0, 8), -2);
    Feed(end.kcp, Segment({.conv = 10, .cmd = KCP::IKCP_CMD_PUSH, .wnd = 128, .sn = 1}, {3}));
    EXPECT_EQ(end.kcp.PeekSize(), 3);
    // Room for two bytes cannot take a three-byte message. The next call has the same offset 1 and
    // room for three, and it must get the message whole, leaving out[0] untouched.
    EXPECT_EQ(end.kcp.Recv(out, 1, 2), -3);
    EXPECT_EQ(end.kcp.Recv(out, 1, 3), 3);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0, 1, 2, 3}));
    EXPECT_EQ(end.kcp.Recv(out, 0, 8), -1);
}

TEST(KcpUpdate, ClockJumpRestartsTheFlushSchedule)
{
    // Each pass queues a heartbeat, so every flush that runs writes exactly one datagram.
    struct Case
    {
        const char* name;
        std::int64_t jump;
    };
    // After a jump the old flush time is meaningless. Following the backward jump of 20 s it would
    // lie that far ahead, and the block would stay silent until the clock caught up; the block
    // must therefore flush at once and count its 20 ms interval from there.
    for (const Case c : {Case{"forward", 50000}, Case{"backward", -20000}})
    {
        FakeClock clock;
        clock.now = 100000;
        Endpoint end(clock);
        end.kcp.NoDelay(1, 20, 2, 1);
        auto pass = [&](std::int64_t advance)
        {
            clock.now = static_cast<std::uint32_t>(clock.now + advance);
            const auto before = end.sent.size();
            // A heartbeat queued in a pass without a flush waits and shares the next flush's
            // datagram, so that pass still counts one.
            end.kcp.SendHeartbeat();
            end.kcp.Update();
            return end.sent.size() - before;
        };
        EXPECT_EQ(pass(0), 1u) << c.name;
        EXPECT_EQ(pass(5), 0u) << c.name;
        EXPECT_EQ(pass(c.jump), 1u) << c.name << ": flushes at once after the jump";
        EXPECT_EQ(pass(5), 0u) << c.name;
        EXPECT_EQ(pass(15), 1u) << c.name << ": then one interval later";
    }
}

TEST(KcpInput, HostileSegmentsAreCountedAndQueuesStayBounded)
{
    FakeClock clock;
    Endpoint end(clock);
    end.kcp.Update();
    // Only i = 0 gives a number inside the 128-segment window, sn 1. The next is 7920, and the
    // numbers climb to 39,587,082 without wrapping, so 4999 segments fall outside. Since sn 0
    // never arrives in a usable form, nothing becomes readable.
    for (std::uint32_t i = 0; i < 5000; ++i)
    {
        Feed(end.kcp,
             Segment({.conv = 10, .cmd = KCP::IKCP_CMD_PUSH, .frg = 1, .wnd = 128, .sn = 1 + i * 7919}, {1}));
    }
    // frg 200 announces a message of 201 fragments, more than the window of 128 can hold. The
    // sequence number is valid, so the fragment count alone causes the drop.
    Feed(end.kcp, Segment({.conv = 10, .cmd = KCP::IKCP_CMD_PUSH, .frg = 200, .wnd = 128, .sn = 0}, {1}));
    // Nothing has been sent yet, so this una acknowledges data that does not exist. It must be
    // counted and ignored, or the sender's sequence state would be wrong for the send below.
    Feed(end.kcp, Segment({.conv = 10, .cmd = KCP::IKCP_CMD_WINS, .wnd = 128, .una = 0x40000000u}));
    const auto drops = end.kcp.Drops();
    EXPECT_GT(drops.snOutsideWindow, 4000u);
    EXPECT_EQ(drops.fragmentsOverWindow, 1u);
    EXPECT_EQ(drops.unaBeyondSent, 1u);
    EXPECT_EQ(end.kcp.PeekSize(), -1);
    // The window still works for honest data.
    std::uint8_t byte = 5;
    end.kcp.Send(&byte, 0, 1);
    EXPECT_EQ(end.kcp.WaitSnd(), 1);
}

// Two blocks joined by a seeded lossy pipe; the fake clock moves in 5 ms steps like the socket's loop.
struct LossyLink
{
    LossyLink(double loss, double duplicate, double reorder, std::uint32_t seed)
        : loss_(loss), dup_(duplicate), reorder_(reorder), rng_(seed)
    {
        for (int i = 0; i < 2; ++i)
        {
            ends[i] = std::make_unique<KCP>(
                10, [this, i](const std::uint8_t* d, std::int32_t n) { Carry(1 - i, Bytes(d, d + n)); },
                [](const KcpCommand&) {}, clock.Fn());
            ends[i]->NoDelay(1, 20, 2, 1);
            ends[i]->WndSize(32, 128);
        }
    }

    // Draws in a fixed order: loss, then duplication, then delay. A lost datagram uses one draw
    // and any other uses three, so adding or moving a draw changes every later outcome for the
    // same seed. The normal delay is 5 ms; 15 ms lets datagrams sent up to two steps later
    // overtake, and a duplicate comes due 1 ms after the first copy.
    void Carry(int to, Bytes datagram)
    {
        std::uniform_real_distribution<double> u(0.0, 1.0);
        if (u(rng_) < loss_)
        {
            return;
        }
        const int copies = u(rng_) < dup_ ? 2 : 1;
        const std::uint32_t delay = u(rng_) < reorder_ ? 15 : 5;
        for (int c = 0; c < copies; ++c)
        {
            inFlight.push_back({clock.now + delay + static_cast<std::uint32_t>(c), to, datagram});
        }
    }

    void Step()
    {
        clock.now += 5;
        // Due datagrams are moved out before any is delivered. Input may acknowledge at once,
        // which calls Carry and adds to inFlight; doing that inside the loop above would
        // invalidate its iterator.
        std::deque<Flight> due;
        for (auto it = inFlight.begin(); it != inFlight.end();)
        {
            // The signed difference stays right when the 32-bit clock wraps: at now 3, a time of
            // 0xFFFFFFFE counts as 5 ms past.
            if (static_cast<std::int32_t>(clock.now - it->at) >= 0)
            {
                due.push_back(std::move(*it));
                it = inFlight.erase(it);
            }
            else
            {
                ++it;
            }
        }
        for (auto& f : due)
        {
            ends[f.to]->Input(f.bytes.data(), 0, static_cast<int>(f.bytes.size()), true, true);
        }
        ends[0]->Update();
        ends[1]->Update();
    }

    struct Flight
    {
        std::uint32_t at;
        int to;
        Bytes bytes;
    };
    FakeClock clock;
    std::unique_ptr<KCP> ends[2];
    std::deque<Flight> inFlight;

private:
    double loss_, dup_, reorder_;
    std::mt19937 rng_;
};

TEST(KcpTransfer, DeliversEveryMessageInOrderOverALossyPipe)
{
    struct Case
    {
        double loss, dup, reorder;
    };
    for (const Case c : {Case{0.0, 0.0, 0.0}, Case{0.10, 0.05, 0.10}, Case{0.20, 0.05, 0.20}})
    {
        LossyLink link(c.loss, c.dup, c.reorder, 1234);
        std::mt19937 sizes(99);
        Bytes sentAll;
        Bytes received;
        std::uint8_t buffer[4000];
        int steps = 0;
        // The step limit ends the loop if the link stalls, and the size check after it then fails.
        while (received.size() < 300000 && steps < 200000)
        {
            // Sending pauses at 64 waiting segments, so the queue stays short while the link
            // recovers losses.
            if (sentAll.size() < 300000 && link.ends[0]->WaitSnd() < 64)
            {
                const int size = 1 + static_cast<int>(sizes() % 3000);
                Bytes message(static_cast<std::size_t>(size));
                for (auto& b : message)
                {
                    // Each byte is the low part of its position in the whole stream, because
                    // sentAll grows only after the send.
                    b = static_cast<std::uint8_t>(sentAll.size() + (&b - message.data()));
                }
                ASSERT_EQ(link.ends[0]->Send(message.data(), 0, size), size);
                sentAll.insert(sentAll.end(), message.begin(), message.end());
            }
            link.Step();
            // Messages are at most 3000 bytes, so the 4000-byte buffer never makes Recv refuse
            // one.
            for (int n; (n = link.ends[1]->Recv(buffer, 0, sizeof buffer)) > 0;)
            {
                received.insert(received.end(), buffer, buffer + n);
            }
            ++steps;
        }
        ASSERT_GE(received.size(), 300000u) << "loss " << c.loss;
        // The loop may stop before the last message arrives, so the received bytes are compared as
        // a prefix of those sent.
        EXPECT_TRUE(std::equal(received.begin(), received.end(), sentAll.begin())) << "loss " << c.loss;
        EXPECT_EQ(link.ends[0]->State(), 0u);
    }
}

TEST(KcpTransfer, TheLargestMessagesArriveWholeThroughLoss)
{
    for (const int fragments : {127, 128})
    {
        LossyLink link(0.10, 0.0, 0.05, 77);
        Bytes message(static_cast<std::size_t>(1376 * fragments));
        for (std::size_t i = 0; i < message.size(); ++i)
        {
            message[i] = static_cast<std::uint8_t>(i * 31 + 7);
        }
        // A copy of 128 fragments fills the whole receive window. The second can be completed only
        // after Recv has taken the first and the sender has learned of the free space.
        for (int copy = 0; copy < 2; ++copy)
        {
            ASSERT_EQ(link.ends[0]->Send(message.data(), 0, static_cast<int>(message.size())),
                      static_cast<int>(message.size()));
        }
        Bytes buffer(message.size());
        int received = 0;
        for (int steps = 0; received < 2 && steps < 20000; ++steps)
        {
            link.Step();
            const int n = link.ends[1]->Recv(buffer.data(), 0, static_cast<int>(buffer.size()));
            if (n > 0)
            {
                EXPECT_EQ(buffer, message) << fragments;
                ++received;
            }
        }
        EXPECT_EQ(received, 2) << fragments << " fragments";
        EXPECT_EQ(link.ends[0]->State(), 0u);
    }
}

// Two blocks on a seeded lossy link; `hash` covers every datagram (bytes and send time), every command
// report, every delivered message and the sender's WaitSnd/Check after each step.
struct WireRun
{
    enum class Sending
    {
        SendThenFlush,
        SendAndFlush,
        SendOnly,
    };

    // The constructor runs the entire exchange, and callers then read only `hash`. The loss
    // percentage also sets the seed, 27 for 20 %, so cases with equal loss start from the same
    // random state.
    WireRun(int lossPercent, bool ackAtOnce, Sending sending)
        : rng_(7u + static_cast<std::uint32_t>(lossPercent)),
          lossBelow_(static_cast<std::uint32_t>(lossPercent / 100.0 * 4294967295.0)),
          ackAtOnce_(ackAtOnce)
    {
        for (int i = 0; i < 2; ++i)
        {
            ends_[i] = std::make_unique<KCP>(
                10, [this, i](const std::uint8_t* d, std::int32_t n) { Carry(1 - i, d, n); },
                [this](const KcpCommand& c) { Mix(c.cmd * 31u + static_cast<std::uint32_t>(c.rtt)); },
                [this] { return now_; });
            ends_[i]->NoDelay(1, 20, 2, 1);
            ends_[i]->WndSize(32, 128);
        }
        Bytes message(3000, 0x5A);
        std::uint8_t buffer[8192];
        std::size_t sent = 0;
        std::size_t got = 0;
        for (int step = 1; got < 600000 && step < 200000; ++step)
        {
            while (sent < 600000 && ends_[0]->WaitSnd() < 64)
            {
                // Sizes move between 200 and 2999 bytes, within the 3000-byte buffer: 200 when
                // nothing has been sent, then 202 once 200 bytes have gone.
                const int size = 200 + static_cast<int>((sent / 100) % 2800);
                message[0] = static_cast<std::uint8_t>(sent);
                if (sending == Sending::SendAndFlush)
                {
                    ends_[0]->SendAndFlush(message.data(), 0, size);
                }
                else
                {
                    ends_[0]->Send(message.data(), 0, size);
                    if (sending == Sending::SendThenFlush)
                    {
                        ends_[0]->Flush(false);
                    }
                }
                sent += static_cast<std::size_t>(size);
            }
            Step(step);
            for (int n; (n = ends_[1]->Recv(buffer, 0, sizeof buffer)) > 0;)
            {
                got += static_cast<std::size_t>(n);
                // Hashing every 97th byte keeps the cost low. Index 0 is always included, and that
                // is the byte the sender changes from message to message.
                for (int k = 0; k < n; k += 97)
                {
                    Mix(buffer[k]);
                }
            }
            // The shift binds tighter than the XOR, so both values are folded into the hash
            // together. The next Mix multiplies them through.
            hash ^= static_cast<std::uint64_t>(ends_[0]->WaitSnd()) << 7 ^ ends_[0]->Check();
        }
    }

    std::uint64_t hash = 1469598103934665603ull;

private:
    // Multiplying after each XOR makes the result depend on order, so the same events in another
    // sequence give a different hash.
    void Mix(std::uint64_t v) { hash = (hash ^ v) * 1099511628211ull; }

    void Carry(int to, const std::uint8_t* d, std::int32_t n)
    {
        for (std::int32_t k = 0; k < n; ++k)
        {
            Mix(d[k]);
        }
        // The hash takes in the bytes, send time and direction before the loss is decided, so
        // dropped datagrams count as well.
        Mix(now_ ^ static_cast<std::uint64_t>(to << 20));
        // This xorshift generator would stay at zero forever if it started there; the seed is at
        // least 7.
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 17;
        rng_ ^= rng_ << 5;
        // At 20 % the threshold is about 859 million of 4.29 billion. At 0 % it is zero, and
        // nothing is dropped.
        if (rng_ >= lossBelow_)
        {
            // A constant delay and a clock that only moves forward keep this queue sorted by
            // arrival time, so Step needs to look only at the front.
            inFlight_.push_back({now_ + 5, to, Bytes(d, d + n)});
        }
    }

    void Step(int step)
    {
        // Seven steps add up to 6 * 5 + 3 = 33 ms, so the passes do not stay on multiples of 5 ms.
        now_ += step % 7 == 0 ? 3 : 5;
        while (!inFlight_.empty() && static_cast<std::int32_t>(now_ - inFlight_.front().at) >= 0)
        {
            // Taken off the queue before Input runs, because Input can send an answer that Carry
            // appends to the same queue.
            const LossyLink::Flight f = std::move(inFlight_.front());
            inFlight_.pop_front();
            ends_[f.to]->Input(f.bytes.data(), 0, static_cast<int>(f.bytes.size()), true, ackAtOnce_);
        }
        ends_[0]->Update();
        ends_[1]->Update();
        if (step % 50 == 0)
        {
            // Queued after both updates, so this step's Update does not send it; it waits for a
            // later flush.
            ends_[0]->SendHeartbeat();
        }
    }

    std::uint32_t now_ = 1000;
    std::uint32_t rng_;
    std::uint32_t lossBelow_;
    bool ackAtOnce_;
    std::unique_ptr<KCP> ends_[2];
    std::deque<LossyLink::Flight> inFlight_;
};

// What goes on the wire, and when, is what peers and the battle's timing rely on: a change to the block's
// speed must leave it as it is. The pinned values are those of the block before its queues and its lock
// were made cheaper.
TEST(KcpWire, TheDatagramsTheirTimesAndTheDeliveriesStayAsPinned)
{
    using Sending = WireRun::Sending;
    struct Case
    {
        int loss;
        bool ackAtOnce;
        Sending sending;
        std::uint64_t hash;
    };
    // The values also depend on WireRun's seeds, message sizes, step lengths and order of mixing.
    // A change to any of these alters the hashes even when the block behaves the same.
    const Case cases[] = {
        {0, false, Sending::SendThenFlush, 0x91c26f7fe5e75f46ull},
        {0, false, Sending::SendOnly, 0x3681dd6d8e0863f4ull},
        {0, true, Sending::SendAndFlush, 0x0467a97d382794adull},
        {5, true, Sending::SendOnly, 0x9e6d57f7a802ef46ull},
        {20, false, Sending::SendAndFlush, 0xb792c71b493e3cc7ull},
        {20, true, Sending::SendThenFlush, 0xe86c82123444b6dfull},
        {40, false, Sending::SendOnly, 0x640a2070aa9be1c7ull},
        {40, true, Sending::SendAndFlush, 0x303d10618699ef30ull},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(WireRun(c.loss, c.ackAtOnce, c.sending).hash, c.hash)
            << "loss " << c.loss << "%, acks at once " << c.ackAtOnce << ", sending "
            << static_cast<int>(c.sending);
    }
}

}  // namespace
