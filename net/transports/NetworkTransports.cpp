/*
 * Fills the network registry with the makers of the client's connections and their common
 * serializer, either directly or through the factory's start-up, which supplies the registry.
 */
#include "net/transports/NetworkTransports.h"

#include "net/connection/EConnection.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/kcp/KCPConnection.h"

namespace Drakmoor2::Network
{

void NetworkTransports::Register(NetworkFactory& registry, const NetworkSettings& settings,
                                 KCPSocket::UtcClock battleClock)
{
    registry.RegisterCommonConnection<TCPAsyncConnection>(0, settings);
    registry.RegisterConnection<TCPAsyncConnection>(static_cast<std::uint32_t>(EConnection::Gateway),
                                                    NetworkFactory::kNotGiven, settings);
    // Settings and clock are captured by value, so the maker stays valid after Register has
    // returned.
    registry.RegisterConnection(static_cast<std::uint32_t>(EConnection::Gameplay), NetworkFactory::kNotGiven,
                                [settings, battleClock]
                                { return std::make_unique<KCPConnection>(settings, battleClock); });
    registry.RegisterCommonMsgSerializer();
}

void NetworkTransports::Initialize(ConnectionFactory& factory, const NetworkSettings& settings,
                                   KCPSocket::UtcClock battleClock)
{
    // Captures by reference and moves the clock out, so it has to run once, before Initialize
    // returns.
    factory.Initialize([&](NetworkFactory& registry)
                       { Register(registry, settings, std::move(battleClock)); });
}

}  // namespace Drakmoor2::Network
