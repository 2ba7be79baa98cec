/*
 * Decides from the connection state and the stored times which single keep-alive action is due at
 * a given moment.
 */
#include "net/connection/ConnectionTime.h"

namespace Drakmoor2::Network
{

KeepAliveAction ConnectionTime::Tick(std::int64_t now)
{
    const NetWorkState state = connectState.load();
    if (state == NetWorkState::ConnectLost)
    {
        return KeepAliveAction::PublishReconnect;
    }
    if (state != NetWorkState::Connected)
    {
        return KeepAliveAction::None;
    }
    // Tested apart from the silence below, which a busy link would never reach.
    if (keyExchangeDeadline != 0 && now >= keyExchangeDeadline)
    {
        keyExchangeDeadline = 0;
        lastReceiveTime = now;
        return KeepAliveAction::CloseLost;
    }
    // With a last frame at 1000, no allowance and a limit of 12000, this closes from 13000 on.
    // Moving the time on keeps the next tick from closing again.
    if (now - lastReceiveTime.load() - lastReceiveDelayTime >= receiveMaxTimeout)
    {
        lastReceiveTime = now;
        return KeepAliveAction::CloseLost;
    }
    if (now - lastSendTime >= sendMaxTimeout)
    {
        lastSendTime = now;
        return KeepAliveAction::SendPing;
    }
    return KeepAliveAction::None;
}

}  // namespace Drakmoor2::Network
