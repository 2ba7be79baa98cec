#pragma once

#include "net/kcp/UdpSocket.h"

#include "tests/peers/session/SessionPeer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dm::tests::peers
{

/// How the loopback battle server answers.
enum class BattlePeerMode
{
    Normal,  ///< handshake, pongs, KCP stream
    Silent,  ///< answers nothing (records what arrives)
    NoPong,  ///< everything but pongs
    Deaf,    ///< handshake and pongs, but ignores every KCP segment (heartbeats stay unacknowledged)
};

/// A seeded schedule of datagram faults, applied in both directions.
struct DatagramFaults
{
    double loss = 0.0;
    double duplicate = 0.0;
    double reorder = 0.0;  ///< share of datagrams held back by reorderDelayMs
    std::uint32_t reorderDelayMs = 8;
    std::uint32_t seed = 1;
};

struct BattlePeerDef
{
    std::string host = "127.0.0.1";  ///< or "::1"
    BattlePeerMode mode = BattlePeerMode::Normal;
    DatagramFaults faults;
    std::uint32_t assignedConv = 5000;
    bool echo = false;  ///< send every received message back
    /// Speaks the enciphered envelope over the stream (key exchange, scripted answers, pushes)
    /// instead of handing the bytes to OnMessage only.
    std::optional<SessionPeerOptions> session;
    std::int64_t maxRunMs = 60000;  ///< stops by itself after this long
};

/// Counts of what the peer received, by raw command.
struct BattlePeerCounts
{
    int connects = 0;
    int connecteds = 0;
    int disconnects = 0;
    int pings = 0;
    int heartbeats = 0;
    std::uint32_t lastConnectedConv = 0;
};

/// A loopback battle server over UDP and KCP for tests and benchmarks: one client at a time, its own
/// thread, bounded by maxRunMs.
class BattlePeer
{
public:
    explicit BattlePeer(BattlePeerDef def);
    ~BattlePeer();

    /// Binds port 0 on the host and starts the thread; false when the socket cannot be made.
    bool Start();
    void Stop();
    std::uint16_t Port() const { return port_; }

    BattlePeerCounts Counts() const;
    /// Every message byte received from the client so far, in order.
    std::vector<std::uint8_t> Received() const;
    std::size_t ReceivedSize() const;
    /// Called on the peer's thread for every whole message.
    void OnMessage(std::function<void(const std::uint8_t*, int)> handler);

    /// Sends one KCP message to the client (from any thread).
    void SendMessage(const std::vector<std::uint8_t>& bytes);
    /// Sends a raw DISCONNECT to the client.
    void SendDisconnect();
    /// Sends a raw CONNECT to the client.
    void SendConnect();
    /// Changes how the peer answers from now on (a server that goes silent, say).
    void SetMode(BattlePeerMode mode);
    /// The envelope side when the definition asked for one; null otherwise.
    SessionPeer* Envelope() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace dm::tests::peers
