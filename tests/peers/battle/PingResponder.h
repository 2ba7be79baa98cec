#pragma once

#include "net/kcp/UdpSocket.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace dm::tests::peers
{

enum class PingResponderMode
{
    Answer,     ///< a pong of the same number to the sender at once
    NoAnswer,   ///< reads and drops every ping
    Late,       ///< answers after lateMs
    WrongPort,  ///< answers from another port (a probe must ignore it)
};

struct PingResponderDef
{
    std::string host = "127.0.0.1";
    PingResponderMode mode = PingResponderMode::Answer;
    std::int64_t lateMs = 400;
    std::int64_t maxRunMs = 60000;  ///< stops by itself after this long
};

/// The 9-byte ping responder of a battle server: [conv 255][cmd 0 ping / 1 pong][number], little-endian.
class PingResponder
{
public:
    explicit PingResponder(PingResponderDef def);
    ~PingResponder();
    bool Start();
    void Stop();
    std::uint16_t Port() const { return port_; }
    int PingsSeen() const { return pings_.load(); }

private:
    void Loop();

    PingResponderDef def_;
    KcpProject::UdpSocket socket_;
    KcpProject::UdpSocket other_;
    std::uint16_t port_ = 0;
    std::atomic<int> pings_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace dm::tests::peers
