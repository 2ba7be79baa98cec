// The battle transport over loopback against the battle peer, with the battle's KCP settings
// (no-delay, 20 ms interval, fast resend 2, windows 32 / 128) and seeded loss in both directions.
#include "net/kcp/KCPSocket.h"

#include "tests/peers/battle/BattlePeer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using dm::tests::peers::BattlePeer;
using dm::tests::peers::BattlePeerDef;
using Drakmoor2::Network::KCPSocket;
using Clock = std::chrono::steady_clock;

// The first benchmark argument is the loss in percent: 5 gives 0.05.
double LossOf(const benchmark::State& state)
{
    return static_cast<double>(state.range(0)) / 100.0;
}

// Polls every 200 microseconds until the condition holds, or returns false once the limit has
// passed. The condition is tested before the clock, so one that already holds succeeds whatever
// the limit.
template <typename Done>
bool WaitFor(Done done, int limitMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done())
    {
        if (Clock::now() > end)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// A peer and a socket connected to it, with the result in `ok`, which callers check before use.
// The socket is declared after the peer and so is destroyed first, while the peer still exists.
// The connect callback holds `this`, so a session must stay where it was built.
struct Session
{
    explicit Session(double loss)
    {
        BattlePeerDef def;
        def.faults.loss = loss;
        // A fixed seed, so every run draws its losses from the same sequence.
        def.faults.seed = 11;
        def.maxRunMs = 120000;
        peer = std::make_unique<BattlePeer>(def);
        // The short circuit matters: the port is asked for only after the peer has started.
        ok = peer->Start() && socket.Connect("127.0.0.1", peer->Port(),
                                             [this](const KCPSocket::Report& r)
                                             {
                                                 if (r.type == KCPSocket::MessageType::Connected)
                                                 {
                                                     connected = true;
                                                 }
                                             });
        // A true result from Connect is not yet a connection. That is reported through the
        // callback, which sets the atomic flag while this thread polls it.
        ok = ok && WaitFor([&] { return connected.load(); }, 10000);
    }
    std::unique_ptr<BattlePeer> peer;
    KCPSocket socket{"DrakmoorBattle", 10};
    std::atomic<bool> connected{false};
    bool ok = false;
};

void BM_KcpThroughput(benchmark::State& state)
{
    Session s(LossOf(state));
    if (!s.ok)
    {
        state.SkipWithError("no session");
        return;
    }
    // 2000 messages of 1000 bytes.
    const std::size_t total = 2'000'000;
    std::vector<std::uint8_t> message(1000, 0x5A);
    for (auto _ : state)
    {
        // The peer's count runs on for the whole session, so each iteration measures from its own
        // starting point.
        const std::size_t start = s.peer->ReceivedSize();
        const auto t0 = Clock::now();
        // With nothing received yet, sends at offsets 0 to 65000 pass at once, which is 66
        // messages. The one at 66000 waits until more than 464 bytes have arrived.
        for (std::size_t sent = 0; sent < total; sent += message.size())
        {
            // Keep about one send window in flight, as a paced sender would.
            WaitFor([&] { return s.peer->ReceivedSize() - start + 64 * 1024 > sent; }, 60000);
            s.socket.Send(message.data(), static_cast<std::int32_t>(message.size()));
        }
        // The clock stops when the peer has the data, not when the last send returns, so resends
        // of lost datagrams are part of the time.
        WaitFor([&] { return s.peer->ReceivedSize() - start >= total; }, 120000);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds);
        // Decimal megabytes: 2,000,000 bytes in half a second is 4 MB/s.
        state.counters["MB/s"] = static_cast<double>(total) / 1e6 / seconds;
    }
}

void BM_KcpMessageLatency(benchmark::State& state)
{
    Session s(LossOf(state));
    if (!s.ok)
    {
        state.SkipWithError("no session");
        return;
    }
    // At one message every 5 ms, sending alone takes at least 2 seconds.
    constexpr int kMessages = 400;
    std::mutex lock;
    std::vector<Clock::time_point> sentAt(kMessages);
    std::vector<double> latencyMs;
    // The callback uses the lock and both vectors by reference, and it shares them with the
    // sending loop, so each access on either side takes the lock.
    s.peer->OnMessage(
        [&](const std::uint8_t* data, int length)
        {
            if (length != 100)
            {
                return;
            }
            std::int32_t index = 0;
            std::memcpy(&index, data, sizeof index);
            std::lock_guard guard(lock);
            // The index comes out of the message, so it is checked before it is used on `sentAt`.
            if (index >= 0 && index < kMessages)
            {
                latencyMs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sentAt[index]).count());
            }
        });
    for (auto _ : state)
    {
        {
            // The inner scope releases the lock before sending starts; holding it would block the
            // callback.
            std::lock_guard guard(lock);
            latencyMs.clear();
        }
        const auto t0 = Clock::now();
        std::vector<std::uint8_t> message(100, 0);
        for (std::int32_t i = 0; i < kMessages; ++i)
        {
            std::memcpy(message.data(), &i, sizeof i);
            {
                std::lock_guard guard(lock);
                // Stamped before the send, because the message could otherwise arrive before its
                // own start time was written. Peer and sender share one process, so both times
                // come from the same clock.
                sentAt[static_cast<std::size_t>(i)] = Clock::now();
            }
            s.socket.Send(message.data(), 100);
            // The pause keeps messages from queuing behind one another, so the figure shows
            // delivery and resend delay, not backlog.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        WaitFor(
            [&]
            {
                std::lock_guard guard(lock);
                return latencyMs.size() >= kMessages;
            },
            30000);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        std::lock_guard guard(lock);
        std::sort(latencyMs.begin(), latencyMs.end());
        if (!latencyMs.empty())
        {
            // With all 400 samples, these are index 200 and index 396 of the sorted list.
            state.counters["median_ms"] = latencyMs[latencyMs.size() / 2];
            state.counters["p99_ms"] = latencyMs[std::min(latencyMs.size() - 1, latencyMs.size() * 99 / 100)];
        }
    }
    // The session was declared first and so outlives the lock and the vectors. The callback that
    // refers to them has to go before they do.
    s.peer->OnMessage({});
}

// One iteration is already a long transfer. Manual time makes the library report the interval set
// in the loop and leave out connecting.
BENCHMARK(BM_KcpThroughput)
    ->Arg(0)
    ->Arg(5)
    ->Arg(20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KcpMessageLatency)
    ->Arg(0)
    ->Arg(5)
    ->Arg(20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
