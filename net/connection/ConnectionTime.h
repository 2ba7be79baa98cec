#pragma once

#include "net/connection/NetWorkState.h"

#include <atomic>
#include <cstdint>

namespace Drakmoor2::Network
{

/// What one keep-alive tick asks the proxy to do.
enum class KeepAliveAction : std::uint8_t
{
    None,
    PublishReconnect,  ///< the connection is lost: ask for a reconnect
    CloseLost,         ///< no whole frame for too long, or the key exchange ran past its bound: lost
    SendPing,
};

/// The keep-alive record of a gateway connection. Times are monotonic milliseconds, durations
/// milliseconds. `lastReceiveTime` and `connectState` are written by socket threads too, so they are
/// atomic; everything else belongs to the main thread. Only a whole frame counts as received: a peer
/// that sends a byte now and then holds nothing open.
class ConnectionTime
{
public:
    static constexpr std::int64_t kPausedAllowance = 300000;

    ConnectionTime(std::int64_t sendLimit, std::int64_t receiveLimit)
        : sendMaxTimeout(sendLimit), receiveMaxTimeout(receiveLimit)
    {
    }

    /// One tick of the once-a-second keep-alive at `now`. Moves the send or receive time on when it
    /// asks for a ping or a close, so the next tick counts from here.
    KeepAliveAction Tick(std::int64_t now);

    std::int64_t lastSendTime = 0;
    std::atomic<std::int64_t> lastReceiveTime{0};
    std::int64_t lastReceiveDelayTime = 0;  ///< extra allowance, kPausedAllowance while paused
    std::int64_t sendMaxTimeout;
    std::int64_t receiveMaxTimeout;
    /// When the key exchange of the current connect must have ended; 0 while none is under way. A
    /// server that keeps the link busy without ever finishing the exchange is lost here.
    std::int64_t keyExchangeDeadline = 0;
    std::atomic<NetWorkState> connectState{NetWorkState::NoConnect};
};

}  // namespace Drakmoor2::Network
