/*
 * Holds one process-wide chooser and asks it, for each address, which text to connect to and in
 * which family. With no chooser set, or when it throws a std::exception, the given address and
 * IPv4 are used.
 */
#include "net/connection/ServerAddress.h"

#include "core/log/BDebug.h"

#include <exception>

namespace Drakmoor2::Network
{

namespace
{

ServerAddressChooser& Chooser()
{
    static ServerAddressChooser chooser;
    return chooser;
}

}  // namespace

void SetServerAddressChooser(ServerAddressChooser chooser)
{
    Chooser() = std::move(chooser);
}

ServerAddress ChooseServerAddress(const std::string& ip, std::int32_t port)
{
    ServerAddress chosen{ip, AddressFamily::InterNetwork};
    if (!Chooser())
    {
        return chosen;
    }
    // The chooser writes into locals, so one that throws halfway leaves nothing of its answer in
    // chosen.
    std::string newIp;
    AddressFamily family = AddressFamily::InterNetwork;
    try
    {
        Chooser()(ip, std::to_string(port), newIp, family);
    }
    catch (const std::exception& error)
    {
        // The platform's failure leaves the address as given, in IPv4.
        BDebug::LogError(std::string("GetTcpIPv6 error:") + error.what());
        return chosen;
    }
    if (!newIp.empty())
    {
        chosen.host = newIp;
    }
    chosen.family = family;
    return chosen;
}

}  // namespace Drakmoor2::Network
