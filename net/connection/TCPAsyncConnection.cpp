/*
 * Carries one gateway connection over a socket, with connecting and receiving on a worker thread.
 * DoConnect ends the previous worker, takes a new number from readOp_ and starts Run, which
 * resolves the host, tries its addresses, reports through OnConnect and then passes what recv
 * returns to OnReceive. DoClose raises readOp_, so a worker holding an older number finds itself
 * stale and ends. The Socket is shared by the worker, m_socket and a running DoSend, and its
 * descriptor is closed with the last of them.
 */
#include "net/connection/TCPAsyncConnection.h"

#include "core/log/BDebug.h"

#include "net/connection/ServerAddress.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Drakmoor2::Network
{

/// Owns one descriptor; closed when the last user lets go, so a send never writes to a reused number.
class TCPAsyncConnection::Socket
{
public:
    Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket()
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
    }
    // Wakes a recv or send blocked on another thread but leaves the descriptor open, so its number
    // cannot go to a new socket while that thread still uses it.
    void Shutdown() const
    {
        const int handle = fd;
        if (handle >= 0)
        {
            ::shutdown(handle, SHUT_RDWR);
        }
    }
    std::atomic<int> fd{-1};
};

TCPAsyncConnection::TCPAsyncConnection(NetworkSettings settings) : ConnectionBase(std::move(settings)) {}

TCPAsyncConnection::~TCPAsyncConnection()
{
    // Closing first makes the worker stale and wakes its recv; joined without that, it could wait
    // for the peer without end.
    DoClose();
    JoinWorker();
}

bool TCPAsyncConnection::Connected() const
{
    return connected_.load(std::memory_order_acquire);
}

std::shared_ptr<TCPAsyncConnection::Socket> TCPAsyncConnection::CurrentSocket() const
{
    std::lock_guard guard(socketLock_);
    return m_socket;
}

void TCPAsyncConnection::JoinWorker()
{
    // A thread cannot join itself, so on the worker the handle is detached instead; destroying or
    // assigning over a joinable std::thread would end the process.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
    {
        worker_.join();
    }
    else if (worker_.joinable())
    {
        worker_.detach();
    }
}

bool TCPAsyncConnection::DoConnect(const std::string& ip, std::int32_t port)
{
    DoClose();
    // On the main thread this waits until the old worker has ended, so that two workers do not
    // share recvBuffer.
    JoinWorker();
    auto socket = std::make_shared<Socket>();
    {
        std::lock_guard guard(socketLock_);
        // Published before the thread starts, so a DoClose from now on finds this socket to shut
        // down.
        m_socket = socket;
    }
    const std::uint64_t readOp = readOp_.fetch_add(1, std::memory_order_acq_rel) + 1;
    BDebug::Log("TCPAsync-BeginConnect");
    // Asked here, on the thread that starts the connection.
    const ServerAddress chosen = ChooseServerAddress(ip, port);
    const int family = chosen.family == AddressFamily::InterNetworkV6 ? AF_INET6 : AF_INET;
    worker_ = std::thread([this, socket, host = chosen.host, port, readOp, family]
                          { Run(socket, host, port, readOp, family); });
    return true;
}

bool TCPAsyncConnection::ConnectInterruptibly(int fd, const addrinfo& address, std::uint64_t readOp) const
{
    // Non-blocking, so a close on the main thread never waits for a connect that gets no answer.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    bool connected = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
    if (!connected && errno == EINPROGRESS)
    {
        // Waits in slices of 50 ms, at most 300 of them for the 15000 ms, and looks at readOp_
        // between slices, so a close is noticed within about one slice.
        for (int waited = 0; waited < kConnectTimeoutMs && readOp_.load(std::memory_order_acquire) == readOp;
             waited += kConnectPollMs)
        {
            pollfd writable{fd, POLLOUT, 0};
            const int ready = ::poll(&writable, 1, kConnectPollMs);
            if (ready > 0)
            {
                int error = 0;
                socklen_t length = sizeof error;
                // Poll reporting the socket ready only means the connect has finished; SO_ERROR
                // tells whether it worked.
                connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
                break;
            }
            if (ready < 0 && errno != EINTR)
            {
                break;
            }
        }
    }
    ::fcntl(fd, F_SETFL, flags);
    // A connect that succeeded after a close must count as failed, so that Run drops the
    // descriptor.
    return connected && readOp_.load(std::memory_order_acquire) == readOp;
}

