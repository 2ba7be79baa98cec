/*
 * Plays the server end of a battle connection on a loopback UDP socket. The peer's thread reads
 * datagrams and passes them through the fault schedule to Handle, which answers handshake and ping
 * commands directly and gives the KCP stream to a KCP object. Whole messages then come out in
 * TakeOut, for the test's handler, the echo or the session envelope. Replies take the reverse
 * path, through the same fault schedule to the latest client. Test threads and the peer's thread
 * meet in State under one lock, and Start must succeed before anything is sent.
 */
#include "tests/peers/battle/BattlePeer.h"

#include "net/kcp/KCP.h"
#include "net/kcp/SegmentHeader.h"

#include "tests/peers/battle/Waiting.h"

#include <chrono>
#include <deque>
#include <random>

namespace dm::tests::peers
{

using KcpProject::KCP;
using KcpProject::SegmentHeader;
using KcpProject::UdpAddress;
using Bytes = std::vector<std::uint8_t>;

// Held by shared_ptr from both BattlePeer and the running thread, so it outlives whichever lets go
// first.
struct BattlePeer::State
{
    explicit State(BattlePeerDef d) : def(std::move(d)), rng(def.faults.seed)
    {
        if (def.session)
        {
            envelope = std::make_unique<SessionPeer>(*def.session);
        }
    }

    // A delayed datagram, with the steady time at which it is due and the direction it was
    // travelling in.
    struct Held
    {
        std::int64_t at;
        bool outgoing;
        Bytes bytes;
    };

    // Every datagram in either direction passes the fault schedule.
    void Schedule(bool outgoing, Bytes bytes)
    {
        std::lock_guard guard(lock);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        // Draws come from one seeded generator in a fixed order, so the same sequence of datagrams
        // meets the same faults. A lost datagram uses one draw, the others three. Draws lie in [0,
        // 1), so a share of 0.0 never strikes.
        if (u(rng) < def.faults.loss)
        {
            return;
        }
        const int copies = u(rng) < def.faults.duplicate ? 2 : 1;
        const std::int64_t delay = u(rng) < def.faults.reorder ? def.faults.reorderDelayMs : 0;
        for (int c = 0; c < copies; ++c)
        {
            if (delay == 0)
            {
                Deliver(outgoing, bytes);
            }
            else
            {
                held.push_back({SteadyMs() + delay, outgoing, bytes});
            }
        }
    }

    // Callers hold the lock. An outgoing datagram is dropped while no client is known, because
    // there is no address to send it to.
    void Deliver(bool outgoing, const Bytes& bytes)
    {
        if (outgoing)
        {
            if (client)
            {
                socket.SendTo(bytes.data(), bytes.size(), *client);
            }
        }
        else
        {
            Handle(bytes);
        }
    }

    void ReleaseDue()
    {
        std::lock_guard guard(lock);
        const std::int64_t now = SteadyMs();
        // Due entries leave held before any is delivered. Delivering one can run Handle, whose
        // reply may be scheduled and pushed onto held, and that would invalidate the iterator of a
        // loop still walking it. Delivery skips Schedule, so a datagram meets the faults once.
        std::deque<Held> due;
        for (auto it = held.begin(); it != held.end();)
        {
            if (now >= it->at)
            {
                due.push_back(std::move(*it));
                it = held.erase(it);
            }
            else
            {
                ++it;
            }
        }
        for (const Held& h : due)
        {
            Deliver(h.outgoing, h.bytes);
        }
    }

    // Builds a bare segment outside the KCP object, so nothing retransmits it if the fault
    // schedule drops it.
    void SendRaw(std::uint8_t cmd, std::uint32_t conv, const Bytes& payload = {})
    {
        SegmentHeader h;
        h.conv = conv;
        h.cmd = cmd;
        h.len = static_cast<std::uint32_t>(payload.size());
        Bytes out(SegmentHeader::kSize);
        h.Encode(out.data());
        out.insert(out.end(), payload.begin(), payload.end());
        Schedule(true, std::move(out));
    }

