/*
 * Carries the base connection's traffic over a KCPSocket and turns that socket's reports into
 * status events, errors, round-trip samples and framed messages. DoConnect makes a new socket and
 * gives it a callback into OnReceiveMessage; Data reports go on to Receive, which appends them to
 * one buffer for the base to cut messages from. Sending runs the other way, from DoSend to the
 * current socket. Several threads reach the socket pointers, so they are copied or moved under
 * socketLock_ and used after it is released.
 */
#include "net/kcp/KCPConnection.h"

#include "core/log/BDebug.h"

#include <span>

namespace Drakmoor2::Network
{

KCPConnection::KCPConnection(NetworkSettings settings, KCPSocket::UtcClock clock)
    : ConnectionBase(std::move(settings)), clock_(std::move(clock))
{
}

KCPConnection::~KCPConnection()
{
    // Moved out under the lock but destroyed after it: a socket's destructor may join a thread
    // whose callback is waiting for socketLock_ in CurrentSocket.
    std::shared_ptr<KCPSocket> socket;
    std::shared_ptr<KCPSocket> retired;
    {
        std::lock_guard guard(socketLock_);
        socket = std::move(connection);
        retired = std::move(retired_);
    }
    // Each joins its thread: no report reaches this object afterwards.
    socket.reset();
    retired.reset();
}

// The returned copy keeps the socket alive for the caller even if DoClose drops the member
// meanwhile.
std::shared_ptr<KCPSocket> KCPConnection::CurrentSocket() const
{
    std::lock_guard guard(socketLock_);
    return connection;
}

bool KCPConnection::Connected() const
{
    const auto socket = CurrentSocket();
    return socket && socket->IsConnected();
}

bool KCPConnection::DoConnect(const std::string& ip, std::int32_t port)
{
    if (CurrentSocket())
    {
        DoClose();
    }
    {
        std::lock_guard guard(receiveLock);
        // Bytes left from an earlier session would otherwise be read as the start of this one's
        // first frame.
        dataBuffer = DM2System::ByteBuffer();
    }
    auto socket = std::make_shared<KCPSocket>("DrakmoorBattle", CONNECTION_ID, clock_);
    {
        // Published before Connect, because reports can arrive before Connect returns and their
        // handlers look the socket up here.
        std::lock_guard guard(socketLock_);
        connection = socket;
    }
    // The range is checked before the cast, which would turn 65537 into port 1.
    const bool started =
        port > 0 && port <= 65535 &&
        socket->Connect(ip, static_cast<std::uint16_t>(port),
                        [this](const KCPSocket::Report& report) { OnReceiveMessage(report); });
    if (!started)
    {
        Close(true, EConnectionError::ConnectionTimeout);
    }
    return true;
}

ConnectionBase& KCPConnection::SetAttribute(std::string_view name, std::int32_t value)
{
    if (const auto socket = CurrentSocket())
    {
        socket->SetAttribute(std::string(name), value);
    }
    return *this;
}

ConnectionBase& KCPConnection::SetAttribute(std::string_view name, float value)
{
    if (const auto socket = CurrentSocket())
    {
        socket->SetAttribute(std::string(name), value);
    }
    return *this;
}

void KCPConnection::DoClose()
{
    std::shared_ptr<KCPSocket> socket;
    std::shared_ptr<KCPSocket> older;
    {
        std::lock_guard guard(socketLock_);
        socket = std::move(connection);
        if (socket)
        {
            // The previously retired socket moves to a local that outlives the guard, so its
            // destructor, which may join, runs with socketLock_ free.
            older = std::move(retired_);
            retired_ = socket;
        }
    }
    if (socket)
    {
        socket->Disconnect();
    }
}

void KCPConnection::DoSend(NetOutMessage& message)
{
    const auto socket = CurrentSocket();
    if (!socket)
    {
        return;
    }
    if (!socket->Send(message.stream.data(), static_cast<std::int32_t>(message.stream.size())))
    {
        // The connection stays open; only this message is lost, and said so.
        HandleException("message of " + std::to_string(message.stream.size()) +
                        " bytes is longer than one battle message may be");
        return;
    }
    NotifyStatus(OnSentHandler);
}

void KCPConnection::Fail(const char* text)
{
    const auto socket = CurrentSocket();
    // Read before Close ends the session. HandshakeAttemptsMax arrives with the status already
    // Disconnect and so counts as connecting; a TimeOut in a running session finds Connected and
    // does not.
    const bool connecting = socket && socket->status() != KCPSocket::Status::Connected;
    HandleException(text, connecting);
    Close(true, EConnectionError::ConnectionTimeout);
}

void KCPConnection::OnReceiveMessage(const KCPSocket::Report& report)
{
    using Type = KCPSocket::MessageType;
    switch (report.type)
    {
        case Type::Connected:
            NotifyStatus(OnConnectedHandler);
            break;
        case Type::Disconnected:
            // The server ended the session: a break, not a silence.
            HandleException("Disconnected");
            Close(true, EConnectionError::ReceiveFailed);
            break;
        case Type::Reconnecting:
        case Type::TimeOut:
            Fail("ConnectionTimeout");
            break;
        case Type::HeartBeatTimeOut:
            Fail("HeartBeatTimeOut");
            break;
        case Type::HandshakeAttemptsMax:
            Fail("Handshake Attempts Max");
            break;
        case Type::Exception:
            if (!report.text.empty())
            {
                BDebug::LogWarning("KCPConnection: " + report.text);
            }
            // A failed send carries a text and becomes ConnectionException; a failed receive
            // carries none and becomes ReceiveFailed.
            Close(true, report.text.empty() ? EConnectionError::ReceiveFailed
                                            : EConnectionError::ConnectionException);
            break;
        case Type::Rtt:
            InputRTT(report.rtt);
            break;
        case Type::Data:
            Receive(report.data, report.length);
            break;
        case Type::Log:
            break;
    }
}

void KCPConnection::Receive(const std::uint8_t* bytes, std::int32_t length)
{
    if (bytes == nullptr || length <= 0)
    {
        return;
    }
    {
        std::lock_guard guard(receiveLock);
        dataBuffer.WriteBytes(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(length)));
        ReceiveMessages(dataBuffer);
    }
    // Raised with receiveLock free: the mutex is not recursive, and a handler that connects again
    // takes it in DoConnect.
    NotifyStatus(OnReceivedHandler);
    std::lock_guard guard(receiveLock);
    dataBuffer.Slice();
}

}  // namespace Drakmoor2::Network
