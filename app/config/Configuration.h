#pragma once

#include "app/config/LocalConfig.h"

#include <functional>
#include <string>
#include <vector>

/// The connection settings: gateway and battle-server addresses, the service root, the device id.
/// Main thread.
class Configuration
{
public:
    static inline std::string serverAddress;
    static inline int serverPort = 0;
    static inline std::string battleServerAddress;
    static inline int battleServerPort = 0;
    static inline std::string httpUrl;

    /// One network interface as the system lists it.
    struct NetworkInterface
    {
        enum class Kind
        {
            Wireless,
            Ethernet,
            Other,
        };
        Kind kind = Kind::Other;
        bool up = false;
        std::vector<std::string> ipv4;  ///< unicast IPv4 addresses, in the system's order
    };

    /// Created on first use.
    static LocalConfig& localConfig();
    static void SetLocalConfig(LocalConfig config);

    /// The gateway address of the developer choice.
    static void Initialize();
    static void SetServerAddress(const std::string& host, int port);

    /// Where the device's unique identifier comes from (the platform's device info); set by the host
    /// at wake-up. The identifier is a secret: never log or show it.
    static void SetDeviceIdSource(std::function<std::string()> source);
    /// LocalConfig's customID when set, else the device's unique identifier (empty without a source).
    static std::string CustomID();
    static std::string GetDeviceID();

    /// The device's IPv4 address for the log-in request: the last one met on the wireless and
    /// Ethernet interfaces that are up; empty when there is none.
    static std::string GetIPAddress();
    static std::string PickIPAddress(const std::vector<NetworkInterface>& interfaces);
    /// The system's interfaces, in its order.
    static std::vector<NetworkInterface> ListInterfaces();
};
