/*
 * Runs the client's network stack against a session peer on the calling thread. Outgoing streams
 * wait in the connection until a step feeds them to the peer, and the frames the peer returns or
 * has due enter through the normal receive path. Pumping alternates event dispatch with such steps
 * until things stay quiet, so nothing progresses between pumps. Requests that reach the peer are
 * recorded by its script, and a test answers them or pushes messages of its own. The constructor
 * and destructor also set and clear process-wide network state, so gateways must not overlap.
 */
#include "tests/lobby/support/InProcessGateway.h"

#include "net/buffer/ByteBuffer.h"
#include "net/connection/ConnectionBase.h"
#include "net/connection/ConnectionProxy.h"
#include "net/connection/GameHallNetManager.h"
#include "net/connection/NetEventManager.h"
#include "net/frame/NetCryptoManager.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "tests/peers/gateway/GatewayRoles.h"

#include "generated/protocol/ILMessageFactory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dm::tests::lobby
{

using dm::tests::peers::SessionPeer;
using Drakmoor2::Network::ConnectionBase;
using Drakmoor2::Network::ConnectionProxy;
using Drakmoor2::Network::EConnection;
using Drakmoor2::Network::GameHallNetManager;
using Drakmoor2::Network::NetEventManager;
using Drakmoor2::Network::NetOutMessage;

namespace
{

/// Raw messages do not copy; the fields a request carries do.
SessionPeer::Raw CopyOf(const SessionPeer::Raw& raw)
{
    SessionPeer::Raw made;
    made.SetOpcode(raw.Opcode());
    made.SetRequestId(raw.RequestId());
    made.SetMessageType(raw.MessageType());
    made.SetMessageBody(raw.MessageBody());
    made.SetResultType(raw.ResultType());
    return made;
}

}  // namespace

/// A transport whose far end is a session peer on the same thread: sends are queued and handed over at
/// the next update, and the peer's frames come back through the receive entry.
class InProcessConnection final : public ConnectionBase
{
public:
    InProcessConnection(Drakmoor2::Network::NetworkSettings settings, SessionPeer& peer)
        : ConnectionBase(std::move(settings)), peer_(peer)
    {
    }

    bool Connected() const override { return connected_; }
    bool DoConnect(const std::string& /*ip*/, std::int32_t /*port*/) override
    {
        // Each connect starts a new peer session, so no session state from an earlier connection
        // carries over.
        session_ = SessionPeer::Session{};
        connected_ = true;
        // The connected status is held back until the next step, so its handler does not run
        // inside the connect call.
        announce_ = true;
        return true;
    }
    void DoClose() override { connected_ = false; }
    // Takes the bytes out of the message; the peer sees them only when a step feeds them.
    void DoSend(NetOutMessage& message) override { outgoing_.push_back(std::move(message.stream)); }

    /// One round: the connect announcement, the router's dispatch (which runs the send pump), then the
    /// bytes both ways. True when anything moved.
    bool Step()
    {
        bool moved = false;
        if (announce_)
        {
            // Cleared before the handler runs, so a reconnect made from inside it would be
            // announced on the following step.
            announce_ = false;
            NotifyStatus(OnConnectedHandler);
            moved = true;
        }
        // Runs before the queue is read, so messages the send pump releases here reach the peer in
        // this same step.
        ConnectionBase::Update();
        std::vector<SessionPeer::Bytes> frames;
        for (auto& bytes : outgoing_)
        {
            moved = true;
            // A rejected stream fails the test without stopping it, and the remaining streams are
            // still fed.
            EXPECT_TRUE(peer_.Feed(session_, bytes, frames)) << peer_.LastError();
        }
        // Emptied before the peer's frames are delivered below, so anything sent while they are
        // being received stays queued for the next step.
        outgoing_.clear();
        // Adds the frames the peer has due to those that feeding produced, so one loop delivers
        // both.
        peer_.TakeDue(session_, frames);
        for (const auto& frame : frames)
        {
            moved = true;
            Drakmoor2::DM2System::ByteBuffer buffer;
            buffer.WriteBytes(frame);
            ReceiveMessages(buffer);
        }
        return moved;
    }

protected:
    const char* ClassName() const override { return "InProcessConnection"; }

private:
    SessionPeer& peer_;
    SessionPeer::Session session_;
    std::vector<std::vector<std::uint8_t>> outgoing_;
    bool connected_ = false;
    bool announce_ = false;
};

InProcessGateway::InProcessGateway()
{
    NetEventManager::DestroyInstance();  // this thread becomes the events' main thread
    Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory(
        &Quillmere::Protocol::ILMessageFactory::CreateMessage);
    Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
    // Recording a request and returning no frames is what leaves it unanswered until the test
    // calls Answer.
    peer_.SetScript(
        [this](const Raw& request)
        {
            std::lock_guard guard(lock_);
            requests_.push_back(CopyOf(request));
            return std::vector<Raw>{};
        });
    Drakmoor2::Network::NetworkSettings settings;
    settings.verificationCode = 0x1234567;
    // The client gets the key from this very peer, so the two ends of the key exchange match.
    const std::string key = peer_.ClientPublicKey();
    settings.loadPublicKey = [key] { return std::optional<std::string>(key); };
    connection_ = std::make_shared<InProcessConnection>(settings, peer_);
    proxy_ = std::make_unique<ConnectionProxy>(EConnection::Gateway, connection_);
    GameHallNetManager& hall = GameHallNetManager::Create(*proxy_, {}, {});
    // The connection ignores address and port, so no socket is opened for these values.
    hall.SetConfiguredServer("127.0.0.1", 4000);
    hall.Connect();
    // Connecting only marks the announcement as pending; this pump carries the key exchange
    // through, which the check below relies on.
    Pump();
    EXPECT_TRUE(proxy_->isOnline()) << "the key exchange did not complete";
}

InProcessGateway::~InProcessGateway()
{
    // The hall was created with a reference to the proxy, so it goes before the proxy is disposed
    // and freed.
    GameHallNetManager::DestroyInstance();
    proxy_->Dispose();
    connection_.reset();  // the proxy holds the last reference
    proxy_.reset();
    NetEventManager::DestroyInstance();
    // The factory and the public key are shared beyond this object, so both are cleared rather
    // than left for the next test.
    Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory({});
    Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
}

void InProcessGateway::Pump()
{
    // A few idle rounds in a row: events queued by one round are dispatched in the next.
    for (int idle = 0, rounds = 0; idle < 3 && rounds < 1000; ++rounds)
    {
        NetEventManager::Instance().Update();
        // Movement resets the idle count, so a single step that moves something is followed by
        // three quiet ones, four rounds in all. The cap of 1000 rounds ends an exchange that never
        // settles, without reporting a failure.
        idle = connection_->Step() ? 0 : idle + 1;
    }
}

std::vector<InProcessGateway::Raw> InProcessGateway::Requests() const
{
    std::lock_guard guard(lock_);
    std::vector<Raw> copy;
    for (const Raw& raw : requests_)
    {
        // Copies are made under the lock, so the caller's list is unaffected by later requests or
        // by ClearRequests.
        copy.push_back(CopyOf(raw));
    }
    return copy;
}

std::size_t InProcessGateway::CountOf(std::int32_t messageId) const
{
    std::lock_guard guard(lock_);
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                  [messageId](const Raw& raw)
                                                  { return raw.MessageType() == messageId; }));
}

