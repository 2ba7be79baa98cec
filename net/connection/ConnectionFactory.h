#pragma once

#include "net/connection/ConnectionBase.h"
#include "net/connection/NetworkFactory.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Drakmoor2::Network
{

/// Owner of the connections, one per connection type, and the per-frame call that dispatches what
/// every connection received. Main thread; the list has its own lock for the rare callers elsewhere.
class ConnectionFactory
{
public:
    ConnectionFactory() = default;
    ~ConnectionFactory();
    ConnectionFactory(const ConnectionFactory&) = delete;
    ConnectionFactory& operator=(const ConnectionFactory&) = delete;

    NetworkFactory& Registry() { return m_factory; }

    bool HasConnection(std::uint32_t type) const;
    /// The type's connection, made (with `router`, or a new one) when its slot is empty.
    ConnectionBase* GetConnection(std::uint32_t type, std::shared_ptr<NetMsgRouter> router = nullptr);
    ConnectionBase* CreateConnection(std::uint32_t type) { return GetConnection(type); }
    /// Connects the type's connection (made when needed); none without a binding.
    ConnectionBase* Connect(std::uint32_t type, const std::string& ip, std::int32_t port);
    /// Keeps a connection already in the slot.
    void AddConnection(std::uint32_t type, std::unique_ptr<ConnectionBase> connection);
    void RemoveConnection(std::uint32_t type);
    /// Swaps the type's transport; the new connection inherits the old router with its handlers and queues.
    template <typename T>
    void RegisterConnection(std::uint32_t type, std::uint32_t configure, NetworkSettings settings = {})
    {
        std::shared_ptr<NetMsgRouter> router;
        if (HasConnection(type))
        {
            router = m_connectionList[type]->SharedRouter();
        }
        RemoveConnection(type);
        m_factory.RegisterConnection<T>(type, configure, std::move(settings));
        GetConnection(type, router);
    }

    /// Once a frame: every connection's dispatch, in type order.
    void Update();
    void Shutdown();

private:
    mutable std::mutex listLock_;
    std::vector<std::unique_ptr<ConnectionBase>> m_connectionList;
    NetworkFactory m_factory;
};

}  // namespace Drakmoor2::Network
