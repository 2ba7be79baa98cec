/*
 * Turns messages into acknowledged, retransmitted segments over a datagram callback, and back
 * again. Outgoing messages are cut into fragments on snd_queue_; a flush numbers them and moves
 * them to snd_buf_, where they stay until an acknowledgement removes them. Input handles the
 * peer's acknowledgements and sorts arriving segments into rcv_buf_, from which the gapless run
 * moves to rcv_queue_ for Recv to reassemble. Flushes write nothing until Update has run once, and
 * after that Update keeps their schedule. Operations that change the queues or the schedule hold
 * lock_ through a Guard, which republishes the counts read without the lock.
 */
#include "net/kcp/KCP.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <span>

namespace KcpProject
{
namespace
{

// Sequence numbers and clocks wrap; differences are taken in signed 32-bit arithmetic.
std::int32_t Diff(std::uint32_t later, std::uint32_t earlier)
{
    // The sign survives the wrap: later = 5 and earlier = 0xFFFFFFFE give 7, so 5 counts as newer.
    // This holds only while the two values are less than 2^31 apart.
    return static_cast<std::int32_t>(later - earlier);
}

std::uint32_t DefaultClock()
{
    // The first call fixes the zero point, so every block on the default clock shares one scale.
    // The 32-bit count wraps after about 49.7 days, which is why times are compared through Diff.
    static const auto refTime = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - refTime;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

template <typename T>
T Bound(T lower, T value, T upper)
{
    return std::min(std::max(lower, value), upper);
}

// A block keeps this many free segments of its own, under its own lock, before it shares them.
constexpr std::size_t kSpareSegments = 64;
// Free segments shared by every block; past this many they are freed.
constexpr std::size_t kPooledSegments = 1024;

// The free segments of every block. Type-erased here, since the segment type is private to the block.
struct SegmentPool
{
    // Guards `free`. It is not re-entrant, so no code may call Recycle or TakeSegment while
    // holding it.
    std::mutex lock;
    std::vector<void*> free;
};

SegmentPool& Pool()
{
    // Never destroyed: blocks may go away during static destruction of other units.
    static SegmentPool* const pool = new SegmentPool;
    return *pool;
}

}  // namespace

KCP::KCP(std::uint32_t conv, Output output, OnCmd onCmd, ClockMs clock)
    : output_(std::move(output)), onCmd_(std::move(onCmd)), clock_(std::move(clock)), conv_(conv)
{
    // Calling an empty std::function throws, so a missing clock is replaced here once and the rest
    // of the code calls clock_ unchecked.
    if (!clock_)
    {
        clock_ = DefaultClock;
    }
    buffer_.resize(mtu_);
    acklist_.reserve(16);
}

// Segments still in the queues go through Recycle first, filling spare_ and then the shared pool;
// what spare_ holds is handed over afterwards. The pool lock is taken only after that first loop,
// because Recycle locks the same mutex and would deadlock under it.
KCP::~KCP()
{
    for (auto* queue : {&snd_queue_, &rcv_queue_, &snd_buf_, &rcv_buf_})
    {
        for (Segment* seg : *queue)
        {
            Recycle(seg);
        }
    }
    SegmentPool& pool = Pool();
    std::lock_guard guard(pool.lock);
    for (Segment* seg : spare_)
    {
        if (pool.free.size() < kPooledSegments)
        {
            pool.free.push_back(seg);
        }
        else
        {
            delete seg;
        }
    }
}

// The caller must hold lock_, which is what protects spare_; the pool's lock is touched only when
// the spares run out. Segments are not cleaned here: this relies on Recycle having reset them
// before they were stored.
KCP::Segment* KCP::TakeSegment()
{
    Segment* seg = nullptr;
    if (!spare_.empty())
    {
        seg = spare_.back();
        spare_.pop_back();
    }
    else
    {
        SegmentPool& pool = Pool();
        std::lock_guard guard(pool.lock);
        if (!pool.free.empty())
        {
            seg = static_cast<Segment*>(pool.free.back());
            pool.free.pop_back();
        }
    }
    if (seg == nullptr)
    {
        seg = new Segment;
        seg->data = ByteBuffer::Allocate(static_cast<int>(mss_), true);
    }
    return seg;
}

void KCP::Recycle(Segment* seg)
{
    // Reset comes before the segment is shared, since another block may take it from the pool at
    // once. Callers must read any field they still need, such as cmd, before calling Recycle.
    seg->Reset();
    if (spare_.size() < kSpareSegments)
    {
        spare_.push_back(seg);
        return;
    }
    {
        SegmentPool& pool = Pool();
        std::lock_guard guard(pool.lock);
        if (pool.free.size() < kPooledSegments)
        {
            pool.free.push_back(seg);
            return;
        }
    }
    delete seg;
}

int KCP::NoDelay(int nodelay, int interval, int resend, int nc)
{
    // A plain lock_guard is enough here, as in the other setters: none of the counts that Publish
    // copies can change.
    std::lock_guard guard(lock_);
    if (nodelay >= 0)
    {
        nodelay_ = static_cast<std::uint32_t>(nodelay);
        // Only the lower bound changes now; rx_rto_ keeps its value until the next round-trip
        // sample passes through UpdateAck.
        rx_minrto_ = static_cast<std::int32_t>(nodelay > 0 ? IKCP_RTO_NDL : IKCP_RTO_MIN);
    }
    if (interval >= 0)
    {
        interval_ = static_cast<std::uint32_t>(Bound(10, interval, 5000));
    }
    if (resend >= 0)
    {
        fastresend_ = resend;
    }
    if (nc >= 0)
    {
        nocwnd_ = nc;
    }
    return 0;
}

int KCP::SetMtu(int mtu)
{
    std::lock_guard guard(lock_);
    // The second test keeps mss_ at 1 or more: with 24 bytes of header and 30 reserved, an mtu of
    // 54 is refused and 55 leaves one payload byte.
    if (mtu < 50 || reserved_ >= mtu - static_cast<int>(IKCP_OVERHEAD))
    {
        return -1;
    }
    buffer_.assign(static_cast<std::size_t>(mtu), 0);
    mtu_ = static_cast<std::uint32_t>(mtu);
    mss_ = mtu_ - IKCP_OVERHEAD - static_cast<std::uint32_t>(reserved_);
    return 0;
}

int KCP::WndSize(int snd, int rcv)
{
    std::lock_guard guard(lock_);
    if (snd > 0)
    {
        snd_wnd_ = static_cast<std::uint32_t>(snd);
    }
    if (rcv > 0)
    {
        rcv_wnd_ = static_cast<std::uint32_t>(rcv);
    }
    return 0;
}

void KCP::ReserveBytes(int n)
{
    std::lock_guard guard(lock_);
    // A value out of range is ignored without a report. The reserved bytes sit at the front of
    // every datagram, before the first segment, and count towards the length given to output_.
    // With an mtu of 1400, reserving 8 leaves an mss_ of 1368.
    if (n >= 0 && n < static_cast<int>(mtu_ - IKCP_OVERHEAD))
    {
        reserved_ = n;
        mss_ = mtu_ - IKCP_OVERHEAD - static_cast<std::uint32_t>(reserved_);
    }
}

std::uint32_t KCP::SndWnd() const
{
    std::lock_guard guard(lock_);
    return snd_wnd_;
}

std::uint32_t KCP::RcvWnd() const
{
    std::lock_guard guard(lock_);
    return rcv_wnd_;
}

std::uint32_t KCP::Conv() const
{
    std::lock_guard guard(lock_);
    return conv_;
}

void KCP::SetConv(std::uint32_t conv)
{
    std::lock_guard guard(lock_);
    conv_ = conv;
}

std::uint32_t KCP::CurrentMS() const
{
    return clock_();
}

int KCP::WaitSnd() const
{
    return waiting_.load(std::memory_order_relaxed);
}

void KCP::Publish() const
{
    waiting_.store(static_cast<int>(snd_buf_.size() + snd_queue_.size()), std::memory_order_relaxed);
    queued_.store(rcv_queue_.size(), std::memory_order_relaxed);
    nextFlush_.store(ts_flush_, std::memory_order_relaxed);
    // Stored last, with release order: an Update that reads true through its acquire load also
    // sees the nextFlush_ written before it.
    scheduled_.store(updated_ != 0, std::memory_order_release);
}

std::uint32_t KCP::State() const
{
    std::lock_guard guard(lock_);
    return state_;
}

KcpDropCounts KCP::Drops() const
{
    std::lock_guard guard(lock_);
    return drops_;
}

int KCP::Send(const std::uint8_t* buffer, int start, int end)
{
    if (end == 0)
    {
        return -1;
    }
    if (end - start <= 0)
    {
        return 0;
    }
    Guard guard(*this);
    return SendLocked(buffer, start, end);
}

int KCP::SendAndFlush(const std::uint8_t* buffer, int start, int end)
{
    if (end == 0)
    {
        return -1;
    }
    Guard guard(*this);
    // An empty range counts as success, so the flush still runs and pushes out whatever was
    // already waiting; only a message of too many fragments skips it.
    const int sent = end - start <= 0 ? 0 : SendLocked(buffer, start, end);
    if (sent >= 0)
    {
        FlushLocked(false);
    }
    return sent;
}

int KCP::SendLocked(const std::uint8_t* buffer, int start, int end)
{
    const int size = end - start;
    const auto total = static_cast<std::uint32_t>(size);
    // Rounds up: with an mss_ of 1376, 3000 bytes need (3000 + 1375) / 1376 = 3 fragments of 1376,
    // 1376 and 248 bytes. The limit is checked before any segment is taken, so a refused message
    // leaves the queue untouched.
    const std::uint32_t count = total <= mss_ ? 1 : (total + mss_ - 1) / mss_;
    if (count > kMaxFragments)
    {
        return -2;
    }
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint32_t chunk = std::min(mss_, total - offset);
        Segment* seg = TakeSegment();
        seg->data->WriteBytes(std::span(buffer + start + offset, chunk));
        // Counts down to 0, so three fragments carry 2, 1, 0. The receiver learns from the first
        // one how many to wait for and from 0 where the message ends. Sequence numbers are given
        // later, when a flush moves the segment to snd_buf_.
        seg->frg = count - 1 - i;
        snd_queue_.push_back(seg);
        offset += chunk;
    }
    return size;
}

int KCP::PeekSize() const
{
    if (queued_.load(std::memory_order_relaxed) == 0)
    {
        return -1;
    }
    std::lock_guard guard(lock_);
    return PeekSizeLocked();
}

std::int32_t KCP::PeekSizeLocked() const
{
    if (rcv_queue_.empty())
    {
        return -1;
    }
    const Segment& front = *rcv_queue_.front();
    if (front.frg == 0)
    {
        return front.Length();
    }
    // The front fragment's frg is the number that follow it, so frg 2 needs three queued segments.
    // Counting the queue is enough because segments enter it strictly in sequence and heartbeats
    // never do.
    if (rcv_queue_.size() < front.frg + 1)
    {
        return -1;
    }
    std::int32_t length = 0;
    for (const Segment* seg : rcv_queue_)
    {
        length += seg->Length();
        if (seg->frg == 0)
        {
            break;
        }
    }
    return length;
}

int KCP::Recv(std::uint8_t* buffer, int index, int len)
{
    if (queued_.load(std::memory_order_relaxed) == 0)
    {
        return -1;
    }
    Guard guard(*this);
    // Checked again under the lock, since another thread may have emptied the queue after the
    // unlocked look above.
    if (rcv_queue_.empty())
    {
        return -1;
    }
    // Both failure cases are settled before anything is popped, so the caller can retry with a
    // larger buffer and get the same message.
    const int peek = PeekSizeLocked();
    if (peek < 0)
    {
        return -2;
    }
    if (peek > len)
    {
        return -3;
    }
    // Must be read before the pops below. If the queue was full at 128 and holds 125 after the
    // refill, the peer may have stopped sending on a zero window and needs to hear that there is
    // room.
    const bool recover = rcv_queue_.size() >= rcv_wnd_;
    std::size_t pos = static_cast<std::size_t>(index);
    while (!rcv_queue_.empty())
    {
        Segment* seg = rcv_queue_.front();
        const auto n = static_cast<std::size_t>(seg->Length());
        if (n > 0)
        {
            std::memcpy(buffer + pos, seg->Bytes(), n);
        }
        pos += n;
        const bool last = seg->frg == 0;
        rcv_queue_.pop_front();
        Recycle(seg);
        if (last)
        {
            break;
        }
    }
    // The pops made room, so segments held back in rcv_buf_ by a full queue can follow now.
    MoveReadyToQueue();
    if (recover && rcv_queue_.size() < rcv_wnd_)
    {
        probe_ |= IKCP_ASK_TELL;  // the window reopened: tell the peer on the next flush
    }
    return peek;
}

void KCP::MoveReadyToQueue()
{
    // Stops at the first gap or when the queue is full. With rcv_nxt_ 5 and 5, 6, 8 buffered, 5
    // and 6 move, 8 stays and rcv_nxt_ becomes 7. A heartbeat uses up its sequence number like
    // data but is recycled instead of queued.
    while (!rcv_buf_.empty() && rcv_buf_.front()->sn == rcv_nxt_ && rcv_queue_.size() < rcv_wnd_)
    {
        Segment* seg = rcv_buf_.front();
        rcv_buf_.pop_front();
        ++rcv_nxt_;
        if (seg->cmd != IKCP_CMD_HEARTBEAT)
        {
            rcv_queue_.push_back(seg);
        }
        else
        {
            Recycle(seg);
        }
    }
}

void KCP::UpdateAck(std::int32_t rtt)
{
    if (onCmd_)
    {
        KcpCommand report;
        report.cmd = IKCP_CMD_RTT;
        report.rtt = rtt;
        onCmd_(report);
    }
    // Zero means no sample yet. A first sample of 100 gives an average of 100 and a deviation of
    // 50; with interval_ 100 the time-out is 100 + max(100, 200) = 300. A second sample of 180
    // moves them to 110 and 57, and the time-out to 338.
    if (rx_srtt_ == 0)
    {
        rx_srtt_ = rtt;
        rx_rttval_ = rtt / 2;
    }
    else
    {
        const std::int32_t delta = rtt - rx_srtt_;
        rx_srtt_ += delta >> 3;
        const std::int32_t magnitude = delta < 0 ? -delta : delta;
        // A sample far below the average is good news, not jitter, so it moves the deviation by
        // 1/32 of the difference instead of 1/4 and barely raises the time-out.
        if (rtt < rx_srtt_ - rx_rttval_)
        {
            rx_rttval_ += (magnitude - rx_rttval_) / 32;
        }
        else
        {
            rx_rttval_ += (magnitude - rx_rttval_) / 4;
        }
    }
    const std::int32_t rto = rx_srtt_ + std::max(static_cast<std::int32_t>(interval_), 4 * rx_rttval_);
    rx_rto_ = Bound(rx_minrto_, rto, static_cast<std::int32_t>(IKCP_RTO_MAX));
}

// Has to follow each removal from snd_buf_, since snd_una_ bounds both the acknowledgements
// accepted and the sequence numbers a flush may use. With nothing in flight it equals snd_nxt_.
void KCP::ShrinkBuf()
{
    snd_una_ = snd_buf_.empty() ? snd_nxt_ : snd_buf_.front()->sn;
}

// Removes the one segment acknowledged. Numbers never sent or already settled are ignored, and the
// search ends at the first higher number because snd_buf_ is in sequence order.
void KCP::ParseAck(std::uint32_t sn)
{
    if (Diff(sn, snd_una_) < 0 || Diff(sn, snd_nxt_) >= 0)
    {
        return;
    }
    for (std::size_t i = 0; i < snd_buf_.size(); ++i)
    {
        Segment* seg = snd_buf_[i];
        if (seg->sn == sn)
        {
            // Read before Recycle clears cmd. The callback comes after the removal, so if it calls
            // back into the block it finds the buffer consistent.
            const bool heartbeat = seg->cmd == IKCP_CMD_HEARTBEAT;
            snd_buf_.erase(i);
            Recycle(seg);
            if (heartbeat && onCmd_)
            {
                onCmd_(KcpCommand{IKCP_CMD_HEARTBEAT_ACK});
            }
            break;
        }
        if (Diff(sn, seg->sn) < 0)
        {
            break;
        }
    }
}

// Cumulative: una 7 removes 5 and 6 and keeps 7. Heartbeats are only counted in the loop and
// reported afterwards, so a callback that re-enters the block cannot disturb the removal.
void KCP::ParseUna(std::uint32_t una)
{
    std::size_t heartbeats = 0;
    while (!snd_buf_.empty() && Diff(una, snd_buf_.front()->sn) > 0)
    {
        Segment* seg = snd_buf_.front();
        heartbeats += seg->cmd == IKCP_CMD_HEARTBEAT ? 1 : 0;
        snd_buf_.pop_front();
        Recycle(seg);
    }
    for (std::size_t i = 0; i < heartbeats && onCmd_; ++i)
    {
        onCmd_(KcpCommand{IKCP_CMD_HEARTBEAT_ACK});
    }
}

// An acknowledgement of sn means that every older segment still in flight was skipped once. With
// 5, 6, 7 in flight, one for 7 raises the count of 5 and 6. Input calls this after ParseAck and
// ShrinkBuf, so when the oldest segment was the one acknowledged, snd_una_ has passed sn and the
// function returns at once.
void KCP::ParseFastack(std::uint32_t sn)
{
    if (Diff(sn, snd_una_) < 0 || Diff(sn, snd_nxt_) >= 0)
    {
        return;
    }
    for (Segment* seg : snd_buf_)
    {
        if (Diff(sn, seg->sn) < 0)
        {
            break;
        }
        if (sn != seg->sn)
        {
            ++seg->fastack;
            fastackAny_ = true;
            fastResendDue_ = fastResendDue_ ||
                             (fastresend_ > 0 && seg->fastack >= static_cast<std::uint32_t>(fastresend_));
        }
    }
}

// Takes ownership of the segment: it ends up in rcv_buf_ or is recycled, and the caller must not
// use it again.
void KCP::ParseData(Segment* seg)
{
    const std::uint32_t sn = seg->sn;
    if (Diff(sn, rcv_nxt_ + rcv_wnd_) >= 0 || Diff(sn, rcv_nxt_) < 0)
    {
        Recycle(seg);
        return;
    }
    // Searches from the back because segments mostly arrive in order. Putting 8 into 5, 7, 9 steps
    // over 9, stops at 7 and inserts at index 2.
    std::size_t at = rcv_buf_.size();
    bool repeat = false;
    while (at > 0)
    {
        const Segment* prev = rcv_buf_[at - 1];
        if (prev->sn == sn)
        {
            repeat = true;
            break;
        }
        if (Diff(sn, prev->sn) > 0)
        {
            break;
        }
        --at;
    }
    if (repeat)
    {
        Recycle(seg);
    }
    else
    {
        rcv_buf_.insert(at, seg);
    }
    MoveReadyToQueue();
}

// One datagram may hold several segments, handled in turn. With `regular` false, neither the
// peer's window nor the round-trip estimate is updated.
int KCP::Input(const std::uint8_t* data, int index, int size, bool regular, bool ackNoDelay)
{
    Guard guard(*this);
    if (data == nullptr || size < static_cast<int>(IKCP_OVERHEAD))
    {
        ++drops_.shortDatagram;
        return -1;
    }
    // Kept to see, after all segments are handled, whether the datagram acknowledged anything new;
    // only then may the congestion window grow.
    const std::uint32_t prevUna = snd_una_;
    bool sawAck = false;
    std::uint32_t latestTs = 0;
    std::size_t pos = static_cast<std::size_t>(index);
    std::size_t left = static_cast<std::size_t>(size);
    int result = 0;

    while (left >= IKCP_OVERHEAD)
    {
        const SegmentHeader h = SegmentHeader::Decode(data + pos);
        if (h.conv != conv_ && h.conv != DEFAULT_CONV)
        {
            ++drops_.foreignConv;
            result = -1;
            break;
        }
        if (h.len > left - IKCP_OVERHEAD)
        {
            ++drops_.badLength;
            result = -2;
            break;
        }
        // HEARTBEAT_ACK and RTT lie above this range: they exist only as local reports to onCmd_
        // and are refused from the wire.
        if (h.cmd < IKCP_CMD_PUSH || h.cmd > IKCP_CMD_HEARTBEAT)
        {
            ++drops_.unknownCommand;
            result = -3;
            break;
        }
        // The raw commands are left out because CreatRaw sets no window in them; taking it over
        // would overwrite the window the peer really announced.
        const bool sequenced = h.cmd <= IKCP_CMD_WINS || h.cmd == IKCP_CMD_HEARTBEAT;
        if (regular && sequenced)
        {
            rmt_wnd_ = h.wnd;
        }
        // A una ahead of anything we sent would discard unacknowledged data: ignore it.
        if (Diff(h.una, snd_nxt_) > 0)
        {
            ++drops_.unaBeyondSent;
        }
        else
        {
            ParseUna(h.una);
            ShrinkBuf();
        }
        const std::size_t payload = pos + IKCP_OVERHEAD;
        switch (h.cmd)
        {
            case IKCP_CMD_ACK:
                ParseAck(h.sn);
                ShrinkBuf();
                ParseFastack(h.sn);
                sawAck = true;
                latestTs = h.ts;
                break;
            case IKCP_CMD_PUSH:
            case IKCP_CMD_HEARTBEAT:
                // Accepts one window behind rcv_nxt_ as well as one ahead. With rcv_nxt_ 200 and a
                // window of 128, 72 to 327 pass: 200 to 327 are stored, while 72 to 199 are only
                // acknowledged again.
                if (Diff(h.sn, rcv_nxt_ + rcv_wnd_) >= 0 || Diff(h.sn, rcv_nxt_ - rcv_wnd_) < 0)
                {
                    ++drops_.snOutsideWindow;
                    break;
                }
                // A message of more fragments than the window holds could never be assembled.
                if (h.frg >= rcv_wnd_)
                {
                    ++drops_.fragmentsOverWindow;
                    break;
                }
                if (Diff(h.sn, rcv_nxt_ + rcv_wnd_) < 0)
                {
                    // Duplicates are acknowledged too, since the earlier acknowledgement may have
                    // been lost and the peer would go on resending. The sender's ts is kept so it
                    // can be echoed for its round-trip sample.
                    acklist_.push_back(AckItem{h.sn, h.ts});
                    if (Diff(h.sn, rcv_nxt_) >= 0)
                    {
                        Segment* seg = TakeSegment();
                        seg->conv = h.conv;
                        seg->cmd = h.cmd;
                        seg->frg = h.frg;
                        seg->wnd = h.wnd;
                        seg->ts = h.ts;
                        seg->sn = h.sn;
                        seg->una = h.una;
                        seg->data->WriteBytes(std::span(data + payload, h.len));
                        ParseData(seg);
                    }
                }
                break;
            case IKCP_CMD_WASK:
                probe_ |= IKCP_ASK_TELL;
                break;
            case IKCP_CMD_WINS:
                break;
            // Raw commands bypass sequencing and go straight to the callback. The payload is not
            // copied; the offset counts from `data`, so it already includes `index`.
            default:
                if (onCmd_)
                {
                    KcpCommand report;
                    report.cmd = h.cmd;
                    report.data = data;
                    report.offset = static_cast<std::int32_t>(payload);
                    report.length = h.len;
                    onCmd_(report);
                }
                break;
        }
        // Fewer than 24 bytes left over at the end stop the loop without an error.
        pos = payload + h.len;
        left -= IKCP_OVERHEAD + h.len;
    }

    // A sample longer than the largest time-out echoes no time of ours (a peer can put any ts in an
    // ACK); taken, it would overflow the estimator.
    if (sawAck && regular)
    {
        const std::int32_t rtt = Diff(clock_(), latestTs);
        if (rtt >= 0 && rtt <= static_cast<std::int32_t>(IKCP_RTO_MAX))
        {
            UpdateAck(rtt);
        }
    }
    // Grows at most one step per datagram. Below ssthresh_ a step is one segment; above it incr_
    // gathers bytes. With mss_ 1376 and cwnd_ 2, incr_ goes from 2752 to 3526, short of 3 * 1376 =
    // 4128; the next step gives 4148, and rounding up makes cwnd_ 4. The peer's window caps the
    // result.
    if (Diff(snd_una_, prevUna) > 0 && nocwnd_ == 0 && cwnd_ < rmt_wnd_)
    {
        if (cwnd_ < ssthresh_)
        {
            ++cwnd_;
            incr_ += mss_;
        }
        else
        {
            incr_ = std::max(incr_, mss_);
            incr_ += (mss_ * mss_) / incr_ + (mss_ / 16);
            if ((cwnd_ + 1) * mss_ <= incr_)
            {
                cwnd_ = (incr_ + mss_ - 1) / mss_;
            }
        }
        if (cwnd_ > rmt_wnd_)
        {
            cwnd_ = rmt_wnd_;
            incr_ = rmt_wnd_ * mss_;
        }
    }
    if (ackNoDelay && !acklist_.empty())
    {
        FlushLocked(true);
    }
    return result;
}

// Room is measured against rcv_queue_ alone; out-of-order segments in rcv_buf_ do not reduce it. A
// result of 0 makes the peer hold its data and start probing.
std::uint16_t KCP::WndUnused() const
{
    if (rcv_queue_.size() < rcv_wnd_)
    {
        return static_cast<std::uint16_t>(rcv_wnd_ - rcv_queue_.size());
    }
    return 0;
}

void KCP::Emit(std::size_t& pos)
{
    // Nothing beyond the reserved bytes means there is no segment to send. The callback gets a
    // pointer into buffer_, which the next segments overwrite, so the bytes hold only during the
    // call.
    if (output_ && pos > static_cast<std::size_t>(reserved_))
    {
        output_(buffer_.data(), static_cast<std::int32_t>(pos));
    }
    pos = static_cast<std::size_t>(reserved_);
}

// On every segment written, so kept in the flush.
[[gnu::always_inline]] inline void KCP::WriteSegment(std::size_t& pos, const SegmentHeader& header,
                                                     const std::uint8_t* payload)
{
    // Segments share a datagram until the next would pass the mtu: at position 1380 of 1400, a
    // bare 24-byte header first sends what is there. `payload` may be null when header.len is 0.
    if (pos + IKCP_OVERHEAD + header.len > mtu_)
    {
        Emit(pos);
    }
    header.Encode(buffer_.data() + pos);
    pos += IKCP_OVERHEAD;
    if (header.len > 0)
    {
        std::memcpy(buffer_.data() + pos, payload, header.len);
        pos += header.len;
    }
}

std::uint32_t KCP::Flush(bool ackOnly)
{
    Guard guard(*this);
    return FlushLocked(ackOnly);
}

std::uint32_t KCP::FlushLocked(bool ackOnly)
{
    // Until the first Update nothing is written; pending acknowledgements stay in acklist_ for a
    // later flush.
    if (updated_ == 0)
    {
        return interval_;
    }
    std::size_t pos = static_cast<std::size_t>(reserved_);

    SegmentHeader ack;
    ack.conv = conv_;
    ack.cmd = IKCP_CMD_ACK;
    // The window and rcv_nxt_ read here serve as the template for the probes as well, and the same
    // window goes into every data segment of this flush.
    ack.wnd = WndUnused();
    ack.una = rcv_nxt_;
    for (std::size_t i = 0; i < acklist_.size(); ++i)
    {
        // Acknowledgements below rcv_nxt are implied by una; the last one still goes out.
        if (Diff(acklist_[i].sn, rcv_nxt_) >= 0 || i + 1 == acklist_.size())
        {
            ack.sn = acklist_[i].sn;
            ack.ts = acklist_[i].ts;
            WriteSegment(pos, ack, nullptr);
        }
    }
    acklist_.clear();

    auto flushRest = [&] { Emit(pos); };
    // The quick path for Input: acknowledgements leave at once, while probes, new data and
    // retransmissions wait for a full flush.
    if (ackOnly)
    {
        flushRest();
        return interval_;
    }
    const std::uint32_t current = clock_();
    current_ = current;

    // A peer that closed its window may lose the notice that it reopened, so it is asked. The
    // first flush that sees zero only starts a 7000 ms wait; each probe then stretches the next
    // wait by half, to 10500, 15750 and so on up to 120000.
    if (rmt_wnd_ == 0)
    {
        if (probe_wait_ == 0)
        {
            probe_wait_ = IKCP_PROBE_INIT;
            ts_probe_ = current + probe_wait_;
        }
        else if (Diff(current, ts_probe_) >= 0)
        {
            probe_wait_ = std::max(probe_wait_, IKCP_PROBE_INIT);
            probe_wait_ = std::min(probe_wait_ + probe_wait_ / 2, IKCP_PROBE_LIMIT);
            ts_probe_ = current + probe_wait_;
            probe_ |= IKCP_ASK_SEND;
        }
    }
    else
    {
        ts_probe_ = 0;
        probe_wait_ = 0;
    }
    SegmentHeader probeSeg = ack;
    probeSeg.sn = 0;
    probeSeg.ts = 0;
    if (probe_ & IKCP_ASK_SEND)
    {
        probeSeg.cmd = IKCP_CMD_WASK;
        WriteSegment(pos, probeSeg, nullptr);
    }
    if (probe_ & IKCP_ASK_TELL)
    {
        probeSeg.cmd = IKCP_CMD_WINS;
        WriteSegment(pos, probeSeg, nullptr);
    }
    probe_ = 0;

    std::uint32_t window = std::min(snd_wnd_, rmt_wnd_);
    // cwnd_ starts at 0, so with congestion control on the first full flush moves no data; the end
    // of this function raises it to 1 for the next.
    if (nocwnd_ == 0)
    {
        window = std::min(cwnd_, window);
    }
    const std::size_t oldCount = snd_buf_.size();
    bool movedNew = false;
    // With snd_una_ 10 and a window of 4, numbers 10 to 13 may be in flight. The limit counts from
    // the oldest unacknowledged segment, so one lost segment holds back new data even if later
    // ones were acknowledged.
    while (Diff(snd_nxt_, snd_una_ + window) < 0 && !snd_queue_.empty())
    {
        Segment* seg = snd_queue_.front();
        snd_queue_.pop_front();
        seg->conv = conv_;
        // SendHeartbeat has set its command already; a segment from Send still has 0 here.
        if (seg->cmd != IKCP_CMD_HEARTBEAT)
        {
            seg->cmd = IKCP_CMD_PUSH;
        }
        seg->wnd = ack.wnd;
        seg->ts = current;
        seg->sn = snd_nxt_++;
        seg->una = rcv_nxt_;
        seg->resendts = current;
        seg->rto = static_cast<std::uint32_t>(rx_rto_);
        seg->fastack = 0;
        seg->xmit = 0;
        snd_buf_.push_back(seg);
        movedNew = true;
    }

    // With fast resend off, the threshold is a count no segment reaches. Outside no-delay mode a
    // first transmission gets an eighth of the time-out on top, 25 ms for 200.
    const std::uint32_t resent = fastresend_ > 0 ? static_cast<std::uint32_t>(fastresend_) : 0xFFFFFFFFu;
    const std::uint32_t rtomin = nodelay_ == 0 ? static_cast<std::uint32_t>(rx_rto_) >> 3 : 0;
    bool change = false;
    bool lost = false;
    // The nearest retransmission, taken in the same pass.
    std::uint32_t nearest = interval_;
    // The segments sent before need looking at only when one may be due within an interval or holds
    // skipped acknowledgements; otherwise (the common case between acknowledgements) only the ones just
    // moved are sent, and the nearest retransmission is still exact: every earlier one is an interval
    // away or more.
    const bool walkAll = oldCount > 0 && (fastResendDue_ || (fastackAny_ && !movedNew) || !hasMinResend_ ||
                                          Diff(minResend_, current) < static_cast<std::int32_t>(interval_));
    // A full pass rebuilds these from what is still in the buffer. A partial pass keeps them and
    // only merges in the new segments, so minResend_ stays a lower bound.
    if (walkAll)
    {
        hasMinResend_ = false;
        fastackAny_ = false;
        fastResendDue_ = false;
    }
    for (std::size_t i = walkAll ? 0 : oldCount; i < snd_buf_.size(); ++i)
    {
        Segment* seg = snd_buf_[i];
        bool needSend = false;
        // A segment goes out for one of three reasons, tested in this order: it was never sent,
        // its time-out passed, or later segments were acknowledged before it. In the last case one
        // skip is enough when this flush moved no new data.
        if (seg->xmit == 0)
        {
            needSend = true;
            seg->rto = static_cast<std::uint32_t>(rx_rto_);
            seg->resendts = current + seg->rto + rtomin;
        }
        else if (Diff(current, seg->resendts) >= 0)
        {
            needSend = true;
            // The time-out grows by addition: with rx_rto_ 200 it runs 200, 400, 600 in normal
            // mode and 200, 300, 400 in no-delay mode.
            seg->rto +=
                nodelay_ == 0 ? static_cast<std::uint32_t>(rx_rto_) : static_cast<std::uint32_t>(rx_rto_) / 2;
            seg->resendts = current + seg->rto;
            lost = true;
        }
        else if (seg->fastack >= resent || (seg->fastack > 0 && !movedNew))
        {
            needSend = true;
            seg->fastack = 0;
            seg->rto = static_cast<std::uint32_t>(rx_rto_);
            seg->resendts = current + seg->rto;
            change = true;
        }
        if (needSend)
        {
            ++seg->xmit;
            // Stamped again on each transmission, because the peer echoes this value and the
            // round-trip sample is measured from it.
            seg->ts = current;
            seg->wnd = ack.wnd;
            seg->una = rcv_nxt_;
            SegmentHeader h;
            h.conv = seg->conv;
            h.cmd = static_cast<std::uint8_t>(seg->cmd);
            h.frg = static_cast<std::uint8_t>(seg->frg);
            h.wnd = static_cast<std::uint16_t>(seg->wnd);
            h.ts = seg->ts;
            h.sn = seg->sn;
            h.una = seg->una;
            h.len = static_cast<std::uint32_t>(seg->Length());
            WriteSegment(pos, h, seg->Bytes());
            if (seg->xmit >= dead_link_)
            {
                // No code here sets state_ back, and the segment goes on being resent; acting on a
                // dead link is left to whoever reads State().
                state_ = 0xFFFFFFFFu;
            }
        }
        const std::int32_t wait = Diff(seg->resendts, current);
        if (wait > 0 && static_cast<std::uint32_t>(wait) < nearest)
        {
            nearest = static_cast<std::uint32_t>(wait);
        }
        if (!hasMinResend_ || Diff(seg->resendts, minResend_) < 0)
        {
            minResend_ = seg->resendts;
            hasMinResend_ = true;
        }
        fastackAny_ = fastackAny_ || seg->fastack > 0;
        fastResendDue_ = fastResendDue_ || seg->fastack >= resent;
    }
    flushRest();

    // Skipped acknowledgements show that data still gets through, so the window is halved, not
    // closed: 20 in flight with a threshold of 2 give ssthresh_ 10 and cwnd_ 12.
    if (change)
    {
        const std::uint32_t inflight = snd_nxt_ - snd_una_;
        ssthresh_ = std::max(inflight / 2, IKCP_THRESH_MIN);
        cwnd_ = ssthresh_ + (resent == 0xFFFFFFFFu ? 0 : resent);
        incr_ = cwnd_ * mss_;
    }
    // Runs after the fast-resend case and overrides it: a time-out restarts from one segment. If
    // both happened, ssthresh_ is half of the cwnd_ just set above.
    if (lost)
    {
        ssthresh_ = std::max(cwnd_ / 2, IKCP_THRESH_MIN);
        cwnd_ = 1;
        incr_ = mss_;
    }
    if (cwnd_ < 1)
    {
        cwnd_ = 1;
        incr_ = mss_;
    }

    return nearest;
}

void KCP::Update()
{
    const std::uint32_t now = clock_();
    // Most passes come between two flushes and change nothing: they need not wait for the lock.
    if (scheduled_.load(std::memory_order_acquire))
    {
        const std::int32_t early = Diff(now, nextFlush_.load(std::memory_order_relaxed));
        // Only a flush due within the next 10 seconds allows the early return; a larger gap means
        // the clock jumped, and the locked path below restarts the schedule.
        if (early < 0 && early >= -kClockJump)
        {
            return;
        }
    }
    Guard guard(*this);
    current_ = now;
    // The first call makes the flush due immediately and unlocks writing for every later flush.
    if (updated_ == 0)
    {
        updated_ = 1;
        ts_flush_ = current_;
    }
    std::int32_t slap = Diff(current_, ts_flush_);
    if (slap >= kClockJump || slap < -kClockJump)
    {
        ts_flush_ = current_;
        slap = 0;
    }
    if (slap >= 0)
    {
        // Stepping from the planned time, not from now, keeps the rhythm: planned 1000, run at
        // 1030 with interval 100, the next is 1100. Run at 1250, 1100 has passed already, so the
        // next is 1350 and missed flushes are not made up in a burst.
        ts_flush_ += interval_;
        if (Diff(current_, ts_flush_) >= 0)
        {
            ts_flush_ = current_ + interval_;
        }
        FlushLocked(false);
    }
}

std::uint32_t KCP::Check() const
{
    std::lock_guard guard(lock_);
    const std::uint32_t current = clock_();
    // Returns the current time, telling the caller to call Update right away, since nothing moves
    // before it.
    if (updated_ == 0)
    {
        return current;
    }
    std::uint32_t tsFlush = ts_flush_;
    if (Diff(current, tsFlush) >= kClockJump || Diff(current, tsFlush) < -kClockJump)
    {
        tsFlush = current;
    }
    if (Diff(current, tsFlush) >= 0)
    {
        return current;
    }
    // The result is a clock value, not a delay. At 1000 with the flush planned for 1080 and a
    // segment due for resending at 1050, it is 1050; it is never more than one interval ahead.
    std::int32_t minimal = Diff(tsFlush, current);
    for (const Segment* seg : snd_buf_)
    {
        const std::int32_t diff = Diff(seg->resendts, current);
        if (diff <= 0)
        {
            return current;
        }
        minimal = std::min(minimal, diff);
    }
    minimal = std::min(minimal, static_cast<std::int32_t>(interval_));
    return current + static_cast<std::uint32_t>(minimal);
}

// Only queues: the heartbeat waits for window and a flush like data, gets a sequence number and is
// resent until acknowledged, at which point onCmd_ receives HEARTBEAT_ACK.
void KCP::SendHeartbeat()
{
    Guard guard(*this);
    Segment* seg = TakeSegment();
    seg->cmd = IKCP_CMD_HEARTBEAT;
    snd_queue_.push_back(seg);
}

// Builds a segment outside the sequenced stream, so it is neither numbered nor resent. The lock is
// held only while Conv() reads the conversation id. `buffer` must have room for 24 + payloadLen
// bytes, and sending it is up to the caller.
void KCP::CreatRaw(std::uint8_t cmd, const std::uint8_t* payload, std::uint32_t payloadLen,
                   std::uint8_t* buffer, int& length) const
{
    SegmentHeader h;
    h.conv = Conv();
    h.cmd = cmd;
    h.len = payloadLen;
    h.Encode(buffer);
    if (payloadLen > 0)
    {
        std::memcpy(buffer + IKCP_OVERHEAD, payload, payloadLen);
    }
    length = static_cast<int>(IKCP_OVERHEAD + payloadLen);
}

void KCP::CreatPing(std::uint8_t number, std::uint8_t* buffer, int& length) const
{
    CreatRaw(IKCP_CMD_PING, &number, 1, buffer, length);
}

void KCP::CreatPong(std::uint8_t number, std::uint8_t* buffer, int& length) const
{
    CreatRaw(IKCP_CMD_PONG, &number, 1, buffer, length);
}

void KCP::CreatConnect(std::uint8_t* buffer, int& length) const
{
    CreatCmd(IKCP_CMD_CONNECT, buffer, length);
}

void KCP::CreatConnectResponse(std::uint8_t* buffer, int& length) const
{
    CreatCmd(IKCP_CMD_CONNECT_RESPONSE, buffer, length);
}

void KCP::CreatConnected(std::uint8_t* buffer, int& length) const
{
    CreatCmd(IKCP_CMD_CONNECTED, buffer, length);
}

void KCP::CreatDisconnect(std::uint8_t* buffer, int& length) const
{
    CreatCmd(IKCP_CMD_DISCONNECT, buffer, length);
}

void KCP::CreatCmd(std::uint8_t cmd, std::uint8_t* buffer, int& length) const
{
    CreatRaw(cmd, nullptr, 0, buffer, length);
}

}  // namespace KcpProject
