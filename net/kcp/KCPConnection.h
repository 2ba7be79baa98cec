#pragma once

#include "net/buffer/ByteBuffer.h"
#include "net/connection/ConnectionBase.h"
#include "net/kcp/KCPSocket.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Drakmoor2::Network
{

/// The battle transport: one KCPSocket per connect, whose reports become the base's connection
/// events, errors and round-trip samples, and whose messages feed the frame reader.
/// Threads: DoConnect, SetAttribute and DoClose on the main thread; reports on the socket's threads;
/// DoSend on the thread of the send pump.
class KCPConnection : public ConnectionBase
{
public:
    /// The conversation id every new socket starts with.
    static constexpr std::uint32_t CONNECTION_ID = 10;

    explicit KCPConnection(NetworkSettings settings = {}, KCPSocket::UtcClock clock = {});
    ~KCPConnection() override;

    bool Connected() const override;
    bool DoConnect(const std::string& ip, std::int32_t port) override;
    ConnectionBase& SetAttribute(std::string_view name, std::int32_t value) override;
    ConnectionBase& SetAttribute(std::string_view name, float value) override;
    void DoClose() override;
    void DoSend(NetOutMessage& message) override;
    /// Frames that come before the key exchange ends wait for its keys, unless they are its answers.
    bool HoldsEveryEarlyFrame() const override { return true; }

    /// The socket's report callback.
    void OnReceiveMessage(const KCPSocket::Report& report);
    /// Received message bytes: framed, dispatched, and the unread rest kept.
    void Receive(const std::uint8_t* bytes, std::int32_t length);

protected:
    const char* ClassName() const override { return "KCPConnection"; }

private:
    std::shared_ptr<KCPSocket> CurrentSocket() const;
    void Fail(const char* text);

    KCPSocket::UtcClock clock_;
    mutable std::mutex socketLock_;
    std::shared_ptr<KCPSocket> connection;  // guarded by socketLock_
    // The socket a close dropped: kept until the next connect or the end of this object, because the
    // close may run on that socket's own thread, which must not outlive this object.
    std::shared_ptr<KCPSocket> retired_;  // guarded by socketLock_
    std::mutex receiveLock;               // the frame reader's buffer
    DM2System::ByteBuffer dataBuffer;     // under receiveLock
};

}  // namespace Drakmoor2::Network
