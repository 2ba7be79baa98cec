/*
 * Pings one server and records when each ping went out and was answered. Check sends a ping once
 * the interval has passed, Receive sorts a datagram into a pong to record or a ping to answer, and
 * getPingList hands out the record. The record is pingList plus its index orderOf_, both touched
 * only under pingLock. A datagram carries conv, a command byte and the ping number.
 */
#include "net/probe/PingPongConnection.h"

#include "net/probe/PingPongSocket.h"

namespace Drakmoor2::Network
{

namespace
{

void Put32(std::uint8_t* out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        out[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::uint32_t Get32(const std::uint8_t* in)
{
    return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
           (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

}  // namespace

// A port out of range or a failed lookup leaves remote_ empty, and the connection then sends
// nothing. Resolve reads host_ because host has been moved from, so host_ has to be declared
// before remote_.
PingPongConnection::PingPongConnection(PingPongSocket& socket, std::string host, std::int32_t port)
    : connection_(socket),
      host_(std::move(host)),
      port_(port),
      remote_(port > 0 && port <= 65535
                  ? KcpProject::UdpAddress::Resolve(host_, static_cast<std::uint16_t>(port))
                  : std::nullopt)
{
}

void PingPongConnection::SetAttribute(const std::string& name, float seconds)
{
    if (name == "PingInterval")
    {
        // Kept in milliseconds: 2.0 s becomes 2000. Other attribute names are ignored.
        sendPingInterval = static_cast<std::int64_t>(static_cast<double>(seconds) * 1000.0);
    }
}

void PingPongConnection::Check(std::int64_t now)
{
    currentTimeStamp = now;
    if (!remote_ || now - sendPingTime < sendPingInterval.load())
    {
        return;
    }
    // Counts from the actual send, not the due time: with an interval of 2000, a ping at 2300 puts
    // the next at 4300 or later.
    sendPingTime = now;
    SendPing(now);
}

void PingPongConnection::SendPing(std::int64_t now)
{
    // Numbers run through the int32 range and start again at 0.
    m_sentPingNumber = m_sentPingNumber >= 0x7FFFFFFFu ? 0 : m_sentPingNumber + 1;
    std::uint8_t datagram[kDatagramSize];
    Put32(datagram, conv);
    datagram[4] = IPING_CMD_PING;
    Put32(datagram + 5, m_sentPingNumber);
    {
        // Recorded before it goes out: a failed send still counts as a lost ping.
        std::lock_guard guard(pingLock);
        // Once the numbers have wrapped, this one may still belong to an old ping. Its entry goes,
        // so a pong can match only the newest ping of that number.
        auto old = orderOf_.find(m_sentPingNumber);
        if (old != orderOf_.end())
        {
            pingList.erase(old->second);
        }
        // pingList is keyed by a running order instead of the number, so pings sent after a wrap
        // still get higher keys than earlier ones.
        orderOf_[m_sentPingNumber] = nextOrder_;
        pingList[nextOrder_++] = Info::PingInfo{static_cast<std::int32_t>(m_sentPingNumber), now, 0};
    }
    connection_.SendCmd(datagram, kDatagramSize, *remote_);
}

void PingPongConnection::SendPong(std::uint32_t number)
{
    if (!remote_)
    {
        return;
    }
    std::uint8_t datagram[kDatagramSize];
    Put32(datagram, conv);
    datagram[4] = IPING_CMD_PONG;
    Put32(datagram + 5, number);
    connection_.SendCmd(datagram, kDatagramSize, *remote_);
}

void PingPongConnection::Receive(const std::uint8_t* data, std::int32_t offset, std::int32_t bytes,
                                 std::int64_t now)
{
    // The length test stands before Get32, so a datagram too short for a number is dropped unread.
    if (data == nullptr || offset < 0 || bytes < IPING_OVERHEAD + 4 || Get32(data + offset) != conv)
    {
        return;
    }
    const std::uint8_t cmd = data[offset + 4];
    const std::uint32_t number = Get32(data + offset + IPING_OVERHEAD);
    if (cmd == IPING_CMD_PONG)
    {
        ReceivedPong(number, now);
    }
    else if (cmd == IPING_CMD_PING)
    {
        // The number goes back unchanged, so the sender can match the pong to its ping.
        SendPong(number);
    }
}

void PingPongConnection::ReceivedPong(std::uint32_t number, std::int64_t now)
{
    std::lock_guard guard(pingLock);
    auto order = orderOf_.find(number);
    if (order == orderOf_.end())
    {
        return;
    }
    Info::PingInfo& entry = pingList[order->second];
    // Only the first pong counts; a duplicate would otherwise overwrite the time and lengthen the
    // measured latency.
    if (static_cast<std::uint32_t>(entry.num) == number && entry.pong == 0)
    {
        entry.pong = now;
    }
}

std::vector<Info::PingInfo> PingPongConnection::getPingList() const
{
    // The caller gets a snapshot taken under the lock; pongs that arrive later do not change it.
    std::lock_guard guard(pingLock);
    std::vector<Info::PingInfo> list;
    list.reserve(pingList.size());
    for (const auto& [order, info] : pingList)
    {
        list.push_back(info);
    }
    return list;
}

}  // namespace Drakmoor2::Network
