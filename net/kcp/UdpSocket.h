#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>

namespace KcpProject
{

/// An IPv4 or IPv6 socket address with value comparison.
struct UdpAddress
{
    sockaddr_storage storage{};
    socklen_t length = 0;

    /// Resolves a numeric or named host; none when it cannot be resolved.
    /// The address of the `family` wanted (AF_INET or AF_INET6) when the host has one, else its first.
    static std::optional<UdpAddress> Resolve(const std::string& host, std::uint16_t port,
                                             int family = AF_INET);
    int Family() const { return storage.ss_family; }
    std::uint16_t Port() const;
    std::string Text() const;
    friend bool operator==(const UdpAddress& a, const UdpAddress& b);
    friend bool operator<(const UdpAddress& a, const UdpAddress& b);
};

/// A non-blocking UDP socket; every failure is a return value, never an exception.
class UdpSocket
{
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    /// Opens a socket of the family, with 32 KiB buffers; false on failure.
    bool Open(int family);
    /// Binds to the address (port 0 picks one).
    bool Bind(const UdpAddress& address);
    /// Fixes the peer so that Send and Receive talk to it only.
    bool Connect(const UdpAddress& address);
    bool IsOpen() const { return fd_ >= 0; }
    bool IsConnected() const { return fd_ >= 0 && connected_; }
    std::optional<UdpAddress> LocalAddress() const;
    void Close();

    /// True when the whole datagram went out.
    bool Send(const std::uint8_t* data, std::size_t length);
    bool SendTo(const std::uint8_t* data, std::size_t length, const UdpAddress& to);
    /// Waits up to timeoutMs for a datagram: its size, 0 when none came, -1 on a socket error.
    int Receive(std::uint8_t* buffer, std::size_t capacity, int timeoutMs, UdpAddress* from = nullptr);

private:
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace KcpProject
