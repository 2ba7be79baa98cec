#pragma once

#include "net/connection/ConnectionBase.h"
#include "net/connection/ConnectionProxy.h"
#include "net/connection/NetworkFactory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Drakmoor2::Network
{

/// Owner of the connections, one per connection type, of the two proxies over them, and the
/// per-frame call that dispatches what every connection received. Main thread; the list has its own
/// lock for the rare callers elsewhere.
class ConnectionFactory
{
public:
    /// Binds the transports of the connection types into the registry.
    using TransportRegistration = std::function<void(NetworkFactory& registry)>;

    ConnectionFactory() = default;
    /// ClearAll.
    ~ConnectionFactory();
    ConnectionFactory(const ConnectionFactory&) = delete;
    ConnectionFactory& operator=(const ConnectionFactory&) = delete;

    NetworkFactory& Registry() { return m_factory; }

    /// Start-up: the transports are registered, then the gateway proxy and the battle proxy are made,
    /// each with its connection (not yet connected), and this factory becomes the process's (Current).
    /// A second call does nothing.
    void Initialize(const TransportRegistration& registerTransports);
    /// The factory of the process's connections, the last one initialised and not yet cleared; null
    /// before start-up. The battle reaches its connection through it when the lobby hands a match over.
    static ConnectionFactory* Current();
    /// Null before Initialize (or when the type has no transport).
    ConnectionProxy* gamehallSession() const { return _gamehallSession.get(); }
    ConnectionProxy* gameplaySession() const { return _gameplaySession.get(); }
    /// The battle proxy for any non-zero type, the gateway proxy for 0.
    ConnectionProxy* getSession(std::uint32_t type) const
    {
        return type != 0 ? gameplaySession() : gamehallSession();
    }

    bool HasConnection(std::uint32_t type) const;
    /// The type's connection, made (with `router`, or a new one) when its slot is empty.
    ConnectionBase* GetConnection(std::uint32_t type, std::shared_ptr<NetMsgRouter> router = nullptr);
    ConnectionBase* CreateConnection(std::uint32_t type) { return GetConnection(type); }
    /// Connects the type's connection (made when needed); none without a binding.
    ConnectionBase* Connect(std::uint32_t type, const std::string& ip, std::int32_t port);
    /// Keeps a connection already in the slot.
    void AddConnection(std::uint32_t type, std::shared_ptr<ConnectionBase> connection);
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
    /// Closes every connection and empties the list; the proxies keep theirs until ClearAll.
    void Shutdown();
    /// Quitting: what asked to go first (OnClearAll), then Shutdown, then both proxies disposed and
    /// released (they own their connections last, so each transport thread ends before its proxy goes).
    void ClearAll();
    /// `action` runs at the start of ClearAll, while the proxies are still there (a manager over one lets
    /// go of it); one per owner, a second replacing the first. Main thread.
    void OnClearAll(const void* owner, std::function<void()> action);
    void ForgetOnClearAll(const void* owner);

private:
    std::shared_ptr<ConnectionBase> SharedConnection(std::uint32_t type) const;
    std::unique_ptr<ConnectionProxy> MakeProxy(EConnection type);

    mutable std::mutex listLock_;
    std::vector<std::shared_ptr<ConnectionBase>> m_connectionList;
    NetworkFactory m_factory;
    std::unique_ptr<ConnectionProxy> _gamehallSession;
    std::unique_ptr<ConnectionProxy> _gameplaySession;
    std::map<const void*, std::function<void()>> onClearAll_;
};

}  // namespace Drakmoor2::Network
