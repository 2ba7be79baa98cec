#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Drakmoor2::Network
{

/// The address family a server is reached in.
enum class AddressFamily
{
    InterNetwork,
    InterNetworkV6,
};

/// What a connection connects to: the address text and the family its socket is made in first.
struct ServerAddress
{
    std::string host;
    AddressFamily family = AddressFamily::InterNetwork;
};

/// The platform's say on a server address before every gateway and battle connection: the text to
/// connect to (empty: the address as given) and the family. Unset: the address as given, IPv4.
using ServerAddressChooser = std::function<void(const std::string& ip, const std::string& port,
                                                std::string& newIp, AddressFamily& family)>;
void SetServerAddressChooser(ServerAddressChooser chooser);
ServerAddress ChooseServerAddress(const std::string& ip, std::int32_t port);

}  // namespace Drakmoor2::Network
