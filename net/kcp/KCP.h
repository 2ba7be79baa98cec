#pragma once

#include "net/buffer/KcpByteBuffer.h"
#include "net/kcp/SegmentHeader.h"
#include "net/kcp/SegmentRing.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace KcpProject
{

/// What a control block reports through its command callback: a raw command segment received
/// (payload points into the datagram), a heartbeat of ours acknowledged, or a round-trip sample.
struct KcpCommand
{
    std::uint8_t cmd = 0;
    const std::uint8_t* data = nullptr;  ///< the received datagram, for raw commands only
    std::int32_t offset = 0;             ///< offset of the payload in `data`
    std::uint32_t length = 0;            ///< payload length
    std::int32_t rtt = 0;                ///< the sample, for IKCP_CMD_RTT only
};

/// Counts of rejected wire input, by reason; a rejected segment changes nothing else.
struct KcpDropCounts
{
    std::uint64_t shortDatagram = 0;
    std::uint64_t foreignConv = 0;
    std::uint64_t badLength = 0;
    std::uint64_t unknownCommand = 0;
    std::uint64_t snOutsideWindow = 0;
    std::uint64_t unaBeyondSent = 0;
    std::uint64_t fragmentsOverWindow = 0;
};

/// Selective-repeat ARQ over datagrams, with raw command segments for the battle socket's
/// handshake, ping and disconnect, and a sequenced heartbeat that is never delivered.
/// Thread-safe: one re-entrant lock is held around every public operation, so `Input` (receive
/// thread), `Update`/`Recv` (socket thread) and `Send` (sender) may run concurrently; it covers the
/// send buffer, the receive buffer and the receive queue at once (and with them the scalar state). The
/// callbacks run with that lock held and may call back into the block. The counts behind `WaitSnd`,
/// an empty `Recv`/`PeekSize` and an `Update` with nothing due are read without the lock, from copies
/// each locked operation leaves behind (as fresh as a locked read once the lock is let go).
/// Segments and their payloads are pooled: a block keeps a few free segments of its own and shares the
/// rest through a process-wide pool, so steady traffic allocates nothing.
class KCP
{
public:
    static constexpr std::uint32_t IKCP_RTO_NDL = 30;
    static constexpr std::uint32_t IKCP_RTO_MIN = 100;
    static constexpr std::uint32_t IKCP_RTO_DEF = 200;
    static constexpr std::uint32_t IKCP_RTO_MAX = 60000;
    static constexpr std::uint8_t IKCP_CMD_PUSH = 0x51;
    static constexpr std::uint8_t IKCP_CMD_ACK = 0x52;
    static constexpr std::uint8_t IKCP_CMD_WASK = 0x53;
    static constexpr std::uint8_t IKCP_CMD_WINS = 0x54;
    static constexpr std::uint8_t IKCP_CMD_PING = 0x55;
    static constexpr std::uint8_t IKCP_CMD_PONG = 0x56;
    static constexpr std::uint8_t IKCP_CMD_CONNECT = 0x57;
    static constexpr std::uint8_t IKCP_CMD_CONNECT_RESPONSE = 0x58;
    static constexpr std::uint8_t IKCP_CMD_CONNECTED = 0x59;
    static constexpr std::uint8_t IKCP_CMD_DISCONNECT = 0x5A;
    static constexpr std::uint8_t IKCP_CMD_HEARTBEAT = 0x5B;
    static constexpr std::uint8_t IKCP_CMD_HEARTBEAT_ACK = 0x5C;
    static constexpr std::uint8_t IKCP_CMD_RTT = 0x5D;
    static constexpr std::uint32_t IKCP_ASK_SEND = 1;
    static constexpr std::uint32_t IKCP_ASK_TELL = 2;
    static constexpr std::uint32_t IKCP_WND_SND = 32;
    static constexpr std::uint32_t IKCP_WND_RCV = 128;
    static constexpr std::uint32_t IKCP_MTU_DEF = 1400;
    static constexpr std::uint32_t IKCP_ACK_FAST = 3;
    static constexpr std::uint32_t IKCP_INTERVAL = 100;
    static constexpr std::uint32_t IKCP_OVERHEAD = 24;
    static constexpr std::uint32_t IKCP_DEADLINK = 20;
    static constexpr std::uint32_t IKCP_THRESH_INIT = 2;
    static constexpr std::uint32_t IKCP_THRESH_MIN = 2;
    static constexpr std::uint32_t IKCP_PROBE_INIT = 7000;
    static constexpr std::uint32_t IKCP_PROBE_LIMIT = 120000;
    static constexpr std::uint32_t DEFAULT_CONV = 10;
    /// A receiver assembles a message only once all its fragments fit its receive window (128 on
    /// every peer), so a message of more fragments would never be delivered and would jam the stream.
    static constexpr std::uint32_t kMaxFragments = IKCP_WND_RCV;
    /// Clock jumps of this size or more restart the flush schedule instead of flushing in a burst.
    static constexpr std::int32_t kClockJump = 10000;

    using Output = std::function<void(const std::uint8_t* data, std::int32_t length)>;
    using OnCmd = std::function<void(const KcpCommand&)>;
    /// Milliseconds on a monotonic scale; wraps as a 32-bit count.
    using ClockMs = std::function<std::uint32_t()>;

    /// `clock` defaults to the process's monotonic time since the class was first used.
    KCP(std::uint32_t conv, Output output, OnCmd onCmd, ClockMs clock = {});

    ~KCP();
    KCP(const KCP&) = delete;
    KCP& operator=(const KCP&) = delete;

    /// No-delay mode (minimum RTO 30 ms), flush interval (10..5000 ms), fast-resend threshold and
    /// congestion-window switch; a negative value leaves that setting alone.
    int NoDelay(int nodelay, int interval, int resend, int nc);
    /// 0, -1 when mtu < 50 or the reserved bytes leave no payload room.
    int SetMtu(int mtu);
    int WndSize(int snd, int rcv);
    void ReserveBytes(int n);

    std::uint32_t SndWnd() const;
    std::uint32_t RcvWnd() const;
    std::uint32_t Conv() const;
    void SetConv(std::uint32_t conv);
    std::uint32_t CurrentMS() const;
    /// Segments not yet acknowledged or still waiting for window.
    int WaitSnd() const;
    /// 0 while the link is alive, 0xFFFFFFFF once a segment was sent dead_link times.
    std::uint32_t State() const;
    KcpDropCounts Drops() const;

    /// Queues bytes [start, end) as one message: the byte count, -1 when end is 0, 0 when the range is
    /// empty, -2 when it needs more than kMaxFragments fragments (nothing queued).
    int Send(const std::uint8_t* buffer, int start, int end);
    /// `Send`, then, unless it failed, `Flush(false)`, under one taking of the lock.
    int SendAndFlush(const std::uint8_t* buffer, int start, int end);
    /// Size of the next whole message, or -1.
    int PeekSize() const;
    /// Copies the next whole message to buffer + index: its size, -1 when nothing is queued, -2 when
    /// no whole message is ready, -3 when len is too small (the message stays queued).
    int Recv(std::uint8_t* buffer, int index, int len);
    /// Takes one datagram: 0, or -1 (short / foreign conversation), -2 (length beyond the datagram),
    /// -3 (unknown command); segments before a rejected one stay processed.
    int Input(const std::uint8_t* data, int index, int size, bool regular, bool ackNoDelay);
    /// The timer step; the socket calls it every pass.
    void Update();
    /// Writes acknowledgements, probes and due segments; the nearest retransmission delay in ms.
    std::uint32_t Flush(bool ackOnly);
    /// Time of the next Update that has work to do.
    std::uint32_t Check() const;
    /// Queues one heartbeat segment.
    void SendHeartbeat();

    /// Raw command segments, written at the start of `buffer`; `length` receives 24 or 25.
    void CreatPing(std::uint8_t number, std::uint8_t* buffer, int& length) const;
    void CreatPong(std::uint8_t number, std::uint8_t* buffer, int& length) const;
    void CreatConnect(std::uint8_t* buffer, int& length) const;
    void CreatConnectResponse(std::uint8_t* buffer, int& length) const;
    void CreatConnected(std::uint8_t* buffer, int& length) const;
    void CreatDisconnect(std::uint8_t* buffer, int& length) const;
    void CreatCmd(std::uint8_t cmd, std::uint8_t* buffer, int& length) const;

private:
    struct Segment
    {
        std::uint32_t conv = 0;
        std::uint32_t cmd = 0;
        std::uint32_t frg = 0;
        std::uint32_t wnd = 0;
        std::uint32_t ts = 0;
        std::uint32_t sn = 0;
        std::uint32_t una = 0;
        std::uint32_t rto = 0;
        std::uint32_t xmit = 0;
        std::uint32_t resendts = 0;
        std::uint32_t fastack = 0;
        ByteBuffer::Handle data;  ///< the payload: its readable bytes, from offset 0

        int Length() const { return data->ReadableBytes(); }
        /// Fields as new, payload emptied (its buffer kept).
        void Reset()
        {
            conv = cmd = frg = wnd = ts = sn = una = rto = xmit = resendts = fastack = 0;
            data->Clear();
        }
        const std::uint8_t* Bytes() const { return data->RawBuffer(); }
    };
    struct AckItem
    {
        std::uint32_t sn;
        std::uint32_t ts;
    };

    /// Re-entrant over a plain mutex (cheaper than a recursive one to take): the callbacks run under
    /// it and may call back into the block.
    class ReentrantLock
    {
    public:
        void lock()
        {
            const std::thread::id self = std::this_thread::get_id();
            if (owner_.load(std::memory_order_relaxed) == self)
            {
                ++depth_;
                return;
            }
            mutex_.lock();
            owner_.store(self, std::memory_order_relaxed);
            depth_ = 1;
        }
        void unlock()
        {
            if (--depth_ == 0)
            {
                owner_.store(std::thread::id(), std::memory_order_relaxed);
                mutex_.unlock();
            }
        }

    private:
        std::mutex mutex_;
        // Only the holder finds its own id here, so the unlocked read cannot mislead another thread.
        std::atomic<std::thread::id> owner_{};
        int depth_ = 0;
    };

    /// Takes the lock; on release, leaves the counts read without it.
    class Guard
    {
    public:
        explicit Guard(const KCP& kcp) : kcp_(kcp) { kcp_.lock_.lock(); }
        ~Guard()
        {
            kcp_.Publish();
            kcp_.lock_.unlock();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        const KCP& kcp_;
    };

    void Publish() const;
    int SendLocked(const std::uint8_t* buffer, int start, int end);
    /// A segment with its fields reset and an empty payload: from this block's spares, the shared
    /// pool, or new.
    Segment* TakeSegment();
    /// Back to this block's spares, or the shared pool, or freed.
    void Recycle(Segment* seg);
    std::int32_t PeekSizeLocked() const;
    std::uint32_t FlushLocked(bool ackOnly);
    void CreatRaw(std::uint8_t cmd, const std::uint8_t* payload, std::uint32_t payloadLen,
                  std::uint8_t* buffer, int& length) const;
    void UpdateAck(std::int32_t rtt);
    void ShrinkBuf();
    void ParseAck(std::uint32_t sn);
    void ParseUna(std::uint32_t una);
    void ParseFastack(std::uint32_t sn);
    void ParseData(Segment* seg);
    void MoveReadyToQueue();
    std::uint16_t WndUnused() const;
    /// Sends what `pos` holds (if anything) and starts the buffer again.
    void Emit(std::size_t& pos);
    void WriteSegment(std::size_t& pos, const SegmentHeader& header, const std::uint8_t* payload);

    mutable ReentrantLock lock_;
    Output output_;
    OnCmd onCmd_;
    ClockMs clock_;

    std::uint32_t conv_;
    std::uint32_t mtu_ = IKCP_MTU_DEF;
    std::uint32_t mss_ = IKCP_MTU_DEF - IKCP_OVERHEAD;
    std::uint32_t state_ = 0;
    std::uint32_t snd_una_ = 0;
    std::uint32_t snd_nxt_ = 0;
    std::uint32_t rcv_nxt_ = 0;
    std::uint32_t ssthresh_ = IKCP_THRESH_INIT;
    std::int32_t rx_rttval_ = 0;
    std::int32_t rx_srtt_ = 0;
    std::int32_t rx_rto_ = static_cast<std::int32_t>(IKCP_RTO_DEF);
    std::int32_t rx_minrto_ = static_cast<std::int32_t>(IKCP_RTO_MIN);
    std::uint32_t snd_wnd_ = IKCP_WND_SND;
    std::uint32_t rcv_wnd_ = IKCP_WND_RCV;
    std::uint32_t rmt_wnd_ = IKCP_WND_RCV;
    std::uint32_t cwnd_ = 0;
    std::uint32_t probe_ = 0;
    std::uint32_t current_ = 0;
    std::uint32_t interval_ = IKCP_INTERVAL;
    std::uint32_t ts_flush_ = IKCP_INTERVAL;
    std::uint32_t nodelay_ = 0;
    std::uint32_t updated_ = 0;
    std::uint32_t ts_probe_ = 0;
    std::uint32_t probe_wait_ = 0;
    std::uint32_t dead_link_ = IKCP_DEADLINK;
    std::uint32_t incr_ = 0;
    std::int32_t fastresend_ = 0;
    std::int32_t nocwnd_ = 0;
    std::int32_t reserved_ = 0;
    // A lower bound of the send buffer's retransmission times (removals leave it low), whether any
    // segment there holds skipped acknowledgements, and whether one holds enough for a fast resend:
    // together they let most flushes skip the buffer.
    std::uint32_t minResend_ = 0;
    bool hasMinResend_ = false;
    bool fastackAny_ = false;
    bool fastResendDue_ = false;

    SegmentRing<Segment*> snd_queue_;
    SegmentRing<Segment*> rcv_queue_;
    SegmentRing<Segment*> snd_buf_;
    SegmentRing<Segment*> rcv_buf_;
    std::vector<Segment*> spare_;
    std::vector<AckItem> acklist_;
    std::vector<std::uint8_t> buffer_;
    KcpDropCounts drops_;

    // Copies of what is read without the lock, left by each locked operation.
    mutable std::atomic<int> waiting_{0};              ///< snd_buf_ and snd_queue_
    mutable std::atomic<std::size_t> queued_{0};       ///< rcv_queue_
    mutable std::atomic<bool> scheduled_{false};       ///< updated_
    mutable std::atomic<std::uint32_t> nextFlush_{0};  ///< ts_flush_
};

}  // namespace KcpProject
