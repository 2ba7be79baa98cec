/*
 * Runs a loopback TCP server on one background thread and moves bytes between the socket and a
 * SessionPeer, which turns received bytes into answers. Run accepts a client and stays in Serve
 * until that connection ends, so further clients wait in the listen backlog. Test threads never
 * touch the client socket: they queue bytes or set flags, and the serving loop picks these up
 * between short polls. Write alone decides how the outgoing bytes are cut or joined.
 */
#include "tests/peers/gateway/GatewayPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <stdexcept>

namespace dm::tests::peers
{

GatewayPeer::GatewayPeer(GatewayPeerOptions options)
    : options_(options),
      session_(SessionPeerOptions{.clientSendNid = options.clientSendNid,
                                  .clientReceiveNid = options.clientReceiveNid,
                                  .step2Entries = options.step2Entries,
                                  .silent = options.silent})
{
    const int family = options_.ipv6 ? AF_INET6 : AF_INET;
    listenFd_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
    {
        throw std::runtime_error("peer socket");
    }
    // Zeroed, so the port stays 0 and the system picks a free one; getsockname then reads back
    // which. The storage type is large enough for either address family.
    sockaddr_storage address{};
    socklen_t length = 0;
    if (options_.ipv6)
    {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_addr = in6addr_loopback;
        length = sizeof(sockaddr_in6);
    }
    else
    {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof(sockaddr_in);
    }
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listenFd_, 4) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        ::close(listenFd_);
        // The destructor does not run for an object whose constructor throws, so the socket had to
        // be closed by hand first.
        throw std::runtime_error("peer bind");
    }
    port_ = ntohs(options_.ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    // Started last, in the body: the flags, lock and queue are declared after thread_ and are only
    // initialised once the body is reached.
    thread_ = std::thread([this] { Run(); });
}

GatewayPeer::~GatewayPeer()
{
    // The flag must be set before the join, or Run would never return; the listening socket is
    // closed only after the thread has stopped using it.
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
}

void GatewayPeer::SetScript(Script script)
{
    session_.SetScript(std::move(script));
}

void GatewayPeer::Push(Raw message)
{
    session_.Push(std::move(message));
}

void GatewayPeer::SendBytes(std::vector<std::uint8_t> bytes)
{
    // Called from a test thread while Serve drains the queue on its own. Bytes queued with no
    // client connected wait for the next one.
    std::lock_guard guard(lock_);
    inject_.push_back(std::move(bytes));
}

void GatewayPeer::SendUnderWrongKey(Raw message)
{
    session_.SendUnderWrongKey(std::move(message));
}

void GatewayPeer::DropConnection()
{
    drop_ = true;
}

void GatewayPeer::Run()
{
    while (!stop_)
    {
        pollfd waiting{listenFd_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stop_ even when nobody connects.
        if (::poll(&waiting, 1, 20) <= 0)
        {
            continue;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
        {
            continue;
        }
        // A drop requested for an earlier connection would otherwise end this one before it is
        // served.
        drop_ = false;
        Serve(fd);
        ::close(fd);
    }
}

void GatewayPeer::Write(int fd, const std::vector<std::vector<std::uint8_t>>& frames) const
{
    std::vector<std::vector<std::uint8_t>> writes;
    if (options_.coalesce && !frames.empty())
    {
        writes.emplace_back();
        for (const auto& frame : frames)
        {
            writes.back().insert(writes.back().end(), frame.begin(), frame.end());
        }
    }
    else
    {
        writes = frames;
    }
    for (const auto& bytes : writes)
    {
        // With splitEvery 4, a 10-byte buffer goes out as 4, 4 and 2. Joining happens first, so
        // with both options set the cuts may fall across frame borders.
        const std::size_t piece = options_.splitEvery == 0 ? bytes.size() : options_.splitEvery;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
        {
            const std::size_t length = std::min(piece, bytes.size() - at);
            // MSG_NOSIGNAL turns a write to a closed client into an error instead of a SIGPIPE
            // that would kill the test process. A short send also abandons the remaining frames.
            if (::send(fd, bytes.data() + at, length, MSG_NOSIGNAL) != static_cast<long>(length))
            {
                return;
            }
            if (options_.splitEvery != 0)
            {
                // The pause gives the client time to read each piece separately.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }
}

void GatewayPeer::Serve(int fd)
{
    // Local to the call, so each connection begins its key exchange from nothing.
    SessionPeer::Session session;
    std::vector<std::uint8_t> chunk(65536);
    while (!stop_ && !drop_)
    {
        std::vector<std::vector<std::uint8_t>> out;
        {
            // Held only while the queue is emptied; writing may sleep between pieces and would
            // block SendBytes.
            std::lock_guard guard(lock_);
            while (!inject_.empty())
            {
                out.push_back(std::move(inject_.front()));
                inject_.pop_front();
            }
        }
        session_.TakeDue(session, out);
        Write(fd, out);
        pollfd waiting{fd, POLLIN, 0};
        // Waiting at most 10 ms keeps queued bytes, pushes and the two flags from being held up by
        // a quiet client.
        if (::poll(&waiting, 1, 10) <= 0)
        {
            continue;
        }
        const long count = ::recv(fd, chunk.data(), chunk.size(), 0);
        // 0 means the client closed its side, a negative count is an error; both end the
        // connection.
        if (count <= 0)
        {
            return;
        }
        // These frames were already written above and would be sent twice.
        out.clear();
        if (!session_.Feed(session, std::span(chunk.data(), static_cast<std::size_t>(count)), out))
        {
            return;
        }
        Write(fd, out);
    }
}

}  // namespace dm::tests::peers