    // One datagram from the client, after the fault schedule.
    void Handle(const Bytes& datagram)
    {
        std::size_t pos = 0;
        bool kcpSegments = false;
        // One datagram can carry several segments. The length check below keeps pos from passing
        // the end, so this unsigned subtraction cannot wrap.
        while (datagram.size() - pos >= SegmentHeader::kSize)
        {
            const SegmentHeader h = SegmentHeader::Decode(datagram.data() + pos);
            // With 10 bytes left after the header, a len of 11 ends the walk; the segments before
            // it have already been handled.
            if (h.len > datagram.size() - pos - SegmentHeader::kSize)
            {
                break;
            }
            const std::uint8_t* payload = datagram.data() + pos + SegmentHeader::kSize;
            std::lock_guard guard(lock);
            switch (h.cmd)
            {
                case KCP::IKCP_CMD_CONNECT:
                    ++counts.connects;
                    if (def.mode != BattlePeerMode::Silent)
                    {
                        const std::uint32_t c = def.assignedConv;
                        // The reply keeps the client's conv in its header and carries the assigned
                        // one as payload, lowest byte first: 5000 becomes 136, 19, 0, 0.
                        SendRaw(KCP::IKCP_CMD_CONNECT_RESPONSE, h.conv,
                                {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                 static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 24)});
                    }
                    break;
                case KCP::IKCP_CMD_CONNECTED:
                    ++counts.connecteds;
                    counts.lastConnectedConv = h.conv;
                    break;
                case KCP::IKCP_CMD_DISCONNECT:
                    ++counts.disconnects;
                    break;
                case KCP::IKCP_CMD_PING:
                    ++counts.pings;
                    // The pong returns the first payload byte of the ping. The length test guards
                    // that read, since a ping may come without payload.
                    if ((def.mode == BattlePeerMode::Normal || def.mode == BattlePeerMode::Deaf) &&
                        h.len >= 1)
                    {
                        SendRaw(KCP::IKCP_CMD_PONG, h.conv, {payload[0]});
                    }
                    break;
                case KCP::IKCP_CMD_HEARTBEAT:
                    ++counts.heartbeats;
                    kcpSegments = true;
                    break;
                default:
                    kcpSegments = true;
                    break;
            }
            pos += SegmentHeader::kSize + h.len;
        }
        std::lock_guard guard(lock);
        if (kcpSegments && (def.mode == BattlePeerMode::Normal || def.mode == BattlePeerMode::NoPong))
        {
            // The datagram goes in whole and once, after the walk, however many stream segments it
            // holds. Silent and Deaf peers still count its commands but withhold it here, so the
            // stream gets no acknowledgement.
            kcp->Input(datagram.data(), 0, static_cast<int>(datagram.size()), true, true);
        }
    }

    // Drains the finished messages under the lock, then calls the handler with the lock released,
    // so a slow handler does not hold up test threads calling Counts or SendMessage.
    void TakeOut()
    {
        std::vector<Bytes> messages;
        {
            std::lock_guard guard(lock);
            Bytes buffer;
            for (int size; (size = kcp->PeekSize()) > 0;)
            {
                buffer.resize(static_cast<std::size_t>(size));
                kcp->Recv(buffer.data(), 0, size);
                received.insert(received.end(), buffer.begin(), buffer.end());
                messages.push_back(buffer);
                if (def.echo)
                {
                    kcp->Send(buffer.data(), 0, size);
                }
            }
        }
        for (const Bytes& m : messages)
        {
            if (handler)
            {
                handler(m.data(), static_cast<int>(m.size()));
            }
        }
        if (envelope)
        {
            Answer(messages);
        }
    }

    // The envelope side: the client's frames in, the answers and what waited for the exchange out.
    void Answer(const std::vector<Bytes>& messages)
    {
        std::vector<Bytes> out;
        for (const Bytes& m : messages)
        {
            if (!envelope->Feed(session, m, out))
            {
                session = SessionPeer::Session();  // a broken client gets nothing more
                // Also discards the answers already gathered from earlier messages of this batch.
                out.clear();
                break;
            }
        }
        envelope->TakeDue(session, out);
        // Taken just for the KCP object; the envelope has done its work without it.
        std::lock_guard guard(lock);
        for (const Bytes& frame : out)
        {
            kcp->Send(frame.data(), 0, static_cast<int>(frame.size()));
        }
    }

    // Each pass receives, releases delayed datagrams, updates KCP and takes out messages. It ends
    // on stop or after maxRunMs, so a forgotten peer does not run on.
    void Loop()
    {
        const std::int64_t end = SteadyMs() + def.maxRunMs;
        Bytes buffer(65536);
        while (!stop.load() && SteadyMs() < end)
        {
            UdpAddress from;
            // The first receive waits briefly, so an idle peer does not spin; the rest of the pass
            // takes what is already there. The limit of 32 lets KCP be updated even under a steady
            // flood.
            for (int wait = 2, taken = 0; taken < 32; wait = 0, ++taken)
            {
                const int n = socket.Receive(buffer.data(), buffer.size(), wait, &from);
                if (n <= 0)
                {
                    break;
                }
                {
                    std::lock_guard guard(lock);
                    if (!client || !(*client == from))
                    {
                        client = from;                     // one client at a time: the latest sender
                        session = SessionPeer::Session();  // a new client starts a fresh exchange
                    }
                }
                Schedule(false, Bytes(buffer.begin(), buffer.begin() + n));
            }
            ReleaseDue();
            {
                std::lock_guard guard(lock);
                kcp->Update();
            }
            TakeOut();
        }
    }

