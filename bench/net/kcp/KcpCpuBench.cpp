// CPU per megabyte moved between two control blocks over an in-memory link with seeded loss and a
// virtual clock, with the battle's settings (no-delay, 20 ms interval, fast resend 2, no congestion
// window, windows 32 / 128). The client's block and the reference block (the same protocol before its
// payloads and segments were pooled) move the same bytes, side by side in each iteration.
#include "net/kcp/KCP.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <vector>

#include "bench/net/kcp/ReferenceKcp.h"

namespace
{

template <class Kcp>
struct Link
{
    using Bytes = std::vector<std::uint8_t>;
    struct Flight
    {
        std::uint32_t at;
        int to;
        Bytes bytes;
    };

    Link(double loss, std::uint32_t seed)
        : lossBelow_(static_cast<std::uint32_t>(loss * 4294967295.0)), rng_(seed == 0 ? 1 : seed)
    {
        for (int i = 0; i < 2; ++i)
        {
            ends[i] = std::make_unique<Kcp>(
                10, [this, i](const std::uint8_t* d, std::int32_t n) { Carry(1 - i, d, n); },
                [](const auto&) {}, [this] { return now; });
            ends[i]->NoDelay(1, 20, 2, 1);
            ends[i]->WndSize(32, 128);
        }
    }

    void Carry(int to, const std::uint8_t* d, std::int32_t n)
    {
        // xorshift32: the link's own cost should not hide the blocks'.
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 17;
        rng_ ^= rng_ << 5;
        if (rng_ < lossBelow_)
        {
            return;
        }
        Flight f{now + 5, to, {}};
        if (!spare_.empty())
        {
            f.bytes = std::move(spare_.back());
            spare_.pop_back();
        }
        f.bytes.assign(d, d + n);
        inFlight.push_back(std::move(f));
    }

    void Step()
    {
        now += 5;
        while (!inFlight.empty() && static_cast<std::int32_t>(now - inFlight.front().at) >= 0)
        {
            Flight f = std::move(inFlight.front());
            inFlight.pop_front();
            ends[f.to]->Input(f.bytes.data(), 0, static_cast<int>(f.bytes.size()), true, true);
            spare_.push_back(std::move(f.bytes));
        }
        ends[0]->Update();
        ends[1]->Update();
    }

    // Moves `total` bytes in 1000-byte messages, keeping about a send window in flight.
    void Move(std::size_t total)
    {
        Bytes message(1000, 0x5A);
        std::uint8_t buffer[4096];
        std::size_t sent = 0;
        std::size_t received = 0;
        while (received < total)
        {
            while (sent < total && ends[0]->WaitSnd() < 64)
            {
                ends[0]->Send(message.data(), 0, static_cast<int>(message.size()));
                ends[0]->Flush(false);  // as the battle socket does after every send
                sent += message.size();
            }
            Step();
            for (int n; (n = ends[1]->Recv(buffer, 0, sizeof buffer)) > 0;)
            {
                received += static_cast<std::size_t>(n);
            }
        }
    }

    std::uint32_t now = 1000;
    std::unique_ptr<Kcp> ends[2];
    std::deque<Flight> inFlight;

private:
    std::uint32_t lossBelow_;
    std::uint32_t rng_;
    std::vector<Bytes> spare_;
};

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_KcpCpuPerMegabyte(benchmark::State& state)
{
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    constexpr std::size_t kBytes = 2'000'000;
    double ours = 0;
    double reference = 0;
    for (auto _ : state)
    {
        // Same seed for both, so they see the same losses as long as they send the same datagrams.
        Link<KcpProject::KCP> a(loss, 7);
        Link<kcp_reference::KCP> b(loss, 7);
        const double t0 = CpuSeconds();
        a.Move(kBytes);
        const double t1 = CpuSeconds();
        b.Move(kBytes);
        const double t2 = CpuSeconds();
        ours += t1 - t0;
        reference += t2 - t1;
    }
    const double megabytes = static_cast<double>(state.iterations()) * kBytes / 1e6;
    state.counters["ours_ms_per_MB"] = ours / megabytes * 1e3;
    state.counters["reference_ms_per_MB"] = reference / megabytes * 1e3;
    // The goal is at most 0.7: at least 30 % less CPU per megabyte than the reference.
    state.counters["ours_vs_reference"] = ours / reference;
}
BENCHMARK(BM_KcpCpuPerMegabyte)->Arg(0)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
