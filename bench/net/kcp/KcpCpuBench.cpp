// CPU per megabyte moved between two control blocks over an in-memory link with seeded loss and a
// virtual clock, with the battle's settings (no-delay, 20 ms interval, fast resend 2, no congestion
// window, windows 32 / 128, a flush after every send as the battle socket does). Built with
// DM_KCP_REFERENCE_DIR, the published KCP library moves the same bytes in the same iteration, driven
// the same way, so both see the same machine load.
#include "net/kcp/KCP.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#if DM_KCP_REFERENCE
#include <ikcp.h>
#endif

namespace
{

// How acknowledgements leave: with the next timed flush (the one way both blocks share), or at once
// after each datagram read (the battle socket's way; the published library gets there by flushing).
enum class Acks
{
    AtFlush,
    AtOnce,
};

#if DM_KCP_REFERENCE
// The published library behind the few calls the link makes, in the client block's shape.
class PublishedKcp
{
public:
    using Output = KcpProject::KCP::Output;

    PublishedKcp(std::uint32_t conv, Output output, const std::function<void(const KcpProject::KcpCommand&)>&,
                 std::function<std::uint32_t()> clock)
        : output_(std::move(output)), clock_(std::move(clock)), kcp_(ikcp_create(conv, this))
    {
        ikcp_setoutput(kcp_,
                       [](const char* data, int length, ikcpcb*, void* self) -> int
                       {
                           static_cast<PublishedKcp*>(self)->output_(
                               reinterpret_cast<const std::uint8_t*>(data), length);
                           return 0;
                       });
    }
    ~PublishedKcp() { ikcp_release(kcp_); }
    PublishedKcp(const PublishedKcp&) = delete;
    PublishedKcp& operator=(const PublishedKcp&) = delete;

    void NoDelay(int nodelay, int interval, int resend, int nc)
    {
        ikcp_nodelay(kcp_, nodelay, interval, resend, nc);
    }
    void WndSize(int snd, int rcv) { ikcp_wndsize(kcp_, snd, rcv); }
    int WaitSnd() const { return ikcp_waitsnd(kcp_); }
    int SendAndFlush(const std::uint8_t* buffer, int start, int end)
    {
        const int sent = ikcp_send(kcp_, reinterpret_cast<const char*>(buffer + start), end - start);
        ikcp_flush(kcp_);
        return sent;
    }
    void Update() { ikcp_update(kcp_, clock_()); }
    int Input(const std::uint8_t* data, int index, int size, bool, bool ackNoDelay)
    {
        const int result = ikcp_input(kcp_, reinterpret_cast<const char*>(data + index), size);
        if (ackNoDelay && kcp_->ackcount > 0)
        {
            ikcp_flush(kcp_);
        }
        return result;
    }
    int Recv(std::uint8_t* buffer, int index, int len)
    {
        return ikcp_recv(kcp_, reinterpret_cast<char*>(buffer + index), len);
    }

private:
    Output output_;
    std::function<std::uint32_t()> clock_;
    ikcpcb* kcp_;
};
#endif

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

    Link(double loss, std::uint32_t seed, Acks acks)
        : ackAtOnce_(acks == Acks::AtOnce),
          lossBelow_(static_cast<std::uint32_t>(loss * 4294967295.0)),
          rng_(seed == 0 ? 1 : seed)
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
        ++datagrams;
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
            ends[f.to]->Input(f.bytes.data(), 0, static_cast<int>(f.bytes.size()), true, ackAtOnce_);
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
                // Flushed at once, as the battle socket sends.
                ends[0]->SendAndFlush(message.data(), 0, static_cast<int>(message.size()));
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
    std::uint64_t datagrams = 0;
    std::unique_ptr<Kcp> ends[2];
    std::deque<Flight> inFlight;

private:
    bool ackAtOnce_;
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

constexpr std::size_t kBytes = 2'000'000;

template <class Kcp>
double TimedMove(double loss, Acks acks, std::uint64_t& datagrams, std::uint32_t& virtualMs)
{
    // The same seed for both blocks: they see the same losses as long as they send the same datagrams.
    Link<Kcp> link(loss, 7, acks);
    const double t0 = CpuSeconds();
    link.Move(kBytes);
    const double t1 = CpuSeconds();
    datagrams += link.datagrams;
    virtualMs += link.now - 1000;
    return t1 - t0;
}

// Arguments: injected loss in percent, and 0 (acks with the next flush) or 1 (acks at once).
void BM_KcpCpuPerMegabyte(benchmark::State& state)
{
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    const Acks acks = state.range(1) == 0 ? Acks::AtFlush : Acks::AtOnce;
    double ours = 0;
    std::uint64_t ourDatagrams = 0;
    std::uint32_t ourMs = 0;
#if DM_KCP_REFERENCE
    double published = 0;
    std::uint64_t publishedDatagrams = 0;
    std::uint32_t publishedMs = 0;
    bool oursFirst = true;
#endif
    for (auto _ : state)
    {
#if DM_KCP_REFERENCE
        // Turns alternate, so neither side always runs on a warmer cache.
        if (oursFirst)
        {
            ours += TimedMove<KcpProject::KCP>(loss, acks, ourDatagrams, ourMs);
            published += TimedMove<PublishedKcp>(loss, acks, publishedDatagrams, publishedMs);
        }
        else
        {
            published += TimedMove<PublishedKcp>(loss, acks, publishedDatagrams, publishedMs);
            ours += TimedMove<KcpProject::KCP>(loss, acks, ourDatagrams, ourMs);
        }
        oursFirst = !oursFirst;
#else
        ours += TimedMove<KcpProject::KCP>(loss, acks, ourDatagrams, ourMs);
#endif
    }
    const double runs = static_cast<double>(state.iterations());
    const double megabytes = runs * kBytes / 1e6;
    state.counters["ours_ms_per_MB"] = ours / megabytes * 1e3;
    state.counters["ours_datagrams"] = static_cast<double>(ourDatagrams) / runs;
    state.counters["ours_virtual_ms"] = static_cast<double>(ourMs) / runs;
#if DM_KCP_REFERENCE
    state.counters["published_ms_per_MB"] = published / megabytes * 1e3;
    state.counters["published_datagrams"] = static_cast<double>(publishedDatagrams) / runs;
    state.counters["published_virtual_ms"] = static_cast<double>(publishedMs) / runs;
    // The goal is at most 1.0: no more CPU per megabyte than the published library.
    state.counters["ours_vs_published"] = ours / published;
#endif
}
BENCHMARK(BM_KcpCpuPerMegabyte)
    ->ArgsProduct({{0, 5, 20}, {0, 1}})
    ->ArgNames({"loss", "acks_at_once"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
