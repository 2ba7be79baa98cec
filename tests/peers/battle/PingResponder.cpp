/*
 * Answers 9-byte UDP pings from a background thread, in a mode that decides when and from which
 * port the pong goes out. Start binds two sockets and launches Loop, which does the receiving and
 * sending and holds delayed pongs in a local queue. Stop raises an atomic flag and joins the
 * thread; the ping count is atomic so it can be read meanwhile.
 */
#include "tests/peers/battle/PingResponder.h"

#include "tests/peers/battle/Waiting.h"

#include <chrono>
#include <deque>
#include <utility>
#include <vector>

namespace dm::tests::peers
{

PingResponder::PingResponder(PingResponderDef def) : def_(std::move(def)) {}

PingResponder::~PingResponder()
{
    Stop();
}

bool PingResponder::Start()
{
    const auto address = KcpProject::UdpAddress::Resolve(def_.host, 0);
    // Port 0 asks the system for a free port for each socket, so other_ sends from a port other
    // than the published one.
    if (!address || !socket_.Open(address->Family()) || !socket_.Bind(*address) ||
        !other_.Open(address->Family()) || !other_.Bind(*address))
    {
        return false;
    }
    port_ = socket_.LocalAddress()->Port();
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void PingResponder::Stop()
{
    stop_ = true;
    if (thread_.joinable())
    {
        thread_.join();
    }
}

void PingResponder::Loop()
{
    struct Due
    {
        std::int64_t at;
        KcpProject::UdpAddress to;
        std::vector<std::uint8_t> bytes;
    };
    std::deque<Due> late;
    const std::int64_t end = SteadyMs() + def_.maxRunMs;
    std::uint8_t buffer[512];
    while (!stop_.load() && SteadyMs() < end)
    {
        KcpProject::UdpAddress from;
        const int n = socket_.Receive(buffer, sizeof buffer, 2, &from);
        if (n == 9 && buffer[0] == 255 && buffer[1] == 0 && buffer[2] == 0 && buffer[3] == 0 &&
            buffer[4] == 0)
        {
            ++pings_;
            std::vector<std::uint8_t> pong(buffer, buffer + 9);
            // Only the command byte changes, so ping number 7 comes back as pong number 7.
            pong[4] = 1;
            switch (def_.mode)
            {
                case PingResponderMode::Answer:
                    socket_.SendTo(pong.data(), pong.size(), from);
                    break;
                case PingResponderMode::Late:
                    late.push_back({SteadyMs() + def_.lateMs, from, pong});
                    break;
                case PingResponderMode::WrongPort:
                    other_.SendTo(pong.data(), pong.size(), from);
                    break;
                case PingResponderMode::NoAnswer:
                    break;
            }
        }
        // lateMs is the same for every entry, so the queue is in due order and checking the front
        // is enough; pongs still queued when the loop ends are dropped.
        while (!late.empty() && SteadyMs() >= late.front().at)
        {
            socket_.SendTo(late.front().bytes.data(), late.front().bytes.size(), late.front().to);
            late.pop_front();
        }
    }
}

}  // namespace dm::tests::peers
