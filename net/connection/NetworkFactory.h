#pragma once

#include "net/connection/ConnectionBase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace Drakmoor2::Network
{

/// Binds a connection type to the transport it is made with and a configuration word; a common
/// binding serves every type without its own. Main thread.
class NetworkFactory
{
public:
    static constexpr std::uint32_t COMMON_CONNECTION = 1073741824;
    /// A configuration word of all bits means: not given.
    static constexpr std::uint32_t kNotGiven = 4294967295U;

    using Maker = std::function<std::unique_ptr<ConnectionBase>()>;

    struct ConnectionMsgBinder
    {
        bool m_serializer = false;
        Maker m_connection;
        std::uint32_t m_configure = kNotGiven;
    };

    template <typename T>
    void RegisterConnection(std::uint32_t type, std::uint32_t configure, NetworkSettings settings = {})
    {
        Register(type, configure, [settings] { return std::make_unique<T>(settings); });
    }
    /// A transport made by a function of its own (one that takes more than the settings).
    void RegisterConnection(std::uint32_t type, std::uint32_t configure, Maker maker)
    {
        Register(type, configure, std::move(maker));
    }
    template <typename T>
    void RegisterCommonConnection(std::uint32_t configure, NetworkSettings settings = {})
    {
        RegisterConnection<T>(COMMON_CONNECTION, configure, std::move(settings));
    }
    /// Throws std::logic_error "Register Connection First" for a type without a binding.
    void RegisterMsgSerializer(std::uint32_t type);
    void RegisterCommonMsgSerializer() { RegisterMsgSerializer(COMMON_CONNECTION); }

    /// None when neither the type nor the common binding exists.
    std::unique_ptr<ConnectionBase> CreateConnection(std::uint32_t type) const;
    bool HasSerializer(std::uint32_t type) const;

private:
    void Register(std::uint32_t type, std::uint32_t configure, Maker maker);
    const ConnectionMsgBinder* Find(std::uint32_t type) const;

    std::map<std::uint32_t, ConnectionMsgBinder> m_binderDic;
};

}  // namespace Drakmoor2::Network
