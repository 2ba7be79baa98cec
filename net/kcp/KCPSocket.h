#pragma once

#include "net/kcp/PingInfo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Drakmoor2::Network
{

/// One UDP socket with one KCP control block, stepped every 5 ms by its own thread "KCP": the handshake
/// of raw command segments, a reliable heartbeat, a ping of its own and the time-outs. Everything it
/// learns goes up through one report callback, raised on the "KCP" thread (or the sender's thread for a
/// failed send). Public operations may be called from any thread.
class KCPSocket
{
public:
    enum class Status : std::int32_t
    {
        Disconnect = 0,
        Start = 1,
        Connecting = 2,
        ReceivedConnecting = 3,
        Connected = 4,
    };

    enum class MessageType : std::int32_t
    {
        Connected = 0,
        Disconnected = 1,
        Reconnecting = 2,
        TimeOut = 3,
        HeartBeatTimeOut = 4,
        HandshakeAttemptsMax = 5,
        Exception = 6,
        Rtt = 7,
        Data = 8,
        Log = 9,
    };

    /// What one report carries; `data` is valid only during the callback.
    struct Report
    {
        MessageType type = MessageType::Log;
        const std::uint8_t* data = nullptr;  ///< the message, for Data
        std::int32_t length = 0;             ///< message length, for Data
        std::int32_t rtt = 0;                ///< the sample in ms, for Rtt
        std::string text;  ///< the step for Log, the failure for Exception (empty: an error code)
    };
    using OnReceiveMessage = std::function<void(const Report&)>;
    /// UTC milliseconds; tests pass a clock of their own.
    using UtcClock = std::function<std::int64_t()>;

    static constexpr std::int32_t BUF_LEN = 32768;
    static constexpr std::int32_t EXPAND_LEN = 4096;
    static constexpr std::int32_t PING_LIST_MAX_COUNT = 10;
    static constexpr std::int64_t kHeartbeatInterval = 1000;
    static constexpr std::int64_t kHeartbeatTimeout = 10000;

    KCPSocket(std::string identifier, std::uint32_t conv, UtcClock clock = {});
    /// Stops the thread (joined unless called on it) and drops the report callback.
    ~KCPSocket();
    KCPSocket(const KCPSocket&) = delete;
    KCPSocket& operator=(const KCPSocket&) = delete;

    /// Opens a UDP socket of the address's family connected to (ip, port), starts the thread and sends
    /// the first CONNECT. False, with nothing started, when the address cannot be resolved or the socket
    /// cannot be made.
    bool Connect(const std::string& ip, std::uint16_t port, OnReceiveMessage callback);
    /// Queues one message; only while Connected, otherwise the bytes are dropped. False when the
    /// control block refused it (too long to be assembled by the peer): nothing was queued.
    bool Send(const std::uint8_t* bytes, std::int32_t length);
    /// Status Disconnect, then one raw DISCONNECT; the thread ends within one pass.
    void Disconnect();
    /// Ends the session without a DISCONNECT.
    void Close();

    /// "ConnectionTimeout", "PingInterval", "ResendHandshakeInterval" in seconds; others are ignored.
    void SetAttribute(const std::string& name, float seconds);
    /// "MaximumHandshakeAttempts"; others are ignored.
    void SetAttribute(const std::string& name, std::int32_t value);

    bool IsConnected() const;
    bool IsSocketConnected() const;
    Status status() const;
    std::uint32_t Conv() const;
    /// The last ten pings, keyed by number modulo 10.
    std::map<std::int32_t, Info::PingInfo> getPingList() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace Drakmoor2::Network
