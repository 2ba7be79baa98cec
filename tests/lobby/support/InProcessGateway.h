#pragma once

#include "protocol/runtime/IMessage.h"

#include "tests/peers/session/SessionPeer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Drakmoor2::Network
{
class ConnectionProxy;
}

namespace dm::tests::lobby
{

class InProcessConnection;

/// The lobby's gateway without a socket or a thread: the real gateway manager, proxy, framing, key
/// exchange and ciphers over a connection that hands its bytes to a session peer on the calling thread.
/// `ILGameNetwork` reaches it as it reaches the real gateway. Requests are recorded and stay unanswered
/// until the test answers them (or fails them with a result code); pushes go out on the next pump. The
/// network logs as it always does: a test that minds silences them.
class InProcessGateway
{
public:
    using Raw = dm::tests::peers::SessionPeer::Raw;

    /// Connects and completes the key exchange; a test assertion fails when it does not.
    InProcessGateway();
    ~InProcessGateway();
    InProcessGateway(const InProcessGateway&) = delete;
    InProcessGateway& operator=(const InProcessGateway&) = delete;

    /// Moves bytes both ways and dispatches until nothing moves.
    void Pump();

    /// Every request seen, in order.
    std::vector<Raw> Requests() const;
    /// The number of requests of that id seen.
    std::size_t CountOf(std::int32_t messageId) const;
    /// The last request of that id; a test assertion fails when there is none.
    Raw Last(std::int32_t messageId) const;
    /// The request's body; false when it does not parse.
    static bool ReadBody(const Raw& request, Quillmere::Protocol::IMessage& body);
    /// Forgets the requests seen.
    void ClearRequests();

    /// Answers a request (result 0 is success), then pumps.
    void Answer(const Raw& request, std::int32_t answerId, const Quillmere::Protocol::IMessage& body,
                std::int32_t resultType = 0);
    /// A server push, then pumps.
    void Push(std::int32_t messageId, const Quillmere::Protocol::IMessage& body);

private:
    dm::tests::peers::SessionPeer peer_;
    std::shared_ptr<InProcessConnection> connection_;
    std::unique_ptr<Drakmoor2::Network::ConnectionProxy> proxy_;
    mutable std::mutex lock_;
    std::vector<Raw> requests_;  // guarded by lock_ (the script may run on the peer's side)
};

}  // namespace dm::tests::lobby
