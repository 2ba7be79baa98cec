/*
 * Keeps one shared connection per type in a list indexed by the type number, creating each on
 * first request. Initialize registers the transports, builds the gateway and gameplay proxies over
 * their connections and publishes this factory as the current one. ClearAll undoes that:
 * registered actions first, then the connections, then the proxies. List changes happen under
 * listLock_, while closing runs after it is released.
 */
#include "net/connection/ConnectionFactory.h"

#include <utility>

namespace Drakmoor2::Network
{

namespace
{

// Set and read on the main thread only.
ConnectionFactory* g_current = nullptr;

}  // namespace

ConnectionFactory::~ConnectionFactory()
{
    ClearAll();
}

ConnectionFactory* ConnectionFactory::Current()
{
    return g_current;
}

void ConnectionFactory::Initialize(const TransportRegistration& registerTransports)
{
    // Either session existing makes a repeat call do nothing; after ClearAll both are gone and it
    // can run again.
    if (_gamehallSession || _gameplaySession)
    {
        return;
    }
    // Must come before MakeProxy, which already asks m_factory to create connections.
    if (registerTransports)
    {
        registerTransports(m_factory);
    }
    _gamehallSession = MakeProxy(EConnection::Gateway);
    _gameplaySession = MakeProxy(EConnection::Gameplay);
    g_current = this;
}

std::unique_ptr<ConnectionProxy> ConnectionFactory::MakeProxy(EConnection type)
{
    const auto slot = static_cast<std::uint32_t>(type);
    // Called for its effect of creating the connection if the slot is empty; the owning pointer is
    // fetched next. If none could be created, the proxy is null.
    GetConnection(slot);
    auto connection = SharedConnection(slot);
    return connection ? std::make_unique<ConnectionProxy>(type, std::move(connection)) : nullptr;
}

std::shared_ptr<ConnectionBase> ConnectionFactory::SharedConnection(std::uint32_t type) const
{
    std::lock_guard guard(listLock_);
    return type < m_connectionList.size() ? m_connectionList[type] : nullptr;
}

bool ConnectionFactory::HasConnection(std::uint32_t type) const
{
    std::lock_guard guard(listLock_);
    return type < m_connectionList.size() && m_connectionList[type] != nullptr;
}

// An existing connection is returned as it is, and the router argument is then ignored. Null means
// the factory could not create one for this type.
ConnectionBase* ConnectionFactory::GetConnection(std::uint32_t type, std::shared_ptr<NetMsgRouter> router)
{
    {
        std::lock_guard guard(listLock_);
        if (type < m_connectionList.size() && m_connectionList[type] != nullptr)
        {
            return m_connectionList[type].get();
        }
    }
    auto connection = m_factory.CreateConnection(type);
    if (!connection)
    {
        return nullptr;
    }
    if (router)
    {
        connection->SetRouter(std::move(router));
    }
    AddConnection(type, std::move(connection));
    // Read back from the list because AddConnection keeps an entry that another thread stored
    // first; the caller then gets that one.
    std::lock_guard guard(listLock_);
    return m_connectionList[type].get();
}

ConnectionBase* ConnectionFactory::Connect(std::uint32_t type, const std::string& ip, std::int32_t port)
{
    auto* connection = CreateConnection(type);
    if (connection == nullptr)
    {
        return nullptr;
    }
    // HandleException only logs, so an already connected connection is still told to connect
    // again.
    if (connection->Connected())
    {
        connection->HandleException("Connection Is Not Closed", true);
    }
    connection->Connect(type, ip, port);
    return connection;
}

void ConnectionFactory::AddConnection(std::uint32_t type, std::shared_ptr<ConnectionBase> connection)
{
    if (!connection)
    {
        return;
    }
    std::lock_guard guard(listLock_);
    if (m_connectionList.size() <= type)
    {
        // The index is the type itself, so adding type 3 to an empty list makes four slots, three
        // of them null. Widening before the + 1 keeps the largest type from wrapping to 0.
        m_connectionList.resize(static_cast<std::size_t>(type) + 1);
    }
    // The first connection for a type stays; a later one is dropped.
    if (m_connectionList[type] == nullptr)
    {
        m_connectionList[type] = std::move(connection);
    }
}

void ConnectionFactory::RemoveConnection(std::uint32_t type)
{
    std::shared_ptr<ConnectionBase> removed;
    {
        std::lock_guard guard(listLock_);
        if (type >= m_connectionList.size())
        {
            return;
        }
        // The slot stays behind as null, so the other types keep their indexes. Closing waits
        // until the lock is released, since Close runs callbacks.
        removed = std::move(m_connectionList[type]);
    }
    if (removed)
    {
        removed->Close(false, EConnectionError::None);
    }
}

void ConnectionFactory::Update()
{
    for (const auto& connection : m_connectionList)
    {
        if (connection)
        {
            connection->Update();
        }
    }
}

void ConnectionFactory::Shutdown()
{
    std::vector<std::shared_ptr<ConnectionBase>> list;
    {
        std::lock_guard guard(listLock_);
        // The list is emptied before anything is closed, so a callback that looks up a connection
        // during Close no longer finds the old ones.
        list.swap(m_connectionList);
    }
    for (const auto& connection : list)
    {
        if (connection)
        {
            connection->Close(false, EConnectionError::None);
        }
    }
}

void ConnectionFactory::OnClearAll(const void* owner, std::function<void()> action)
{
    // One action per owner: registering again replaces the earlier one. The pointer serves only as
    // a key.
    onClearAll_[owner] = std::move(action);
}

void ConnectionFactory::ForgetOnClearAll(const void* owner)
{
    onClearAll_.erase(owner);
}

void ConnectionFactory::ClearAll()
{
    // Taken out first: an action may forget itself.
    for (auto& [owner, action] : std::exchange(onClearAll_, {}))
    {
        action();
    }
    Shutdown();
    for (auto* proxy : {&_gamehallSession, &_gameplaySession})
    {
        if (*proxy)
        {
            (*proxy)->Dispose();
            proxy->reset();
        }
    }
    // Another factory may have become current since; its pointer is left alone.
    if (g_current == this)
    {
        g_current = nullptr;
    }
}

}  // namespace Drakmoor2::Network
