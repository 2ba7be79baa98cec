#pragma once

#include "net/kcp/UdpSocket.h"

#include "tests/peers/session/SessionPeer.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dm::tests::peers::game
{

class PeerFaults;

/// A room the match service handed over: the one role that may log in to it, with its token.
struct BattleRoom
{
    std::string token;
    std::int64_t roleId = 0;
    std::int32_t gameModelId = 0;
};

struct BattleEndpointOptions
{
    std::string host = "127.0.0.1";
    /// The envelope's first key must be the one the client packages as "public".
    SessionPeerOptions session;
    /// Rules for the battle log-in (116): drop leaves it unanswered, error refuses it with the code,
    /// close answers with a DISCONNECT. Null: none.
    PeerFaults* faults = nullptr;
    std::size_t maxClients = 16;
    std::size_t maxRooms = 64;
    /// A client not heard of for this long is forgotten (a client's own pings come every 2 s).
    std::int64_t idleMs = 20000;
    /// A client that sends more message bytes than this is dropped.
    std::size_t maxClientBytes = std::size_t{1} << 20;
};

/// What the endpoint saw, for the tests.
struct BattleEndpointCounts
{
    int connects = 0;     ///< clients taken (a CONNECT from a new address)
    int logins = 0;       ///< log-ins accepted
    int refused = 0;      ///< log-ins refused (no such room, another role, a refusing fault)
    int disconnects = 0;  ///< clients that said DISCONNECT
    int dropped = 0;      ///< clients forgotten for silence, for flooding or for breaking the envelope
    int matchOvers = 0;   ///< match-over pushes (121) sent
    int open = 0;         ///< clients known now
    int rooms = 0;        ///< rooms handed over and not yet over
};

/// The game server's battle endpoint: one UDP socket on loopback speaking the client's KCP handshake,
/// ping and heartbeat, and over it the envelope of the session peer. A client logs in (116) to a room
/// the match service handed over; the endpoint answers (117) and pushes the match success (122), then
/// answers what the battle sends as its message table pairs them, and ends the match (121) when the game
/// server learns of its end. Bounded: so many clients and rooms, so many bytes per client, silent clients
/// forgotten. Its own thread; the public operations may be used from any thread.
class BattleEndpoint
{
public:
    explicit BattleEndpoint(BattleEndpointOptions options);
    ~BattleEndpoint();
    BattleEndpoint(const BattleEndpoint&) = delete;
    BattleEndpoint& operator=(const BattleEndpoint&) = delete;

    /// Binds a free port on the host and starts the thread; false when the socket cannot be made.
    bool Start();
    void Stop();
    std::uint16_t Port() const { return port_; }
    /// The key the client must package as "public" to pass the endpoint's key exchange.
    const std::string& ClientPublicKey() const;

    /// The room may be logged in to from now on; a room of the same token is replaced, and the oldest
    /// goes when there are too many.
    void Expect(BattleRoom room);
    /// The room's match is over (its result reported, or the battle left): 121 with `result` (a
    /// LeaveMatchType) to the client logged in to it, and the room is forgotten.
    void MatchOver(const std::string& token, std::int32_t result);

    BattleEndpointCounts Counts() const;
    /// The ids of the messages logged-in clients sent, in arrival order (the first 4096).
    std::vector<std::int32_t> Received() const;
    bool WaitFor(const std::function<bool(const BattleEndpointCounts&)>& done, int timeoutMs) const;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace dm::tests::peers::game
