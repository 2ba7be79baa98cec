#include "app/config/Configuration.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace
{

std::optional<LocalConfig>& Local()
{
    static std::optional<LocalConfig> config;
    return config;
}

std::function<std::string()>& DeviceIdSource()
{
    static std::function<std::string()> source;
    return source;
}

Configuration::NetworkInterface::Kind KindOf(const std::string& name)
{
    using Kind = Configuration::NetworkInterface::Kind;
    const std::filesystem::path sys = std::filesystem::path("/sys/class/net") / name;
    std::error_code ec;
    if (std::filesystem::exists(sys / "wireless", ec))
    {
        return Kind::Wireless;
    }
    std::ifstream type(sys / "type");
    int arp = 0;
    // ARPHRD_ETHER; virtual bridges report it too, as the platform's own listing does.
    if (type >> arp && arp == 1)
    {
        return Kind::Ethernet;
    }
    return Kind::Other;
}

}  // namespace

LocalConfig& Configuration::localConfig()
{
    auto& config = Local();
    if (!config)
    {
        config.emplace();
    }
    return *config;
}

void Configuration::SetLocalConfig(LocalConfig config)
{
    Local() = std::move(config);
}

void Configuration::Initialize()
{
    const auto& local = localConfig();
    SetServerAddress(local.getWayIp(), local.getWayPort());
}

void Configuration::SetServerAddress(const std::string& host, int port)
{
    serverAddress = host;
    serverPort = port;
}

void Configuration::SetDeviceIdSource(std::function<std::string()> source)
{
    DeviceIdSource() = std::move(source);
}

std::string Configuration::GetDeviceID()
{
    const auto& source = DeviceIdSource();
    return source ? source() : std::string();
}

std::string Configuration::CustomID()
{
    const auto& custom = localConfig().customID;
    return custom.empty() ? GetDeviceID() : custom;
}

std::string Configuration::PickIPAddress(const std::vector<NetworkInterface>& interfaces)
{
    std::string result;
    for (const auto& nic : interfaces)
    {
        if (!nic.up || nic.kind == NetworkInterface::Kind::Other)
        {
            continue;
        }
        for (const auto& address : nic.ipv4)
        {
            result = address;
        }
    }
    return result;
}

std::vector<Configuration::NetworkInterface> Configuration::ListInterfaces()
{
    std::vector<NetworkInterface> list;
    std::map<std::string, std::size_t> index;  // getifaddrs gives one entry per address
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0)
    {
        return list;
    }
    for (const ifaddrs* a = all; a; a = a->ifa_next)
    {
        const std::string name = a->ifa_name ? a->ifa_name : "";
        auto [it, added] = index.emplace(name, list.size());
        if (added)
        {
            NetworkInterface nic;
            nic.kind = (a->ifa_flags & IFF_LOOPBACK) ? NetworkInterface::Kind::Other : KindOf(name);
            nic.up = (a->ifa_flags & IFF_UP) != 0;
            list.push_back(std::move(nic));
        }
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET)
        {
            sockaddr_in in{};
            std::memcpy(&in, a->ifa_addr, sizeof in);
            char text[INET_ADDRSTRLEN] = {};
            if (::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text))
            {
                list[it->second].ipv4.emplace_back(text);
            }
        }
    }
    ::freeifaddrs(all);
    return list;
}

std::string Configuration::GetIPAddress()
{
    return PickIPAddress(ListInterfaces());
}
