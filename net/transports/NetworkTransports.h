#pragma once

#include "net/connection/ConnectionFactory.h"
#include "net/connection/NetworkFactory.h"
#include "net/frame/NetworkSettings.h"
#include "net/kcp/KCPSocket.h"

namespace Drakmoor2::Network
{

/// The transports of the client's connection types: TCP for the gateway (and for any type without a
/// binding of its own), KCP for the battle, one serializer shared by both. It lives apart from the
/// connection layer because KCP builds on that layer.
class NetworkTransports
{
public:
    /// Binds the transports into the registry; `battleClock` times the battle socket (UTC ms; the
    /// device clock when empty).
    static void Register(NetworkFactory& registry, const NetworkSettings& settings,
                         KCPSocket::UtcClock battleClock = {});
    /// Start-up: Register, then the factory makes both proxies with their connections.
    static void Initialize(ConnectionFactory& factory, const NetworkSettings& settings,
                           KCPSocket::UtcClock battleClock = {});
};

}  // namespace Drakmoor2::Network
