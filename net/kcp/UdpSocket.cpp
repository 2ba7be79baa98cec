/*
 * Wraps the system's datagram socket calls and the addresses they use. Resolve turns a host and
 * port into a UdpAddress, which Bind, Connect and SendTo pass to the system and which Receive
 * fills with the sender. Open has to succeed before the other socket calls can, since they check
 * the descriptor first. Close resets that descriptor, and both Open and the destructor go through
 * it.
 */
#include "net/kcp/UdpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <tuple>

namespace KcpProject
{

std::optional<UdpAddress> UdpAddress::Resolve(const std::string& host, std::uint16_t port, int family)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
    {
        return std::nullopt;
    }
    // The family wanted unless the host only has addresses of the other.
    const addrinfo* pick = found;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next)
    {
        if (a->ai_family == family)
        {
            pick = a;
            break;
        }
    }
    UdpAddress address;
    // Copied before freeaddrinfo, which releases the list that pick points into.
    std::memcpy(&address.storage, pick->ai_addr, pick->ai_addrlen);
    address.length = pick->ai_addrlen;
    freeaddrinfo(found);
    return address;
}

std::uint16_t UdpAddress::Port() const
{
    if (storage.ss_family == AF_INET6)
    {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
    }
    return ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
}

std::string UdpAddress::Text() const
{
    // Stays an empty string if inet_ntop fails. The port is not part of the text.
    char text[INET6_ADDRSTRLEN] = {};
    if (storage.ss_family == AF_INET6)
    {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_addr, text, sizeof text);
    }
    else
    {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&storage)->sin_addr, text, sizeof text);
    }
    return text;
}

// Equality follows from the ordering: family, address and port count, while the length and an IPv6
// scope or flow label do not.
bool operator==(const UdpAddress& a, const UdpAddress& b)
{
    return !(a < b) && !(b < a);
}

bool operator<(const UdpAddress& a, const UdpAddress& b)
{
    if (a.storage.ss_family != b.storage.ss_family)
    {
        return a.storage.ss_family < b.storage.ss_family;
    }
    if (a.storage.ss_family == AF_INET6)
    {
        const auto* x = reinterpret_cast<const sockaddr_in6*>(&a.storage);
        const auto* y = reinterpret_cast<const sockaddr_in6*>(&b.storage);
        // The address bytes lie in network order, highest first, so memcmp gives numeric order.
        const int c = std::memcmp(&x->sin6_addr, &y->sin6_addr, sizeof x->sin6_addr);
        return c != 0 ? c < 0 : ntohs(x->sin6_port) < ntohs(y->sin6_port);
    }
    const auto* x = reinterpret_cast<const sockaddr_in*>(&a.storage);
    const auto* y = reinterpret_cast<const sockaddr_in*>(&b.storage);
    return std::tuple(ntohl(x->sin_addr.s_addr), ntohs(x->sin_port)) <
           std::tuple(ntohl(y->sin_addr.s_addr), ntohs(y->sin_port));
}

UdpSocket::~UdpSocket()
{
    Close();
}

bool UdpSocket::Open(int family)
{
    // Without this, a second Open would leak the first descriptor.
    Close();
    fd_ = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
    {
        return false;
    }
    // The buffer sizes are only a request: Open still succeeds when the system refuses them.
    const int size = 32768;
    setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    return true;
}

bool UdpSocket::Bind(const UdpAddress& address)
{
    return fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0;
}

bool UdpSocket::Connect(const UdpAddress& address)
{
    connected_ =
        fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0;
    return connected_;
}

std::optional<UdpAddress> UdpSocket::LocalAddress() const
{
    UdpAddress address;
    // getsockname reads the length as the room available and writes back the size used. After a
    // bind to port 0 the result carries the port the system picked.
    address.length = sizeof address.storage;
    if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address.storage), &address.length) != 0)
    {
        return std::nullopt;
    }
    return address;
}

void UdpSocket::Close()
{
    if (fd_ >= 0)
    {
        ::close(fd_);
    }
    // Makes a repeated Close do nothing; otherwise it could close a descriptor number the system
    // has since given to something else.
    fd_ = -1;
    connected_ = false;
}

bool UdpSocket::Send(const std::uint8_t* data, std::size_t length)
{
    // The socket does not block, so a full send buffer shows up as false instead of a wait.
    return fd_ >= 0 && ::send(fd_, data, length, 0) == static_cast<ssize_t>(length);
}

bool UdpSocket::SendTo(const std::uint8_t* data, std::size_t length, const UdpAddress& to)
{
    return fd_ >= 0 && ::sendto(fd_, data, length, 0, reinterpret_cast<const sockaddr*>(&to.storage),
                                to.length) == static_cast<ssize_t>(length);
}

int UdpSocket::Receive(std::uint8_t* buffer, std::size_t capacity, int timeoutMs, UdpAddress* from)
{
    if (fd_ < 0)
    {
        return -1;
    }
    pollfd waiting{fd_, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, timeoutMs);
    if (ready <= 0)
    {
        // A signal can cut the wait short and reads as no datagram, so 0 does not prove that
        // timeoutMs has passed.
        return ready < 0 && errno != EINTR ? -1 : 0;
    }
    UdpAddress sender;
    sender.length = sizeof sender.storage;
    // A datagram longer than capacity is cut to fit and its rest is lost. An empty datagram gives
    // 0, the same as none.
    const ssize_t n =
        ::recvfrom(fd_, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&sender.storage), &sender.length);
    if (n < 0)
    {
        // A refused port (ICMP) on a connected socket is a real error; a spurious wake-up is not.
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    }
    if (from != nullptr)
    {
        *from = sender;
    }
    return static_cast<int>(n);
}

}  // namespace KcpProject
