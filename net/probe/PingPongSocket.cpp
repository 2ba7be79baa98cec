/*
 * Runs one background thread that drives the pings of the registered connections and routes
 * replies back by sender address. Each pass first lets the connections do their scheduled work,
 * then drains the datagrams that have arrived. The status flag keeps the loop going, and lockObj
 * guards the connection list that Connect and the loop share.
 */
#include "net/probe/PingPongSocket.h"

#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"

#include <pthread.h>
#include <sys/socket.h>

#include <chrono>

namespace Drakmoor2::Network
{

PingPongSocket::PingPongSocket(UtcClock clock) : clock_(std::move(clock))
{
    if (!clock_)
    {
        clock_ = &Drakmoor2::Tools::TimeTool::UtcNowStampMillisec;
    }
    if (socket_.Open(AF_INET))
    {
        m_status = Status::Connected;
    }
    // Started last, so the loop sees the final status; if Open failed, it ends without a single
    // pass.
    threadLoop = std::thread([this] { Loop(); });
}

PingPongSocket::~PingPongSocket()
{
    // Must come before the join, which would otherwise wait on a loop that has no reason to end.
    Close();
    if (threadLoop.joinable())
    {
        threadLoop.join();
    }
}

std::shared_ptr<PingPongConnection> PingPongSocket::Connect(const std::string& host, std::int32_t port)
{
    // Built before the lock is taken, so resolving the host does not hold up the loop.
    auto connection = std::make_shared<PingPongConnection>(*this, host, port);
    std::lock_guard guard(lockObj);
    connections.push_back(connection);
    return connection;
}

void PingPongSocket::SendCmd(const std::uint8_t* bytes, std::int32_t length, const KcpProject::UdpAddress& to)
{
    if (m_status == Status::Connected && !socket_.SendTo(bytes, static_cast<std::size_t>(length), to))
    {
        BDebug::LogError("PingPongSocket send failed to " + to.Text());
    }
}

void PingPongSocket::Close()
{
    m_status = Status::Disconnect;
}

void PingPongSocket::Loop()
{
    pthread_setname_np(pthread_self(), "PingPong");
    BDebug::Log("PingPongSocket-Invoke", BDebug::DebugColor::red);
    std::vector<std::uint8_t> buffer(BUF_LEN);
    while (m_status == Status::Connected)
    {
        const std::int64_t now = clock_();
        {
            std::lock_guard guard(lockObj);
            for (const auto& c : connections)
            {
                c->Check(now);
            }
        }
        // The first receive waits up to 5 ms, which paces the loop; later ones wait 0 and just
        // empty the queue.
        for (int wait = 5;; wait = 0)
        {
            KcpProject::UdpAddress from;
            const int n = socket_.Receive(buffer.data(), buffer.size(), wait, &from);
            if (n <= 0)
            {
                break;  // nothing more, or a failed receive that ends this pass
            }
            std::shared_ptr<PingPongConnection> target;
            {
                std::lock_guard guard(lockObj);
                for (const auto& c : connections)
                {
                    if (c->Remote() && *c->Remote() == from)
                    {
                        target = c;
                        break;
                    }
                }
            }
            if (target)
            {
                target->Receive(buffer.data(), 0, n, clock_());
            }
        }
    }
    // The loop's own thread closes the socket, so Close never pulls it away during a receive.
    socket_.Close();
}

}  // namespace Drakmoor2::Network