    BattlePeerDef def;
    std::mt19937 rng;
    KcpProject::UdpSocket socket;
    // Recursive because calls nest under it: Handle holds it while SendRaw enters Schedule, and
    // KCP output reaches Schedule from an Update that already holds it.
    std::recursive_mutex lock;
    std::unique_ptr<KCP> kcp;
    std::optional<UdpAddress> client;
    std::deque<Held> held;
    BattlePeerCounts counts;
    Bytes received;
    std::function<void(const std::uint8_t*, int)> handler;
    std::atomic<bool> stop{false};
    std::unique_ptr<SessionPeer> envelope;  // made once; thread-safe itself
    SessionPeer::Session session;           // the peer's thread only
};

BattlePeer::BattlePeer(BattlePeerDef def) : state_(std::make_shared<State>(std::move(def))) {}

BattlePeer::~BattlePeer()
{
    Stop();
}

bool BattlePeer::Start()
{
    State& s = *state_;
    const auto address = UdpAddress::Resolve(s.def.host, 0);
    // Port 0 lets the system pick a free port, which is known only after Bind. A failure returns
    // before the thread exists, leaving Stop nothing to join.
    if (!address || !s.socket.Open(address->Family()) || !s.socket.Bind(*address))
    {
        return false;
    }
    port_ = s.socket.LocalAddress()->Port();
    // The KCP object lives inside State, so a shared_ptr in its output callback would form a cycle
    // and keep State alive for good.
    std::weak_ptr<State> weak = state_;
    s.kcp = std::make_unique<KCP>(
        s.def.assignedConv,
        [weak](const std::uint8_t* d, std::int32_t n)
        {
            if (auto self = weak.lock())
            {
                self->Schedule(true, Bytes(d, d + n));
            }
        },
        [](const KcpProject::KcpCommand&) {});
    s.kcp->NoDelay(1, 20, 2, 1);
    s.kcp->WndSize(32, 128);
    // The KCP object is fully set up before this point, because the loop uses it from its first
    // pass.
    thread_ = std::thread([self = state_] { self->Loop(); });
    return true;
}

// May be called again, or after a failed Start, since a thread that is not joinable is skipped. It
// must not be called from the message handler, which runs on the very thread being joined.
void BattlePeer::Stop()
{
    state_->stop = true;
    if (thread_.joinable())
    {
        thread_.join();
    }
}

BattlePeerCounts BattlePeer::Counts() const
{
    std::lock_guard guard(state_->lock);
    return state_->counts;
}

std::vector<std::uint8_t> BattlePeer::Received() const
{
    std::lock_guard guard(state_->lock);
    return state_->received;
}

std::size_t BattlePeer::ReceivedSize() const
{
    std::lock_guard guard(state_->lock);
    return state_->received.size();
}

void BattlePeer::OnMessage(std::function<void(const std::uint8_t*, int)> handler)
{
    std::lock_guard guard(state_->lock);
    state_->handler = std::move(handler);
}

// The KCP object is made in Start, so a call before that would go through a null pointer.
void BattlePeer::SendMessage(const std::vector<std::uint8_t>& bytes)
{
    std::lock_guard guard(state_->lock);
    state_->kcp->Send(bytes.data(), 0, static_cast<int>(bytes.size()));
}

void BattlePeer::SendDisconnect()
{
    std::lock_guard guard(state_->lock);
    // Goes out under the assigned conv, whereas SendConnect uses the default one. Both are subject
    // to the faults and are lost if no client has been heard yet.
    state_->SendRaw(KCP::IKCP_CMD_DISCONNECT, state_->def.assignedConv);
}

void BattlePeer::SetMode(BattlePeerMode mode)
{
    // Handle reads the mode under this lock, so a change never lands in the middle of a segment.
    std::lock_guard guard(state_->lock);
    state_->def.mode = mode;
}

SessionPeer* BattlePeer::Envelope() const
{
    // Needs no lock, as the pointer is set in the constructor and not changed later. The peer
    // keeps ownership.
    return state_->envelope.get();
}

void BattlePeer::SendConnect()
{
    std::lock_guard guard(state_->lock);
    state_->SendRaw(KCP::IKCP_CMD_CONNECT, KCP::DEFAULT_CONV);
}

}  // namespace dm::tests::peers