void TCPAsyncConnection::Run(std::shared_ptr<Socket> socket, std::string host, std::int32_t port,
                             std::uint64_t readOp, int family)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    bool connected = false;
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0)
    {
        // The chosen family's addresses first; the others after, so a host of only the other family is
        // still reached.
        for (int pass = 0; pass < 2 && !connected && readOp_.load(std::memory_order_acquire) == readOp;
             ++pass)
        {
            for (addrinfo* entry = found; entry != nullptr && !connected; entry = entry->ai_next)
            {
                // Pass 0 skips entries of other families and pass 1 those already tried: with
                // AF_INET6 chosen, IPv4 entries wait for pass 1.
                if ((entry->ai_family == family) != (pass == 0))
                {
                    continue;
                }
                const int fd =
                    ::socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC, entry->ai_protocol);
                if (fd < 0)
                {
                    continue;
                }
                const int on = 1;
                ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                timeval sendTimeout{kSendTimeoutMs / 1000, (kSendTimeoutMs % 1000) * 1000};
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
                // Stored before the number is checked, so that a later close can reach the
                // descriptor through Shutdown and an earlier one is caught by the check.
                socket->fd.store(fd);
                if (readOp_.load(std::memory_order_acquire) != readOp)
                {
                    break;  // closed while resolving
                }
                if (ConnectInterruptibly(fd, *entry, readOp))
                {
                    connected = true;
                }
                else
                {
                    // Cleared because the descriptor is closed here; the Socket destructor would
                    // otherwise close the same number again.
                    socket->fd.store(-1);
                    ::close(fd);
                }
            }
        }
        ::freeaddrinfo(found);
    }
    OnConnect(socket, connected, readOp);
    if (!connected)
    {
        return;
    }
    recvBuffer.resize(BUF_LEN);
    while (true)
    {
        const long count = ::recv(socket->fd.load(), recvBuffer.data(), recvBuffer.size(), 0);
        // Saved at once, as later calls may overwrite errno.
        const int error = count < 0 ? errno : 0;
        if (count < 0 && error == EINTR)
        {
            continue;
        }
        if (!OnReceive(count, error, readOp))
        {
            return;
        }
    }
}

void TCPAsyncConnection::OnConnect(const std::shared_ptr<Socket>& socket, bool connected,
                                   std::uint64_t readOp)
{
    {
        std::lock_guard guard(_lockOp);
        if (readOp_.load(std::memory_order_acquire) != readOp)
        {
            return;
        }
        if (connected)
        {
            // Bytes left from an earlier connection would otherwise be read as the start of this
            // one's first frame.
            dataBuffer = DM2System::ByteBuffer();
            connected_.store(socket->fd.load() >= 0, std::memory_order_release);
        }
    }
    if (!Connected())
    {
        BDebug::Log("OnConnect-Fail", BDebug::DebugColor::yellow);
        // A failed attempt that is still current ends as ConnectionTimeout, whether the lookup, a
        // refusal or the wait was the cause.
        Close(true, EConnectionError::ConnectionTimeout);
        return;
    }
    BDebug::Log("OnConnect-Success", BDebug::DebugColor::green);
    NotifyStatus(OnConnectedHandler);
}

bool TCPAsyncConnection::OnReceive(long count, int error, std::uint64_t readOp)
{
    bool received = false;
    {
        std::lock_guard guard(_lockOp);
        if (readOp_.load(std::memory_order_acquire) != readOp)
        {
            BDebug::Log("OnReceive-IAsyncResult-Diff", BDebug::DebugColor::yellow);
            return false;
        }
        if (!Connected())
        {
            return false;
        }
        if (count < 0)
        {
            BDebug::Log("OnReceive: error != SocketError.Success", BDebug::DebugColor::yellow);
            HandleException(std::strerror(error));
        }
        else if (count == 0)
        {
            // The peer ended the stream: nothing more will come on this socket.
            BDebug::Log("Connection Breaking", BDebug::DebugColor::yellow);
        }
        else
        {
            dataBuffer.WriteBytes(recvBuffer, 0, static_cast<std::int32_t>(count));
            const std::int32_t unread = dataBuffer.ReaderIndex();
            ReceiveMessages(dataBuffer);
            // Only a whole frame keeps the link alive: bytes that complete none prove nothing.
            received = dataBuffer.ReaderIndex() != unread && Connected();
            dataBuffer.Slice();
        }
    }
    // An error and an end of stream both close the connection, and do so after _lockOp has been
    // released.
    if (count <= 0)
    {
        Close(true, EConnectionError::ReceiveFailed);
        return false;
    }
    if (received)
    {
        NotifyStatus(OnReceivedHandler);
    }
    return Connected();
}

void TCPAsyncConnection::DoSend(NetOutMessage& message)
{
    // Its own reference keeps the descriptor open through the loop even if a close drops m_socket
    // meanwhile.
    const auto socket = CurrentSocket();
    if (!Connected() || !socket)
    {
        return;  // dropped unsent
    }
    // A send may take only part of the frame: of 1000 bytes with 600 taken, the next round starts
    // at 600.
    std::size_t written = 0;
    while (written < message.stream.size())
    {
        // MSG_NOSIGNAL turns a broken connection into an error return; the default action of
        // SIGPIPE would end the process.
        const long sent = ::send(socket->fd.load(), message.stream.data() + written,
                                 message.stream.size() - written, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
        {
            continue;
        }
        if (sent <= 0)
        {
            // A frame cut short leaves the stream unreadable for the peer.
            HandleException(std::string("send failed: ") + std::strerror(errno));
            Close(true, EConnectionError::SendFailed);
            return;
        }
        written += static_cast<std::size_t>(sent);
    }
    NotifyStatus(OnSentHandler);
}

void TCPAsyncConnection::DoClose()
{
    BDebug::Log("TCPAsync-Close", BDebug::DebugColor::yellow);
    // Raised before the shutdown, so that a worker woken by it already finds its number stale.
    readOp_.fetch_add(1, std::memory_order_acq_rel);
    connected_.store(false, std::memory_order_release);
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard guard(socketLock_);
        // Taken out under the lock and shut down outside it; a second close finds no socket left
        // to shut down.
        socket = std::move(m_socket);
        m_socket.reset();
    }
    if (socket)
    {
        socket->Shutdown();
    }
}

}  // namespace Drakmoor2::Network
