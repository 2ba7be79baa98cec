/*
 * Runs a KCP session over one UDP socket on a thread of its own. Connect resolves the address,
 * builds the control block, sends the first handshake and starts Loop, whose passes run the
 * timers, update the control block, hand out finished messages and read waiting datagrams.
 * Commands come back through OnCmd and messages through TakeOutMessages; both reach the owner
 * through Report, while outgoing bytes leave through SendRaw. The flags m_status and released
 * steer the thread: other threads set them, and Loop sees them, ends and closes the socket.
 */
#include "net/kcp/KCPSocket.h"

#include "core/time/TimeTool.h"

#include "net/connection/ServerAddress.h"
#include "net/kcp/KCP.h"
#include "net/kcp/UdpSocket.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace Drakmoor2::Network
{

using KcpProject::KCP;

// The session state, owned jointly by the KCPSocket and the running thread's lambda, so that a
// detached thread can finish after the KCPSocket is gone. The control block's callbacks hold weak
// pointers instead, because this object owns the control block and strong ones would form a cycle
// that keeps both alive.
struct KCPSocket::Impl : std::enable_shared_from_this<KCPSocket::Impl>
{
    Impl(std::string identifier, std::uint32_t conv, UtcClock clock)
        : m_identifier(std::move(identifier)), m_conv(conv), clock_(std::move(clock))
    {
        // Calling an empty std::function throws, so a missing clock is replaced before Now can use
        // it.
        if (!clock_)
        {
            clock_ = &Drakmoor2::Tools::TimeTool::UtcNowStampMillisec;
        }
        recvBuffer.resize(BUF_LEN);
        socketBuffer.resize(BUF_LEN);
    }

    std::int64_t Now() const { return clock_(); }

    void Report(MessageType type, std::string text = {}, const std::uint8_t* data = nullptr,
                std::int32_t length = 0, std::int32_t rtt = 0)
    {
        // Called without the lock so that a report may close or send on this socket.
        OnReceiveMessage target;
        {
            std::lock_guard guard(reportLock);
            // Working on a copy lets a report already under way finish after the destructor clears
            // the member; on the loop's thread, the destructor's join waits for it.
            target = report;
        }
        if (target)
        {
            KCPSocket::Report r;
            r.type = type;
            r.data = data;
            r.length = length;
            r.rtt = rtt;
            r.text = std::move(text);
            target(r);
        }
    }

    // Sends one datagram; a failure releases the socket and reports it.
    void SendRaw(const std::uint8_t* bytes, std::size_t length)
    {
        bool failed = false;
        {
            // Shared, so senders do not block one another, yet Loop's exclusive lock cannot close
            // the socket in the middle of a send.
            std::shared_lock guard(socketLock);
            if (!socket.IsConnected() || released.load())
            {
                return;
            }
            // Only noted here and handled once the guard is gone: the callback may call status(),
            // which takes socketLock again, and a thread may not lock a shared_mutex twice.
            failed = !socket.Send(bytes, length);
        }
        if (failed)
        {
            // Released before the report, so the callback already finds the status Disconnect.
            Release();
            Report(MessageType::Exception, "send failed");
        }
    }

    // Builds a command on the stack and hands it straight to the socket, past the control block's
    // send queue. Nothing here repeats a lost one; for the handshake, CheckHandshake does that.
    // The number matters to PING and PONG alone.
    void SendCmd(std::uint8_t cmd, std::uint8_t number = 0)
    {
        std::uint8_t buffer[32];
        int length = 0;
        if (cmd == KCP::IKCP_CMD_PING)
        {
            kcp->CreatPing(number, buffer, length);
        }
        else if (cmd == KCP::IKCP_CMD_PONG)
        {
            kcp->CreatPong(number, buffer, length);
        }
        else
        {
            kcp->CreatCmd(cmd, buffer, length);
        }
        SendRaw(buffer, static_cast<std::size_t>(length));
    }

    void SendHandshake()
    {
        Report(MessageType::Log, "SendHandshake");
        // Counted and stamped before it leaves, so an answer never races the bookkeeping.
        m_status = Status::Connecting;
        ++handshakeAttempts;
        lastHandshakeSendTime = Now();
        SendCmd(KCP::IKCP_CMD_CONNECT);
    }

    void SendPing(std::int64_t t)
    {
        Report(MessageType::Log, "SendPing");
        // Eight bits wide, so the number after 255 is 0.
        const std::uint8_t number = ++SentPingNumber;
        {
            std::lock_guard guard(pingLock);
            // Ping 37 takes slot 7 and overwrites ping 27; the stored number lets OnCmd ignore a
            // late pong for 27.
            Info::PingInfo& entry = pingList[number % PING_LIST_MAX_COUNT];
            entry.num = number;
            entry.ping = t;
            // Zero marks a ping that has no answer yet.
            entry.pong = 0;
        }
        SendCmd(KCP::IKCP_CMD_PING, number);
    }

    // Runs three independent timers: the heartbeat and its answer, the overall silence limit, and
    // the ping. The send stamps start at zero, so with a UTC clock the first call sends a
    // heartbeat and a ping at once.
    void CheckTimeOut()
    {
        const std::int64_t now = Now();
        currentTimeStamp = now;
        if (now - ts_heartbeat_send >= kHeartbeatInterval)
        {
            ts_heartbeat_send = now;
            // Zero means no wait is running; the wait for an answer then starts with this
            // heartbeat.
            if (ts_heartbeat_receive == 0)
            {
                ts_heartbeat_receive = now;
            }
            kcp->SendHeartbeat();
            Report(MessageType::Log, "SendHeartbeat");
        }
        if (ts_heartbeat_receive != 0 && now - ts_heartbeat_receive >= kHeartbeatTimeout)
        {
            // Cleared so that one silence is not reported on every pass. The next heartbeat starts
            // a new wait, so another report needs a further 10000 ms without an answer.
            ts_heartbeat_receive = 0;
            Report(MessageType::HeartBeatTimeOut);
        }
        // lastReceiveTime moves on pongs and on the connect answer, not on data. With the
        // defaults, a ping every 30000 ms against a limit of 120000 allows about four lost pings;
        // a PingInterval at or above ConnectionTimeout would time out a healthy session.
        if (now - lastReceiveTime >= timeout)
        {
            lastReceiveTime = now;
            Report(MessageType::TimeOut);
            return;
        }
        if (now - sendPingTime >= sendPingInterval)
        {
            sendPingTime = now;
            SendPing(now);
        }
    }

    // Repeats the current handshake step once per interval until the attempts are used up. With
    // the defaults, Connect sends the first CONNECT, four more follow 1000 ms apart, and the
    // session is given up about 5000 ms after the first. The time test comes first so that the
    // last attempt also gets its full interval to be answered.
    void CheckHandshake()
    {
        const std::int64_t now = Now();
        if (now - lastHandshakeSendTime < resendHandshakeInterval)
        {
            return;
        }
        if (handshakeAttempts < maximumHandshakeAttempts)
        {
            if (m_status == Status::Connecting)
            {
                SendHandshake();
            }
            else if (m_status == Status::ReceivedConnecting)
            {
                ++handshakeAttempts;
                lastHandshakeSendTime = now;
                SendCmd(KCP::IKCP_CMD_CONNECTED);
            }
            return;
        }
        // Disconnected before the report, so a callback that asks for the status sees the session
        // as ended.
        DoDisconnect();
        Report(MessageType::HandshakeAttemptsMax);
    }

    void DoDisconnect()
    {
        m_status = Status::Disconnect;
        if (kcp)
        {
            SendCmd(KCP::IKCP_CMD_DISCONNECT);
        }
    }

    void OnCmd(const KcpProject::KcpCommand& c)
    {
        const std::uint8_t* payload = c.data != nullptr ? c.data + c.offset : nullptr;
        switch (c.cmd)
        {
            case KCP::IKCP_CMD_PING:
                // The length is tested before the payload is read, since the payload may be null
                // or empty.
                if (c.length >= 1)
                {
                    SendCmd(KCP::IKCP_CMD_PONG, payload[0]);
                }
                break;
            case KCP::IKCP_CMD_PONG:
                if (c.length >= 1)
                {
                    lastReceiveTime = Now();
                    std::lock_guard guard(pingLock);
                    auto it = pingList.find(payload[0] % PING_LIST_MAX_COUNT);
                    // Numbers ten apart share a slot, so the full number must match as well.
                    if (it != pingList.end() && it->second.num == payload[0])
                    {
                        it->second.pong = Now();
                    }
                }
                break;
            case KCP::IKCP_CMD_CONNECT:
                // A repeated CONNECT is answered again, but the status moves on just the first
                // time. While this side is Connecting, the peer's CONNECT is ignored.
                if (m_status == Status::Start || m_status == Status::ReceivedConnecting)
                {
                    SendCmd(KCP::IKCP_CMD_CONNECT_RESPONSE);
                    if (m_status == Status::Start)
                    {
                        m_status = Status::ReceivedConnecting;
                    }
                }
                break;
            case KCP::IKCP_CMD_CONNECT_RESPONSE:
                OnConnectResponse(payload, c.length);
                break;
            case KCP::IKCP_CMD_DISCONNECT:
                SendCmd(KCP::IKCP_CMD_DISCONNECT);
                // m_status is not changed here; ending the session is left to whoever receives the
                // report.
                Report(MessageType::Disconnected);
                break;
            case KCP::IKCP_CMD_HEARTBEAT_ACK:
                // Feeds the heartbeat timer alone; the overall silence limit is not extended by
                // it.
                ts_heartbeat_receive = Now();
                break;
            case KCP::IKCP_CMD_RTT:
                Report(MessageType::Rtt, {}, nullptr, 0, c.rtt);
                break;
            default:
                break;
        }
    }

    // Joins the session under the id the server chose. A repeated answer while Connected skips the
    // join and just gets CONNECTED sent again, in case the earlier one was lost.
    void OnConnectResponse(const std::uint8_t* payload, std::uint32_t length)
    {
        const Status status = m_status;
        if (status != Status::Connecting && status != Status::Connected)
        {
            return;
        }
        if (status == Status::Connecting)
        {
            // Without the 4-byte id the session cannot be joined; wait for a well-formed answer.
            if (length < 4)
            {
                return;
            }
            // Lowest byte first: 2A 01 00 00 gives 42 + 256 = 298.
            const std::uint32_t conv = static_cast<std::uint32_t>(payload[0]) |
                                       (static_cast<std::uint32_t>(payload[1]) << 8) |
                                       (static_cast<std::uint32_t>(payload[2]) << 16) |
                                       (static_cast<std::uint32_t>(payload[3]) << 24);
            Report(MessageType::Log, "Connected");
            // Set before CheckTimeOut, whose heartbeat and ping are the first traffic of the
            // joined session.
            kcp->SetConv(conv);
            // Stamped afresh, or the time spent on the handshake would count against a short
            // ConnectionTimeout in the next call.
            lastReceiveTime = Now();
            CheckTimeOut();
            // Must precede the report: Send drops its bytes unless the status is Connected, and
            // the callback may send at once.
            m_status = Status::Connected;
            Report(MessageType::Connected);
        }
        ++handshakeAttempts;
        lastHandshakeSendTime = Now();
        SendCmd(KCP::IKCP_CMD_CONNECTED);
    }

    void TakeOutMessages()
    {
        for (int size; kcp && (size = kcp->PeekSize()) >= 1;)
        {
            // The buffer is kept larger than the message and does not shrink. A 40000-byte message
            // against the initial 32768 grows it to 40000 + 32768 + 4096 = 76864.
            if (static_cast<std::size_t>(size) >= recvBuffer.size())
            {
                recvBuffer.resize(static_cast<std::size_t>(size) + recvBuffer.size() + EXPAND_LEN);
            }
            const int n = kcp->Recv(recvBuffer.data(), 0, static_cast<int>(recvBuffer.size()));
            if (n <= 0)
            {
                break;
            }
            // The same buffer takes the next message, so a receiver that needs the bytes later
            // must copy them during the callback.
            Report(MessageType::Data, {}, recvBuffer.data(), n);
        }
    }

    void Receive()
    {
        // What is waiting, then back to the timers and the reader, so that a steady stream cannot fill the
        // receive window before messages are taken out; the first wait is the loop's 5 ms.
        constexpr int kDatagramsPerPass = 32;
        for (int wait = 5, taken = 0; taken < kDatagramsPerPass; wait = 0, ++taken)
        {
            const int n = socket.Receive(socketBuffer.data(), socketBuffer.size(), wait);
            if (n == 0)
            {
                return;
            }
            if (n < 0)
            {
                Release();
                Report(MessageType::Exception);
                return;
            }
            kcp->Input(socketBuffer.data(), 0, n, true, true);
        }
    }

    void Loop()
    {
        pthread_setname_np(pthread_self(), "KCP");
        while (m_status != Status::Disconnect && !released.load())
        {
            if (m_status == Status::Connected)
            {
                CheckTimeOut();
            }
            // The status is read again because a report raised by CheckTimeOut may have ended the
            // session.
            if (m_status != Status::Connected && m_status != Status::Disconnect)
            {
                CheckHandshake();
            }
            kcp->Update();
            TakeOutMessages();
            // Comes last: its wait for the first datagram paces the loop, which would otherwise
            // spin. What it reads is handed out on the next pass.
            Receive();
        }
        Release();
        // The exclusive lock waits for sends in progress; later ones find released set and return.
        std::unique_lock guard(socketLock);
        socket.Close();
    }

    // Sets flags and nothing else, so any thread may call it, even inside a report; the socket
    // itself is closed by Loop.
    void Release()
    {
        released = true;
        m_status = Status::Disconnect;
    }

    const std::string m_identifier;
    const std::uint32_t m_conv;
    UtcClock clock_;
    std::mutex reportLock;
    OnReceiveMessage report;
    mutable std::shared_mutex socketLock;
    KcpProject::UdpSocket socket;
    // Made once in Connect before the thread starts, and not replaced afterwards.
    std::unique_ptr<KCP> kcp;
    std::vector<std::uint8_t> recvBuffer;
    std::vector<std::uint8_t> socketBuffer;
    std::thread threadLoop;
    // Stops SendRaw as well as the loop, whereas status Disconnect alone still lets a last command
    // out.
    std::atomic<bool> released{false};
    std::atomic<std::int64_t> lastReceiveTime{0};
    std::atomic<std::int64_t> lastHandshakeSendTime{0};
    std::atomic<std::int64_t> sendPingTime{0};
    std::atomic<std::int64_t> currentTimeStamp{0};
    std::atomic<std::int32_t> handshakeAttempts{0};
    std::atomic<std::int64_t> ts_heartbeat_send{0};
    // Time of the last heartbeat answer or the start of the wait for one; zero when no wait is
    // running.
    std::atomic<std::int64_t> ts_heartbeat_receive{0};
    // This and the next two settings are in milliseconds; being atomic, they can be changed while
    // the loop runs.
    std::atomic<std::int64_t> sendPingInterval{30000};
    std::atomic<std::int64_t> timeout{120000};
    std::atomic<std::int64_t> resendHandshakeInterval{1000};
    std::atomic<std::int32_t> maximumHandshakeAttempts{5};
    mutable std::mutex pingLock;
    // Guarded by pingLock; keys run from 0 to 9, so it holds at most ten entries.
    std::map<std::int32_t, Info::PingInfo> pingList;
    // Starts as Disconnect, so Send and Disconnect do nothing before Connect.
    std::atomic<Status> m_status{Status::Disconnect};
    std::atomic<std::uint8_t> SentPingNumber{0};
};

KCPSocket::KCPSocket(std::string identifier, std::uint32_t conv, UtcClock clock)
    : impl_(std::make_shared<Impl>(std::move(identifier), conv, std::move(clock)))
{
}

KCPSocket::~KCPSocket()
{
    {
        std::lock_guard guard(impl_->reportLock);
        // Cleared before the release, so reports that start from here on reach nobody.
        impl_->report = nullptr;
    }
    impl_->Release();
    if (impl_->threadLoop.joinable())
    {
        // True when a report's callback drops the last reference to this socket; a thread that
        // joins itself gets an exception.
        if (impl_->threadLoop.get_id() == std::this_thread::get_id())
        {
            impl_->threadLoop.detach();  // the thread holds the state alive until it ends
        }
        else
        {
            impl_->threadLoop.join();
        }
    }
}

bool KCPSocket::Connect(const std::string& ip, std::uint16_t port, OnReceiveMessage callback)
{
    Impl& s = *impl_;
    // Stays true after the loop has ended, until the destructor joins it, so another session needs
    // a new KCPSocket.
    if (s.threadLoop.joinable())
    {
        return false;  // one session per socket
    }
    s.lastReceiveTime = s.Now();
    {
        std::lock_guard guard(s.reportLock);
        // Set before the handshake, which already reports from the calling thread.
        s.report = std::move(callback);
    }
    // The platform's say on the address, asked on the thread that starts the session.
    const Drakmoor2::Network::ServerAddress chosen = Drakmoor2::Network::ChooseServerAddress(ip, port);
    const auto address = KcpProject::UdpAddress::Resolve(
        chosen.host, port,
        chosen.family == Drakmoor2::Network::AddressFamily::InterNetworkV6 ? AF_INET6 : AF_INET);
    // Evaluated left to right, stopping at the first failure, so Open and Connect do not run on an
    // unresolved address.
    if (!address || !s.socket.Open(address->Family()) || !s.socket.Connect(*address))
    {
        s.socket.Close();
        return false;
    }
    std::weak_ptr<Impl> weak = impl_;
    s.kcp = std::make_unique<KCP>(
        s.m_conv,
        [weak](const std::uint8_t* data, std::int32_t length)
        {
            if (auto self = weak.lock())
            {
                self->SendRaw(data, static_cast<std::size_t>(length));
            }
        },
        [weak](const KcpProject::KcpCommand& c)
        {
            if (auto self = weak.lock())
            {
                self->OnCmd(c);
            }
        });
    s.kcp->NoDelay(1, 20, 2, 1);
    s.kcp->SetMtu(1400);
    // Must leave Disconnect before the thread starts, or Loop would end at its first test.
    s.m_status = Status::Start;
    // Sent before the thread exists, so the loop finds the attempt counted and stamped. If this
    // send fails, the callback hears of it, the thread ends at once and closes the socket, and
    // Connect still returns true.
    s.SendHandshake();
    s.threadLoop = std::thread([self = impl_] { self->Loop(); });
    return true;
}

bool KCPSocket::Send(const std::uint8_t* bytes, std::int32_t length)
{
    Impl& s = *impl_;
    if (s.m_status != Status::Connected || !s.kcp)
    {
        return true;
    }
    // Written at once rather than on the next pass.
    return s.kcp->SendAndFlush(bytes, 0, length) >= 0;
}

void KCPSocket::Disconnect()
{
    // The old status is read first so that a second call does not send another DISCONNECT.
    const bool had = impl_->m_status != Status::Disconnect;
    // released stays false here, since SendRaw would otherwise drop the DISCONNECT that follows.
    impl_->m_status = Status::Disconnect;
    if (had && impl_->kcp)
    {
        impl_->SendCmd(KCP::IKCP_CMD_DISCONNECT);
    }
}

void KCPSocket::Close()
{
    impl_->Release();
}

void KCPSocket::SetAttribute(const std::string& name, float seconds)
{
    // Fractions of a second survive to the millisecond: 1.5 becomes 1500, and anything finer is
    // cut off.
    const auto ms = static_cast<std::int64_t>(static_cast<double>(seconds) * 1000.0);
    if (name == "ConnectionTimeout")
    {
        impl_->timeout = ms;
    }
    else if (name == "PingInterval")
    {
        impl_->sendPingInterval = ms;
    }
    else if (name == "ResendHandshakeInterval")
    {
        impl_->resendHandshakeInterval = ms;
    }
}

void KCPSocket::SetAttribute(const std::string& name, std::int32_t value)
{
    if (name == "MaximumHandshakeAttempts")
    {
        // Counts the first CONNECT too: with 1, nothing is resent and the session is given up
        // after one interval.
        impl_->maximumHandshakeAttempts = value;
    }
}

bool KCPSocket::IsConnected() const
{
    return status() == Status::Connected;
}

bool KCPSocket::IsSocketConnected() const
{
    std::shared_lock guard(impl_->socketLock);
    return impl_->socket.IsConnected() && !impl_->released.load();
}

KCPSocket::Status KCPSocket::status() const
{
    // A closed or released socket reads as Disconnect whatever m_status holds.
    return IsSocketConnected() ? impl_->m_status.load() : Status::Disconnect;
}

std::uint32_t KCPSocket::Conv() const
{
    // The id given at construction holds until the server's answer replaces it in the control
    // block.
    return impl_->kcp ? impl_->kcp->Conv() : impl_->m_conv;
}

std::map<std::int32_t, Info::PingInfo> KCPSocket::getPingList() const
{
    std::lock_guard guard(impl_->pingLock);
    // Copied under the lock, so the caller can walk the result while the loop records new pings.
    return impl_->pingList;
}

}  // namespace Drakmoor2::Network
