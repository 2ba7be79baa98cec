#pragma once

#include "net/kcp/PingInfo.h"
#include "net/kcp/UdpSocket.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Drakmoor2::Network
{

class PingPongSocket;

/// One probed battle server: pings it every sendPingInterval and records every ping and pong.
/// Check and Receive run on the socket's "PingPong" thread; getPingList on any thread.
class PingPongConnection
{
public:
    static constexpr std::int32_t BUF_LEN = 32768;
    static constexpr std::uint32_t conv = 255;
    static constexpr std::int32_t IPING_OVERHEAD = 5;
    static constexpr std::uint8_t IPING_CMD_PING = 0;
    static constexpr std::uint8_t IPING_CMD_PONG = 1;
    static constexpr std::int32_t kDatagramSize = 9;

    /// Resolves host; an unresolvable one leaves Remote empty and the connection never pings.
    PingPongConnection(PingPongSocket& socket, std::string host, std::int32_t port);

    /// "PingInterval" in seconds; other names are ignored. Set right after creation.
    void SetAttribute(const std::string& name, float seconds);
    /// One pass of the schedule at UTC ms `now`.
    void Check(std::int64_t now);
    void SendPing(std::int64_t now);
    void SendPong(std::uint32_t number);
    /// One datagram from this server; anything but a well-formed ping or pong is ignored.
    void Receive(const std::uint8_t* data, std::int32_t offset, std::int32_t bytes, std::int64_t now);
    void ReceivedPong(std::uint32_t number, std::int64_t now);
    /// Every ping so far, in sending order.
    std::vector<Info::PingInfo> getPingList() const;

    const std::string& Host() const { return host_; }
    std::int32_t Port() const { return port_; }
    const std::optional<KcpProject::UdpAddress>& Remote() const { return remote_; }

private:
    PingPongSocket& connection_;
    const std::string host_;
    const std::int32_t port_;
    const std::optional<KcpProject::UdpAddress> remote_;
    std::uint32_t m_sentPingNumber = 0;
    std::atomic<std::int64_t> sendPingInterval{2000};
    std::int64_t sendPingTime = 0;
    std::int64_t currentTimeStamp = 0;
    mutable std::mutex pingLock;
    std::map<std::int64_t, Info::PingInfo> pingList;  // by sending order
    std::map<std::uint32_t, std::int64_t> orderOf_;   // ping number -> key in pingList
    std::int64_t nextOrder_ = 0;
};

}  // namespace Drakmoor2::Network
