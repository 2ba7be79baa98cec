#pragma once

#include "net/buffer/ByteBuffer.h"
#include "net/connection/ConnectionBase.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct addrinfo;

namespace Drakmoor2::Network
{

/// The gateway transport over TCP. Each connect starts one socket thread that resolves, connects and
/// receives; received bytes are parsed there and queued for the main thread. Frames are written
/// whole with blocking sends on the thread that runs the send pump.
class TCPAsyncConnection : public ConnectionBase
{
public:
    static constexpr std::int32_t BUF_LEN = 65536;
    /// A send that cannot go on for this long ends the connection instead of stalling its caller.
    static constexpr int kSendTimeoutMs = 5000;
    /// A connect that gets no answer for this long fails as a time-out.
    static constexpr int kConnectTimeoutMs = 15000;
    static constexpr int kConnectPollMs = 50;

    explicit TCPAsyncConnection(NetworkSettings settings = {});
    ~TCPAsyncConnection() override;

    bool Connected() const override;
    bool DoConnect(const std::string& ip, std::int32_t port) override;
    void DoSend(NetOutMessage& message) override;
    void DoClose() override;

protected:
    const char* ClassName() const override { return "TCPAsyncConnection"; }

private:
    class Socket;

    void Run(std::shared_ptr<Socket> socket, std::string host, std::int32_t port, std::uint64_t readOp,
             int family);
    void OnConnect(const std::shared_ptr<Socket>& socket, bool connected, std::uint64_t readOp);
    /// False when the receive loop must end.
    bool OnReceive(long count, int error, std::uint64_t readOp);
    bool ConnectInterruptibly(int fd, const addrinfo& address, std::uint64_t readOp) const;
    std::shared_ptr<Socket> CurrentSocket() const;
    void JoinWorker();

    std::mutex _lockOp;  // the connect and receive completions
    mutable std::mutex socketLock_;
    std::shared_ptr<Socket> m_socket;       // guarded by socketLock_
    std::atomic<std::uint64_t> readOp_{0};  // a completion of another value is stale
    std::atomic<bool> connected_{false};
    std::thread worker_;                   // main thread only
    std::vector<std::uint8_t> recvBuffer;  // worker only
    DM2System::ByteBuffer dataBuffer;      // under _lockOp
};

}  // namespace Drakmoor2::Network
