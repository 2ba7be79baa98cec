#pragma once

#include "net/kcp/UdpSocket.h"
#include "net/probe/PingPongConnection.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Drakmoor2::Network
{

/// One unconnected IPv4 UDP socket and its thread "PingPong", serving every probed server: every 5 ms it
/// runs each connection's Check and hands each received datagram to the connection of its sender.
class PingPongSocket
{
public:
    enum class Status : std::int32_t
    {
        Disconnect = 0,
        Connected = 1,
    };
    static constexpr std::int32_t BUF_LEN = 32768;
    using UtcClock = std::function<std::int64_t()>;

    explicit PingPongSocket(UtcClock clock = {});
    /// Closes and joins the thread.
    ~PingPongSocket();
    PingPongSocket(const PingPongSocket&) = delete;
    PingPongSocket& operator=(const PingPongSocket&) = delete;

    /// A new probed server; never null (an unresolvable host gives a connection that never pings).
    std::shared_ptr<PingPongConnection> Connect(const std::string& host, std::int32_t port);
    void SendCmd(const std::uint8_t* bytes, std::int32_t length, const KcpProject::UdpAddress& to);
    void Close();
    Status status() const { return m_status.load(); }

private:
    void Loop();

    UtcClock clock_;
    KcpProject::UdpSocket socket_;
    std::atomic<Status> m_status{Status::Disconnect};
    std::mutex lockObj;
    std::vector<std::shared_ptr<PingPongConnection>> connections;  // guarded by lockObj
    std::thread threadLoop;
};

}  // namespace Drakmoor2::Network
