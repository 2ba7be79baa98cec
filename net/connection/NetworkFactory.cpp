/*
 * Keeps one binding per connection type, and builds connections from it. Creation falls back to
 * the common binding when a type has none.
 */
#include "net/connection/NetworkFactory.h"

namespace Drakmoor2::Network
{

void NetworkFactory::Register(std::uint32_t type, std::uint32_t configure, Maker maker)
{
    auto found = m_binderDic.find(type);
    if (found != m_binderDic.end())
    {
        found->second.m_connection = std::move(maker);
        // Registering again replaces the maker but keeps the serializer flag, and keeps the old
        // word unless a new one is given.
        if (configure != kNotGiven)
        {
            found->second.m_configure = configure;
        }
        return;
    }
    ConnectionMsgBinder binder;
    binder.m_connection = std::move(maker);
    binder.m_configure = configure;
    const auto common = m_binderDic.find(COMMON_CONNECTION);
    // The common word is copied now, so the common binding must come first. With common at 7, type
    // 3 registered without a word stores 7, and keeps it if common later becomes 9.
    if (configure == kNotGiven && common != m_binderDic.end())
    {
        binder.m_configure = common->second.m_configure;
    }
    m_binderDic.emplace(type, std::move(binder));
}

void NetworkFactory::RegisterMsgSerializer(std::uint32_t type)
{
    auto found = m_binderDic.find(type);
    if (found == m_binderDic.end())
    {
        throw std::logic_error("Register Connection First");
    }
    found->second.m_serializer = true;
}

const NetworkFactory::ConnectionMsgBinder* NetworkFactory::Find(std::uint32_t type) const
{
    auto found = m_binderDic.find(type);
    if (found == m_binderDic.end())
    {
        found = m_binderDic.find(COMMON_CONNECTION);
    }
    return found == m_binderDic.end() ? nullptr : &found->second;
}

std::unique_ptr<ConnectionBase> NetworkFactory::CreateConnection(std::uint32_t type) const
{
    const auto* binder = Find(type);
    if (binder == nullptr || !binder->m_connection)
    {
        return nullptr;
    }
    // The maker must return a connection, as it is used at once.
    auto connection = binder->m_connection();
    connection->SetConfigure(binder->m_configure);
    return connection;
}

bool NetworkFactory::HasSerializer(std::uint32_t type) const
{
    auto found = m_binderDic.find(type);
    if (found != m_binderDic.end() && found->second.m_serializer)
    {
        return true;
    }
    // A type with its own binding but no serializer flag still falls back to the common flag.
    const auto* common = Find(COMMON_CONNECTION);
    return common != nullptr && common->m_serializer;
}

}  // namespace Drakmoor2::Network