InProcessGateway::Raw InProcessGateway::Last(std::int32_t messageId) const
{
    // Takes no lock here because Requests locks the same mutex, which is not recursive.
    std::vector<Raw> all = Requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
    {
        if (it->MessageType() == messageId)
        {
            // Raw cannot be copied, so the match is moved out of the local list; the recorded
            // request stays intact.
            return std::move(*it);
        }
    }
    ADD_FAILURE() << "no request " << messageId << " was sent";
    // The failure above does not stop the test, so callers go on with a default message.
    return Raw{};
}

bool InProcessGateway::ReadBody(const Raw& request, Quillmere::Protocol::IMessage& body)
{
    return dm::tests::peers::ReadBody(request, body);
}

void InProcessGateway::ClearRequests()
{
    std::lock_guard guard(lock_);
    requests_.clear();
}

void InProcessGateway::Answer(const Raw& request, std::int32_t answerId,
                              const Quillmere::Protocol::IMessage& body, std::int32_t resultType)
{
    // Queues the answer at the peer; the pump then delivers it, so its effects can be checked once
    // this returns.
    peer_.Push(dm::tests::peers::AnswerTo(request, answerId, body, resultType));
    Pump();
}

void InProcessGateway::Push(std::int32_t messageId, const Quillmere::Protocol::IMessage& body)
{
    Raw request;  // a push answers no request
    peer_.Push(dm::tests::peers::AnswerTo(request, messageId, body));
    Pump();
}

}  // namespace dm::tests::lobby
